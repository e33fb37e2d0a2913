// The smaller services: caret, message boxes and beeps, help viewer,
// system metrics, the single-instance lock.
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "fixture.h"
#include "wsys/qt/caret.h"
#include "wsys/qt/help.h"
#include "wsys/qt/instance.h"
#include "wsys/qt/metrics.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/qtbridge.h"

using namespace wsys;

namespace {

// Checks the services around the windows, mostly by calling them and reading their state back, and
// for the caret, message boxes and help viewer also by looking at the Qt widgets. Real message
// boxes block their caller, so a timer queued beforehand inspects and answers them; scripts and
// hooks replace them elsewhere. The hooks, the script mode and the instance lock outlast a single
// window, so tests that change them put them back. The instance tests point XDG_RUNTIME_DIR at a
// fresh temporary directory, and taking the lock comes before listening for calls.
class Carettest : public Wsysqttest {};
class Msgboxtest : public Wsysqttest {
 protected:
  // Script mode is switched off after every test of this suite; left on, it would answer the boxes
  // that other tests expect to see on the screen.
  void TearDown() override {
    fnmsgboxscript(F);
    Wsysqttest::TearDown();
  }
};
class Helptest : public Wsysqttest {};
class Metricstest : public Wsysqttest {};

}  // namespace

TEST_F(Carettest, HideCountsShowsAndFollowsPosition) {
  Handle a = fnchild("A");
  Handle bmp = fnloadbitmap("Caret8");
  // With a width and height of 0 the bitmap gives the size, 8 by 2 pixels as the picture checks
  // below show.
  ASSERT_TRUE(fncreatecaret(a, bmp, 0, 0));
  EXPECT_EQ(fngetcaretowner(), a);
  EXPECT_FALSE(fniscaretshown());  // created hidden
  EXPECT_TRUE(fnshowcaret(a));
  EXPECT_TRUE(fniscaretshown());
  EXPECT_TRUE(fnshowcaret(a));  // already shown: no credit kept
  EXPECT_TRUE(fnhidecaret(a));
  EXPECT_FALSE(fniscaretshown());
  EXPECT_TRUE(fnhidecaret(a));
  EXPECT_TRUE(fnshowcaret(a));
  EXPECT_FALSE(fniscaretshown());  // two hides need two shows
  EXPECT_TRUE(fnshowcaret(a));
  EXPECT_TRUE(fniscaretshown());
  // Only the window that owns the caret can show it; another one gets false and changes nothing.
  EXPECT_FALSE(fnshowcaret(frame));  // not the owner
  ASSERT_TRUE(fnsetcaretpos(20, 30));
  int x, y;
  ASSERT_TRUE(fngetcaretpos(&x, &y));
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  // Drawn inverted over the canvas, never into the backing image.
  QImage shown = fnqcanvas(a)->grab().toImage();
  // The canvas is black, so the inverted caret is white. At (20, 30) it covers columns 20 to 27
  // and rows 30 and 31; column 28 and row 32 are the first ones outside.
  EXPECT_EQ(shown.pixel(20, 30) & 0xffffff, 0xffffffu);
  EXPECT_EQ(shown.pixel(27, 31) & 0xffffff, 0xffffffu);
  EXPECT_EQ(shown.pixel(28, 31) & 0xffffff, 0u);
  EXPECT_EQ(shown.pixel(20, 32) & 0xffffff, 0u);
  // The backing image keeps its black pixel under the caret, so hiding the caret needs no repair
  // of the drawing.
  EXPECT_EQ(fngetwindowpixel(a, 20, 30), fnrgb(0, 0, 0));
  EXPECT_TRUE(fndestroycaret());
  // With no caret left, destroying and moving both fail, and the owner reads 0.
  EXPECT_FALSE(fndestroycaret());
  EXPECT_FALSE(fnsetcaretpos(1, 1));
  EXPECT_EQ(fngetcaretowner(), 0);
}

TEST_F(Carettest, SizeWithoutBitmapAndLossWithItsWindow) {
  Handle a = fnchild("A");
  // Without a bitmap the given 3 by 9 is the size. Placed at the origin, its last pixel is (2, 8)
  // and (3, 8) is just outside.
  ASSERT_TRUE(fncreatecaret(a, 0, 3, 9));
  fnshowcaret(a);
  fnsetcaretpos(0, 0);
  QImage shown = fnqcanvas(a)->grab().toImage();
  EXPECT_EQ(shown.pixel(2, 8) & 0xffffff, 0xffffffu);
  EXPECT_EQ(shown.pixel(3, 8) & 0xffffff, 0u);
  EXPECT_FALSE(fncreatecaret(60000, 0, 1, 1));
  // Destroying the window takes its caret along, with no call to fndestroycaret.
  fnmdidestroy(client, a);
  EXPECT_EQ(fngetcaretowner(), 0);
}

TEST_F(Msgboxtest, ScriptAnswersAndRecordsEveryBoxAndBeep) {
  fnmsgboxscript(T);
  // Answers are used up in the order they were queued. The beep that follows takes none, so the
  // first box still gets IDNO.
  fnmsgboxanswer(IDNO);
  fnmsgboxanswer(IDCANCEL);
  fnmessagebeep(MBICONQUESTION);
  EXPECT_EQ(fnmessagebox(frame, "Save?", "Talven Table Warning!", MBYESNOCANCEL | MBICONQUESTION),
            IDNO);
  // The scripted answer is returned as it stands, even IDCANCEL for a box that has no Cancel
  // button.
  EXPECT_EQ(fnmessagebox(frame, "Again?", "Cap", MBYESNO), IDCANCEL);
  // No answer left: the first button.
  EXPECT_EQ(fnmessagebox(0, "Done", "Cap", MBOK | MBICONINFORMATION), IDOK);
  EXPECT_EQ(fnmessagebox(0, "Go on?", "Cap", MBYESNO), IDYES);
  const auto& r = fnmsgboxrecords();
  // One beep and four boxes share a single list in the order of the calls, so the beep is entry 0
  // and the first box entry 1.
  ASSERT_EQ(r.size(), 5u);
  EXPECT_TRUE(r[0].beep);
  EXPECT_EQ(r[0].beeptype, (unsigned)MBICONQUESTION);
  EXPECT_FALSE(r[1].beep);
  EXPECT_EQ(r[1].hwnd, frame);
  EXPECT_EQ(r[1].text, "Save?");
  EXPECT_EQ(r[1].caption, "Talven Table Warning!");
  // The style packs buttons and icon into one number, and each mask takes out its own part.
  EXPECT_EQ(r[1].style & MBBUTTONMASK, (unsigned)MBYESNOCANCEL);
  EXPECT_EQ(r[1].style & MBICONMASK, (unsigned)MBICONQUESTION);
  EXPECT_EQ(r[1].answer, IDNO);
  fnmsgboxclear();
  EXPECT_TRUE(fnmsgboxrecords().empty());
}

TEST_F(Msgboxtest, RealBoxShowsTextIconAndButtonsAndMapsTheAnswer) {
  // Closing a box without a click also has to give an answer: IDOK when OK is the only button,
  // IDCANCEL when there is a Cancel button.
  struct Case {
    unsigned style;
    QMessageBox::StandardButton click;  // NoButton: close the box
    QMessageBox::Icon icon;
    int buttons, result;
  } cases[] = {
      {MBOK | MBICONEXCLAMATION, QMessageBox::Ok, QMessageBox::Warning, 1, IDOK},
      {MBOK | MBICONINFORMATION, QMessageBox::NoButton, QMessageBox::Information, 1, IDOK},
      {MBYESNO | MBICONQUESTION, QMessageBox::Yes, QMessageBox::Question, 2, IDYES},
      {MBYESNO | MBICONQUESTION, QMessageBox::No, QMessageBox::Question, 2, IDNO},
      {MBYESNOCANCEL | MBICONQUESTION, QMessageBox::Cancel, QMessageBox::Question, 3, IDCANCEL},
      {MBYESNOCANCEL, QMessageBox::NoButton, QMessageBox::NoIcon, 3, IDCANCEL},
      {MBOKCANCEL | MBICONERROR | MBSYSTEMMODAL, QMessageBox::Cancel, QMessageBox::Critical, 2,
       IDCANCEL},
  };
  for (const Case& c : cases) {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // Must be queued before the box is opened: fnmessagebox returns only when the box is answered,
    // and the timer fires inside the event loop that the box runs. The references stay valid
    // because the locals outlive that call.
    QTimer::singleShot(0, [&]() {
      QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // Everything is copied out before the box is answered, since it cannot be looked at after
      // the call has returned.
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
      buttons = (int)box->buttons().size();
      if (c.click == QMessageBox::NoButton)
        box->reject();
      else
        box->button(c.click)->click();
    });
    int r = fnmessagebox(frame, "Line one\nline two", "Talven Table Error!", c.style);
    EXPECT_EQ(r, c.result) << c.style;
    EXPECT_EQ(text, QString("Line one\nline two"));
    EXPECT_EQ(title, QString("Talven Table Error!"));
    EXPECT_EQ(icon, c.icon) << c.style;
    EXPECT_EQ(buttons, c.buttons) << c.style;
  }
}

// A short text in a box with a long caption: the box is wide enough for the
// whole caption, so the window manager does not cut it.
TEST_F(Msgboxtest, RealBoxIsAsWideAsItsCaption) {
  const char* caption = "Talven Training Message!";
  int width = 0, need = 0;
  QTimer::singleShot(0, [&]() {
    QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Measured in bold, the wider case, as many window managers draw captions that way.
    QFont bold = box->font();
    bold.setBold(true);
    need = QFontMetrics(bold).horizontalAdvance(caption);
    width = box->width();
    box->reject();
  });
  fnmessagebox(frame, "Done!", caption, MBOK | MBICONINFORMATION);
  EXPECT_GT(need, 0);
  // The extra 100 pixels leave room in the title bar beside the text. A caption 180 pixels wide
  // thus needs a box of at least 280.
  EXPECT_GE(width, need + 100);
}

namespace {

std::string hooktext;
unsigned hookbeeps = 0;
// The answer is IDYES although the test asks for a box with only OK, so getting it back proves
// that the hook was used.
int fnmybox(Handle, const char* text, const char*, unsigned) {
  hooktext = text;
  return IDYES;
}
void fnmybeep(unsigned) { ++hookbeeps; }

}  // namespace

TEST_F(Msgboxtest, OwnHookReplacesBoxesAndBeepsTogether) {
  Msgboxhooktype mine = {fnmybox, fnmybeep};
  // Both functions are replaced in one step and the former pair is handed back, which the test
  // needs to restore it.
  Msgboxhooktype before = fnsetmsgboxhook(&mine);
  EXPECT_EQ(fnmessagebox(0, "Talven is already opened.\nOnly one program instance allowed!",
                         "Talven Warning!", MBOK | MBICONERROR | MBSYSTEMMODAL),
            IDYES);
  fnmessagebeep(MBICONERROR);
  EXPECT_EQ(hooktext, "Talven is already opened.\nOnly one program instance allowed!");
  EXPECT_EQ(hookbeeps, 1u);
  // Restoring returns the pair that was in force, and so confirms that the test's own hook was
  // still installed.
  Msgboxhooktype got = fnsetmsgboxhook(&before);
  EXPECT_EQ(got.box, fnmybox);
}

namespace {

std::vector<std::pair<unsigned, uint32_t>> helpcalls;
Boolean fnmyhelp(Handle, const char*, unsigned command, uint32_t data) {
  helpcalls.push_back({command, data});
  return T;
}

}  // namespace

TEST_F(Helptest, ViewerOpensAtTheContextPageAndCloses) {
  EXPECT_FALSE(fnhelpisopen());
  ASSERT_TRUE(fnwinhelp(frame, "HELP1.HLP", HELPCONTEXT, 1001));
  EXPECT_TRUE(fnhelpisopen());
  EXPECT_STREQ(fnhelppage(), "index.html");
  ASSERT_TRUE(fnwinhelp(frame, "HELP1.HLP", HELPCONTEXT, 424242));  // unknown: contents
  EXPECT_STREQ(fnhelppage(), "index.html");
  EXPECT_TRUE(fnwinhelp(frame, "HELP1.HLP", HELPQUIT, 0));
  EXPECT_FALSE(fnhelpisopen());
  // With the viewer closed the page is an empty string, not null, so it can be compared without a
  // check.
  EXPECT_STREQ(fnhelppage(), "");
  // An empty file name is refused, and so is a command number the viewer does not know.
  EXPECT_FALSE(fnwinhelp(frame, "", HELPCONTEXT, 1001));
  EXPECT_FALSE(fnwinhelp(frame, "HELP1.HLP", 77, 0));
  // Exit closes a viewer left open.
  fnwinhelp(frame, "HELP1.HLP", HELPCONTENTS, 0);
  fnexitapp();
  EXPECT_FALSE(fnhelpisopen());
}

// The viewer opens on the screen, right of the frame's middle and below its
// menu bar, so the program's menus stay in reach.
TEST_F(Helptest, ViewerLeavesTheMenuBarFree) {
  ASSERT_TRUE(fnwinhelp(frame, "HELP1.HLP", HELPCONTEXT, 1001));
  QWidget* help = nullptr;
  // The viewer is found among the top-level widgets by its title, and only when visible, so a
  // hidden one does not count.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Talven Help") help = w;
  ASSERT_NE(help, nullptr);
  QWidget* bar = fnqmenubar(frame);
  ASSERT_NE(bar, nullptr);
  // Taken in screen coordinates, because the geometry of a top-level window is given in those too.
  int barbottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
  QRect g = help->geometry();
  EXPECT_GE(g.top(), barbottom);
  EXPECT_GT(g.center().x(), fnqwidget(frame)->geometry().center().x());
  // The whole viewer must fit into the area that the desktop leaves to windows, not merely overlap
  // the screen.
  EXPECT_TRUE(help->screen()->availableGeometry().contains(g));
  EXPECT_TRUE(fnwinhelp(frame, "HELP1.HLP", HELPQUIT, 0));
}

TEST_F(Helptest, HookReceivesTheCalls) {
  // The list is global and outlives a test, so it is emptied before the calls are counted.
  helpcalls.clear();
  Helphooktype before = fnsethelphook(fnmyhelp);
  EXPECT_TRUE(fnwinhelp(frame, "HELP1.HLP", HELPCONTEXT, 1001));
  EXPECT_TRUE(fnwinhelp(frame, "HELP1.HLP", HELPQUIT, 0));
  // Putting the old hook back returns the one in force, which must still be the test's own.
  EXPECT_EQ(fnsethelphook(before), fnmyhelp);
  ASSERT_EQ(helpcalls.size(), 2u);
  EXPECT_EQ(helpcalls[0].first, (unsigned)HELPCONTEXT);
  EXPECT_EQ(helpcalls[0].second, 1001u);
  EXPECT_EQ(helpcalls[1].first, (unsigned)HELPQUIT);
  // The hook stands in for the viewer completely: HELPCONTEXT was answered with success, yet no
  // window was opened.
  EXPECT_FALSE(fnhelpisopen());
}

TEST_F(Metricstest, ScreenIconBarsAndCaptions) {
  int cx = fngetsystemmetrics(SMCXSCREEN), cy = fngetsystemmetrics(SMCYSCREEN);
  EXPECT_GT(cx, 0);
  EXPECT_GT(cy, 0);
  EXPECT_GT(fngetsystemmetrics(SMCXFULLSCREEN), 0);
  // The usable width may equal that of the screen, but the usable height must be smaller.
  EXPECT_LE(fngetsystemmetrics(SMCXFULLSCREEN), cx);
  EXPECT_GT(fngetsystemmetrics(SMCYFULLSCREEN), 0);
  EXPECT_LT(fngetsystemmetrics(SMCYFULLSCREEN), cy);
  EXPECT_EQ(fngetsystemmetrics(SMCXICON), 32);
  EXPECT_EQ(fngetsystemmetrics(SMCYICON), 32);
  for (int m : {SMCYCAPTION, SMCYMENU, SMCXVSCROLL, SMCYHSCROLL})
    EXPECT_GT(fngetsystemmetrics(m), 0) << m;
  // An unknown index gives 0 and no error.
  EXPECT_EQ(fngetsystemmetrics(999), 0);
}

TEST(Instancetest, SecondLockFailsUntilTheFirstIsReleased) {
  // An array and not a pointer to a literal, because mkdtemp writes the name it made over the X's.
  char dir[] = "/tmp/wsysqtrunXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const char* old = getenv("XDG_RUNTIME_DIR");
  // Copied, since the pointer from getenv need not survive the setenv that follows.
  std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", dir, 1);
  EXPECT_EQ(std::string(fninstancelockpath("talventest")), std::string(dir) + "/talventest.lock");
  // 0 means that no other holder exists and that the lock is now ours; the call both asks and
  // takes.
  EXPECT_EQ(fnprevinstance("talventest"), 0);
  EXPECT_EQ(fnprevinstance("talventest"), 1);  // another open file: refused
  EXPECT_EQ(fnprevinstance("othertest"), 0);   // a different name is free (and now held)
  EXPECT_TRUE(fnreleaseinstance());
  // Only one lock is held at a time, so after the release there is nothing left to give back.
  EXPECT_FALSE(fnreleaseinstance());
  // The first lock went when the second name was taken; free again now.
  EXPECT_EQ(fnprevinstance("talventest"), 0);
  EXPECT_TRUE(fnreleaseinstance());
  // A name with a path in it, or an empty one, gives no path at all, so a lock file cannot land
  // outside the directory.
  EXPECT_STREQ(fninstancelockpath("../x"), "");
  EXPECT_STREQ(fninstancelockpath(""), "");
  unsetenv("XDG_RUNTIME_DIR");
  std::string fallback = fninstancelockpath("talventest");
  // Without the variable the lock falls back to /tmp. Searching backwards from position 0 can
  // match only at the very start, so this is a test for the prefix.
  EXPECT_EQ(fallback.rfind("/tmp/talventest-", 0), 0u);
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  // The lock files are removed by name first, because rmdir takes only an empty directory.
  unlink((std::string(dir) + "/talventest.lock").c_str());
  unlink((std::string(dir) + "/othertest.lock").c_str());
  rmdir(dir);
}

// Return presses the default button: the first, or the second with
// MBDEFBUTTON2 (No, Cancel), so a question that destroys is not answered
// Yes by a hurried Return.
TEST_F(Msgboxtest, ReturnAnswersTheDefaultButton) {
  struct Case {
    unsigned style;
    int result;
  } cases[] = {{MBYESNOCANCEL, IDYES},
               {MBYESNOCANCEL | MBDEFBUTTON2, IDNO},
               {MBYESNO | MBDEFBUTTON2, IDNO},
               {MBOKCANCEL | MBDEFBUTTON2, IDCANCEL}};
  for (const Case& c : cases) {
    QTimer::singleShot(0, [&]() {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      // The key goes to the box and not to a button, so what answers is the box's own default
      // button.
      QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(fnmessagebox(frame, "Delete it?", "Cap", c.style), c.result) << c.style;
  }
}

// A second copy's call brings the holder's frame forward, restored when it
// was minimised; with no holder listening the call fails.
class Instanceraisetest : public Wsysqttest {
 protected:
  // The directory and the variable are set before any lock is taken, so the lock and socket files
  // of these tests stay apart from those of a running program.
  void SetUp() override {
    Wsysqttest::SetUp();
    ASSERT_NE(mkdtemp(dir), nullptr);
    const char* old = getenv("XDG_RUNTIME_DIR");
    hadold = old != nullptr;
    saved = old ? old : "";
    setenv("XDG_RUNTIME_DIR", dir, 1);
  }
  void TearDown() override {
    fnreleaseinstance();  // may hold nothing: the result is of no interest
    // An unset variable and an empty one are different states, hence the flag besides the saved
    // text.
    if (hadold) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    // Removes whatever is left in the directory, lock files and sockets alike, so the tests need
    // not know their names.
    std::system((std::string("rm -rf '") + dir + "'").c_str());
    Wsysqttest::TearDown();
  }
  // mkdtemp replaces the X's in place. Each test gets a new fixture object and with it a fresh
  // template.
  char dir[32] = "/tmp/wsysqtraiseXXXXXX";
  bool hadold = false;
  std::string saved;
};

TEST_F(Instanceraisetest, ACallRestoresTheMinimisedFrame) {
  EXPECT_FALSE(fnlisteninstance("raisetest"));  // no lock held: nothing to offer
  // Without a listener the call reports failure instead of waiting for one.
  EXPECT_FALSE(fncallprevinstance("raisetest"));
  ASSERT_EQ(fnprevinstance("raisetest"), 0);
  // Succeeds now only because the lock is held; the same call failed above without it.
  ASSERT_TRUE(fnlisteninstance("raisetest"));
  struct stat st;
  ASSERT_EQ(stat((std::string(dir) + "/raisetest.sock").c_str(), &st), 0);
  // The mask 077 covers the permissions of group and others, and none of them may be set.
  EXPECT_EQ(st.st_mode & 077, 0u);  // the user's only
  fnshowwindow(frame, SWSHOWMINIMIZED);
  fndrain();
  ASSERT_TRUE(fnisiconic(frame));
  EXPECT_TRUE(fncallprevinstance("raisetest"));
  // Caller and holder are the same process here, so the frame is restored only when its events are
  // run. The loop gives that up to 50 rounds of 10 ms and ends early once the frame is back.
  for (int i = 0; i < 50 && fnisiconic(frame); i++) {
    fndrain();
    usleep(10000);
  }
  EXPECT_FALSE(fnisiconic(frame));
  EXPECT_TRUE(fniswindowvisible(frame));
  // Released: the socket is gone and calls fail.
  EXPECT_TRUE(fnreleaseinstance());
  EXPECT_NE(stat((std::string(dir) + "/raisetest.sock").c_str(), &st), 0);
  EXPECT_FALSE(fncallprevinstance("raisetest"));
}

// A call hands its text (the folder a second copy was started with) and
// posts the command to the frame; a call without text, or with more than a
// folder name can hold, hands "".
TEST_F(Instanceraisetest, ACallHandsItsTextAndPostsTheCommand) {
  ASSERT_EQ(fnprevinstance("calltest"), 0);
  ASSERT_TRUE(fnlisteninstance("calltest"));
  fnsetinstancecommand(10211);
  std::string left;
  while (fntakeinstancetext(&left)) continue;  // the calls of the tests before
  std::string toolong(INSTANCETEXTMAX + 1, 'x');
  // This local array hides the fixture's global list of the same name within the test.
  const char* sent[] = {"/home/u/ws two", nullptr, "", toolong.c_str(), "/tmp/line\nbreak"};
  // Spaces and line breaks arrive unchanged. The null, empty and overlong texts arrive as "", and
  // the call succeeds all the same.
  const char* want[] = {"/home/u/ws two", "", "", "", "/tmp/line\nbreak"};
  for (int k = 0; k < 5; k++) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(fncallprevinstance("calltest", sent[k]));
    // Differs from every expected text, so a call whose text never arrives cannot pass for one
    // that handed over "".
    std::string text = "none";
    std::vector<Msgtype> got;
    for (int i = 0; i < 100 && !fntakeinstancetext(&text); i++) {
      // Draining lets the holder receive the call but also takes messages off the queue, so they
      // are kept for the count below.
      for (const Msgtype& m : fndrain()) got.push_back(m);
      usleep(5000);
    }
    EXPECT_EQ(text, want[k]);
    // The command may be posted after the text could already be taken, so the queue is drained
    // once more before counting.
    for (const Msgtype& m : fndrain()) got.push_back(m);
    auto cmds = fnonly(got, WMCOMMAND, frame);
    // Each call posts exactly one command, also when its text is empty.
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].wprm, 10211);
  }
  std::string text;
  // Five calls gave five texts, and none may be left over for a later test.
  EXPECT_FALSE(fntakeinstancetext(&text));
  fnsetinstancecommand(0);
}

// A socket left by a copy that died is replaced by the next holder.
TEST_F(Instanceraisetest, AStaleSocketIsReplaced) {
  // An ordinary file in the socket's place serves as the leftover. Binding a Unix socket fails
  // when the path exists, so listening can succeed only if the old entry is removed first.
  std::string sock = std::string(dir) + "/stale.sock";
  FILE* f = fopen(sock.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  ASSERT_EQ(fnprevinstance("stale"), 0);
  EXPECT_TRUE(fnlisteninstance("stale"));
  // The call getting through shows that a working socket has taken the place of the file.
  EXPECT_TRUE(fncallprevinstance("stale"));
}
