// Input turned into posted messages: keys with characters and repeat
// counts, accelerators and MDI system keys, left button, scroll bars.
#include "wsys/qt/input.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>

#include "fixture.h"
#include "wsys/qt/qtbridge.h"
#include "wsys/qt/scroll.h"

using namespace wsys;

namespace {

class Inputtest : public Wsysqttest {};
class Scrolltest : public Wsysqttest {};

// The low word of lprm is the repeat count and the high word the character: 0x00780003 reads as
// count 3 and character 'x'.
uint16_t fncount(const Msgtype& m) { return (uint16_t)(m.lprm & 0xffff); }
uint16_t fnchar(const Msgtype& m) { return (uint16_t)((uint32_t)m.lprm >> 16); }

}  // namespace

TEST_F(Inputtest, KeysPostDownAndUpWithCodeAndCharacter) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    // code must arrive in wprm on both press and release; ch is the high word of the press, 0 for
    // a key that types nothing.
    uint16_t code, ch;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, 'A', 'a'},
      {Qt::Key_A, Qt::ShiftModifier, 'A', 'A'},
      {Qt::Key_5, Qt::NoModifier, '5', '5'},
      {Qt::Key_Tab, Qt::NoModifier, KEYTAB, 9},
      {Qt::Key_Backtab, Qt::ShiftModifier, KEYTAB, 9},
      {Qt::Key_Return, Qt::NoModifier, KEYRETURN, 13},
      {Qt::Key_Enter, Qt::NoModifier, KEYRETURN, 13},
      {Qt::Key_Backspace, Qt::NoModifier, KEYBACK, 8},
      {Qt::Key_Home, Qt::NoModifier, KEYHOME, 0},
      {Qt::Key_Delete, Qt::NoModifier, KEYDELETE, 0},
      {Qt::Key_Insert, Qt::NoModifier, KEYINSERT, 0},
      {Qt::Key_F4, Qt::NoModifier, KEYF4, 0},
      // Keys that type punctuation never pass for the named keys of their
      // Latin-1 codes ('.' 46 is not Delete, '-' 45 not Insert, '$' not Home).
      {Qt::Key_Period, Qt::NoModifier, KEYOEM, '.'},
      {Qt::Key_Minus, Qt::NoModifier, KEYOEM, '-'},
      {Qt::Key_Dollar, Qt::ShiftModifier, KEYOEM, '$'},
      {Qt::Key_Apostrophe, Qt::NoModifier, KEYOEM, '\''},
  };
  Handle a = fnchild("A");
  // Takes off whatever the new child queued, so that the drains in the loop see the keys alone.
  fndrain();
  QWidget* canvas = fnqcanvas(a);
  for (const Case& c : cases) {
    // Only printable characters travel as event text. Tab, Return and Backspace are sent without
    // any, so their 9, 13 and 8 have to be derived from the key.
    QKeyEvent down(QEvent::KeyPress, c.key, c.mods, c.ch >= 32 ? QString(QChar(c.ch)) : QString());
    QKeyEvent up(QEvent::KeyRelease, c.key, c.mods);
    QCoreApplication::sendEvent(canvas, &down);
    QCoreApplication::sendEvent(canvas, &up);
    auto all = fndrain();
    auto downs = fnonly(all, WMKEYDOWN, a), ups = fnonly(all, WMKEYUP, a);
    // Asserted rather than expected, because the checks below index the first element.
    ASSERT_EQ(downs.size(), 1u) << c.key;
    ASSERT_EQ(ups.size(), 1u) << c.key;
    EXPECT_EQ(downs[0].wprm, c.code) << c.key;
    EXPECT_EQ(fnchar(downs[0]), c.ch) << c.key;
    EXPECT_EQ(fncount(downs[0]), 1) << c.key;
    EXPECT_EQ(ups[0].wprm, c.code) << c.key;
    // A release carries no character, even where the press had one.
    EXPECT_EQ(fnchar(ups[0]), 0) << c.key;
  }
}

TEST_F(Inputtest, ShiftIsItsOwnKeyAndModifiersTravelWithTheMessage) {
  Handle a = fnchild("A");
  fndrain();
  // The whole click (Shift down, F4 down, F4 up, Shift up) happens before
  // the loop looks at the F4 message.
  QTest::keyClick(fnqcanvas(a), Qt::Key_F4, Qt::ShiftModifier);
  auto downs = fnonly(fndrain(), WMKEYDOWN, a);
  // QTest presses Shift by itself ahead of F4, which makes two key messages with the modifier
  // first.
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].wprm, KEYSHIFT);
  EXPECT_EQ(downs[1].wprm, KEYF4);
  // Shift is up again by the time this is read, so the live keyboard could not give the answer:
  // the state must have been kept with the message.
  EXPECT_EQ(fnkeymods(&downs[1]), MODSHIFT);
  EXPECT_EQ(fnkeymods(&downs[1]), MODSHIFT);  // asked twice by the loop
}

TEST_F(Inputtest, RepeatCountAndCharacterMessage) {
  Handle a = fnchild("A");
  fndrain();
  // One Qt event marked as auto-repeat and standing for three presses; it must become a single
  // message with count 3, not three messages.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x", true, 3);
  QCoreApplication::sendEvent(fnqcanvas(a), &down);
  auto downs = fnonly(fndrain(), WMKEYDOWN, a);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(fncount(downs[0]), 3);
  // Translating posts a separate character message. There the character moves to wprm and lprm
  // keeps just the count, which is why lprm equals exactly 3 below.
  fntranslate(&downs[0]);
  auto chars = fnonly(fndrain(), WMCHAR, a);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wprm, 'x');
  EXPECT_EQ(chars[0].lprm, 3);
}

TEST_F(Inputtest, KeysOutsideChildrenGoToTheActiveOneOrTheFrameNeverFromDialogs) {
  QTest::keyClick(fnqmdiarea(client), Qt::Key_B);
  // No window is named, so the count of one also proves that no second window received a copy.
  auto downs = fnonly(fndrain(), WMKEYDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, frame);
  Handle a = fnchild("A");
  fndrain();
  QTest::keyClick(fnqmdiarea(client), Qt::Key_B);
  downs = fnonly(fndrain(), WMKEYDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, a);  // the active child has the keyboard
  // The dialog is parented to the frame's widget, so its keys lie close to the frame's own
  // handling; they must still reach the edit field and post nothing.
  QDialog dialog(fnqwidget(frame));
  QLineEdit* edit = new QLineEdit(&dialog);
  dialog.show();
  QTest::keyClicks(edit, "ab");
  EXPECT_TRUE(fnonly(fndrain(), WMKEYDOWN).empty());
  EXPECT_EQ(edit->text(), QString("ab"));
}

TEST_F(Inputtest, AcceleratorsOfWinAccPostTileAndCascade) {
  Handle hacc = fnloadaccelerators("WinAcc");
  ASSERT_NE(hacc, 0);
  EXPECT_EQ(fnloadaccelerators("Nosuch"), 0);
  Handle a = fnchild("A");
  fndrain();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int cmd;  // 0: not an accelerator
  } cases[] = {{Qt::Key_F4, Qt::ShiftModifier, 127},
               {Qt::Key_F5, Qt::ShiftModifier, 126},
               {Qt::Key_F4, Qt::NoModifier, 0},
               {Qt::Key_F5, Qt::ControlModifier, 0}};
  for (const Case& c : cases) {
    QTest::keyClick(fnqcanvas(a), c.key, c.mods);
    auto downs = fnonly(fndrain(), WMKEYDOWN, a);
    ASSERT_FALSE(downs.empty());
    // The last press is the function key; with a modifier held, the modifier's own key message
    // comes before it.
    Boolean took = fntranslateaccelerator(frame, hacc, &downs.back());
    EXPECT_EQ(took, c.cmd ? T : F) << c.key;
    auto cmds = fnonly(fndrain(), WMCOMMAND, frame);
    // A taken key posts exactly one command and a refused one posts none. F4 with Shift gives 127,
    // while F4 alone matches nothing although the key is the same.
    ASSERT_EQ(cmds.size(), c.cmd ? 1u : 0u);
    if (c.cmd) {
      EXPECT_EQ(cmds[0].wprm, c.cmd);
    }
  }
  EXPECT_TRUE(fndestroyaccelerators(hacc));
  // The first call ended the handle, so destroying it again must report failure.
  EXPECT_FALSE(fndestroyaccelerators(hacc));
}

TEST_F(Inputtest, MdiSystemKeysCloseRequestAndNextChild) {
  Handle a = fnchild("A");
  Handle b = fnchild("B");
  fndrain();
  QTest::keyClick(fnqcanvas(b), Qt::Key_F4, Qt::ControlModifier);
  auto downs = fnonly(fndrain(), WMKEYDOWN, b);
  ASSERT_FALSE(downs.empty());
  EXPECT_TRUE(fntranslatemdisysaccel(client, &downs.back()));
  // The system key only requests the close: WMCLOSE sits in the queue and nothing dispatches it
  // here, so b is still a window afterwards.
  auto closes = fnonly(fndrain(), WMCLOSE);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].hwnd, b);
  EXPECT_TRUE(fniswindow(b));

  QTest::keyClick(fnqcanvas(b), Qt::Key_F6, Qt::ControlModifier);
  downs = fnonly(fndrain(), WMKEYDOWN, b);
  ASSERT_FALSE(downs.empty());
  EXPECT_TRUE(fntranslatemdisysaccel(client, &downs.back()));
  // b was created last and was active; with two children the next one after it is a.
  EXPECT_EQ(fnmdigetactive(client), a);
  // Plain F6 is no system key.
  QTest::keyClick(fnqcanvas(a), Qt::Key_F6);
  downs = fnonly(fndrain(), WMKEYDOWN, a);
  ASSERT_FALSE(downs.empty());
  EXPECT_FALSE(fntranslatemdisysaccel(client, &downs.back()));
}

TEST_F(Inputtest, LeftButtonPostsClientCoordinates) {
  Handle a = fnchild("A");
  fndrain();
  QTest::mouseClick(fnqcanvas(a), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
  // Sent to prove that it adds nothing: the counts of one below must come from the left click
  // alone.
  QTest::mouseClick(fnqcanvas(a), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  auto all = fndrain();
  auto downs = fnonly(all, WMLBUTTONDOWN, a), ups = fnonly(all, WMLBUTTONUP, a);
  ASSERT_EQ(downs.size(), 1u);
  ASSERT_EQ(ups.size(), 1u);
  // x is the low word and y the high word. The shift binds tighter than the or, so this is 10 + 20
  // * 65536 = 1310730.
  EXPECT_EQ(downs[0].lprm, 10 | 20 << 16);
  EXPECT_EQ(ups[0].lprm, 10 | 20 << 16);
}

TEST_F(Scrolltest, ScrollRangePositionAndVisibility) {
  Handle a = fnchild("A", WSOVERLAPPEDWINDOW | WSVSCROLL | WSHSCROLL);
  Handle plain = fnchild("Plain");
  int min, max;
  ASSERT_TRUE(fngetscrollrange(a, SBVERT, &min, &max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 100);
  EXPECT_TRUE(fnisscrollbarshown(a, SBVERT));
  EXPECT_TRUE(fnsetscrollrange(a, SBVERT, 0, 20, T));
  // The setter returns the previous position, 0, and not the one it stores.
  EXPECT_EQ(fnsetscrollpos(a, SBVERT, 25, T), 0);
  EXPECT_EQ(fngetscrollpos(a, SBVERT), 20);  // clamped
  EXPECT_EQ(fnqscrollbar(a, SBVERT)->value(), 20);
  // Shrinking the range drags the position along: 20 lies outside 0 to 5 and becomes 5.
  EXPECT_TRUE(fnsetscrollrange(a, SBVERT, 0, 5, T));
  EXPECT_EQ(fngetscrollpos(a, SBVERT), 5);
  Recttype before, after;
  fngetclientrect(a, &before);
  EXPECT_TRUE(fnsetscrollrange(a, SBHORZ, 0, 0, T));  // an empty range hides the bar
  EXPECT_FALSE(fnisscrollbarshown(a, SBHORZ));
  fndrain();
  fngetclientrect(a, &after);
  // The hidden horizontal bar gives its height to the client area. The drain before the second
  // measurement lets Qt settle the layout.
  EXPECT_GT(after.bottom, before.bottom);
  // The bar can be shown again by request although its range is still 0 to 0.
  EXPECT_TRUE(fnshowscrollbar(a, SBHORZ, T));
  EXPECT_TRUE(fnisscrollbarshown(a, SBHORZ));
  // This child was created without scroll styles, so the setters answer F or 0 and there is no Qt
  // bar to fetch.
  EXPECT_FALSE(fnsetscrollrange(plain, SBVERT, 0, 5, T));
  EXPECT_EQ(fnsetscrollpos(plain, SBVERT, 3, T), 0);
  EXPECT_EQ(fnqscrollbar(plain, SBVERT), nullptr);
}

TEST_F(Scrolltest, ScrollActionsPostCodesAndLeaveThePositionToTheProgram) {
  Handle a = fnchild("A", WSOVERLAPPEDWINDOW | WSVSCROLL | WSHSCROLL);
  fnsetscrollrange(a, SBVERT, 0, 50, T);
  fnsetscrollrange(a, SBHORZ, 0, 50, T);
  // 10 is away from both ends of 0 to 50, so any step, page or jump that moved the bar would show.
  fnsetscrollpos(a, SBVERT, 10, T);
  fnsetscrollpos(a, SBHORZ, 10, T);
  fndrain();
  struct Case {
    QAbstractSlider::SliderAction action;
    uint16_t code;
  } cases[] = {{QAbstractSlider::SliderSingleStepSub, SBLINEUP},
               {QAbstractSlider::SliderSingleStepAdd, SBLINEDOWN},
               {QAbstractSlider::SliderPageStepSub, SBPAGEUP},
               {QAbstractSlider::SliderPageStepAdd, SBPAGEDOWN},
               {QAbstractSlider::SliderToMinimum, SBTOP},
               {QAbstractSlider::SliderToMaximum, SBBOTTOM}};
  for (int bar : {SBVERT, SBHORZ}) {
    // Both bars use the same codes, so SBLINEUP on the horizontal one is a step to the left; only
    // the message tells the bars apart.
    uint16_t msg = bar == SBVERT ? WMVSCROLL : WMHSCROLL;
    QScrollBar* q = fnqscrollbar(a, bar);
    for (const Case& c : cases) {
      q->triggerAction(c.action);
      auto got = fnonly(fndrain(), msg, a);
      // Each action gives its own code followed by SBENDSCROLL.
      ASSERT_EQ(got.size(), 2u);
      EXPECT_EQ(got[0].wprm, c.code);
      EXPECT_EQ(got[1].wprm, SBENDSCROLL);
      // Qt would normally move the slider by itself. Both the value and the slider position must
      // be back at 10, since a new position is set only by fnsetscrollpos.
      EXPECT_EQ(q->value(), 10);
      EXPECT_EQ(q->sliderPosition(), 10);
    }
    // Dragging the thumb: tracking positions, then the final one.
    q->setSliderDown(true);
    q->setSliderPosition(7);
    q->setSliderPosition(8);
    q->setSliderDown(false);
    auto got = fnonly(fndrain(), msg, a);
    // Two moves give two tracking messages, and letting go adds the final position and the end: 2
    // + 1 + 1 = 4.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].wprm, SBTHUMBTRACK);
    EXPECT_EQ(got[0].lprm, 7);
    EXPECT_EQ(got[1].wprm, SBTHUMBTRACK);
    EXPECT_EQ(got[1].lprm, 8);
    EXPECT_EQ(got[2].wprm, SBTHUMBPOSITION);
    EXPECT_EQ(got[2].lprm, 8);
    EXPECT_EQ(got[3].wprm, SBENDSCROLL);
    // The drag ended at 8, yet neither the stored position nor the slider keeps it.
    EXPECT_EQ(fngetscrollpos(a, bar), 10);
    EXPECT_EQ(q->sliderPosition(), 10);
  }
}
