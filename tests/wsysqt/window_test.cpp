// Windows: classes, frame and client, MDI children, their messages,
// activation and arrangements.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "fixture.h"
#include "wsys/qt/qtbridge.h"

using namespace wsys;

namespace {

// Drives the window layer through its handle-based calls on a live frame and client, and checks
// the outcome through the same calls or on the Qt widgets behind the handles. Two message paths
// are kept apart: what a call delivers before it returns is read from `sent`, while posted
// messages come out through fndrain or fnget. Many tests therefore drain or clear right after
// their setup, so that later counts cover just the step being tested. The class adds nothing to
// its fixture but a name to group the tests.
class Windowtest : public Wsysqttest {};

// Builds the lprm value that the tests expect, with lo in the low 16 bits and hi in the high 16.
// Narrowing to uint16_t first keeps the sign bits of a negative lo out of the high half, and
// widening to uint32_t before the shift avoids signed overflow for a large hi. For example,
// fnpack(4, 6) is 4 + 6 * 65536 = 393220.
int32_t fnpack(int lo, int hi) {
  return (int32_t)((uint32_t)(uint16_t)lo | (uint32_t)(uint16_t)hi << 16);
}

}  // namespace

TEST_F(Windowtest, ClassesRefuseEmptyDuplicateAndNullProcedure) {
  EXPECT_FALSE(fnregisterclass("Table", fnrecordproc, 0, nullptr));
  EXPECT_FALSE(fnregisterclass("", fnrecordproc, 0, nullptr));
  EXPECT_FALSE(fnregisterclass("Other", nullptr, 0, nullptr));
  EXPECT_EQ(fnmdicreate(client, "Nosuch", "x", 0, 0, 100, 100, WSOVERLAPPEDWINDOW), 0);
  EXPECT_EQ(fncreateframe("Talven", "again", 0, 0, 100, 100, 0), 0);  // one frame only
  EXPECT_EQ(fncreateclient(frame, 0, 400), 0);                        // one client only
}

TEST_F(Windowtest, FrameShowsMaximizedWithClientInside) {
  EXPECT_TRUE(fniszoomed(frame));
  EXPECT_STREQ(fngetclassname(frame), "Talven");
  char title[20];
  // The returned length leaves out the terminating null: "Talven 1.0" has 10 characters.
  EXPECT_EQ(fngetwindowtext(frame, title, sizeof title), 10);
  EXPECT_STREQ(title, "Talven 1.0");
  Recttype fr, cr;
  ASSERT_TRUE(fngetwindowrect(frame, &fr));
  ASSERT_TRUE(fngetwindowrect(client, &cr));
  EXPECT_GE(cr.left, fr.left);
  EXPECT_GT(cr.top, fr.top);  // below the menu bar
  EXPECT_LE(cr.right, fr.right);
  EXPECT_LE(cr.bottom, fr.bottom);
}

TEST_F(Windowtest, CreateSendsCreateAtOncePostsSizeAndActivate) {
  Handle a = fnchild("First");
  ASSERT_NE(a, 0);
  ASSERT_FALSE(sent.empty());
  // Checked before any drain, so WMCREATE must have reached the procedure while the create call
  // was still running.
  EXPECT_EQ(sent.front().hwnd, a);
  EXPECT_EQ(sent.front().msg, WMCREATE);
  Recttype r;
  ASSERT_TRUE(fngetclientrect(a, &r));
  EXPECT_GT(r.right, 0);
  EXPECT_GT(r.bottom, 0);
  auto all = fndrain();
  auto sizes = fnonly(all, WMSIZE, a);
  ASSERT_FALSE(sizes.empty());
  // More than one WMSIZE may be queued during creation; just the last has to agree with the client
  // area as it now stands.
  EXPECT_EQ(sizes.back().lprm, fnpack(r.right, r.bottom));
  auto act = fnonly(all, WMMDIACTIVATE, a);
  ASSERT_EQ(act.size(), 1u);
  EXPECT_EQ(act[0].wprm, 1);
  EXPECT_EQ(fnmdigetactive(client), a);
  // The canvas starts in the class background (black for "Table").
  EXPECT_EQ(fngetwindowpixel(a, 0, 0), fnrgb(0, 0, 0));
  // The right edge is exclusive: columns run from 0 to r.right - 1, so this reads one pixel
  // outside the canvas.
  EXPECT_EQ(fngetwindowpixel(a, r.right, 0), CLRINVALID);
}

TEST_F(Windowtest, ActivationPostsZeroToOldAndOneToNew) {
  Handle a = fnchild("A");
  // Drops the activation that A got on its own creation; otherwise it would be counted with the
  // pair caused by B.
  fndrain();
  Handle b = fnchild("B");
  auto all = fndrain();
  auto act = fnonly(all, WMMDIACTIVATE);
  ASSERT_EQ(act.size(), 2u);
  EXPECT_EQ(act[0].hwnd, a);
  EXPECT_EQ(act[0].wprm, 0);
  EXPECT_EQ(act[1].hwnd, b);
  EXPECT_EQ(act[1].wprm, 1);
  // Low half is the child gaining activation, high half the one losing it, each cut to 16 bits by
  // fnpack.
  EXPECT_EQ(act[1].lprm, fnpack(b, a));

  EXPECT_TRUE(fnmdiactivate(client, a));
  act = fnonly(fndrain(), WMMDIACTIVATE);
  ASSERT_EQ(act.size(), 2u);
  EXPECT_EQ(act[0].hwnd, b);
  EXPECT_EQ(act[0].wprm, 0);
  EXPECT_EQ(act[1].hwnd, a);
  EXPECT_EQ(act[1].wprm, 1);
  // Activating the active child again changes nothing.
  EXPECT_TRUE(fnmdiactivate(client, a));
  EXPECT_TRUE(fnonly(fndrain(), WMMDIACTIVATE).empty());
  // The frame is a valid window but not an MDI child, so it is refused.
  EXPECT_FALSE(fnmdiactivate(client, frame));
}

TEST_F(Windowtest, NextCyclesInCreationOrder) {
  Handle h[3] = {fnchild("A"), fnchild("B"), fnchild("C")};
  fndrain();
  // The newest child is active, so a forward step (F) wraps from h[2] to h[0]. Activating h[0]
  // must not reorder the cycle: the next step goes on to h[1], and T steps back to h[0].
  EXPECT_EQ(fnmdigetactive(client), h[2]);
  EXPECT_TRUE(fnmdinext(client, F));
  EXPECT_EQ(fnmdigetactive(client), h[0]);
  EXPECT_TRUE(fnmdinext(client, F));
  EXPECT_EQ(fnmdigetactive(client), h[1]);
  EXPECT_TRUE(fnmdinext(client, T));
  EXPECT_EQ(fnmdigetactive(client), h[0]);
}

TEST_F(Windowtest, DestroySendsDestroyDropsMessagesAndActivatesAnother) {
  Handle a = fnchild("A");
  Handle b = fnchild("B");
  fndrain();
  // Left in the queue on purpose: destroying b has to remove it, or it would later be dispatched
  // to a dead handle.
  fnpost(b, WMCOMMAND, 5, 0);
  sent.clear();
  EXPECT_TRUE(fnmdidestroy(client, b));
  // One entry means that the activation of a is not delivered inside the destroy call; it turns up
  // in the drain below.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].msg, WMDESTROY);
  EXPECT_EQ(sent[0].hwnd, b);
  EXPECT_FALSE(fniswindow(b));
  EXPECT_FALSE(fnmdidestroy(client, b));
  auto all = fndrain();
  EXPECT_TRUE(fnonly(all, WMCOMMAND, b).empty());
  auto act = fnonly(all, WMMDIACTIVATE);
  // Only the gaining side is told. The destroyed child gets no message with wprm 0, unlike in a
  // switch between two living children.
  ASSERT_EQ(act.size(), 1u);
  EXPECT_EQ(act[0].hwnd, a);
  EXPECT_EQ(act[0].wprm, 1);
  EXPECT_EQ(fnmdigetactive(client), a);
  EXPECT_TRUE(fnmdidestroy(client, a));
  EXPECT_EQ(fnmdigetactive(client), 0);
}

TEST_F(Windowtest, CloseButtonOnlyPostsCloseRequest) {
  Handle a = fnchild("A");
  fndrain();
  // Goes through Qt's own close path, as the title bar button does. The window must survive it,
  // because the program decides what follows from WMCLOSE.
  fnqwidget(a)->close();
  auto closes = fnonly(fndrain(), WMCLOSE);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].hwnd, a);
  EXPECT_TRUE(fniswindow(a));
  EXPECT_TRUE(fniswindowvisible(a));
  // The default child procedure lets it stand as well.
  fndefmdichildproc(a, WMCLOSE, 0, 0);
  EXPECT_TRUE(fniswindow(a));
  fnqwidget(frame)->close();
  closes = fnonly(fndrain(), WMCLOSE);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].hwnd, frame);
  EXPECT_TRUE(fniswindowvisible(frame));
}

TEST_F(Windowtest, MoveAndResizePostMoveAndSize) {
  Handle a = fnchild("A");
  fndrain();
  Recttype wr, cr, client0;
  ASSERT_TRUE(fnmovewindow(a, 40, 30, 250, 180, T));
  auto all = fndrain();
  fngetwindowrect(a, &wr);
  fngetclientrect(a, &cr);
  fngetwindowrect(client, &client0);
  // fnmovewindow takes a child's position relative to the client, while fngetwindowrect answers in
  // screen coordinates, hence the subtraction of the client's origin.
  EXPECT_EQ(wr.left - client0.left, 40);
  EXPECT_EQ(wr.top - client0.top, 30);
  EXPECT_EQ(wr.right - wr.left, 250);
  EXPECT_EQ(wr.bottom - wr.top, 180);
  auto sizes = fnonly(all, WMSIZE, a);
  ASSERT_FALSE(sizes.empty());
  // WMSIZE carries the client area, not the outer 250 by 180 just set.
  EXPECT_EQ(sizes.back().lprm, fnpack(cr.right, cr.bottom));
  EXPECT_FALSE(fnonly(all, WMMOVE, a).empty());
  EXPECT_FALSE(fnonly(all, WMPAINT, a).empty());
  // The frame reports its own size and moves.
  fnshowwindow(frame, SWSHOWNORMAL);
  // Leaving the maximised state can post size and move messages of its own; they must not satisfy
  // the checks after fnmovewindow.
  fndrain();
  ASSERT_TRUE(fnmovewindow(frame, 5, 6, 640, 400, F));
  all = fndrain();
  EXPECT_FALSE(fnonly(all, WMSIZE, frame).empty());
  EXPECT_FALSE(fnonly(all, WMMOVE, frame).empty());
  Recttype fr;
  fngetwindowrect(frame, &fr);
  EXPECT_EQ(fr.right - fr.left, 640);
  EXPECT_EQ(fr.bottom - fr.top, 400);
  // Client to screen and back.
  int x = 3, y = 4;
  ASSERT_TRUE(fnclienttoscreen(a, &x, &y));
  ASSERT_TRUE(fnscreentoclient(a, &x, &y));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

// Both children have the same outer size, so any difference in client area comes from the scroll
// bars.
TEST_F(Windowtest, ScrollBarsLeaveClientAreaSmaller) {
  Handle plain = fnchild("Plain", WSOVERLAPPEDWINDOW, 0, 0, 300, 200);
  Handle bars = fnchild("Bars", WSOVERLAPPEDWINDOW | WSVSCROLL | WSHSCROLL, 0, 0, 300, 200);
  Recttype p, b;
  fngetclientrect(plain, &p);
  fngetclientrect(bars, &b);
  EXPECT_LT(b.right, p.right);
  EXPECT_LT(b.bottom, p.bottom);
}

TEST_F(Windowtest, CascadeOffsetsAndTileSeparatesChildren) {
  Handle h[3] = {fnchild("A", WSOVERLAPPEDWINDOW, 0, 0, 200, 150),
                 fnchild("B", WSOVERLAPPEDWINDOW, 0, 0, 200, 150),
                 fnchild("C", WSOVERLAPPEDWINDOW, 0, 0, 200, 150)};
  Recttype r[3], area;
  fngetwindowrect(client, &area);
  ASSERT_TRUE(fnmditile(client));
  for (int i = 0; i < 3; ++i) {
    fngetwindowrect(h[i], &r[i]);
    EXPECT_GE(r[i].left, area.left);
    EXPECT_GE(r[i].top, area.top);
    EXPECT_LE(r[i].right, area.right);
    EXPECT_LE(r[i].bottom, area.bottom);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      // Two rectangles are apart when one ends at or before the start of the other on either axis.
      // Right and bottom are exclusive, so tiles that share an edge pass.
      bool apart = r[i].right <= r[j].left || r[j].right <= r[i].left || r[i].bottom <= r[j].top ||
                   r[j].bottom <= r[i].top;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  ASSERT_TRUE(fnmdicascade(client));
  for (int i = 0; i < 3; ++i) fngetwindowrect(h[i], &r[i]);
  // Sorting by top finds the steps of the stair without assuming in which order the children were
  // placed.
  std::sort(r, r + 3, [](const Recttype& a, const Recttype& b) { return a.top < b.top; });
  for (int i = 1; i < 3; ++i) {
    EXPECT_GT(r[i].left, r[i - 1].left);
    EXPECT_GT(r[i].top, r[i - 1].top);
  }
  // Cascaded windows stay large enough to use and inside the client; the
  // active one is the last of the stair.
  for (int i = 0; i < 3; ++i) {
    // Two thirds of the client in whole numbers, with one pixel of slack for rounding. For a
    // client 600 wide the bound is 1197, so a width of 399 passes (1197) and 398 fails (1194).
    EXPECT_GE((r[i].right - r[i].left) * 3, (area.right - area.left) * 2 - 3) << i;
    EXPECT_GE((r[i].bottom - r[i].top) * 3, (area.bottom - area.top) * 2 - 3) << i;
    EXPECT_LE(r[i].right, area.right) << i;
    EXPECT_LE(r[i].bottom, area.bottom) << i;
  }
  Recttype act;
  fngetwindowrect(fnmdigetactive(client), &act);
  // After the sort r[2] is the lowest step, so the active child has to sit there.
  EXPECT_EQ(act.top, r[2].top);
  EXPECT_FALSE(fnmditile(frame));
}

TEST_F(Windowtest, ArrangeIconsLinesUpMinimisedChildrenAtTheBottom) {
  Handle a = fnchild("A");
  Handle b = fnchild("B");
  Handle c = fnchild("C");
  fnshowwindow(a, SWSHOWMINIMIZED);
  fnshowwindow(c, SWSHOWMINIMIZED);
  EXPECT_TRUE(fnisiconic(a));
  EXPECT_FALSE(fnisiconic(b));
  ASSERT_TRUE(fnmdiiconarrange(client));
  Recttype ra, rc, area;
  fngetwindowrect(a, &ra);
  fngetwindowrect(c, &rc);
  fngetwindowrect(client, &area);
  EXPECT_EQ(ra.bottom, area.bottom);
  EXPECT_EQ(rc.bottom, area.bottom);
  EXPECT_EQ(ra.left, area.left);
  // The unminimised b between them takes no slot: c's icon starts exactly where a's ends.
  EXPECT_EQ(rc.left, ra.right);
}

TEST_F(Windowtest, DestroyingTheFrameDestroysChildrenFirst) {
  Handle a = fnchild("A");
  sent.clear();
  EXPECT_TRUE(fndestroywindow(frame));
  // The client is destroyed too, yet adds no entry here; its end shows only in its handle becoming
  // invalid.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].hwnd, a);
  EXPECT_EQ(sent[0].msg, WMDESTROY);
  EXPECT_EQ(sent[1].hwnd, frame);
  EXPECT_EQ(sent[1].msg, WMDESTROY);
  EXPECT_FALSE(fniswindow(a));
  EXPECT_FALSE(fniswindow(client));
  EXPECT_FALSE(fniswindow(frame));
}

TEST_F(Windowtest, GetBlocksInQtUntilAnEventBecomesAMessage) {
  Handle a = fnchild("A");
  fndrain();
  // The queue was just drained, so fnget has to run Qt's event loop until this timer fires and the
  // click becomes a message.
  QTimer::singleShot(
      30, [a]() { QTest::mouseClick(fnqcanvas(a), Qt::LeftButton, Qt::NoModifier, QPoint(4, 6)); });
  Msgtype m;
  do {
    ASSERT_TRUE(fnget(&m));
  } while (m.msg != WMLBUTTONDOWN);
  EXPECT_EQ(m.hwnd, a);
  EXPECT_EQ(m.lprm, fnpack(4, 6));
  // fnget returns false on WMQUIT but still fills in the message, which is how the exit code 3 can
  // be read after the loop.
  fnpostquit(3);
  do {
  } while (fnget(&m));
  EXPECT_EQ(m.msg, WMQUIT);
  EXPECT_EQ(m.wprm, 3);
}

TEST_F(Windowtest, PumpWaitsForAQtEvent) {
  bool fired = false;
  // The loop below ends only if waiting in fnpumpevents lets Qt timers run; otherwise the test
  // hangs instead of failing.
  QTimer::singleShot(20, [&fired]() { fired = true; });
  while (!fired) fnpumpevents(T);
  EXPECT_TRUE(fired);
}

TEST_F(Windowtest, MaximisedChildKeepsItsButtonsOutOfTheMenuBar) {
  Handle a = fnchild("A");
  ASSERT_TRUE(fnshowwindow(a, SWSHOWMAXIMIZED));
  fndrain();
  EXPECT_TRUE(fniszoomed(a));
  // Qt by default moves the buttons of a maximised subwindow into the corners of the menu bar, so
  // both corners must stay empty.
  EXPECT_EQ(fnqmenubar(frame)->cornerWidget(Qt::TopRightCorner), nullptr);
  EXPECT_EQ(fnqmenubar(frame)->cornerWidget(Qt::TopLeftCorner), nullptr);
  Recttype r, area;
  fngetclientrect(a, &r);
  fngetclientrect(client, &area);
  EXPECT_LT(r.bottom, area.bottom);  // its own title bar stays
  ASSERT_TRUE(fnshowwindow(a, SWRESTORE));
  EXPECT_FALSE(fniszoomed(a));
}

TEST_F(Windowtest, WithoutSizingBorderOnlyTheProgramResizes) {
  Handle busy = fnmdicreate(client, "Suspwnd", "Talven Suspended!", 50, 40, 200, 100, WSCAPTION);
  ASSERT_NE(busy, 0);
  QWidget* sub = fnqwidget(busy);
  // Equal minimum and maximum sizes are what stop the user from resizing in Qt. The program's own
  // resize to 260 by 120 must still work, and the limits must then be equal again.
  EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);
  ASSERT_TRUE(fnmovewindow(busy, 60, 40, 260, 120, T));
  Recttype r;
  fngetwindowrect(busy, &r);
  EXPECT_EQ(r.right - r.left, 260);
  EXPECT_EQ(r.bottom - r.top, 120);
  EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
  Handle table = fnchild("T");
  EXPECT_NE(fnqwidget(table)->minimumSize(), fnqwidget(table)->maximumSize());
}

// Every child of a class shows the one icon of that class: a new icon for
// each window left the toolkit's scaled copies of it in its cache for good
// (about 3 kB more memory for every window opened and closed).
TEST_F(Windowtest, ChildrenOfAClassShareOneIcon) {
  Handle a = fnchild("A");
  // Copies of a QIcon share its cache key, while an icon built anew gets another. The key is kept
  // past the end of its window, so the icon has to outlive each child.
  qint64 key = fnqwidget(a)->windowIcon().cacheKey();
  ASSERT_FALSE(fnqwidget(a)->windowIcon().isNull());
  fnmdidestroy(client, a);
  for (int k = 0; k < 3; k++) {
    Handle b = fnchild("B");
    EXPECT_EQ(fnqwidget(b)->windowIcon().cacheKey(), key) << k;
    fnmdidestroy(client, b);
  }
}

// A child class without an icon shows the program's icon, not the toolkit's.
TEST_F(Windowtest, ChildWithoutClassIconShowsTheProgramsIcon) {
  Handle busy = fnmdicreate(client, "Suspwnd", "Busy", 0, 0, 200, 100, WSOVERLAPPEDWINDOW);
  Handle table = fnchild("Table");
  ASSERT_NE(busy, 0);
  ASSERT_NE(table, 0);
  // Compared as pixels at one size, since icons with the same picture may still have different
  // cache keys.
  QImage program = fnqwidget(frame)->windowIcon().pixmap(32, 32).toImage();
  QImage shown = fnqwidget(busy)->windowIcon().pixmap(32, 32).toImage();
  // Two null images would compare equal and let the next check pass without showing anything.
  ASSERT_FALSE(program.isNull());
  EXPECT_EQ(shown, program);
  EXPECT_NE(fnqwidget(table)->windowIcon().pixmap(32, 32).toImage(), program)
      << "a class icon of its own stays";
}
