// The net dialogs: their checks, the pool estimate against the engine's own
// pool, and the real Qt dialogs driven with QTest.
#include "engine/kinds/kindrun.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/net.h"
#include "panels/netdlgs.h"
#include "panels/panels.h"
#include "tests/netcmds/workspace.h"

namespace {

// Zeroing the record first leaves whatever is not passed here at 0, including seed, unipol and
// kindpar; a caller that needs kind settings calls fnkinddefaults afterwards. The length of hid
// becomes nhidlay, so {3, 0} means two hidden layers of 3 and 0 neurons.
Netdattype fnhead(Nettype tp, long32 nin, long32 nout, std::initializer_list<long32> hid = {}) {
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  std::strcpy(d.netname, "N");
  d.nettp = tp;
  d.ninneu = nin;
  d.noutneu = nout;
  d.nhidlay = static_cast<long32>(hid.size());
  long32 k = 0;
  for (long32 v : hid) d.nhidneu[k++] = v;
  return d;
}

// The pool limit of the test: the least one (32 MiB), whatever the machine
// has, so that "too large" comes at small sizes; the default again after.
struct Poollimittype {
  // A scope object puts the default back even when a failed ASSERT returns from the test early;
  // otherwise the small limit would carry over into later tests of the same process.
  explicit Poollimittype(long32 blocks) { fnsetpoolmaxblocks(blocks); }
  ~Poollimittype() { fnsetpoolmaxblocks(0); }
};

// fnnetnameerror gives null for an acceptable name and a reason otherwise. The cases fix the
// length at 1 to 8 characters, refuse a dot, a slash, a blank, a backslash and a byte beyond
// ASCII, and allow a hyphen anywhere but in front.
TEST(Netdlgchecks, Names) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"A", true},        {"ABCDEFGH", true}, {"a_b-9", true}, {"", false},
               {"ABCDEFGHI", false}, {"A.B", false},   {"../X", false}, {"A B", false},
               {"A\\B", false},    {"\xe4", false},   {"-A", false},  {"A-", true}};
  // Comparing "no reason given" with ok checks both directions at once: a good name that is
  // refused fails just as a bad name that passes.
  for (const Case& c : cases)
    EXPECT_EQ(fnnetnameerror(c.name) == nullptr, c.ok) << "name \"" << c.name << "\"";
}

TEST(Netdlgchecks, Heads) {
  Poollimittype limit(MEMMAXBLOCKS);
  struct Case {
    Netdattype d;
    bool ok;
  } cases[] = {
      {fnhead(HOP, 0, 25), true},
      {fnhead(HOP, 0, 0), false},
      {fnhead(BAM, 6, 4), true},
      {fnhead(BAM, 0, 4), false},
      {fnhead(BAM, 6, 0), false},
      {fnhead(PER, 2, 1), true},
      {fnhead(PER, 2, -1), false},
      {fnhead(MULPER, 2, 1, {3}), true},
      {fnhead(MULPER, 2, 1), true},  // no hidden layer: inputs wired to outputs
      {fnhead(MULPER, 2, 1, {3, 0}), false},
      {fnhead(HAM, 0, 0), false},      // the competitive kinds need their sizes now
      {fnhead(KOHONEN, 0, 0), false},
      {fnhead(HAM, 4, 2), true},       // epsilon 0: 1/(2m)
      {fnhead(NOTP, 2, 2), false},
      {fnhead(HOP, 0, 5000), false},  // 25 million connections: beyond the pool
  };
  for (const Case& c : cases)
    EXPECT_EQ(fnnetheaderror(&c.d) == nullptr, c.ok)
        << "kind " << c.d.nettp << " " << c.d.ninneu << "/" << c.d.noutneu;
  // Only the layer count is raised. 1000 is one more than the 999 layers the dialog's own range
  // message names as its highest.
  Netdattype many = fnhead(MULPER, 1, 1);
  many.nhidlay = 1000;
  EXPECT_NE(fnnetheaderror(&many), nullptr);
  // The settings of the competitive kinds, and the pool behind a grid.
  struct Kindcase {
    Nettype tp;
    long32 nin, nout, rows, cols;
    float rho;
    const char* why;  // null: acceptable
  } kinds[] = {
      {CARGROS, 25, 6, 0, 0, 0.7f, nullptr},
      {CARGROS, 25, 6, 0, 0, 0.0f, "vigilance"},
      {KOHONEN, 2, 0, 10, 10, 0, nullptr},
      {KOHONEN, 2, 0, 0, 10, 0, "at least 1 row"},
      {KOHONEN, 2, 0, 400, 400, 0, "at most 100000 nodes"},
      {KOHONEN, 3000, 0, 100, 100, 0, "blocks of 16384 bytes"},
  };
  // 400 by 400 gives 160000 nodes, above the 100000 of the reason. 100 by 100 gives only 10000 and
  // passes that check, but with 3000 inputs it needs 30 million connections, so the pool refuses
  // it.
  for (const Kindcase& k : kinds) {
    Netdattype d = fnhead(k.tp, k.nin, k.nout);
    // The defaults go in before the values of the case, since filling them in later could
    // overwrite rho, rows and cols.
    fnkinddefaults(&d.kindpar);
    d.kindpar.rho = k.rho;
    d.kindpar.rows = k.rows;
    d.kindpar.cols = k.cols;
    const char* why = fnnetheaderror(&d);
    if (!k.why) {
      EXPECT_EQ(why, nullptr) << why;
    } else {
      // This has to be an ASSERT: the next line builds a std::string from why, which must not be
      // null.
      ASSERT_NE(why, nullptr) << k.why;
      EXPECT_NE(std::string(why).find(k.why), std::string::npos) << why;
    }
  }
}

// Builds the net with the engine and returns the blocks its pool took.
long32 fnenginepool(Netdattype d, Boolean* built) {
  // The record comes in by value, so whatever fndefnet writes into it, such as the net's number,
  // stays out of the caller's copy. When fndefnet refuses, the result is -1 and *built keeps the
  // value the caller gave it.
  Netclass reg;
  if (!reg.fndefnet(&d)) return -1;
  *built = reg.fnbuildnet(&d);
  // index counts from 0, hence the + 1. It is read whether or not the build succeeded, and before
  // the list is emptied, because the net must not be touched after that.
  long32 blocks = reg.fngetnet(d.netnr)->index + 1;
  reg.fnemptynetlist();
  return blocks;
}

// The estimate has to match the engine block for block, from one neuron up to layers of several
// hundred and of uneven size. If the two drift apart, the dialogs refuse nets that would fit or
// accept nets the engine cannot build.
TEST(Netdlgchecks, PoolEstimateEqualsTheEnginesPool) {
  const Netdattype shapes[] = {fnhead(HOP, 0, 1),     fnhead(HOP, 0, 25),
                               fnhead(HOP, 0, 300),   fnhead(BAM, 6, 4),
                               fnhead(BAM, 200, 150), fnhead(PER, 2, 1),
                               fnhead(PER, 400, 300), fnhead(MULPER, 2, 1, {3}),
                               fnhead(MULPER, 300, 20, {250, 7, 90}),
                               fnhead(MULPER, 5, 5)};
  for (const Netdattype& d : shapes) {
    // Starting from F makes the check below fail also when fndefnet refuses the net, as built is
    // not written then.
    Boolean built = F;
    EXPECT_EQ(fnpoolblocks(&d), fnenginepool(d, &built))
        << "kind " << d.nettp << " " << d.ninneu << "/" << d.noutneu;
    EXPECT_TRUE(built);
  }
  // The competitive kinds: Hamming as a perceptron, ART1 as a BAM, a
  // Kohonen map's outputs from its grid.
  struct Kindtype {
    Nettype tp;
    long32 nin, nout, rows, cols;
  } kinds[] = {{HAM, 25, 5, 0, 0}, {HAM, 300, 200, 0, 0}, {CARGROS, 25, 10, 0, 0},
               {CARGROS, 200, 150, 0, 0}, {KOHONEN, 2, 0, 8, 8}, {KOHONEN, 50, 0, 30, 40}};
  for (const Kindtype& k : kinds) {
    // A Kohonen case passes 0 outputs and gives only its grid, so 8 by 8 has to be counted as 64
    // outputs by the estimate and by the engine alike.
    Netdattype d = fnhead(k.tp, k.nin, k.nout);
    fnkinddefaults(&d.kindpar);
    d.kindpar.rows = k.rows;
    d.kindpar.cols = k.cols;
    Boolean built = F;
    EXPECT_EQ(fnpoolblocks(&d), fnenginepool(d, &built)) << "kind " << k.tp << " " << k.nin;
    EXPECT_TRUE(built);
  }
}

TEST(Netdlgchecks, LargestHopfieldNetThatFitsIsBuilt) {
  Poollimittype limit(MEMMAXBLOCKS);
  // The loop tries n + 1 and raises n only while that size still fits. If 3 were the last to fit,
  // 2 and 3 would pass, 4 would fail, and the loop would end with n at 3 but d.noutneu at 4. That
  // is why noutneu is set back to n afterwards.
  long32 n = 1;
  Netdattype d = fnhead(HOP, 0, 1);
  while (d.noutneu = n + 1, fnpoolblocks(&d) <= POOLBLOCKS) n++;
  d.noutneu = n;
  EXPECT_EQ(fnnetheaderror(&d), nullptr);
  Boolean built = F;
  EXPECT_EQ(fnenginepool(d, &built), fnpoolblocks(&d));
  EXPECT_TRUE(built) << n;
  d.noutneu = n + 1;
  EXPECT_NE(fnnetheaderror(&d), nullptr);
  // Only built matters here, not the block count. It still holds T from the build before, so the
  // check passes only if fnbuildnet itself reports the failure; a refusal by fndefnet would leave
  // T standing.
  fnenginepool(d, &built);
  EXPECT_FALSE(built) << n + 1;
}

// ---------------------------------------------------------------------------
// The Qt dialogs, driven with QTest on the offscreen platform.

// Runs act on the modal dialog once it is shown.
void fnwhenshown(std::function<void(QDialog*)> act) {
  // Call this before the dialog function, which blocks in an event loop of its own: the zero timer
  // fires inside that loop, so act runs while the dialog is up. Each call serves one dialog. act
  // has to end with the dialog accepted or rejected, or the test hangs. It may capture the test's
  // locals by reference, because they outlive the dialog call.
  QTimer::singleShot(0, [act] {
    QWidget* w = QApplication::activeModalWidget();
    auto* dlg = qobject_cast<QDialog*>(w);
    // A failed ASSERT leaves only this lambda, not the test; act is then skipped.
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

// A click on the real button runs the dialog's own checks. On a refusal the dialog stays open and
// its reason label says why, so the same act can correct the entry and click again.
void fnclickok(QDialog* dlg) {
  auto* box = dlg->findChild<QDialogButtonBox*>();
  QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Key clicks pass through the field's length limit and its edit signals as a user's typing does,
// which setText would partly bypass. A missing field ends only this function; the calling act goes
// on.
void fntype(QDialog* dlg, const char* field, const char* text) {
  auto* edit = dlg->findChild<QLineEdit*>(field);
  ASSERT_NE(edit, nullptr) << field;
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Gives the reason for the last refusal, or an empty text if there is none. Call it within act, as
// the dialog is not there to be asked once its function has returned.
QString fnreason(QDialog* dlg) { return dlg->findChild<QLabel*>("reason")->text(); }

class Qtnetdlgs : public Workspacetest {};

// Of the four files only two may be listed: bad.name is no valid net name because of its dot, and
// NOTES.TXT lacks the NET ending. HOPNET is written first but expected second, so the list has to
// be sorted.
TEST_F(Qtnetdlgs, LoadListsNetFilesAndRefusesAMissingOne) {
  fnwritefile("NET/HOPNET.NET", "HOP\n");
  fnwritefile("NET/AND.NET", "PER\n");
  fnwritefile("NET/bad.name.NET", "PER\n");
  fnwritefile("NET/NOTES.TXT", "x\n");
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  QStringList listed;
  QString refused;
  fnwhenshown([&](QDialog* dlg) {
    auto* list = dlg->findChild<QListWidget*>("namelist");
    for (int i = 0; i < list->count(); i++) listed << list->item(i)->text();
    // NONE is well formed, so the refusal can only come from the search for its file.
    fntype(dlg, "name", "NONE");
    fnclickok(dlg);
    refused = fnreason(dlg);
    EXPECT_TRUE(dlg->isVisible());
    // Item views take mouse events on their viewport, and visualItemRect gives coordinates
    // relative to it. Item 1 is HOPNET.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    fnclickok(dlg);
  });
  EXPECT_EQ(fnqtloaddlg(&d), T);
  EXPECT_EQ(listed, QStringList({"AND", "HOPNET"}));
  EXPECT_TRUE(refused.contains("no net file")) << refused.toStdString();
  EXPECT_STREQ(d.netname, "HOPNET");
}

// The copy dialog returns T even when cancelled, so the emptied names are the only sign of it. The
// record starts with old names to show that they are really cleared.
TEST_F(Qtnetdlgs, CancelLeavesTheNamesEmpty) {
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  std::strcpy(d.netname, "OLD");
  std::strcpy(d.newname, "OLD2");
  fnwhenshown([](QDialog* dlg) { dlg->reject(); });
  EXPECT_EQ(fnqtcopydlg(&d), T);
  EXPECT_STREQ(d.netname, "");
  EXPECT_STREQ(d.newname, "");
}

TEST_F(Qtnetdlgs, CopyRefusesABadTargetAndACopyOntoItself) {
  fnwritefile("NET/SRC.NET", "HOP\n");
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  QStringList reasons;
  fnwhenshown([&](QDialog* dlg) {
    // The source exists and stays typed in throughout, so each refusal is about the target: a
    // slash, the reserved TFILE, a leading hyphen, and the source itself.
    fntype(dlg, "name", "SRC");
    fntype(dlg, "newname", "a/b");
    fnclickok(dlg);
    reasons << fnreason(dlg);
    fntype(dlg, "newname", "TFILE");
    fnclickok(dlg);
    reasons << fnreason(dlg);
    fntype(dlg, "newname", "-DST");  // talven-cli could not name it
    fnclickok(dlg);
    reasons << fnreason(dlg);
    fntype(dlg, "newname", "SRC");
    fnclickok(dlg);
    reasons << fnreason(dlg);
    fntype(dlg, "newname", "DST");
    fnclickok(dlg);
  });
  EXPECT_EQ(fnqtcopydlg(&d), T);
  // The indexing below needs all four reasons, and the list would be shorter if act had not run to
  // its end.
  ASSERT_EQ(reasons.size(), 4);
  EXPECT_TRUE(reasons[0].startsWith("Copy to:")) << reasons[0].toStdString();
  EXPECT_TRUE(reasons[1].startsWith("Copy to: TFILE is the name")) << reasons[1].toStdString();
  EXPECT_EQ(reasons[2], "Copy to: A name may not begin with \"-\", as options do.");
  EXPECT_TRUE(reasons[3].contains("onto itself")) << reasons[3].toStdString();
  EXPECT_STREQ(d.netname, "SRC");
  EXPECT_STREQ(d.newname, "DST");
}

TEST_F(Qtnetdlgs, NetChoiceShowsKindSizesAndStates) {
  Listdattype l;
  std::memset(&l, 0, sizeof l);
  l.nnet = 2;
  // The two flags F and T are expected as "no" and "yes" in the last two columns. The leading 7
  // appears in no column; it is the net's own number, the kind of value chosennr returns.
  l.list[0] = {7, "LETTERS", HOP, F, T, 25, 25};
  l.list[1] = {3, "AND", PER, T, F, 2, 1};
  QStringList row;
  fnwritefile("PATTERN/LETTERS.PAT", "25 0\n");
  fnwhenshown([&](QDialog* dlg) {
    auto* tree = dlg->findChild<QTreeWidget*>("nets");
    QTreeWidgetItem* it = tree->topLevelItem(0);
    for (int c = 0; c < 6; c++) row << it->text(c);
    auto* note = dlg->findChild<QLabel*>("note");
    // The note follows the current row. Only the pattern file of LETTERS was written, so the
    // warning has to appear on moving to AND.
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_FALSE(note->text().contains("does not exist")) << note->text().toStdString();
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_TRUE(note->text().contains("PATTERN/AND.PAT"));
    EXPECT_TRUE(note->text().contains("PATTERN/AND.PAT does not exist"))
        << "the missing file is named before the user tries";
    fnclickok(dlg);
  });
  // OK goes through although AND has no pattern file: the note warns but does not block. chosennr
  // is the net's number 3, not its row.
  EXPECT_EQ(fnqttraindlg(&l), T);
  EXPECT_EQ(row, QStringList({"LETTERS", "HOP", "25", "25", "no", "yes"}));
  EXPECT_EQ(l.chosennr, 3);
  fnwhenshown([](QDialog* dlg) { dlg->reject(); });
  // Cancelling the test dialog gives F, while a cancelled save gives T. In both cases chosennr is
  // 0, which is the value a caller can rely on.
  EXPECT_EQ(fnqttestdlg(&l), F);
  EXPECT_EQ(l.chosennr, 0);
  fnwhenshown([](QDialog* dlg) { dlg->reject(); });
  EXPECT_EQ(fnqtsavedlg(&l), T);  // a cancelled save comes back as no choice
  EXPECT_EQ(l.chosennr, 0);
  l.list[0].saved = T;
  l.list[1].saved = F;
  fnwhenshown([](QDialog* dlg) { fnclickok(dlg); });
  EXPECT_EQ(fnqtsavedlg(&l), T);
  EXPECT_EQ(l.chosennr, 3) << "Save offers the unsaved net first";
}

// Building takes two dialogs in a fixed order: fnqtnetinfdlg fills in the name and the kind, then
// fnqtnetheaddatdlg takes the same record and shows the fields that kind needs.
TEST_F(Qtnetdlgs, BuildDialogsAskNameKindAndWhatTheKindUses) {
  Poollimittype limit(MEMMAXBLOCKS);
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  d.nettp = NOTP;
  QString refused;
  fnwhenshown([&](QDialog* dlg) {
    fntype(dlg, "name", "TOOLONGNAME");  // the field takes 8 characters
    EXPECT_EQ(dlg->findChild<QLineEdit*>("name")->text(), "TOOLONGN");
    fntype(dlg, "name", "X.Y");
    fnclickok(dlg);
    refused = fnreason(dlg);
    // A net named TFILE could never have a pattern file.
    fntype(dlg, "name", "tfile");
    fnclickok(dlg);
    EXPECT_TRUE(fnreason(dlg).startsWith("Name: TFILE is the name")) << fnreason(dlg).toStdString();
    fntype(dlg, "name", "XOR");
    auto* kind = dlg->findChild<QComboBox*>("kind");
    EXPECT_EQ(kind->count(), 7);
    // The enum value serves as the index, which is right only while the entries stand in the order
    // of Nettype.
    kind->setCurrentIndex(MULPER);
    fnclickok(dlg);
  });
  // An ASSERT, since the next dialog is built from the kind set here.
  ASSERT_EQ(fnqtnetinfdlg(&d), T);
  EXPECT_TRUE(refused.startsWith("Name:")) << refused.toStdString();
  EXPECT_STREQ(d.netname, "XOR");
  EXPECT_EQ(d.nettp, MULPER);

  QString toolarge;
  fnwhenshown([&](QDialog* dlg) {
    EXPECT_EQ(dlg->findChild<QCheckBox*>("outbin"), nullptr);  // a perceptron's only
    dlg->findChild<QSpinBox*>("ninneu")->setValue(2);
    // Changing the number of layers resizes the table at once, so its two rows can be filled
    // straight away.
    dlg->findChild<QSpinBox*>("nhidlay")->setValue(2);
    auto* hid = dlg->findChild<QTableWidget*>("nhidneu");
    ASSERT_EQ(hid->rowCount(), 2);
    // Two layers of 900000 need 810 billion connections between them, so the refusal is about the
    // total size and not about one entry.
    hid->item(0, 0)->setText("900000");
    hid->item(1, 0)->setText("900000");
    fnclickok(dlg);
    toolarge = fnreason(dlg);
    hid->item(0, 0)->setText("3");
    // The reason counts layers from 1, so row 1 of the table is reported as "Hidden layer 2".
    hid->item(1, 0)->setText("abc");
    fnclickok(dlg);
    EXPECT_TRUE(fnreason(dlg).startsWith("Hidden layer 2")) << fnreason(dlg).toStdString();
    // Going back to one layer drops the row with the bad text; the 3 in the first row is kept and
    // ends up in nhidneu[0].
    dlg->findChild<QSpinBox*>("nhidlay")->setValue(1);
    dlg->findChild<QSpinBox*>("noutneu")->setValue(1);
    dlg->findChild<QComboBox*>("unipol")->setCurrentIndex(0);
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqtnetheaddatdlg(&d), T);
  EXPECT_TRUE(toolarge.startsWith("Too large")) << toolarge.toStdString();
  EXPECT_EQ(d.ninneu, 2);
  EXPECT_EQ(d.nhidlay, 1);
  EXPECT_EQ(d.nhidneu[0], 3);
  EXPECT_EQ(d.noutneu, 1);
  EXPECT_EQ(d.unipol, T);

  Netdattype h = fnhead(HOP, 0, 0);
  fnwhenshown([&](QDialog* dlg) {
    EXPECT_EQ(dlg->findChild<QSpinBox*>("ninneu"), nullptr);  // a Hopfield net has one size
    dlg->findChild<QSpinBox*>("noutneu")->setValue(5000);
    fnclickok(dlg);
    EXPECT_TRUE(fnreason(dlg).startsWith("Too large")) << fnreason(dlg).toStdString();
    // Changing the entry has to clear the old reason at once, before OK is clicked again.
    dlg->findChild<QSpinBox*>("noutneu")->setValue(16);
    EXPECT_EQ(fnreason(dlg), "") << "the reason went with the entry it was given for";
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqtnetheaddatdlg(&h), T);
  EXPECT_EQ(h.noutneu, 16);
  // The dialog writes the single size into both fields, so ninneu follows noutneu for a Hopfield
  // net.
  EXPECT_EQ(h.ninneu, 16);
}

// The settings fields of the competitive kinds: a value out of range is
// refused with its reason, the record takes what passed.
TEST_F(Qtnetdlgs, CompetitiveKindSettings) {
  Netdattype k = fnhead(KOHONEN, 0, 0);
  fnkinddefaults(&k.kindpar);
  fnwhenshown([&](QDialog* dlg) {
    EXPECT_EQ(dlg->findChild<QSpinBox*>("noutneu"), nullptr);  // the grid gives the outputs
    dlg->findChild<QSpinBox*>("ninneu")->setValue(3);
    dlg->findChild<QSpinBox*>("rows")->setValue(4);
    dlg->findChild<QSpinBox*>("cols")->setValue(5);
    // 1.5 is a number outside the range and "x" further down is no number at all; the two get
    // different reasons.
    dlg->findChild<QLineEdit*>("alpha0")->setText("1.5");
    fnclickok(dlg);
    EXPECT_EQ(fnreason(dlg), "The learning rates lie above 0 and at most 1.");
    dlg->findChild<QLineEdit*>("alpha0")->setText("x");
    fnclickok(dlg);
    EXPECT_TRUE(fnreason(dlg).startsWith("The first learning rate is a number")) << fnreason(dlg).toStdString();
    dlg->findChild<QLineEdit*>("alpha0")->setText("0.3");
    // An empty field is stored as 0, which stands for the default. A typed 0 therefore has to be
    // refused, or it would quietly turn into half the larger side.
    dlg->findChild<QLineEdit*>("sigma0")->setText("0");  // typed: no default
    fnclickok(dlg);
    EXPECT_EQ(fnreason(dlg), "The first radius lies above 0 (empty: half the larger side).");
    dlg->findChild<QLineEdit*>("sigma0")->setText("");
    dlg->findChild<QComboBox*>("decay")->setCurrentIndex(1);
    dlg->findChild<QSpinBox*>("epochs")->setValue(40);
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqtnetheaddatdlg(&k), T);
  EXPECT_EQ(k.ninneu, 3);
  // The outputs come from the grid: 4 rows by 5 columns give 20.
  EXPECT_EQ(k.noutneu, 20);
  EXPECT_EQ(k.kindpar.rows, 4);
  EXPECT_FLOAT_EQ(k.kindpar.alpha0, 0.3f);
  EXPECT_EQ(k.kindpar.sigma0, 0.0f);  // empty: half the larger side
  EXPECT_EQ(k.kindpar.expdecay, T);
  EXPECT_EQ(k.kindpar.epochs, 40);

  Netdattype a = fnhead(CARGROS, 0, 0);
  fnkinddefaults(&a.kindpar);
  fnwhenshown([&](QDialog* dlg) {
    dlg->findChild<QLineEdit*>("rho")->setText("0");
    fnclickok(dlg);
    EXPECT_EQ(fnreason(dlg), "The vigilance lies above 0 and at most 1.");
    dlg->findChild<QLineEdit*>("rho")->setText("0.9");
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqtnetheaddatdlg(&a), T);
  EXPECT_FLOAT_EQ(a.kindpar.rho, 0.9f);
  // The act never touches unipol, so T is what the dialog itself chose for this kind.
  EXPECT_EQ(a.unipol, T);

  Netdattype h = fnhead(HAM, 0, 0);
  fnkinddefaults(&h.kindpar);
  fnwhenshown([&](QDialog* dlg) {
    // m is the number of exemplars, here the outputs. With 4 of them the bound is 1/4 = 0.25 and
    // the default 1/(2 * 4) = 0.125.
    dlg->findChild<QSpinBox*>("noutneu")->setValue(4);
    dlg->findChild<QLineEdit*>("eps")->setText("0.25");  // 1/m: not below it
    fnclickok(dlg);
    EXPECT_TRUE(fnreason(dlg).startsWith("Epsilon lies above 0 and below 1/m")) << fnreason(dlg).toStdString();
    dlg->findChild<QLineEdit*>("eps")->setText("0");
    fnclickok(dlg);
    EXPECT_EQ(fnreason(dlg), "The MAXNET step lies above 0 (empty: 1/(2 exemplars)).");
    dlg->findChild<QLineEdit*>("eps")->setText("");
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqtnetheaddatdlg(&h), T);
  EXPECT_EQ(h.noutneu, 4);
  EXPECT_EQ(h.kindpar.eps, 0.0f);
  EXPECT_EQ(h.unipol, F);  // a Hamming net starts bipolar
}

// Keys go to the widget that has the focus, as they do for a user, with the
// events they cause handled before the next key.
void fnkey(QDialog* dlg, Qt::Key key) {
  // The focus is looked up anew for each key, since the key before may have moved it. With no
  // focus widget the dialog itself gets the key.
  QWidget* w = QApplication::focusWidget();
  QTest::keyClick(w ? w : dlg, key);
  QCoreApplication::processEvents();
}

void fnkeys(QDialog* dlg, const char* text) {
  // The widget is looked up once, so the whole text goes to the field that had the focus at the
  // start.
  QWidget* w = QApplication::focusWidget();
  QTest::keyClicks(w ? w : dlg, text);
  QCoreApplication::processEvents();
}

// A widget without an object name is reported by its class, so a failed comparison still shows
// where the focus went.
QString fnfocusname() {
  QWidget* w = QApplication::focusWidget();
  if (!w) return QString("(none)");
  return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

// The focus starts in the first field, not on a button, so every dialog is
// done with the keyboard alone: arrows choose in a list, Return accepts.
TEST_F(Qtnetdlgs, KeyboardAloneCompletesEveryDialog) {
  fnwritefile("NET/AND.NET", "PER\n");
  fnwritefile("NET/PAIRS.NET", "BAM\n");
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  QString focus;
  fnwhenshown([&](QDialog* dlg) {
    // Qt reports a focus widget only for the active window, so without this wait the first name
    // could come out as "(none)".
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    focus = fnfocusname();
    // The files are listed as AND, PAIRS: the first Down goes to AND, the second to PAIRS.
    fnkey(dlg, Qt::Key_Down);  // the first file becomes current
    fnkey(dlg, Qt::Key_Down);
    auto* list = dlg->findChild<QListWidget*>("namelist");
    EXPECT_TRUE(list->currentItem() && list->currentItem()->isSelected()) << "shown as chosen";
    fnkey(dlg, Qt::Key_Return);
    if (dlg->isVisible()) dlg->reject();  // refused: fail, do not hang
  });
  EXPECT_EQ(fnqtloaddlg(&d), T);
  EXPECT_EQ(focus, "name") << "the name field first; Up and Down move in the list";
  EXPECT_STREQ(d.netname, "PAIRS") << "the arrow keys choose the file";

  std::memset(&d, 0, sizeof d);
  d.nettp = NOTP;
  fnwhenshown([&](QDialog* dlg) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    focus = fnfocusname();
    fnkeys(dlg, "HOPS");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);  // &Kind
    QCoreApplication::processEvents();
    focus += "," + fnfocusname();
    fnkey(dlg, Qt::Key_Return);
    if (dlg->isVisible()) dlg->reject();  // refused: fail, do not hang
  });
  ASSERT_EQ(fnqtnetinfdlg(&d), T);
  EXPECT_EQ(focus, "name,kind") << "the field first, Alt and a label's letter its field";
  EXPECT_STREQ(d.netname, "HOPS");
  // The kind was focused but never changed, so HOP is what the dialog offers for a record that
  // holds NOTP.
  EXPECT_EQ(d.nettp, HOP);

  // The record still holds HOP from the dialog before, so the neuron count is the field that gets
  // the focus.
  fnwhenshown([&](QDialog* dlg) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    focus = fnfocusname();
    fnkey(dlg, Qt::Key_Up);  // 25 to 26
    fnkey(dlg, Qt::Key_Return);
    if (dlg->isVisible()) dlg->reject();  // refused: fail, do not hang
  });
  ASSERT_EQ(fnqtnetheaddatdlg(&d), T);
  EXPECT_EQ(focus, "noutneu");
  EXPECT_EQ(d.noutneu, 26);

  // A multilayer perceptron: Tab walks the fields, the table included, and
  // a size typed in the table takes effect with Return.
  Netdattype m;
  std::memset(&m, 0, sizeof m);
  std::strcpy(m.netname, "XOR");
  m.nettp = MULPER;
  QStringList walk;
  fnwhenshown([&](QDialog* dlg) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    for (int i = 0; i < 4; i++) {
      walk << fnfocusname();
      // Step 2 is the table. Return has to finish the cell's edit without accepting the dialog, or
      // the walk would stop before noutneu.
      if (i == 2) {
        fnkeys(dlg, "3");
        fnkey(dlg, Qt::Key_Return);
      }
      fnkey(dlg, Qt::Key_Tab);
    }
    fnkey(dlg, Qt::Key_Return);
    // If Return was accepted the dialog is already hidden, but it still exists while act runs. The
    // empty reason becomes the fifth entry of the walk.
    walk << fnreason(dlg);
    if (dlg->isVisible()) dlg->reject();  // refused: fail, do not hang
  });
  EXPECT_EQ(fnqtnetheaddatdlg(&m), T);
  EXPECT_EQ(walk, QStringList({"ninneu", "nhidlay", "nhidneu", "noutneu", ""}))
      << walk.join(",").toStdString();
  // The record was zeroed and the walk typed nothing into nhidlay, so the single layer is the
  // dialog's own start value.
  EXPECT_EQ(m.nhidlay, 1);
  EXPECT_EQ(m.nhidneu[0], 3);

  Listdattype l;
  std::memset(&l, 0, sizeof l);
  l.nnet = 2;
  l.list[0] = {7, "LETTERS", HOP, F, T, 25, 25};
  l.list[1] = {3, "AND", PER, T, F, 2, 1};
  fnwhenshown([&](QDialog* dlg) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    focus = fnfocusname();
    // One Down reaches the second net, so the first has to be current when the dialog opens.
    fnkey(dlg, Qt::Key_Down);
    fnkey(dlg, Qt::Key_Return);
    if (dlg->isVisible()) dlg->reject();  // refused: fail, do not hang
  });
  EXPECT_EQ(fnqttestdlg(&l), T);
  EXPECT_EQ(focus, "nets");
  EXPECT_EQ(l.chosennr, 3);
}

// Typing a listed name makes it the current file; a click on a file puts
// its name into the field.
TEST_F(Qtnetdlgs, TypedNameAndListAgree) {
  fnwritefile("NET/AND.NET", "PER\n");
  fnwritefile("NET/XOR.NET", "MULPER\n");
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  std::strcpy(d.netname, "XOR");
  QString current;
  fnwhenshown([&](QDialog* dlg) {
    auto* list = dlg->findChild<QListWidget*>("namelist");
    current = list->currentItem() ? list->currentItem()->text() : QString();
    fntype(dlg, "name", "AND");
    EXPECT_EQ(list->currentItem() ? list->currentItem()->text() : QString(), "AND");
    // A name that is not listed has to clear the current file without the list writing back into
    // the field, which would destroy what is being typed.
    fntype(dlg, "name", "NEW");
    EXPECT_EQ(list->currentItem(), nullptr);
    EXPECT_EQ(dlg->findChild<QLineEdit*>("name")->text(), "NEW");
    dlg->reject();
  });
  EXPECT_EQ(fnqtdelnetfiledlg(d.netname), T);
  EXPECT_EQ(current, "XOR") << "the name given is the current file";
}

TEST_F(Qtnetdlgs, BuildSeedFieldTakesEmptyOrZeroTo65535) {
  struct Casetype {
    const char* typed;
    // -2 is a mark of this table only and never reaches a record; -1 is the real value for an
    // empty field. Blanks around the number are allowed.
    long32 seed;  // -2: refused
  } cases[] = {{"", -1}, {"0", 0}, {" 40313 ", 40313}, {"65535", 65535},
               {"65536", -2}, {"-1", -2}, {"12x", -2}, {"1.5", -2}};
  for (Nettype tp : {PER, MULPER}) {
    for (const Casetype& c : cases) {
      SCOPED_TRACE(c.typed);
      Netdattype d = fnhead(tp, 0, 0);
      // fnhead leaves the seed at 0, which is a seed like any other; -1 is what makes the field
      // start empty.
      d.seed = -1;
      QString refused;
      fnwhenshown([&](QDialog* dlg) {
        EXPECT_EQ(dlg->findChild<QLineEdit*>("seed")->text(), "") << "empty: from the clock";
        fntype(dlg, "seed", c.typed);
        fnclickok(dlg);
        refused = fnreason(dlg);
        // A refused dialog is still open, so a good seed is typed to close it. That is why a
        // refused case ends with 7 in the record.
        if (!refused.isEmpty()) {
          fntype(dlg, "seed", "7");
          EXPECT_EQ(fnreason(dlg), "") << "the reason went with the entry it was given for";
          fnclickok(dlg);
        }
      });
      ASSERT_EQ(fnqtnetheaddatdlg(&d), T);
      if (c.seed == -2) {
        EXPECT_TRUE(refused.startsWith("The random seed is a number from 0 to 65535"))
            << refused.toStdString();
        EXPECT_EQ(d.seed, 7);
      } else {
        EXPECT_EQ(refused, "");
        EXPECT_EQ(d.seed, c.seed);
      }
    }
  }
  // Kinds without random weights have no seed field.
  Netdattype h = fnhead(HOP, 0, 0);
  fnwhenshown([&](QDialog* dlg) {
    EXPECT_EQ(dlg->findChild<QLineEdit*>("seed"), nullptr);
    // The record came in with 0 neurons and OK is still accepted, so the dialog has to offer a
    // usable size by itself.
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqtnetheaddatdlg(&h), T);
}

TEST_F(Qtnetdlgs, PathDialogRefusesWhatCannotBeReadOrWritten) {
  fnwritefile("in.csv", "0,0,0\n");
  std::filesystem::create_directories("folder");
  struct Casetype {
    // The flag decides which rule applies: opening needs an existing file, while saving needs only
    // an existing folder, so out.csv passes without being there.
    Boolean save;
    const char* typed;
    const char* reason;  // "" accepted
  } cases[] = {
      {F, "in.csv", ""},       {F, "none.csv", "There is no such file."},
      {F, "", "Enter the file's name."},
      {T, "out.csv", ""},      {T, "folder", "That is a folder; enter a file's name."},
      {T, "nodir/out.csv", "The folder does not exist."},
  };
  for (const Casetype& c : cases) {
    SCOPED_TRACE(c.typed);
    Pathdattype p{"Import CSV", "CSV files (*.csv)", c.save, ""};
    QString refused;
    fnwhenshown([&](QDialog* dlg) {
      fntype(dlg, "path", c.typed);
      fnclickok(dlg);
      refused = fnreason(dlg);
      // A refusal leaves the dialog open. Rejecting it ends the call, which then has to return F.
      if (!refused.isEmpty()) dlg->reject();
    });
    Boolean ok = fnqtpathdlg(&p);
    EXPECT_EQ(refused.toStdString(), c.reason);
    EXPECT_EQ(ok, c.reason[0] ? F : T);
    if (ok) {
      EXPECT_STREQ(p.path, c.typed);
    }
  }
}

}  // namespace

// Names typed in lower case are taken in upper case, as the sample files
// are named: one name is one file whatever case is typed.
TEST_F(Qtnetdlgs, TypedNamesAreTakenInUpperCase) {
  fnwritefile("NET/XOR.NET", "MULPER\n");
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  QString shown;
  fnwhenshown([&](QDialog* dlg) {
    fntype(dlg, "name", "xor");
    // Read before OK is clicked: the change to upper case has to happen while typing, so that the
    // list can match the name.
    shown = dlg->findChild<QLineEdit*>("name")->text();
    EXPECT_TRUE(dlg->findChild<QListWidget*>("namelist")->currentItem())
        << "the typed name is the listed file";
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqtloaddlg(&d), T);
  EXPECT_EQ(shown, "XOR");
  EXPECT_STREQ(d.netname, "XOR");
  // Both fields are typed in mixed or lower case, and XOR.NET has to be found as the source all
  // the same.
  fnwhenshown([&](QDialog* dlg) {
    fntype(dlg, "name", "Xor");
    fntype(dlg, "newname", "xor2");
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqtcopydlg(&d), T);
  EXPECT_STREQ(d.netname, "XOR");
  EXPECT_STREQ(d.newname, "XOR2");
  fnwhenshown([&](QDialog* dlg) {
    // Eight characters, the full length: the letters are raised, while the underscore, the hyphen
    // and the digit stay as they are.
    fntype(dlg, "name", "my_net-1");
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqtnetinfdlg(&d), T);
  EXPECT_STREQ(d.netname, "MY_NET-1");
}

// A number typed outside a field's range is refused with the range, never
// replaced: the dialog stays until the user gives a number in range.
TEST_F(Qtnetdlgs, NumbersOutOfRangeAreRefusedWithTheRange) {
  struct Casetype {
    Nettype tp;
    const char* field;
    const char* typed;
    const char* reason;
  } cases[] = {
      {HOP, "noutneu", "0", "Neurons: 0 is out of range; enter a whole number from 1 to 999999."},
      {BAM, "noutneu", "0", "Outputs (Y layer): 0 is out of range"},
      {MULPER, "ninneu", "0", "Inputs: 0 is out of range"},
      {MULPER, "nhidlay", "1000", "Hidden layers: 1000 is out of range; enter a whole number from 0 to 999."},
      {PER, "noutneu", "1000000", "from 1 to 999999"},
  };
  for (const Casetype& c : cases) {
    Netdattype d = fnhead(c.tp, 0, 0);
    QString reason, after;
    fnwhenshown([&](QDialog* dlg) {
      auto* spin = dlg->findChild<QSpinBox*>(c.field);
      ASSERT_NE(spin, nullptr) << c.field;
      spin->setFocus();
      // Selecting the old number makes the typed one replace it instead of being added to its
      // digits.
      spin->selectAll();
      QTest::keyClicks(spin, c.typed);
      QTest::keyClick(spin, Qt::Key_Return);  // Return: OK, as a user would press it
      reason = fnreason(dlg);
      EXPECT_TRUE(dlg->isVisible()) << c.field;
      // A spin box that corrected the entry itself would show 1 in place of the typed 0, and the
      // user would not see what was refused.
      EXPECT_EQ(spin->text(), QString(c.typed)) << "the typed number stays in the field";
      spin->selectAll();
      // Only the field at fault is corrected; the others keep the values the dialog started with,
      // and these have to be acceptable.
      QTest::keyClicks(spin, "3");
      fnclickok(dlg);
    });
    ASSERT_EQ(fnqtnetheaddatdlg(&d), T);
    EXPECT_TRUE(reason.contains(c.reason)) << c.field << ": " << reason.toStdString();
    // A field other than ninneu and nhidlay is read as noutneu, so a new case for another field
    // needs a branch of its own here.
    long32 got = std::strcmp(c.field, "ninneu") == 0    ? d.ninneu
                 : std::strcmp(c.field, "nhidlay") == 0 ? d.nhidlay
                                                         : d.noutneu;
    EXPECT_EQ(got, 3) << c.field;
  }
}
