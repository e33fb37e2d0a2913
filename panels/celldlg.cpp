// Layer, line and pattern fields of a plot-cell page.
#include "panels/celldlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "panels/qtdlgbase.h"
#include "panels/traindlgs.h"
#include "plots/plottypes.h"

// The clamp compares the long32 values before they are cast to int. With lo 1 and hi 3 a stored 7
// becomes 3 and a stored 0 becomes 1.
QSpinBox* fncellspin(QWidget* parent, const QString& name, long32 lo, long32 hi, long32 value) {
  return fnnumberspin(parent, name, (int)lo, (int)hi, (int)(value < lo ? lo : value > hi ? hi : value));
}

// Sets every pointer of w, so it must run before the other functions here, which use the pointers
// unchecked. It connects no signals and leaves headings and enabling to fncelllinesheadings and
// fncelllinesenable.
void fncelllines(QWidget* page, QVBoxLayout* lay, const QString& p, const Trcntrltype* trc,
                 const Celldattype* cd, const QString& note, Celllinestype* w) {
  // layer data
  auto* laybox = new QGroupBox("Layer data", page);
  auto* layform = new QFormLayout(laybox);
  w->inputlay = new QRadioButton("Input layer", laybox);
  w->inputlay->setObjectName(p + "inputlay");
  w->hidlay = new QRadioButton("Hidden layer", laybox);
  w->hidlay->setObjectName(p + "hidlay");
  auto* laychoice = new QHBoxLayout;
  laychoice->addWidget(w->inputlay);
  laychoice->addWidget(w->hidlay);
  layform->addRow(laychoice);
  // Without hidden layers the range would be 1..0, so the box keeps 1..1 and cannot be used to
  // choose anything.
  long32 maxhid = trc->nhidlay > 0 ? trc->nhidlay : 1;
  // Layer 0 means the input layer and has no place in this box, which then shows 1; the radio
  // buttons carry the difference.
  w->hidnr = fncellspin(laybox, p + "hidnr", 1, maxhid, cd->nlay >= 1 ? cd->nlay : 1);
  layform->addRow("Hidden layer nr:", w->hidnr);
  (cd->nlay >= 1 && trc->nhidlay > 0 ? w->hidlay : w->inputlay)->setChecked(true);
  w->pat = new QCheckBox("Plot patterns", laybox);
  w->pat->setObjectName(p + "pat");
  w->pat->setChecked(cd->pat != F);
  layform->addRow(w->pat);
  w->regions = new QCheckBox("Decision regions (the output of line 1's neuron as a map)", laybox);
  w->regions->setObjectName(p + "regions");
  w->regions->setChecked(cd->regions != F);
  layform->addRow(w->regions);
  lay->addWidget(laybox);
  // lines
  auto* lnform = new QFormLayout;
  w->nln = fncellspin(page, p + "nln", 0, MAXDECLN, cd->nln);
  lnform->addRow("Number of lines:", w->nln);
  lay->addLayout(lnform);
  w->note = new QLabel(note, page);
  w->note->setWordWrap(true);
  lay->addWidget(w->note);
  lay->addWidget(new QLabel("Lines:", page));
  w->lines = new QTableWidget(0, 3, page);
  w->lines->setObjectName(p + "lines");
  w->lines->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  w->lines->setMinimumHeight(120);
  // The row count comes from the clamped box and not from cd->nln, so the loop below reads inout
  // for at most MAXDECLN lines.
  w->lines->setRowCount(fnspinvalue(w->nln));
  // inout is flat, three numbers a line: the second line (r = 1) lies at 3, 4 and 5.
  for (int r = 0; r < fnspinvalue(w->nln); r++)
    for (int c = 0; c < 3; c++)
      w->lines->setItem(r, c, new QTableWidgetItem(QString::number((long)cd->inout[3 * r + c])));
  lay->addWidget(w->lines);
  // pattern data
  auto* patbox = new QGroupBox("Pattern data", page);
  auto* patform = new QFormLayout(patbox);
  w->in1 = fncellspin(patbox, p + "in1", 1, 999999, cd->in1);
  w->in2 = fncellspin(patbox, p + "in2", 1, 999999, cd->in2);
  w->out = fncellspin(patbox, p + "out", 1, 999999, cd->out);
  patform->addRow(QString("x: input component (1-%1):").arg(trc->ninneu), w->in1);
  patform->addRow(QString("y: input component (1-%1):").arg(trc->ninneu), w->in2);
  patform->addRow(QString("colour: output component (1-%1):").arg(trc->noutneu), w->out);
  lay->addWidget(patbox);
}

namespace {

// Fills only rows that are new, so entries already typed stay; a smaller number drops the last
// rows with their contents. Growing from 2 to 4 lines adds 1, 2, 3 and 1, 2, 4.
void fnlinerows(Celllinestype* w) {
  int old = w->lines->rowCount(), n = fnspinvalue(w->nln);
  w->lines->setRowCount(n);
  for (int r = old; r < n; r++) {
    const int dflt[3] = {1, 2, r + 1};
    for (int c = 0; c < 3; c++) w->lines->setItem(r, c, new QTableWidgetItem(QString::number(dflt[c])));
  }
}

}  // namespace

// The row lambda keeps the pointer w, so the struct must live as long as the page can send
// signals.
void fncelllinesconnect(QWidget* page, Celllinestype* w, const std::function<void()>& update) {
  // One button is enough: the two exclude each other, so each change of layer toggles inputlay.
  QObject::connect(w->inputlay, &QRadioButton::toggled, page, update);
  QObject::connect(w->hidnr, QOverload<int>::of(&QSpinBox::valueChanged), page, update);
  QObject::connect(w->pat, &QCheckBox::toggled, page, update);
  QObject::connect(w->nln, QOverload<int>::of(&QSpinBox::valueChanged), page, [w]() { fnlinerows(w); });
}

long32 fncelllinesnlay(const Celllinestype& w) { return w.hidlay->isChecked() ? fnspinvalue(w.hidnr) : 0; }

// Has to run again whenever the layer choice changes, since both sizes depend on it.
void fncelllinesheadings(const Trcntrltype* trc, Celllinestype* w) {
  long32 nlay = fncelllinesnlay(*w);
  long32 nc = fnchosenlayersize(trc, nlay), nt = fntargetlayersize(trc, nlay);
  w->lines->setHorizontalHeaderLabels({QString("x (1-%1)").arg(nc), QString("y (1-%1)").arg(nc),
                                       QString("neuron (1-%1)").arg(nt)});
}

// Some states hang on others: hidnr on the hidden layer button, the components on the pattern box.
// So it must run again after either is toggled, which the update function of fncelllinesconnect
// can do.
void fncelllinesenable(const Trcntrltype* trc, Celllinestype* w, bool line) {
  w->inputlay->setEnabled(line);
  w->hidlay->setEnabled(line && trc->nhidlay > 0);
  w->hidnr->setEnabled(line && w->hidlay->isChecked());
  w->pat->setEnabled(line);
  w->regions->setEnabled(line);
  w->nln->setEnabled(line);
  w->lines->setEnabled(line);
  bool pat = line && w->pat->isChecked();
  w->in1->setEnabled(pat);
  w->in2->setEnabled(pat);
  w->out->setEnabled(pat);
}

// Writes into cd as it goes, so a false return leaves it partly changed; pass a trial record, not
// the live one.
bool fncelllinesread(const Celllinestype& w, Celldattype* cd) {
  cd->nlay = fncelllinesnlay(w);
  cd->pat = w.pat->isChecked() ? T : F;
  cd->regions = w.regions->isChecked() ? T : F;
  cd->in1 = fnspinvalue(w.in1);
  cd->in2 = fnspinvalue(w.in2);
  cd->out = fnspinvalue(w.out);
  cd->nln = fnspinvalue(w.nln);
  for (int r = 0; r < cd->nln; r++) {
    for (int c = 0; c < 3; c++) {
      QTableWidgetItem* item = w.lines->item(r, c);
      bool ok = false;
      // A missing item or an empty text leaves ok false and so counts as no number.
      long v = item ? item->text().trimmed().toLong(&ok) : 0;
      // Where long has 64 bits a larger number would be cut by the cast to long32, so it is
      // refused first.
      if (!ok || v < -2147483647L || v > 2147483647L) return false;
      cd->inout[3 * r + c] = (long32)v;
    }
  }
  return true;
}

// All four cells are read before error is called, as it judges the trial as a whole. The first
// unreadable cell ends the check, with trial already partly overwritten.
QString fncellscheck(QTabWidget* tabs, Trcntrltype* trial,
                     const std::function<bool(int k, Celldattype* cd)>& readcell,
                     std::string (*error)(const Trcntrltype* trc, int* cellnr)) {
  for (int k = 0; k < 4; k++) {
    if (!readcell(k, &trial->celldat[k])) {
      tabs->setCurrentIndex(k);
      return QString("Cell %1: every line entry must be a whole number.").arg(k + 1);
    }
  }
  int cellnr = 0;
  std::string why = error(trial, &cellnr);
  if (why.empty()) return QString();
  // cellnr counts from 1 and the tabs from 0; a cellnr left at 0 means the reason concerns no
  // single cell.
  if (cellnr > 0) {
    tabs->setCurrentIndex(cellnr - 1);
    return QString("Cell %1: %2").arg(cellnr).arg(QString::fromStdString(why));
  }
  return QString::fromStdString(why);
}
