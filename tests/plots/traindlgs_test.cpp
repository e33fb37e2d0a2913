// The plot-settings checks against the net's layers, the settings offered
// for a net of the same shape, and the Qt dialogs refusing bad entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <functional>

#include "panels/traindlgs.h"
#include "plots/plottypes.h"
#include "tests/plots/whenshown.h"

namespace {

// A 2-3-4-1 multilayer perceptron's record with one valid line-plot cell.
Trcntrltype fnrecord() {
  // Start from all zero bytes: a field not set below, such as speed, closeend or regions, has the
  // value 0 in the tests that read it.
  Trcntrltype t;
  std::memset(&t, 0, sizeof t);
  t.ninneu = 2;
  t.nhidlay = 2;
  t.nhidneu[0] = 3;
  t.nhidneu[1] = 4;
  t.noutneu = 1;
  t.errte = 0.01f;
  t.lrnrte = 0.5f;
  t.graphics = T;
  for (int k = 0; k < 4; k++) t.celldat[k].cell = NOPL;
  Celldattype& c = t.celldat[1];
  c.cell = LNPL;
  c.updtrate = 1;
  c.nlay = 1;  // hidden layer 1 (3 neurons) feeding hidden layer 2 (4 neurons)
  c.nln = 2;
  // Triples of x, y and neuron, counted from 1. The first line takes neurons 1 and 3 of hidden
  // layer 1 and neuron 4 of hidden layer 2; the second takes 2 and 1, and neuron 1. The 3 and the
  // 4 are the sizes of those layers, so the largest allowed numbers are covered by the valid
  // record.
  const long32 io[6] = {1, 3, 4, 2, 1, 1};
  std::memcpy(c.inout, io, sizeof io);
  c.pat = T;
  c.in1 = 1;
  c.in2 = 2;
  c.out = 1;
  return t;
}

// One edit that spoils the valid record, and the cell number the check must then report: 0 for a
// setting of the whole training, otherwise the index in celldat plus 1, so celldat[1] is cell 2.
struct Badcase {
  const char* name;
  std::function<void(Trcntrltype*)> edit;
  int cellnr;
};

TEST(Plotsettings, EveryNumberIsCheckedAgainstTheNet) {
  int cellnr = -1;
  Trcntrltype ok = fnrecord();
  EXPECT_EQ(fntrcntrlerror(&ok, &cellnr), "");
  // Layer 0 is the input layer and 1 to nhidlay are the hidden ones. The target of layer 1 is
  // hidden layer 2 (4 neurons), that of layer 2 is the output layer (1), and layer 3 does not
  // exist here, which gives size 0.
  EXPECT_EQ(fnchosenlayersize(&ok, 1), 3);
  EXPECT_EQ(fntargetlayersize(&ok, 1), 4);
  EXPECT_EQ(fntargetlayersize(&ok, 2), 1);
  EXPECT_EQ(fnchosenlayersize(&ok, 3), 0);
  // The limits follow from the 2-3-4-1 net: inout[3] is the second line's x, where 4 exceeds the 3
  // neurons of hidden layer 1, and inout[5] is its neuron, where 5 exceeds the 4 of hidden layer
  // 2. An update rate of 40000 lies above 32767, the largest signed 16-bit number.
  const Badcase cases[] = {
      {"negative required error", [](Trcntrltype* t) { t->errte = -0.1f; }, 0},
      {"infinite required error", [](Trcntrltype* t) { t->errte = INFINITY; }, 0},
      {"learning rate 0", [](Trcntrltype* t) { t->lrnrte = 0.0f; }, 0},
      {"learning rate NaN", [](Trcntrltype* t) { t->lrnrte = NAN; }, 0},
      {"update rate 0", [](Trcntrltype* t) { t->celldat[1].updtrate = 0; }, 2},
      {"update rate past 16 bits", [](Trcntrltype* t) { t->celldat[1].updtrate = 40000; }, 2},
      {"error plot 1 rate 0", [](Trcntrltype* t) { t->celldat[3] = Celldattype{}; t->celldat[3].cell = ERPL1; }, 4},
      {"unknown kind", [](Trcntrltype* t) { t->celldat[0].cell = (Celltype)7; }, 1},
      {"layer past the hidden layers", [](Trcntrltype* t) { t->celldat[1].nlay = 3; }, 2},
      {"negative layer", [](Trcntrltype* t) { t->celldat[1].nlay = -1; }, 2},
      {"101 lines", [](Trcntrltype* t) { t->celldat[1].nln = 101; }, 2},
      {"x past the chosen layer", [](Trcntrltype* t) { t->celldat[1].inout[3] = 4; }, 2},
      {"y 0", [](Trcntrltype* t) { t->celldat[1].inout[1] = 0; }, 2},
      {"neuron past the next layer", [](Trcntrltype* t) { t->celldat[1].inout[5] = 5; }, 2},
      {"pattern x past the inputs", [](Trcntrltype* t) { t->celldat[1].in1 = 3; }, 2},
      {"pattern colour past the outputs", [](Trcntrltype* t) { t->celldat[1].out = 2; }, 2},
  };
  for (const Badcase& c : cases) {
    // A fresh record for every case, so that exactly one edit is in force and the reported cell
    // can only come from it.
    Trcntrltype t = fnrecord();
    c.edit(&t);
    std::string why = fntrcntrlerror(&t, &cellnr);
    EXPECT_NE(why, "") << c.name;
    EXPECT_EQ(cellnr, c.cellnr) << c.name << ": " << why;
  }
  // Cells are not used without graphics; patterns unchecked when not plotted.
  Trcntrltype t = fnrecord();
  t.graphics = F;
  t.celldat[1].nlay = 9;
  EXPECT_EQ(fntrcntrlerror(&t, &cellnr), "");
  t = fnrecord();
  t.celldat[1].pat = F;
  t.celldat[1].in1 = 99;
  EXPECT_EQ(fntrcntrlerror(&t, &cellnr), "");
  t.celldat[1].nln = 0;  // 0 to 100 lines: a plot of the axes alone is accepted too
  EXPECT_EQ(fntrcntrlerror(&t, &cellnr), "");
  // The input layer of a net without hidden layers feeds the output layer.
  t = fnrecord();
  t.nhidlay = 0;
  // Three outputs make neuron 3 of the first triple valid; the 4 written into inout[2] further
  // down is then the first number past the layer.
  t.noutneu = 3;
  t.celldat[1].nlay = 0;
  const long32 io[6] = {1, 2, 3, 2, 1, 1};
  std::memcpy(t.celldat[1].inout, io, sizeof io);
  EXPECT_EQ(fntrcntrlerror(&t, &cellnr), "");
  t.celldat[1].inout[2] = 4;
  EXPECT_NE(fntrcntrlerror(&t, &cellnr), "");
}

TEST(Plotsettings, TheLastSettingsAreOfferedForANetOfTheSameShape) {
  // The kept settings outlive a single test, so they are dropped at the start and again at the
  // end; otherwise the result would depend on which test ran before.
  fntrcntrlforget();
  Trcntrltype t = fnrecord();
  fntrcntrloffer(&t);  // nothing kept: the default layout
  int cellnr;
  EXPECT_EQ(fntrcntrlerror(&t, &cellnr), "") << "defaults fit the net";
  EXPECT_EQ(t.celldat[0].cell, ERPL1);
  EXPECT_EQ(t.celldat[1].cell, ERPL2);
  EXPECT_EQ(t.celldat[2].cell, LNPL);
  EXPECT_EQ(t.celldat[2].nln, 3) << "one line per neuron of hidden layer 1";
  Trcntrltype kept = fnrecord();
  // ERPL2 in the first cell and graphics off differ both from fnrecord and from the default
  // layout, so finding them in the offered record proves that they came from the kept one.
  kept.celldat[0].cell = ERPL2;
  kept.graphics = F;
  fntrcntrlkeep(&kept);
  Trcntrltype same = fnrecord();
  fntrcntrloffer(&same);
  EXPECT_EQ(same.graphics, F);
  EXPECT_EQ(same.celldat[0].cell, ERPL2);
  EXPECT_EQ(same.celldat[1].nln, 2);
  Trcntrltype other = fnrecord();
  other.nhidneu[1] = 5;  // another shape: defaults again
  fntrcntrloffer(&other);
  EXPECT_EQ(other.celldat[0].cell, ERPL1);
  EXPECT_EQ(other.graphics, T);
  EXPECT_EQ(fntrcntrlerror(&other, &cellnr), "");
  fntrcntrlforget();
}

// Presses OK as a user would. The click is handled before click() returns, so a caller can read
// the reason label of a refused entry straight afterwards. The dialog must contain a button box
// with an Ok button, since neither pointer is tested.
void fnclickok(QWidget* dlg) {
  auto* box = dlg->findChild<QDialogButtonBox*>();
  box->button(QDialogButtonBox::Ok)->click();
}

TEST(Plotsettings, TheDialogRefusesABadEntryWithItsReason) {
  fntrcntrlforget();
  Trcntrltype t = fnrecord();
  std::memset(t.celldat, 0, sizeof t.celldat);
  QString reason;
  // Set up before the dialog is opened, because fnqttrainperdat returns only when the dialog has
  // been closed, and it is this function that closes it. The captured locals are therefore filled
  // in by the time they are checked.
  fnwhenshown([&](QWidget* dlg) {
    dlg->findChild<QLineEdit*>("lrnrte")->setText("-1");
    fnclickok(dlg);  // refused
    reason = dlg->findChild<QLabel*>("reason")->text();
    dlg->findChild<QLineEdit*>("lrnrte")->setText("0.75");
    // Widget names count cells from 1, so cell3 is celldat[2], a line plot in the default layout.
    // One line is left, and its x is the table's item (0, 0).
    dlg->findChild<QSpinBox*>("cell3_nln")->setValue(1);
    auto* lines = dlg->findChild<QTableWidget*>("cell3_lines");
    lines->item(0, 0)->setText("9");
    fnclickok(dlg);  // refused: x past the input layer
    QString second = dlg->findChild<QLabel*>("reason")->text();
    EXPECT_TRUE(second.startsWith("Cell 3:")) << second.toStdString();
    lines->item(0, 0)->setText("1");
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqttrainperdat(&t), T);
  EXPECT_TRUE(reason.contains("Learning rate")) << reason.toStdString();
  EXPECT_EQ(t.lrnrte, 0.75f);
  EXPECT_EQ(t.celldat[2].cell, LNPL);
  EXPECT_EQ(t.celldat[2].nln, 1);
  int cellnr;
  EXPECT_EQ(fntrcntrlerror(&t, &cellnr), "");
  // Cancel leaves the record as it was.
  Trcntrltype before = t;
  // The entry 0.5 is a valid one, so only Cancel can keep it out of the record.
  fnwhenshown([](QWidget* dlg) {
    dlg->findChild<QLineEdit*>("errte")->setText("0.5");
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(fnqttrainperdat(&t), F);
  EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
  fntrcntrlforget();
}

// The plot settings are taller than a low screen (one of 1280 x 1024 at a
// scale of 2 is 512 logical pixels high): their fields are in a scroll
// area, and the dialog with its buttons stays on the screen.
TEST(Plotsettings, TheDialogFitsALowScreen) {
  fntrcntrlforget();
  Trcntrltype t = fnrecord();
  // If the function below never ran, room would stay 0 and the first assertion would stop the
  // test; if there were no scroll area, fieldsh would stay 0 and fail its own check.
  int height = 0, room = 0, fieldsh = 0;
  bool okshown = false;
  fnwhenshown([&](QDialog* dlg) {
    room = dlg->screen()->availableGeometry().height();
    height = dlg->frameGeometry().height();
    auto* area = dlg->findChild<QScrollArea*>("scroll");
    // The size hint of the inner widget is the height the fields ask for, however little of them
    // the scroll area shows.
    if (area) fieldsh = area->widget()->sizeHint().height();
    QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // A button can count as visible while it lies beyond the dialog's edge, so its bottom edge is
    // also converted to dialog coordinates and compared with the dialog's height.
    okshown = ok->isVisible() && ok->mapTo(dlg, QPoint(0, ok->height())).y() <= dlg->height();
    dlg->reject();
  });
  fnqttrainperdat(&t);
  ASSERT_GT(room, 0);
  EXPECT_LE(height, room);
  EXPECT_GT(fieldsh, room / 2) << "the fields are in a scroll area";
  EXPECT_TRUE(okshown);
  fntrcntrlforget();
}

TEST(Plotsettings, SpeedClosingAndRegionMapsAreChosenAndOfferedAgain) {
  fntrcntrlforget();
  Trcntrltype t = fnrecord();
  std::memset(t.celldat, 0, sizeof t.celldat);
  fnwhenshown([](QWidget* dlg) {
    auto* speed = dlg->findChild<QComboBox*>("speed");
    EXPECT_EQ(speed->currentIndex(), 0) << "full speed by default";
    EXPECT_EQ(speed->count(), 5);
    auto* closeend = dlg->findChild<QCheckBox*>("closeend");
    EXPECT_FALSE(closeend->isChecked()) << "the window stays by default";
    auto* regions = dlg->findChild<QCheckBox*>("cell3_regions");
    EXPECT_FALSE(regions->isChecked()) << "no map by default";
    speed->setCurrentIndex(3);
    closeend->setChecked(true);
    regions->setChecked(true);
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqttrainperdat(&t), T);
  EXPECT_EQ(t.speed, 3);
  EXPECT_EQ(t.closeend, T);
  EXPECT_EQ(t.celldat[2].regions, T);
  EXPECT_EQ(t.celldat[3].regions, F);
  Trcntrltype again = fnrecord();
  // Nothing here calls fntrcntrlkeep: accepting the dialog has kept the settings, and a new record
  // of the same shape gets them back.
  fntrcntrloffer(&again);
  EXPECT_EQ(again.speed, 3);
  EXPECT_EQ(again.closeend, T);
  EXPECT_EQ(again.celldat[2].regions, T);
  fntrcntrlforget();
}

// A number out of its field's range on a cell's page: that page is shown
// and the reason names the cell, the field and the range.
TEST(Plotsettings, ANumberOutOfRangeNamesItsCellAndRange) {
  fntrcntrlforget();
  Trcntrltype t = fnrecord();
  QString reason;
  int shown = -1;
  fnwhenshown([&](QWidget* dlg) {
    auto* tabs = dlg->findChild<QTabWidget*>("cells");
    // Leave the first page before the bad entry is made, so that index 0 after OK shows that the
    // dialog itself went back to cell 1.
    tabs->setCurrentIndex(2);
    auto* rate = dlg->findChild<QSpinBox*>("cell1_updtrate");  // error plot 1 by default
    ASSERT_TRUE(rate->isEnabled());
    // A QSpinBox limits setValue to its own minimum and maximum, so the widget has to admit 0 for
    // the refusal to be able to quote it; the range in the message is narrower than the widget's.
    rate->setValue(0);  // below the field's range, as typed
    fnclickok(dlg);
    reason = dlg->findChild<QLabel*>("reason")->text();
    shown = tabs->currentIndex();
    rate->setValue(5);
    fnclickok(dlg);
  });
  ASSERT_EQ(fnqttrainperdat(&t), T);
  EXPECT_TRUE(reason.startsWith("Cell 1: Update rate (steps): 0 is out of range") &&
              reason.contains("from 1 to"))
      << reason.toStdString();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(t.celldat[0].updtrate, 5);
  fntrcntrlforget();
}

TEST(Plotsettings, RateDialogsAcceptOnlyTheirRange) {
  float rate = 0.1f;
  fnwhenshown([](QWidget* dlg) {
    dlg->findChild<QLineEdit*>("rate")->setText("abc");
    fnclickok(dlg);
    EXPECT_FALSE(dlg->findChild<QLabel*>("reason")->text().isEmpty());
    dlg->findChild<QLineEdit*>("rate")->setText("0.025");
    fnclickok(dlg);
  });
  EXPECT_EQ(fnqterrte(0, &rate), T);
  // Exact equality holds only if the typed text is converted to the same nearest float as the
  // literal.
  EXPECT_EQ(rate, 0.025f);
  fnwhenshown([](QWidget* dlg) {
    dlg->findChild<QLineEdit*>("rate")->setText("0");
    fnclickok(dlg);
    EXPECT_FALSE(dlg->findChild<QLabel*>("reason")->text().isEmpty());
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  // Set before the dialog opens, so that an unchanged 0.5 after Cancel shows that neither the
  // refused 0 nor the cancelled dialog wrote to it.
  rate = 0.5f;
  EXPECT_EQ(fnqtlrnrte(0, &rate), F);
  EXPECT_EQ(rate, 0.5f);
  // The second argument tells whether 0 is allowed: T accepts it, F demands a number above 0.
  EXPECT_EQ(fnrateerror(0.0f, T), "");
  // A refused rate is told what the field takes.
  for (float bad : {-1.0f, NAN}) {
    // NaN compares false with every number, so a plain test for "less than 0" would let it
    // through; it must be refused with the same words as -1.
    EXPECT_EQ(fnrateerror(bad, T), "Enter a number of 0 or more.") << bad;
    EXPECT_EQ(fnrateerror(bad, F), "Enter a number greater than 0.") << bad;
  }
  EXPECT_EQ(fnrateerror(0.0f, F), "Enter a number greater than 0.");
}

}  // namespace
