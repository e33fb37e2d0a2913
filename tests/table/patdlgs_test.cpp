// The pattern dialogs of the Qt dialog library, driven with QTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>

#include "panels/patdlgs.h"
#include "store/file.h"
#include "tests/netcmds/workspace.h"
#include "tests/plots/whenshown.h"

namespace {

// Runs the pattern dialogs one call at a time. A test hands fnwhenshown a callback, then calls the
// dialog function; the callback finds the widgets by object name, types, clicks and checks while
// the dialog is up, and the test reads the answers from the Netpattype record once the call has
// returned. The callback therefore has to be registered before the call, and has to end with a
// button that closes the dialog: a refused Ok leaves it open. fnpatdaterror, the check of names
// and sizes, is also tested directly, without a dialog.
void fnclick(QDialog* dlg, QDialogButtonBox::StandardButton b) {
  QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(b), Qt::LeftButton);
}

// Clears the field first, so the text replaces whatever the dialog put there, and sends real key
// events, so the field's own handling of typed input takes part. The ASSERT returns from this
// helper only; the calling callback goes on.
void fntype(QDialog* dlg, const char* field, const char* text) {
  auto* edit = dlg->findChild<QLineEdit*>(field);
  ASSERT_NE(edit, nullptr) << field;
  edit->clear();
  QTest::keyClicks(edit, text);
}

QString fnreason(QDialog* dlg) { return dlg->findChild<QLabel*>("reason")->text(); }

// The zeroed record means an empty name, sizes of 0 and no flag set; each test then sets just what
// its dialog is to read.
Netpattype fnblank() {
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  return p;
}

class Patdlgs : public Workspacetest {};

TEST(Patdlgchecks, NamesAndSizesOfANewFile) {
  // A training file may have 0 inputs but needs an output; a test file needs inputs and must have
  // 0 outputs. The sizes also count together: 9000 + 1000 = 10000 is refused although either size
  // alone would pass.
  struct Casetype {
    const char* name;
    long32 nin, nout;
    Boolean test;
    bool ok;
  } cases[] = {
      {"AND", 2, 1, F, true},     {"HOP", 0, 25, F, true},  {"T", 3, 0, T, true},
      {"", 2, 1, F, false},       {"TOOLONGNA", 2, 1, F, false}, {"A.B", 2, 1, F, false},
      {"A/B", 2, 1, F, false},    {"X", 2, 0, F, false},    {"X", 0, 0, T, false},
      {"X", 2, 1, T, false},      {"X", -1, 1, F, false},   {"X", 9000, 1000, F, false},
      {"TFILE", 2, 1, F, false},  {"tfile", 2, 1, F, false}, {"TfIlE", 3, 0, T, false},
      {"TFILE1", 2, 1, F, true},  {"TFIL", 2, 1, F, true},
  };
  for (const Casetype& c : cases) {
    Netpattype p = fnblank();
    std::snprintf(p.fname, sizeof p.fname, "%.8s", c.name);
    // Cut to 8 characters, TOOLONGNA would become TOOLONGN, a name of permitted length, and the
    // case would no longer expect the right answer.
    if (std::strlen(c.name) > 8) std::strcpy(p.fname, "A B");  // stands for a refused name
    p.ninneu = c.nin;
    p.noutneu = c.nout;
    p.test = c.test;
    // A null result means the record is accepted.
    EXPECT_EQ(fnpatdaterror(&p) == nullptr, c.ok) << c.name << " " << c.nin << " " << c.nout;
  }
}

TEST_F(Patdlgs, EditListsTheFilesOfTheKindAndRefusesAMissingOne) {
  fnwritefile("PATTERN/AND.PAT", "x");
  fnwritefile("PATTERN/XOR.PAT", "x");
  fnwritefile("INPUT/LETTERS.INP", "x");
  Netpattype p = fnblank();
  fnwhenshown([](QDialog* dlg) {
    auto* list = dlg->findChild<QListWidget*>("namelist");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "AND");
    EXPECT_EQ(dlg->findChild<QRadioButton*>("kind2"), nullptr);  // no result files to edit
    // No NONE.PAT exists, so Ok has to keep the dialog open and give a reason.
    fntype(dlg, "name", "NONE");
    fnclick(dlg, QDialogButtonBox::Ok);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(fnreason(dlg).isEmpty());
    // Switching the kind fills the same list again, now from INPUT, which is why the count drops
    // from 2 to 1.
    QTest::mouseClick(dlg->findChild<QRadioButton*>("kind1"), Qt::LeftButton);
    EXPECT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    fnclick(dlg, QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(fnqtpateditdlg(&p));
  EXPECT_STREQ(p.fname, "LETTERS");
  EXPECT_TRUE(p.test);
  EXPECT_FALSE(p.output);
  // Cancel: an empty name.
  fnwhenshown([](QDialog* dlg) { fnclick(dlg, QDialogButtonBox::Cancel); });
  // Cancel still returns T here, so a caller has to look at the empty name; fnqtpatdatdlg returns
  // F instead.
  EXPECT_TRUE(fnqtpatviewdlg(&p));
  EXPECT_STREQ(p.fname, "");
  // Export CSV asks under its own name; the CSV file is chosen next.
  QString title, ok;
  fnwhenshown([&](QDialog* dlg) {
    title = dlg->windowTitle();
    ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text();
    fnclick(dlg, QDialogButtonBox::Cancel);
  });
  EXPECT_TRUE(fnqtpatexportdlg(&p));
  EXPECT_EQ(title, "Export CSV");
  // The button text may carry an '&' that marks its shortcut key.
  EXPECT_EQ(ok.remove('&'), "Next");
}

// TFILE, in any case, names the tables' temporary files: every pattern
// dialog refuses it and says why.
TEST_F(Patdlgs, EveryDialogRefusesTheNameTfile) {
  fnwritefile("PATTERN/AND.PAT", "x");
  // The file really exists, so its absence from the list shows that the dialog filters it out.
  fnwritefile("PATTERN/TFILE.PAT", "x");
  struct Casetype {
    Boolean (*dlg)(Netpattype*);
    const char* field;  // the field typed into; "newname" after a good source
  } cases[] = {{fnqtpatdatdlg, "name"},  {fnqtpateditdlg, "name"}, {fnqtpatviewdlg, "name"},
               {fnqtpatdeldlg, "name"},  {fnqtpatcopydlg, "name"}, {fnqtpatcopydlg, "newname"},
               {fnqtpatexportdlg, "name"}};
  for (const Casetype& c : cases) {
    for (const char* name : {"TFILE", "tfile", "Tfile"}) {
      Netpattype p = fnblank();
      QString reason;
      // Starts as true so that a callback that never ran fails the check below.
      bool listed = true;
      fnwhenshown([&](QDialog* dlg) {
        if (auto* list = dlg->findChild<QListWidget*>("namelist"))
          listed = !list->findItems("TFILE", Qt::MatchExactly).isEmpty();
        else
          listed = false;
        // The source must be a good one, or the refusal could come from "name" and not from
        // "newname".
        if (std::strcmp(c.field, "newname") == 0) fntype(dlg, "name", "AND");
        fntype(dlg, c.field, name);
        fnclick(dlg, QDialogButtonBox::Ok);
        reason = fnreason(dlg);
        EXPECT_TRUE(dlg->isVisible());
        fnclick(dlg, QDialogButtonBox::Cancel);
      });
      // The result is not checked because the dialogs differ on Cancel: fnqtpatdatdlg gives F,
      // fnqtpateditdlg's neighbours for view and export give T.
      c.dlg(&p);
      EXPECT_TRUE(reason.contains("TFILE") && reason.contains("temporary"))
          << c.field << " " << name << ": " << reason.toStdString();
      EXPECT_FALSE(listed) << "a file named TFILE is not offered";
    }
  }
}

TEST_F(Patdlgs, CopyRefusesACopyOntoItself) {
  fnwritefile("OUTPUT/AND.OUT", "x");
  Netpattype p = fnblank();
  fnwhenshown([](QDialog* dlg) {
    QTest::mouseClick(dlg->findChild<QRadioButton*>("kind2"), Qt::LeftButton);
    fntype(dlg, "name", "AND");
    fntype(dlg, "newname", "AND");
    fnclick(dlg, QDialogButtonBox::Ok);
    EXPECT_TRUE(dlg->isVisible());
    fntype(dlg, "newname", "AND2");
    fnclick(dlg, QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(fnqtpatcopydlg(&p));
  EXPECT_STREQ(p.fname, "AND");
  EXPECT_STREQ(p.fnewname, "AND2");
  EXPECT_TRUE(p.output);
}

TEST_F(Patdlgs, NewFileDialogsGiveKindSizesAndFlags) {
  // One record passes through both dialogs: the test flag set by the first makes the second
  // disable the outputs field.
  Netpattype p = fnblank();
  p.owned = F;
  fnwhenshown([](QDialog* dlg) {
    EXPECT_FALSE(dlg->findChild<QRadioButton*>("fornet")->isEnabled());  // no net loaded
    QTest::mouseClick(dlg->findChild<QRadioButton*>("kind1"), Qt::LeftButton);
    fnclick(dlg, QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(fnqtpattypedlg(&p));
  EXPECT_FALSE(p.owned);
  EXPECT_TRUE(p.test);
  fnwhenshown([](QDialog* dlg) {
    EXPECT_FALSE(dlg->findChild<QSpinBox*>("noutneu")->isEnabled());  // test files: inputs only
    fntype(dlg, "name", "a b");
    fnclick(dlg, QDialogButtonBox::Ok);
    EXPECT_TRUE(dlg->isVisible());
    fntype(dlg, "name", "SEVEN");
    dlg->findChild<QSpinBox*>("ninneu")->setValue(7);
    dlg->findChild<QCheckBox*>("inbin")->setChecked(true);
    fnclick(dlg, QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(fnqtpatdatdlg(&p));
  EXPECT_STREQ(p.fname, "SEVEN");
  EXPECT_EQ(p.ninneu, 7);
  EXPECT_EQ(p.noutneu, 0);
  EXPECT_TRUE(p.inbin);
  EXPECT_FALSE(p.unipol);
  fnwhenshown([](QDialog* dlg) { fnclick(dlg, QDialogButtonBox::Cancel); });
  EXPECT_FALSE(fnqtpatdatdlg(&p));
}

// A positive ninneu is the proposal the inputs field shows (an import's
// columns); otherwise the usual first values.
TEST_F(Patdlgs, NewFileDialogShowsTheProposedInputs) {
  // An unusable proposal falls back to the first value of its kind: PATMAXVALUES + 1 for a
  // training file shows 0, and -3 for a test file shows 1, since a test file needs an input.
  const struct {
    long32 ninneu;
    Boolean test;
    int shown;
  } cases[] = {{0, F, 0}, {0, T, 1}, {5, F, 5}, {5, T, 5}, {PATMAXVALUES + 1, F, 0}, {-3, T, 1}};
  for (const auto& c : cases) {
    Netpattype p = fnblank();
    p.ninneu = c.ninneu;
    p.test = c.test;
    // No case expects -1, so a callback that did not run cannot pass.
    int shown = -1;
    fnwhenshown([&shown](QDialog* dlg) {
      shown = dlg->findChild<QSpinBox*>("ninneu")->value();
      fnclick(dlg, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(fnqtpatdatdlg(&p));
    EXPECT_EQ(shown, c.shown) << c.ninneu << " " << c.test;
  }
}

// Each pattern dialog is wide enough for its whole title, in bold, beside
// the frame's icon and three buttons (seven character heights).
TEST_F(Patdlgs, EveryDialogIsWideEnoughForItsTitle) {
  fnwritefile("PATTERN/AND.PAT", "x");
  struct Casetype {
    Boolean (*dlg)(Netpattype*);
    // Set before the call because fnqtpatdatdlg is measured for both kinds of file.
    Boolean test;
  } cases[] = {{fnqtpattypedlg, F}, {fnqtpatdatdlg, F}, {fnqtpatdatdlg, T},  {fnqtpateditdlg, F},
               {fnqtpatviewdlg, F}, {fnqtpatdeldlg, F}, {fnqtpatcopydlg, F}, {fnqtpatexportdlg, F}};
  for (const Casetype& c : cases) {
    Netpattype p = fnblank();
    p.test = c.test;
    QString title;
    int width = 0, need = 0;
    fnwhenshown([&](QDialog* dlg) {
      title = dlg->windowTitle();
      width = dlg->width();
      QFont f = dlg->font();
      f.setBold(true);
      const QFontMetrics fm(f);
      // With a title 120 pixels wide in bold and a character height of 16, the dialog must be at
      // least 120 + 7 * 16 = 232 pixels wide.
      need = fm.horizontalAdvance(title) + 7 * fm.height();
      fnclick(dlg, QDialogButtonBox::Cancel);
    });
    c.dlg(&p);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_GE(width, need) << title.toStdString();
  }
}

}  // namespace

// A new pattern file's name typed in lower case is taken in upper case, and
// so is a copy's target; a size out of range is refused with the range.
TEST_F(Patdlgs, NamesInUpperCaseAndSizesInRange) {
  fnwritefile("PATTERN/XOR.PAT", "x");
  Netpattype p = fnblank();
  QString reason;
  fnwhenshown([&](QDialog* dlg) {
    fntype(dlg, "name", "abc");
    // The text is already in upper case while the dialog is open, not only in the record after Ok.
    EXPECT_EQ(dlg->findChild<QLineEdit*>("name")->text(), "ABC");
    auto* nin = dlg->findChild<QSpinBox*>("ninneu");
    nin->setFocus();
    nin->selectAll();
    // Typed and not set with setValue, which would pull 10000 back into the spin box's range, so
    // that nothing would be refused.
    QTest::keyClicks(nin, "10000");
    fnclick(dlg, QDialogButtonBox::Ok);
    reason = fnreason(dlg);
    EXPECT_TRUE(dlg->isVisible());
    // The refused text is still in the field; selecting it lets the 2 replace it.
    nin->selectAll();
    QTest::keyClicks(nin, "2");
    fnclick(dlg, QDialogButtonBox::Ok);
  });
  ASSERT_TRUE(fnqtpatdatdlg(&p));
  EXPECT_STREQ(p.fname, "ABC");
  EXPECT_EQ(p.ninneu, 2);
  EXPECT_TRUE(reason.contains("10000 is out of range") && reason.contains("from 0 to 9999"))
      << reason.toStdString();
  fnwhenshown([](QDialog* dlg) {
    // Only XOR.PAT exists, so the source is found under its upper-case name.
    fntype(dlg, "name", "xor");
    fntype(dlg, "newname", "xor2");
    fnclick(dlg, QDialogButtonBox::Ok);
  });
  ASSERT_TRUE(fnqtpatcopydlg(&p));
  EXPECT_STREQ(p.fname, "XOR");
  EXPECT_STREQ(p.fnewname, "XOR2");
}
