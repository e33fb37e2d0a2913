// Every dialog of the Qt library by keyboard: each field and button has one
// Alt+letter of its own, the focus stands on a field as it opens (the name
// field where there is one), and the arrow keys choose among radio buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/netbas.h"
#include "panels/panels.h"
#include "panels/qtkeys.h"
#include "panels/qtpanels.h"
#include "plots/plottypes.h"
#include "recall/noise.h"
#include "panels/datarec.h"
#include "store/file.h"
#include "tests/netcmds/workspace.h"

namespace {

// What a user reaches in a dialog: fields (typed into or chosen in) and
// buttons, the inner parts of spin boxes, combo boxes and lists left out.
bool fnisinner(QWidget* w, QWidget* dlg) {
  // The walk starts at the parent, so w itself is never tested: a spin box is kept as a field,
  // while the line edit inside it has the spin box among its ancestors and is left out. It stops
  // at dlg or at a widget without a parent.
  for (QWidget* p = w->parentWidget(); p && p != dlg; p = p->parentWidget())
    if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) ||
        qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTabBar*>(p))
      return true;
  return false;
}

// Radio buttons and check boxes are not fields here: they are QAbstractButtons and carry the mark
// in their own text, so they need no label.
bool fnisfield(QWidget* w) {
  return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
         qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
}

// Every shown label of a field, button and tab: one mark each, no two alike.
std::string fnmarkfaults(QDialog* dlg, const QString& where) {
  std::string faults;
  QString used;
  // Labels, buttons and tabs all go through this one closure and share used, so a letter taken by
  // a label cannot come back on a button. If two texts are both marked N, the first enters N and
  // the second is reported as repeating it.
  auto take = [&](const QString& what, const QString& text) {
    QString marks = fnmnemonics(text);
    QString fault;
    // A text with no mark or with several is reported with its count, and none of its letters
    // enter used.
    if (marks.size() != 1) fault = what + " \"" + text + "\" has " + QString::number(marks.size()) + " marks";
    else if (used.contains(marks[0])) fault = what + " \"" + text + "\" repeats " + marks[0];
    else used += marks[0];
    if (!fault.isEmpty()) faults += (where + fault + "; ").toStdString();
  };
  QList<QWidget*> labelled;
  // Labels come first because the next loop needs labelled complete to tell which fields have
  // none. Widgets on a tab page that is not current are not visible, so one call judges just the
  // page in front.
  for (QLabel* l : dlg->findChildren<QLabel*>())
    if (l->buddy() && l->isVisible()) {
      labelled << l->buddy();
      take("label", l->text());
    }
  for (QWidget* w : dlg->findChildren<QWidget*>()) {
    if (!w->isVisible() || fnisinner(w, dlg)) continue;
    // A button with an empty text has no marks and is reported like any other.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) take("button", b->text());
    else if (fnisfield(w) && !labelled.contains(w))
      faults += (where + "field " + w->objectName() + " has no label; ").toStdString();
  }
  // Tab titles are counted with every page, so two pages may use the same letter, but no page may
  // use a letter of a tab title.
  for (QTabWidget* t : dlg->findChildren<QTabWidget*>())
    if (t->isVisible())
      for (int i = 0; i < t->count(); i++) take("tab", t->tabText(i));
  return faults;
}

// The faults of one shown dialog, "" when none: the first focus, then the
// marks with each page of tabs shown.
std::string fnkeyfaults(QDialog* dlg) {
  std::string faults;
  // The focus is read before the pages are turned below, since setCurrentIndex can move it.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != dlg || !(fnisfield(focus) || qobject_cast<QAbstractButton*>(focus)))
    faults += "the focus is on no field; ";
  auto* name = dlg->findChild<QLineEdit*>("name");
  // A name field that is hidden or disabled cannot take the focus, so it is not held against the
  // dialog.
  if (name && name->isVisible() && name->isEnabled() && focus != name) faults += "the name field has no focus; ";
  // This pass serves dialogs without tabs. In one with tabs the page shown first is judged again
  // in the loop, so its faults appear twice, the second time after the tab's title.
  faults += fnmarkfaults(dlg, "");
  for (QTabWidget* t : dlg->findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); i++) {
      t->setCurrentIndex(i);
      faults += fnmarkfaults(dlg, t->tabText(i) + ": ");
    }
  return faults;
}

// The record is cleared first, so whatever is not set below is zero. It describes a net of 2
// inputs, one hidden layer of 3 and 1 output, and just the kind varies between cases.
Netdattype fnnetdat(Nettype tp) {
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  std::strcpy(d.netname, "AND");
  d.nettp = tp;
  d.ninneu = 2;
  d.noutneu = 1;
  d.nhidlay = 1;
  d.nhidneu[0] = 3;
  return d;
}

// Two nets of different kinds, numbered 7 and 3, so that a net's number differs from its place in
// the list. The caller owns the record and must keep it while a dialog uses it.
std::unique_ptr<Listdattype> fnlist() {
  auto l = std::make_unique<Listdattype>();
  std::memset(l.get(), 0, sizeof *l);
  l->nnet = 2;
  l->list[0] = {7, "LETTERS", HOP, F, T, 25, 25};
  l->list[1] = {3, "AND", PER, T, F, 2, 1};
  return l;
}

std::unique_ptr<Trcntrltype> fntrcntrl() {
  auto t = std::make_unique<Trcntrltype>();
  std::memset(t.get(), 0, sizeof *t);
  t->ninneu = 2;
  t->nhidlay = 1;
  t->nhidneu[0] = 3;
  t->noutneu = 1;
  t->errte = 0.01f;
  t->lrnrte = 0.5f;
  t->graphics = T;
  // Each cell is set to NOPL explicitly, so the record does not depend on what a cleared cell
  // means.
  for (auto& c : t->celldat) c.cell = NOPL;
  return t;
}

// The sizes agree with the "2 1" heading of the pattern files that SetUp writes.
Netpattype fnpat() {
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::strcpy(p.fname, "AND");
  p.ninneu = 2;
  p.noutneu = 1;
  return p;
}

class Dlgkeys : public Workspacetest {
 protected:
  void SetUp() override {
    Workspacetest::SetUp();
    // The table in use before is kept and put back in TearDown, so tests that follow do not run
    // with the Qt dialogs by accident. The files give the dialogs names to offer; the keyboard
    // test below relies on AND and XOR.
    prev = fnsetpanels(fnqtpanels());
    fnwritefile("NET/AND.NET", "PER\n");
    fnwritefile("PATTERN/AND.PAT", "2 1\n");
    fnwritefile("PATTERN/XOR.PAT", "2 1\n");
    fnwritefile("INPUT/AND.INP", "2 0\n");
  }
  void TearDown() override {
    fnsetpanels(prev);
    Workspacetest::TearDown();
  }
  const Panelsimpltype* prev = nullptr;
};

// A new entry of the library makes this fail to build until its dialog is
// among the cases below.
static_assert(sizeof(Panelsimpltype) == 33 * sizeof(void*), "add the new dialog to the cases");

}  // namespace

// Opening a modal dialog blocks until it closes, so each check is queued as a timer beforehand and
// runs inside the dialog's own event loop.
TEST_F(Dlgkeys, EveryDialogHasOneLetterPerFieldAndOpensOnAField) {
  const Panelsimpltype* t = fnqtpanels();
  // The cases hold these records by reference and run in order, so each sees what earlier ones
  // left. The net kind stays NOTP until the first netheaddatdlg case replaces the record.
  Netdattype nd = fnnetdat(NOTP);
  Netpattype np = fnpat();
  auto ld = fnlist();
  auto tc = fntrcntrl();
  char name[9] = "AND";
  float rate = 0.5f;
  Noisedattype noise{};
  noise.percent = 10;
  Pathdattype path{"Import CSV", "CSV files (*.csv)", F, "a.csv"};
  Gendlgtype gen{};
  fngendefaults(GENBLOBS, &gen.gen);
  gen.split = T;
  Dataimpdlgtype imp{};
  struct Casetype {
    const char* name;
    std::function<void()> open;
  } cases[] = {
      {"loaddlg", [&] { t->loaddlg(&nd); }},
      {"copydlg", [&] { t->copydlg(&nd); }},
      {"delnetfiledlg", [&] { t->delnetfiledlg(name); }},
      {"savedlg", [&] { t->savedlg(ld.get()); }},
      {"traindlg", [&] { t->traindlg(ld.get()); }},
      {"testdlg", [&] { t->testdlg(ld.get()); }},
      {"delnetdlg", [&] { t->delnetdlg(ld.get()); }},
      {"patnetdlg", [&] { t->patnetdlg(ld.get()); }},
      {"viewdlg", [&] { t->viewdlg(ld.get()); }},
      {"netinfdlg", [&] { t->netinfdlg(&nd); }},
      {"netheaddatdlg HOP", [&] { nd = fnnetdat(HOP), t->netheaddatdlg(&nd); }},
      {"netheaddatdlg BAM", [&] { nd = fnnetdat(BAM), t->netheaddatdlg(&nd); }},
      {"netheaddatdlg PER", [&] { nd = fnnetdat(PER), t->netheaddatdlg(&nd); }},
      {"netheaddatdlg MULPER", [&] { nd = fnnetdat(MULPER), t->netheaddatdlg(&nd); }},
      {"vwstructdlg", [&] { nd = fnnetdat(PER), t->vwstructdlg(&nd); }},
      {"trainperdat", [&] { t->trainperdat(tc.get()); }},
      {"trgraphdatdlg", [&] { t->trgraphdatdlg(tc.get()); }},
      {"pattypedlg", [&] { t->pattypedlg(&np); }},
      {"patdatdlg", [&] { t->patdatdlg(&np); }},
      {"patcopydlg", [&] { t->patcopydlg(&np); }},
      {"pateditdlg", [&] { t->pateditdlg(&np); }},
      {"patviewdlg", [&] { t->patviewdlg(&np); }},
      {"patdeldlg", [&] { t->patdeldlg(&np); }},
      {"patexportdlg", [&] { t->patexportdlg(&np); }},
      {"errte", [&] { t->errte(0, &rate); }},
      {"lrnrte", [&] { t->lrnrte(0, &rate); }},
      {"exportnetdlg", [&] { t->exportnetdlg(ld.get()); }},
      {"pathdlg", [&] { t->pathdlg(&path); }},
      {"noisedlg", [&] { t->noisedlg(&noise); }},
      {"weightsnetdlg", [&] { t->weightsnetdlg(ld.get()); }},
      {"gendlg", [&] { t->gendlg(&gen); }},
      {"dataimpdlg CSV", [&] { imp.kind = DATACSV, t->dataimpdlg(&imp); }},
      {"dataimpdlg IDX", [&] { imp.kind = DATAIDX, t->dataimpdlg(&imp); }},
      {"dataimpdlg FANN", [&] { imp.kind = DATAFANN, imp.scale = 3, t->dataimpdlg(&imp); }},
      // initpanels, aboutdlg, printmsg and getmsg show message boxes.
  };
  // Static because the message handler must be a plain function pointer: its lambda can capture
  // nothing, yet may use a static. It is cleared at once in case the test runs again in the same
  // process.
  static QStringList argwarnings;  // "QString::arg: Argument missing" and the like
  argwarnings.clear();
  // Until the old handler is put back, other Qt messages are dropped. The loop below uses EXPECT
  // and not ASSERT, so a failed case does not skip that restoring.
  QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    if (m.startsWith("QString::arg")) argwarnings << m;
  });
  for (const Casetype& c : cases) {
    // This text stands unless the timer finds a dialog, so a case that opens nothing fails too.
    std::string faults = "no dialog shown";
    QTimer::singleShot(0, [&faults] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg) return;
      (void)QTest::qWaitForWindowActive(dlg);
      // The faults are gathered before reject, since the widgets of a closed dialog no longer
      // count as visible. The reject then lets c.open() return.
      faults = fnkeyfaults(dlg);
      dlg->reject();
    });
    c.open();
    QCoreApplication::processEvents();  // a timer left when no dialog came
    EXPECT_EQ(faults, "") << c.name;
    EXPECT_EQ(argwarnings.join("|").toStdString(), "") << c.name;
    // Cleared per case, so one dialog's warnings are not blamed on the next.
    argwarnings.clear();
  }
  qInstallMessageHandler(old);
}

namespace {

// Keys typed into whatever has the focus, one after the other.
void fnpress(const std::vector<std::pair<Qt::Key, QString>>& keys) {
  // The focus is looked up anew for each entry because a Tab or an arrow may have moved it.
  for (const auto& k : keys) {
    QWidget* to = QApplication::focusWidget();
    // A failed ASSERT leaves just this function; the caller still goes on to close the dialog.
    ASSERT_NE(to, nullptr);
    // With a text the key code is ignored: {Key_X, "xor"} types three letters, while {Key_Tab, ""}
    // presses one key.
    if (k.second.isEmpty()) QTest::keyClick(to, k.first);
    else QTest::keyClicks(to, k.second);
    QCoreApplication::processEvents();
  }
}

}  // namespace

TEST_F(Dlgkeys, KeysAloneChooseInThePatternDialogs) {
  const Panelsimpltype* t = fnqtpanels();
  const std::pair<Qt::Key, QString> TAB{Qt::Key_Tab, ""}, UP{Qt::Key_Up, ""}, DOWN{Qt::Key_Down, ""},
      RET{Qt::Key_Return, ""};
  struct Casetype {
    const char* what;
    Boolean test;  // the kind offered first
    std::vector<std::pair<Qt::Key, QString>> keys;
    bool edit;               // Pattern Edit, else the kind of a new file
    Boolean wanttest;        // the kind chosen
    const char* wantname;    // Pattern Edit: the file chosen
  } cases[] = {
      {"Up in the kinds chooses training patterns", T, {TAB, UP, RET}, false, F, ""},
      {"Down again chooses test patterns", T, {TAB, UP, DOWN, RET}, false, T, ""},
      {"a name typed at once opens that file", F, {{Qt::Key_X, "xor"}, RET}, true, F, "XOR"},
      {"Down in the name field walks the files", F, {DOWN, DOWN, RET}, true, F, "XOR"},
  };
  for (const Casetype& c : cases) {
    // Each case gets a fresh record, and its name is emptied so that AND from fnpat cannot pass
    // for a choice. With AND and XOR the pattern files of SetUp, two Downs must end on XOR.
    Netpattype p = fnpat();
    p.test = c.test;
    p.fname[0] = 0;
    QTimer::singleShot(0, [&c] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      (void)QTest::qWaitForWindowActive(dlg);
      fnpress(c.keys);
      // A dialog still visible after Return did not accept. Rejecting it ends the blocking call
      // below, and the check of ok then reports the case.
      if (dlg->isVisible()) dlg->reject();  // refused: fail, do not hang
    });
    Boolean ok = c.edit ? t->pateditdlg(&p) : t->pattypedlg(&p);
    EXPECT_EQ(ok, T) << c.what;
    EXPECT_EQ(p.test, c.wanttest) << c.what;
    EXPECT_STREQ(p.fname, c.wantname) << c.what;
  }
}

// Both names are typed in lower case and must come back in upper case; the source file has to
// exist under the name typed.
TEST_F(Dlgkeys, AddNoiseTakesTheNewNameInUpperCase) {
  fnwritefile("PATTERN/LETTERS.PAT", "25 0\n");
  Noisedattype n{};
  n.percent = 10;
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    QTest::keyClicks(dlg->findChild<QLineEdit*>("name"), "letters");
    auto* target = dlg->findChild<QLineEdit*>("newname");
    // Typed keys are added to what a field already holds, so it is emptied first to leave exactly
    // "abc".
    target->clear();
    QTest::keyClicks(target, "abc");
    QTest::keyClick(target, Qt::Key_Return);
    if (dlg->isVisible()) dlg->reject();  // refused: fail, do not hang
  });
  EXPECT_EQ(fnqtpanels()->noisedlg(&n), T);
  EXPECT_STREQ(n.fname, "LETTERS");
  EXPECT_STREQ(n.newname, "ABC");
}
