// The view dialogs of the Qt dialog library, driven with QTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/netbas.h"
#include "panels/viewdlgs.h"
#include "plots/plottypes.h"
#include "tests/plots/whenshown.h"

namespace {

// Clicks the real button, so whatever the dialog ties to OK runs, including a refusal that keeps
// it open.
void fnclickok(QDialog* dlg) {
  QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                    Qt::LeftButton);
}

QString fnreason(QDialog* dlg) { return dlg->findChild<QLabel*>("reason")->text(); }

// The net numbers 10 and 11 differ from the positions 0 and 1, so a dialog that returned the row
// instead of the number would be caught.
Listdattype fntwonets() {
  Listdattype l;
  std::memset(&l, 0, sizeof l);
  l.nnet = 2;
  const char* names[2] = {"AND", "XOR"};
  for (int i = 0; i < 2; i++) {
    l.list[i].netnr = 10 + i;
    std::strcpy(l.list[i].netname, names[i]);
    l.list[i].nettp = i ? MULPER : PER;
    l.list[i].ninneu = 2;
    l.list[i].noutneu = 1;
  }
  l.view = T;
  return l;
}

TEST(Viewdlgsqt, TheViewDialogGivesTheNetAndStructureOrGraph) {
  Listdattype l = fntwonets();
  // The action has to be set up before the call, because fnqtviewdlg returns only after the dialog
  // has closed.
  fnwhenshown([](QDialog* dlg) {
    auto* tree = dlg->findChild<QTreeWidget*>("nets");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_TRUE(dlg->findChild<QRadioButton*>("structure")->isChecked());
    QTest::mouseClick(dlg->findChild<QRadioButton*>("graph"), Qt::LeftButton);
    fnclickok(dlg);
  });
  EXPECT_EQ(fnqtviewdlg(&l), T);
  // The second row was chosen, and its net number comes back.
  EXPECT_EQ(l.chosennr, 11);
  EXPECT_EQ(l.view, F);
  // Cancel: chosennr 0, still T (the dialog did not fail).
  fnwhenshown([](QDialog* dlg) { dlg->reject(); });
  EXPECT_EQ(fnqtviewdlg(&l), T);
  EXPECT_EQ(l.chosennr, 0);
}

TEST(Viewdlgsqt, WithAFullGraphListOnlyTheStructureCanBeChosen) {
  Listdattype l = fntwonets();
  // A chosennr of -1 on entry tells the dialog that no further graph can be opened; on return the
  // same field carries the chosen net.
  l.chosennr = -1;
  fnwhenshown([](QDialog* dlg) {
    EXPECT_FALSE(dlg->findChild<QRadioButton*>("graph")->isEnabled());
    EXPECT_NE(dlg->findChild<QLabel*>("note"), nullptr);
    fnclickok(dlg);
  });
  EXPECT_EQ(fnqtviewdlg(&l), T);
  // Nothing was selected by hand, so OK gives the first net of the list.
  EXPECT_EQ(l.chosennr, 10);
  EXPECT_EQ(l.view, T);
}

TEST(Viewdlgsqt, TheGraphSettingsRefuseANeuronPastTheLayerAndGiveTheCells) {
  auto t = std::make_unique<Trcntrltype>();
  std::memset(t.get(), 0, sizeof *t);
  t->ninneu = 2;
  t->noutneu = 1;
  t->nhidlay = 1;
  t->nhidneu[0] = 3;
  // Without this, cells accepted earlier for a 2-3-1 net could replace the defaults that the row
  // count below relies on.
  fngraphdatforget();
  // Filled inside the callback, since the label can be read only while the dialog exists.
  QString refused;
  fnwhenshown([&](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), "Train Graphics Cell Data");
    auto* lines = dlg->findChild<QTableWidget*>("cell1_lines");
    ASSERT_EQ(lines->rowCount(), 3) << "one line per hidden neuron offered";
    // Column 2 of the table comes back as inout[2], the neuron in the next layer.
    lines->item(0, 2)->setText("4");  // hidden layer has 3 neurons
    fnclickok(dlg);
    refused = fnreason(dlg);
    // The refusal leaves the dialog open, so the same callback can correct the entry and press OK
    // again.
    EXPECT_TRUE(dlg->isVisible());
    lines->item(0, 2)->setText("3");
    dlg->findChild<QCheckBox*>("cell2_line")->setChecked(false);
    fnclickok(dlg);
  });
  EXPECT_EQ(fnqttrgraphdatdlg(t.get()), T);
  EXPECT_TRUE(refused.startsWith("Cell 1:")) << refused.toStdString();
  EXPECT_EQ(t->celldat[0].cell, LNPL);
  EXPECT_EQ(t->celldat[0].inout[2], 3);
  EXPECT_EQ(t->celldat[0].pat, T);
  EXPECT_EQ(t->celldat[1].cell, NOPL);
  // The next dialog for this shape offers what was accepted.
  fnwhenshown([](QDialog* dlg) {
    EXPECT_FALSE(dlg->findChild<QCheckBox*>("cell2_line")->isChecked());
    dlg->reject();
  });
  // Cancelling gives F here, whereas the view dialog above gives T with chosennr 0.
  EXPECT_EQ(fnqttrgraphdatdlg(t.get()), F);
  fngraphdatforget();
  // Cancel leaves the record alone.
  t->celldat[0].nln = 1;
  fnwhenshown([](QDialog* dlg) { dlg->reject(); });
  EXPECT_EQ(fnqttrgraphdatdlg(t.get()), F);
  EXPECT_EQ(t->celldat[0].nln, 1);
}

TEST(Viewdlgsqt, TheStructureViewListsTheLayersReadOnly) {
  Neurontype in, out;
  std::memset(&in, 0, sizeof in);
  std::memset(&out, 0, sizeof out);
  in.nr = 1;
  in.func = INP;
  out.nr = 2;
  out.func = SIGM;
  out.thres = 0.5f;
  // The neurons and list nodes live on the stack of this test and are linked by address, so they
  // must stay in place until the dialog has returned.
  Neurontype::Ilisttype con{&in, 2.5f, nullptr};
  out.neuinlist = &con;
  Neulisttype inl{&in, nullptr}, outl{&out, nullptr};
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  std::strcpy(d.netname, "ONE");
  d.nettp = PER;
  d.ninneu = 1;
  d.noutneu = 1;
  d.inlist = &inl;
  d.outlist = &outl;
  // The texts are gathered while the dialog stands and compared after it has closed.
  QStringList top;
  QString summary;
  fnwhenshown([&](QDialog* dlg) {
    summary = dlg->findChild<QLabel*>("summary")->text();
    auto* tree = dlg->findChild<QTreeWidget*>("structure");
    for (int i = 0; i < tree->topLevelItemCount(); i++) top << tree->topLevelItem(i)->text(0);
    // The path runs from the output layer to its first neuron and on to that neuron's first
    // weight.
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->child(0)->text(0),
              "Input 1 from neuron 1: weight 2.5");
    // The button must exist, as its pointer is used unchecked; it is merely hidden.
    EXPECT_FALSE(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->isVisible());
    fnclickok(dlg);
  });
  EXPECT_EQ(fnqtvwstructdlg(&d), T);
  EXPECT_EQ(top, QStringList({"Input layer: 1 neuron", "Output layer: 1 neuron"}));
  EXPECT_TRUE(summary.startsWith("Net ONE (PER): 1 input, 0 hidden layers, 1 output"))
      << summary.toStdString();
}

}  // namespace
