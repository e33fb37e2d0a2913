// The program's keys, typed into its windows: F1 the help page of the
// active window, Escape closes the viewer, Ctrl+W the active child,
// Ctrl+Q File Exit.
#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <cstring>
#include <filesystem>

#include "appfixture.h"
#include "wsys/qt/help.h"
#include "wsys/qt/qtbridge.h"

using namespace wsys;

namespace {

class Keystest : public Workspacetest {
 protected:
  void fncopyexample(const char* path) {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(TALVEN_SOURCE_DIR) / "examples" / path, path);
  }
  // Types a key into the active child, else the frame, and pumps.
  void fnkey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Handle to = fnmdigetactive(client);
    QTest::keyClick(fnqwidget(to ? to : frame), key, mods);
    fnpump();
  }
  // The help context F1 asks for.
  uint32_t fnf1() {
    helpcalls.clear();
    fnkey(Qt::Key_F1);
    return helpcalls.size() == 1 && helpcalls[0].command == HELPCONTEXT ? helpcalls[0].data : 0;
  }
  void fnedit(const char* name) {
    fnscriptdialog<Netpattype>("fnpateditdlg", T, [name](Netpattype* p) {
      std::strcpy(p->fname, name);
      p->test = F;
    });
    fncommand(CMPATEDIT);
  }
  void fntest(const char* name) {
    fnscriptdialog<Netdattype>("fnloaddlg", T, [name](Netdattype* d) { std::strcpy(d->netname, name); });
    fncommand(CMLOAD);
    long32 nr = maindialog.fncheckname(name);
    fnscriptdialog<Listdattype>("fntestdlg", T, [nr](Listdattype* l) { l->chosennr = nr; });
    fncommand(CMTEST);
  }
};

}  // namespace

TEST_F(Keystest, F1OpensThePageOfTheActiveWindow) {
  fncopyexample("PATTERN/XOR.PAT");
  fncopyexample("NET/LETTERS.NET");
  fncopyexample("INPUT/LETTERS.INP");
  EXPECT_EQ(fnf1(), HELPCONTEXT1) << "no window: the contents";
  fnedit("XOR");
  ASSERT_EQ(fnchildren("Table").size(), 1u);
  EXPECT_EQ(fnf1(), HELPCONTEXTTABLE);
  fntest("LETTERS");
  ASSERT_EQ(fnchildren("Recallwnd").size(), 1u);
  EXPECT_EQ(fnmdigetactive(client), fnchildren("Recallwnd")[0]);
  EXPECT_EQ(fnf1(), HELPCONTEXTRECALL);
  fncommand(CMHELPACTIVE);  // the Help menu's page item
  EXPECT_EQ(helpcalls.back().data, HELPCONTEXTRECALL);
  // Each kind's context opens a page of its own.
  fnsethelphook(nullptr);
  struct Casetype {
    uint32_t context;
    const char* page;
  } cases[] = {{HELPCONTEXT1, "index.html"},      {HELPCONTEXTTRAIN, "trainwnd.html"},
               {HELPCONTEXTTABLE, "pattable.html"}, {HELPCONTEXTGRAPH, "viewgraph.html"},
               {HELPCONTEXTRECALL, "recall.html"}};
  for (const Casetype& c : cases) {
    ASSERT_TRUE(fnwinhelp(frame, "HELP1.HLP", HELPCONTEXT, c.context));
    EXPECT_STREQ(fnhelppage(), c.page) << c.context;
  }
  // Escape in the viewer closes it.
  QTextBrowser* viewer = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QTextBrowser*>(w)) viewer = b;
  ASSERT_NE(viewer, nullptr);
  viewer->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
  QTest::keyClick(viewer, Qt::Key_Escape);
  EXPECT_FALSE(fnhelpisopen());
  maindialog.fncloseallMDI();
}

TEST_F(Keystest, CtrlWClosesTheActiveChildAndCtrlQEnds) {
  fncopyexample("PATTERN/XOR.PAT");
  fnedit("XOR");
  fnedit("XOR");  // a second table of the same file is the first one brought forward
  ASSERT_EQ(fnchildren("Table").size(), 1u);
  fnkey(Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(fnchildren("Table").empty());
  EXPECT_FALSE(quit);
  fnkey(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(quit);
  EXPECT_EQ(exitcode, 0);
}
