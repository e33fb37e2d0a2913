// Menus: the four resources item by item, state changes by command, the
// window list of the MDI client, and the frame's menu bar.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <string>

#include "fixture.h"
#include "wsys/qt/qtbridge.h"

using namespace wsys;

namespace {

// Drives the menu calls and reads the results back two ways: through the handle calls for text, id
// and flags, and through the Qt menu bars behind the frame. The fixture supplies a menu already
// joined to the frame and its MDI client; several tests load others by name and hand them over
// with fnmdisetmenu. State is set by command id anywhere below a handle but read back by position,
// so the expected positions depend on the item order in the dumps. Commands chosen in Qt arrive as
// posted messages, which the tests collect without dispatching.
class Menutest : public Wsysqttest {};

// A popup as text: one line per item, "id text state" (state: g grayed,
// c checked), "-" for a separator, "> text" for a sub-popup.
std::string fndump(Handle hmenu) {
  std::string out;
  // A destroyed handle has a count of -1, so the loop does not run and the dump is empty; the
  // mismatch then shows in the comparison.
  for (int i = 0; i < fngetmenuitemcount(hmenu); ++i) {
    int flags = fngetmenuitemflags(hmenu, i);
    if (flags & MFSEPARATOR) {
      out += "-\n";
    } else if (flags & MFPOPUP) {
      // Only the text of a sub-popup is printed, its contents are not entered. That is why the two
      // nested popups of TrainMenu are dumped separately.
      out += std::string("> ") + fngetmenuitemtext(hmenu, i) + "\n";
    } else {
      // A grayed &Save with id 103 becomes "103 &Save g". The two state bits are tested one after
      // the other, so an item with both ends in " g c".
      out += std::to_string(fngetmenuitemid(hmenu, i)) + " " + fngetmenuitemtext(hmenu, i);
      if (flags & MFGRAYED) out += " g";
      if (flags & MFCHECKED) out += " c";
      out += "\n";
    }
  }
  return out;
}

// Used by all six cases, so a change to this popup in the resources is made here once. The tab
// belongs to the item text and separates the label from its key.
const std::string FILEPOPUP =
    "101 &Load\n102 &Copy\n103 &Save g\n104 &Delete\n-\n107 O&pen...\tCtrl+O\n106 Export &ONNX... g\n-\n"
    "105 &Exit\tCtrl+Q\n";
// The order is that of the resource, not of the ids. Twelve entries, the separator included, take
// positions 0 to 11, and TableMenu appends its own after them.
const std::string PATTERNPOPUP = "121 &New\n122 &Copy\n123 &Edit\n124 &View\n125 &Delete\n120 &Add Noise\n"
                                 "161 &Generate...\n-\n137 &Import CSV...\n162 Import IDX i&mages...\n"
                                 "163 Import &FANN data...\n138 E&xport CSV...\n";
const std::string SUSPENDPOPUP = "30201 &Suspend\n";
const std::string HELPPOPUP = "130 &Contents\tF1\n132 &About\n";
// Here F1 belongs to the window's own page with id 171, and Contents loses it; in HELPPOPUP above
// Contents has it.
std::string fnhelppopup(const char* page) { return std::string("130 &Contents\n171 ") + page + "\tF1\n132 &About\n"; }
// The state letters are those right after loading: Train, Test, View, Weights and Delete start
// grayed and Results starts checked.
std::string fnnetpopup(const char* test) {
  return std::string("111 &Build\n112 &Train g\n113 ") + test + " g\n114 &View g\n190 &Weights g\n116 &Delete g\n-\n117 &Results after Test c\n";
}
// The fixed part of the popup only. The window list is appended behind it once the MDI client has
// children.
const std::string WINDOWPOPUP =
    "126 &Cascade\tShift+F5\n127 &Tile\tShift+F4\n128 Arrange &Icons\n143 Cl&ose Active\tCtrl+W\n129 Close &All\n";

}  // namespace

// The bar and items vectors run in parallel: bar[i] is the text of position i and items[i] the
// dump of the popup below it. The leading \b of Help is part of the stored text and is compared
// too; in Windows menu texts it right-aligns the item.
TEST_F(Menutest, TheMenusExactlyAsTheResourcesGiveThem) {
  struct Case {
    const char* name;
    std::vector<std::string> bar;    // popup texts
    std::vector<std::string> items;  // their contents
  } cases[] = {
      {"ComMenu",
       {"&File", "&Net", "&Pattern", "&Suspend", "\b&Help"},
       {FILEPOPUP, fnnetpopup("T&est"), PATTERNPOPUP, SUSPENDPOPUP, HELPPOPUP}},
      {"TableMenu",
       {"&File", "&Edit", "&Net", "&Pattern", "&Suspend", "&Window", "\b&Help"},
       {FILEPOPUP, "181 &Undo\tCtrl+Z g\n182 &Redo\tCtrl+Y g\n-\n183 &Copy\tCtrl+C\n184 &Paste\tCtrl+V\n",
        fnnetpopup("T&est"), PATTERNPOPUP + "-\n141 &Save\n143 C&lose\n148 &Pictures\n", SUSPENDPOPUP,
        WINDOWPOPUP, fnhelppopup("&Pattern Table")}},
      {"TrainMenu",
       {"&File", "&Net", "&Pattern", "&Suspend", "&Training", "&Window", "\b&Help"},
       {FILEPOPUP, fnnetpopup("T&est"), PATTERNPOPUP, SUSPENDPOPUP,
        "145 &Suspend\n144 S&top\n> S&ettings\n> Spee&d\n155 Ste&p g\n-\n157 Save picture as P&NG\n"
        "158 Save picture as S&VG\n159 Save error &history as CSV\n",
        WINDOWPOPUP, "130 &Contents\n131 &Training Window\tF1\n132 &About\n"}},
      {"GrphMenu",
       {"&File", "&Net", "&Pattern", "&Suspend", "&Window", "P&icture", "\b&Help"},
       {FILEPOPUP, fnnetpopup("T&est"), PATTERNPOPUP, SUSPENDPOPUP, WINDOWPOPUP,
        "157 Save as P&NG\n158 Save as S&VG\n", fnhelppopup("&Graph Window")}},
      {"RecallMenu",
       {"&File", "&Net", "&Pattern", "&Suspend", "&Window", "P&icture", "\b&Help"},
       {FILEPOPUP, fnnetpopup("T&est"), PATTERNPOPUP, SUSPENDPOPUP, WINDOWPOPUP,
        "157 Save as P&NG\n158 Save as S&VG\n", fnhelppopup("&Recall Window")}},
      {"WgtMenu",
       {"&File", "&Net", "&Pattern", "&Suspend", "W&eights", "&Window", "P&icture", "\b&Help"},
       {FILEPOPUP, fnnetpopup("T&est"), PATTERNPOPUP, SUSPENDPOPUP,
        "191 Receptive &fields c\n-\n192 &State of a pattern\n193 &Next pattern\t+\n194 P&revious pattern\t-\n"
        "195 From the &input file\n-\n145 Suspend &training\n155 Ste&p\n",
        WINDOWPOPUP, "157 Save as P&NG\n158 Save as S&VG\n196 Save weights as &CSV\n",
        fnhelppopup("&Weight Window")}},
  };
  for (const Case& c : cases) {
    Handle m = fnloadmenu(c.name);
    ASSERT_NE(m, 0) << c.name;
    // This must stop the test on a mismatch, since the loop below pairs texts and popups by
    // position.
    ASSERT_EQ(fngetmenuitemcount(m), (int)c.bar.size()) << c.name;
    for (size_t i = 0; i < c.bar.size(); ++i) {
      EXPECT_EQ(fngetmenuitemtext(m, (int)i), c.bar[i]) << c.name;
      EXPECT_EQ(fndump(fngetsubmenu(m, (int)i)), c.items[i]) << c.name << " popup " << i;
    }
    // One position past the end has no popup, and an id asked for far outside the menu reads
    // 0xffff, which is -1 in 16 bits.
    EXPECT_EQ(fngetsubmenu(m, (int)c.bar.size()), 0);
    EXPECT_EQ(fngetmenuitemid(m, 99), 0xffff);
    EXPECT_TRUE(fndestroymenu(m));
    // -1 tells a dead handle from a live menu without items, whose count would be 0.
    EXPECT_EQ(fngetmenuitemcount(m), -1);
  }
  Handle train = fnloadmenu("TrainMenu");
  // Position 4 of this bar is &Training, and positions 2 and 3 in that popup are S&ettings and
  // Spee&d.
  Handle settings = fngetsubmenu(fngetsubmenu(train, 4), 2);
  EXPECT_EQ(fndump(settings), "146 &Error rate\n147 &Learning rate\n156 Lo&garithmic error axis\n");
  EXPECT_EQ(fndump(fngetsubmenu(fngetsubmenu(train, 4), 3)),
            "150 &Full speed c\n151 1000 epochs a second\n152 100 epochs a second\n"
            "153 10 epochs a second\n154 1 epoch a second\n");
  // Failure is handle 0, and a null name fails the same way.
  EXPECT_EQ(fnloadmenu("Nosuch"), 0);
  EXPECT_EQ(fnloadmenu("FilePopup"), 0);  // a shared block is no menu
  EXPECT_EQ(fnloadmenu(nullptr), 0);
}

namespace {

// The mnemonic letters of a text ("&&" is a literal ampersand), lower case.
std::string fnmarks(const std::string& text) {
  // Writing the bound as i + 1 < size keeps text[i + 1] in range, ignores a lone ampersand at the
  // end and copes with an empty text, where size() - 1 would wrap round.
  std::string marks;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '&') {
      // The cast is needed because tolower is undefined for negative values, which a plain char
      // can hold for bytes above 127.
      if (text[i + 1] != '&') marks += (char)std::tolower((unsigned char)text[i + 1]);
      // Steps over the character after the ampersand, so "&&" is used up as a pair. In "Save &&
      // &Close" the pair adds nothing and the next mark gives "c"; without the step the second
      // ampersand would be read as a mark of its own.
      ++i;
    }
  return marks;
}

// Every popup of the tree, the bar included: no item with two marks, no two
// items sharing one (Alt+letter, then the letter, must reach one item).
void fncheckmarks(Handle popup, const std::string& where) {
  // Local to one call, so each popup starts with no letters taken. The same letter may serve in a
  // popup and in its sub-popup, because only one of them is being searched at a time.
  std::string seen;
  for (int k = 0; k < fngetmenuitemcount(popup); ++k) {
    const std::string text = fngetmenuitemtext(popup, k);
    const std::string marks = fnmarks(text);
    EXPECT_LE(marks.size(), 1u) << where << ": " << text;
    // Only the first mark is compared and remembered; a second one has already failed the check
    // above.
    if (!marks.empty()) {
      EXPECT_EQ(seen.find(marks[0]), std::string::npos) << where << ": " << text;
      seen += marks[0];
    }
    // The path grows with the depth, so a failure names the whole way to the item, for instance
    // "TrainMenu > &Training > S&ettings".
    if (Handle sub = fngetsubmenu(popup, k)) fncheckmarks(sub, where + " > " + text);
  }
}

}  // namespace

TEST_F(Menutest, NoItemOfAnyMenuSharesAMnemonicOrHasTwo) {
  EXPECT_EQ(fnmarks("&Arrange &Icons"), "ai");  // the check itself
  EXPECT_EQ(fnmarks("Save && &Close"), "c");
  // The names come from the library, so a menu added there is checked without a change here. The
  // known names are looked up first because an empty list would let the loop below pass with
  // nothing checked.
  std::vector<std::string> names = fnmenunames();
  for (const char* kind : {"ComMenu", "TableMenu", "TrainMenu", "GrphMenu", "RecallMenu"})
    EXPECT_NE(std::find(names.begin(), names.end(), kind), names.end()) << kind;
  for (const std::string& name : names) {
    Handle m = fnloadmenu(name.c_str());
    ASSERT_NE(m, 0) << name;
    fncheckmarks(m, name);
    EXPECT_TRUE(fndestroymenu(m));
  }
}

TEST_F(Menutest, EnableGrayAndCheckByCommandAcrossPopups) {
  Handle train = fnloadmenu("TrainMenu");
  // Train is grayed as loaded, which gives the calls below a known start.
  EXPECT_EQ(fngetmenustate(hmenu, 112), MFGRAYED);
  EXPECT_TRUE(fnenablemenuitem(hmenu, 112, MFENABLED));
  EXPECT_EQ(fngetmenustate(hmenu, 112), MFENABLED);
  // The result is true whichever state the item had before: it says that the command was found,
  // not what its former state was.
  EXPECT_TRUE(fnenablemenuitem(hmenu, 112, MFGRAYED));
  EXPECT_EQ(fngetmenustate(hmenu, 112), MFGRAYED);
  EXPECT_TRUE(fncheckmenuitem(hmenu, 30201, T));
  EXPECT_EQ(fngetmenustate(hmenu, 30201), MFCHECKED);
  EXPECT_TRUE(fnenablemenuitem(hmenu, 30201, MFGRAYED));
  EXPECT_EQ(fngetmenustate(hmenu, 30201), MFCHECKED | MFGRAYED);  // states are independent
  EXPECT_TRUE(fncheckmenuitem(hmenu, 30201, F));
  EXPECT_EQ(fngetmenustate(hmenu, 30201), MFGRAYED);
  // A command in a sub-popup, and one that appears twice (143 in the table).
  EXPECT_TRUE(fnenablemenuitem(train, 147, MFGRAYED));
  // Command 147 lies two levels below the handle given, under &Training and then S&ettings.
  EXPECT_EQ(fngetmenustate(train, 147), MFGRAYED);
  Handle tab = fnloadmenu("TableMenu");
  EXPECT_TRUE(fnenablemenuitem(tab, 143, MFGRAYED));
  // The shared pattern entries fill positions 0 to 11, the separator is 12 and &Save 13, which
  // puts C&lose at 14. In the window popup the same command stands at 3. One call must have grayed
  // both.
  EXPECT_EQ(fngetmenuitemflags(fngetsubmenu(tab, 3), 14), MFGRAYED);
  EXPECT_EQ(fngetmenuitemflags(fngetsubmenu(tab, 5), 3), MFGRAYED);
  fndestroymenu(tab);
  // Absent commands and menus.
  EXPECT_FALSE(fnenablemenuitem(hmenu, 141, MFENABLED));
  // 145 does exist in the TrainMenu loaded above, so the false result shows that the search stays
  // below the handle it is given.
  EXPECT_FALSE(fncheckmenuitem(hmenu, 145, T));
  // -1 marks an absent command; 0 would be a valid state, enabled and unchecked.
  EXPECT_EQ(fngetmenustate(hmenu, 141), -1);
  EXPECT_FALSE(fnenablemenuitem(60000, 101, MFENABLED));
}

TEST_F(Menutest, WindowListNumbersChildrenFrom400AndChecksTheActive) {
  // The count before any child exists; the list entries are addressed relative to it.
  int base = fngetmenuitemcount(hdocmenu);
  Handle a = fnchild("Alpha");
  Handle b = fnchild("Beta");
  fndrain();
  // Two children add three items, since a separator comes before the list.
  ASSERT_EQ(fngetmenuitemcount(hdocmenu), base + 3);
  EXPECT_TRUE(fngetmenuitemflags(hdocmenu, base) & MFSEPARATOR);
  EXPECT_STREQ(fngetmenuitemtext(hdocmenu, base + 1), "&1 Alpha");
  // The id is 400 plus the place in the list, while the visible digit starts at 1: the second
  // child is "&2" with id 401.
  EXPECT_EQ(fngetmenuitemid(hdocmenu, base + 1), 400);
  EXPECT_EQ(fngetmenuitemflags(hdocmenu, base + 1), 0);
  EXPECT_STREQ(fngetmenuitemtext(hdocmenu, base + 2), "&2 Beta");
  EXPECT_EQ(fngetmenuitemid(hdocmenu, base + 2), 401);
  // The child created last is the active one, so it has the check mark.
  EXPECT_EQ(fngetmenuitemflags(hdocmenu, base + 2), MFCHECKED);
  // Choosing an entry reaches the default frame procedure, which activates it.
  fndefframeproc(frame, client, WMCOMMAND, 400, 0);
  EXPECT_EQ(fnmdigetactive(client), a);
  EXPECT_EQ(fngetmenuitemflags(hdocmenu, base + 1), MFCHECKED);
  EXPECT_EQ(fngetmenuitemflags(hdocmenu, base + 2), 0);
  fndefframeproc(frame, client, WMCOMMAND, 402, 0);  // no such entry: nothing
  EXPECT_EQ(fnmdigetactive(client), a);
  // A new title shows in the list; a destroyed child leaves it.
  fnsetwindowtext(b, "Gamma");
  EXPECT_STREQ(fngetmenuitemtext(hdocmenu, base + 2), "&2 Gamma");
  fnmdidestroy(client, a);
  ASSERT_EQ(fngetmenuitemcount(hdocmenu), base + 2);
  // The remaining child moves up: it was "&2" with 401 and is now "&1" with 400. An id therefore
  // belongs to a place in the list, not to a window, and must not be kept across the closing of a
  // child.
  EXPECT_STREQ(fngetmenuitemtext(hdocmenu, base + 1), "&1 Gamma");
  EXPECT_EQ(fngetmenuitemid(hdocmenu, base + 1), 400);
  fnmdidestroy(client, b);
  // With the last child the separator goes too, so the popup is back to its fixed part.
  EXPECT_EQ(fngetmenuitemcount(hdocmenu), base);
}

TEST_F(Menutest, SetMenuMovesTheWindowListToTheNewPopup) {
  Handle tab = fnloadmenu("TableMenu");
  Handle tabdoc = fngetsubmenu(tab, 5);
  // Both counts are taken before the child is created, so neither includes a list.
  int base = fngetmenuitemcount(hdocmenu), tabbase = fngetmenuitemcount(tabdoc);
  fnchild("Alpha");
  ASSERT_TRUE(fnmdisetmenu(client, tab, tabdoc));
  fndrawmenubar(frame);
  EXPECT_EQ(fngetmenu(frame), tab);
  // The old popup must lose the separator as well as the entry, or repeated switching would pile
  // them up.
  EXPECT_EQ(fngetmenuitemcount(hdocmenu), base);
  EXPECT_EQ(fngetmenuitemcount(tabdoc), tabbase + 2);
  EXPECT_STREQ(fngetmenuitemtext(tabdoc, tabbase + 1), "&1 Alpha");
  ASSERT_TRUE(fnmdisetmenu(client, hmenu, hdocmenu));
  EXPECT_EQ(fngetmenu(frame), hmenu);
  EXPECT_EQ(fngetmenuitemcount(tabdoc), tabbase);
  EXPECT_EQ(fngetmenuitemcount(hdocmenu), base + 2);
  // An unknown menu handle is refused, and so is a window that is not the MDI client, here the
  // frame.
  EXPECT_FALSE(fnmdisetmenu(client, 60000, 0));
  EXPECT_FALSE(fnmdisetmenu(frame, tab, tabdoc));
}

TEST_F(Menutest, MenuBarShowsTheMenuAndPostsCommands) {
  // Both changes precede the drawing of the bar, so the Qt actions checked below must take their
  // state from the menu and not from the resource.
  fnenablemenuitem(hmenu, 112, MFENABLED);
  fncheckmenuitem(hmenu, 30201, T);
  fndrawmenubar(frame);
  QMenuBar* bar = fnqmenubar(frame);
  ASSERT_NE(bar, nullptr);
  QStringList titles;
  for (QAction* a : bar->actions()) titles << a->text();
  // Help is absent here because it lives in a second bar widget of its own.
  EXPECT_EQ(titles, QStringList({"&File", "&Net", "&Pattern", "&Suspend"}));
  QMenuBar* right = fnqmenubarright(frame);
  ASSERT_NE(right, nullptr);
  ASSERT_EQ(right->actions().size(), 1);
  EXPECT_EQ(right->actions()[0]->text(), QString("&Help"));
  // Right-aligned: shown, and right of the last left item.
  EXPECT_TRUE(right->isVisible());
  EXPECT_GT(right->width(), 0);
  // The two bars are separate widgets with their own coordinates, so their positions are compared
  // on the screen. The right bar must also end exactly at the window's right edge.
  EXPECT_GT(right->mapToGlobal(QPoint(0, 0)).x(),
            bar->mapToGlobal(bar->actionGeometry(bar->actions()[3]).topRight()).x());
  EXPECT_EQ(right->mapToGlobal(QPoint(right->width(), 0)).x(),
            bar->window()->mapToGlobal(QPoint(bar->window()->width(), 0)).x());
  QMenu* file = bar->actions()[0]->menu();
  QMenu* net = bar->actions()[1]->menu();
  QMenu* susp = bar->actions()[3]->menu();
  ASSERT_TRUE(file && net && susp);
  EXPECT_FALSE(file->actions()[2]->isEnabled());  // &Save grayed
  EXPECT_TRUE(net->actions()[1]->isEnabled());    // &Train enabled now
  EXPECT_TRUE(susp->actions()[0]->isChecked());
  // Triggering the action acts like a click. The command is posted to the frame with its id in
  // wprm, and draining collects it without running the frame's procedure.
  file->actions()[0]->trigger();
  auto cmds = fnonly(fndrain(), WMCOMMAND, frame);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].wprm, 101);
  // A state change shows after the next pump, without a redraw request.
  fnenablemenuitem(hmenu, 101, MFGRAYED);
  fnpumpevents(F);
  // The bar, popup and action are fetched anew, so the check does not rest on pointers taken
  // before the update.
  EXPECT_FALSE(fnqmenubar(frame)->actions()[0]->menu()->actions()[0]->isEnabled());
  // Destroying the shown menu leaves an empty bar.
  fndestroymenu(hmenu);
  // The fixture shares this member, so it must not keep the dead handle.
  hmenu = 0;
  fndrawmenubar(frame);
  EXPECT_EQ(fngetmenu(frame), 0);
  EXPECT_TRUE(fnqmenubar(frame)->actions().isEmpty());
  EXPECT_FALSE(fnqmenubarright(frame)->isVisible());
}

// In an open popup Left and Right move to the neighbouring menu, as on a
// classic desktop; the bar's keys are no key messages of the program.
TEST_F(Menutest, ArrowKeysInAnOpenPopupMoveAlongTheBar) {
  fndrawmenubar(frame);
  QMenuBar* bar = fnqmenubar(frame);
  ASSERT_NE(bar, nullptr);
  QWidget* win = bar->window();
  win->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(win));
  // Empties the queue now, so that the check for key messages at the end sees only what the arrow
  // keys caused.
  fndrain();
  // Opens the File popup without a mouse. The waits let Qt's event loop run, so that the popup is
  // up before it is looked for.
  bar->setActiveAction(bar->actions()[0]);
  QTest::qWait(50);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(popup, Qt::Key_Right);
  QTest::qWait(50);
  EXPECT_EQ(bar->activeAction(), bar->actions()[1]);
  // The move closed one popup and opened another, so the key must go to the one now active.
  popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(popup, Qt::Key_Left);
  QTest::qWait(50);
  EXPECT_EQ(bar->activeAction(), bar->actions()[0]);
  // Round the ends, through the right-aligned Help.
  QMenuBar* right = fnqmenubarright(frame);
  // The walk starts at File: Left goes to Help, Left again to Suspend, the last item on the left,
  // then Right to Help and Right to File. Each step names the bar that owns its target, since each
  // bar has its own active action.
  struct Step {
    Qt::Key key;
    QMenuBar* bar;
    QAction* to;
  } steps[] = {{Qt::Key_Left, right, right->actions()[0]},
               {Qt::Key_Left, bar, bar->actions()[3]},
               {Qt::Key_Right, right, right->actions()[0]},
               {Qt::Key_Right, bar, bar->actions()[0]}};
  for (const Step& st : steps) {
    popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, st.key);
    QTest::qWait(50);
    EXPECT_EQ(st.bar->activeAction(), st.to) << st.to->text().toStdString();
  }
  if (QWidget* p = QApplication::activePopupWidget()) p->close();
  // The keys went to the popup and must not have reached the program as well.
  EXPECT_TRUE(fnonly(fndrain(), WMKEYDOWN).empty());
}

// The Qt texts keep the resource's marks: "Arrange &Icons" and "Close &All".
TEST_F(Menutest, QtShowsTheResourceMnemonics) {
  Handle tab = fnloadmenu("TableMenu");
  ASSERT_NE(tab, 0);
  ASSERT_TRUE(fnmdisetmenu(client, tab, fngetsubmenu(tab, 5)));
  fndrawmenubar(frame);
  QMenuBar* bar = fnqmenubar(frame);
  ASSERT_NE(bar, nullptr);
  QMenu* win = nullptr;
  // Looked up by its text, so the test does not depend on the position of the Window menu in the
  // bar.
  for (QAction* a : bar->actions())
    if (a->text() == "&Window") win = a->menu();
  ASSERT_NE(win, nullptr);
  QStringList texts;
  for (QAction* a : win->actions())
    if (!a->isSeparator()) texts << a->text();
  EXPECT_TRUE(texts.contains("Arrange &Icons")) << texts.join("|").toStdString();
  EXPECT_TRUE(texts.contains("Cl&ose Active\tCtrl+W"));
  EXPECT_TRUE(texts.contains("Close &All"));
  // The fixture's menu goes back first, because destroying a menu while it is shown leaves the
  // frame with an empty bar.
  fnmdisetmenu(client, hmenu, hdocmenu);
  fndestroymenu(tab);
}
