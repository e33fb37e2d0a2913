// Qt dialogs of the training windows. The plot-settings dialog edits a copy
// of the record and writes it back only when every number fits the net.
#include "panels/traindlgs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

#include <QTabWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "panels/celldlg.h"
#include "panels/qtdlgbase.h"
#include "plots/plottypes.h"
#include "wsys/qt/settings.h"

// ---------------------------------------------------------------------------
// Checks and remembered settings (no Qt)

namespace {

// Builds the Qt dialogs for training settings, with the checks and the memory of settings they
// rest on. fnqttrainperdat copies the caller's record, lets fntrcntrloffer fill in remembered or
// default plots, and builds its pages from the copy. On acceptance the widgets are read into a
// trial record, which must pass fnmethodread and fntrcntrlerror before it replaces the copy; then
// the copy goes to the caller and to fntrcntrlkeep. The remembered values sit in file-scope
// variables shared by the offer, keep and forget functions. The two rate dialogs share fnratedlg
// and the same rate check.
const long32 MAXRATE = 32767;  // update rates are 16-bit counts

// The casts make %ld fit whatever long32 is, so a format may hold up to three %ld and no other
// conversion. Text past 159 characters is cut.
std::string fnfmt(const char* format, long32 a, long32 b = 0, long32 c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, format, (long)a, (long)b, (long)c);
  return buf;
}

const char* fnlayername(const Trcntrltype* trc, long32 nlay, Boolean target) {
  if (target) return nlay == trc->nhidlay ? "output layer" : "hidden layer";
  return nlay == 0 ? "input layer" : "hidden layer";
}

// The reason one line-plot cell cannot be accepted, "" when it can.
std::string fnlnplerror(const Trcntrltype* trc, const Celldattype* cd) {
  if (cd->nlay < 0 || cd->nlay > trc->nhidlay) {
    if (trc->nhidlay == 0) return "This net has no hidden layer: choose the input layer.";
    return fnfmt("The hidden layer number must lie between 1 and %ld.", trc->nhidlay);
  }
  // Has to come before the loop, where nln decides how far inout is read. Zero lines are accepted.
  if (cd->nln < 0 || cd->nln > MAXDECLN)
    return fnfmt("The number of lines must lie between 0 and %ld.", MAXDECLN);
  // For a 2-3-1 net, nlay 0 gives 2 and 3: x and y may be 1 to 2, the neuron 1 to 3. With nlay 1
  // the sizes are 3 and 1.
  long32 nchosen = fnchosenlayersize(trc, cd->nlay);
  long32 ntarget = fntargetlayersize(trc, cd->nlay);
  for (long32 i = 0; i < cd->nln; i++) {
    const long32* io = &cd->inout[3 * i];
    for (int j = 0; j < 2; j++) {
      if (io[j] < 1 || io[j] > nchosen) {
        return fnfmt("Line %ld: ", i + 1) + (j == 0 ? "x" : "y") + " must be a neuron of the " +
               fnlayername(trc, cd->nlay, F) + fnfmt(", 1 to %ld.", nchosen);
      }
    }
    if (io[2] < 1 || io[2] > ntarget)
      return fnfmt("Line %ld: ", i + 1) + "the neuron must be one of the " +
             fnlayername(trc, cd->nlay, T) + fnfmt(", 1 to %ld.", ntarget);
  }
  // With the patterns switched off their numbers are not looked at, so leftovers there cannot
  // block the dialog.
  if (cd->pat) {
    if (cd->in1 < 1 || cd->in1 > trc->ninneu || cd->in2 < 1 || cd->in2 > trc->ninneu)
      return fnfmt("Pattern data: x and y must be input components, 1 to %ld.", trc->ninneu);
    if (cd->out < 1 || cd->out > trc->noutneu)
      return fnfmt("Pattern data: the colour must be an output component, 1 to %ld.",
                   trc->noutneu);
  }
  return "";
}

// The shape of the net the settings were made for.
struct Shapetype {
  long32 ninneu, noutneu, nhidlay;
  long32 nhidneu[999];
};

// lastshape, lastcells and lastgraphics count only while havelast is T. lastcloseend and lastspeed
// are used without that test, as they do not depend on the net's shape.
Shapetype lastshape;
Celldattype lastcells[4];
Boolean lastgraphics = T;
Boolean lastcloseend = F;
int16 lastspeed = 0;
Boolean havelast = F;

void fngetshape(const Trcntrltype* trc, Shapetype* s) {
  // Clears the unused tail of nhidneu, which the copy below leaves alone; without it the memcmp in
  // fntrcntrloffer could tell equal shapes apart.
  std::memset(s, 0, sizeof *s);
  s->ninneu = trc->ninneu;
  s->noutneu = trc->noutneu;
  s->nhidlay = trc->nhidlay;
  for (long32 k = 0; k < trc->nhidlay && k < 999; k++) s->nhidneu[k] = trc->nhidneu[k];
}

// For a 2-3-1 net the third cell gets 3 lines over the inputs, with patterns, and the fourth 1
// line over the hidden layer. Without a hidden layer the fourth cell stays at no plot; with a
// single input the patterns stay off.
void fndefaultcells(Trcntrltype* trc) {
  std::memset(trc->celldat, 0, sizeof trc->celldat);
  for (int k = 0; k < 4; k++) {
    trc->celldat[k].cell = NOPL;
    trc->celldat[k].updtrate = 1;
    trc->celldat[k].in1 = trc->celldat[k].in2 = trc->celldat[k].out = 1;
  }
  trc->graphics = T;
  trc->celldat[0].cell = ERPL1;
  trc->celldat[1].cell = ERPL2;
  if (trc->ninneu >= 1 && trc->noutneu >= 1)
    fndefaultlnplot(trc, &trc->celldat[2], 0, trc->ninneu >= 2 ? T : F);
  if (trc->nhidlay >= 1) fndefaultlnplot(trc, &trc->celldat[3], 1, F);
}

}  // namespace

// Hidden layer k is stored at index k - 1. A size of 0 leaves no acceptable neuron number, as the
// checks ask for 1 up to this size.
long32 fnchosenlayersize(const Trcntrltype* trc, long32 nlay) {
  if (nlay < 0 || nlay > trc->nhidlay || nlay > 999) return 0;
  return nlay == 0 ? trc->ninneu : trc->nhidneu[nlay - 1];
}

// Index nlay already is the layer after nlay, since nhidneu starts with hidden layer 1. In a
// 4-3-5-2 net, nlay 0 gives 3, nlay 1 gives 5 and nlay 2 gives the 2 outputs.
long32 fntargetlayersize(const Trcntrltype* trc, long32 nlay) {
  if (nlay < 0 || nlay > trc->nhidlay || nlay > 999) return 0;
  return nlay == trc->nhidlay ? trc->noutneu : trc->nhidneu[nlay];
}

// Writes just the first nln triples of inout and leaves later ones as they were. On a 2-3-1 net
// with nlay 0 the triples are (1,2,1), (1,2,2) and (1,2,3).
void fndefaultlnplot(const Trcntrltype* trc, Celldattype* cd, long32 nlay, Boolean pat) {
  cd->cell = LNPL;
  cd->updtrate = 1;
  cd->nlay = nlay;
  long32 nchosen = fnchosenlayersize(trc, nlay);
  long32 ntarget = fntargetlayersize(trc, nlay);
  cd->nln = ntarget < MAXDECLN ? ntarget : MAXDECLN;
  for (long32 i = 0; i < cd->nln; i++) {
    cd->inout[3 * i] = 1;
    cd->inout[3 * i + 1] = nchosen >= 2 ? 2 : 1;
    cd->inout[3 * i + 2] = i + 1;
  }
  cd->pat = pat;
  cd->in1 = 1;
  cd->in2 = trc->ninneu >= 2 ? 2 : 1;
  cd->out = 1;
}

// isfinite turns away the NaN that fnreadrate returns for text that is no number, and also
// infinity, which would pass the comparison.
std::string fnrateerror(float rate, Boolean errte) {
  // The range goes with the reason: what the field takes.
  if (errte) return std::isfinite(rate) && rate >= 0.0f ? "" : "Enter a number of 0 or more.";
  return std::isfinite(rate) && rate > 0.0f ? "" : "Enter a number greater than 0.";
}

std::string fntrcntrlerror(const Trcntrltype* trc, int* cellnr) {
  *cellnr = 0;
  // General fields come first, then the cells in order; the first problem found ends the check, so
  // one reason is shown at a time.
  std::string why = fnrateerror(trc->errte, T);
  if (!why.empty()) return "Required error: " + why;
  why = fnrateerror(trc->lrnrte, F);
  if (!why.empty()) return "Learning rate: " + why;
  if (trc->nhidlay < 0 || trc->nhidlay > 999) return "The net's layers are not known.";
  if (!trc->graphics) return "";  // the cells are not used
  for (int k = 0; k < 4; k++) {
    const Celldattype* cd = &trc->celldat[k];
    *cellnr = k + 1;
    switch (cd->cell) {
      case ERPL2:
      case NOPL:
        break;
      case ERPL1:
      case LNPL:
        if (cd->updtrate < 1 || cd->updtrate > MAXRATE)
          return fnfmt("The update rate must lie between 1 and %ld.", MAXRATE);
        if (cd->cell == LNPL) {
          why = fnlnplerror(trc, cd);
          if (!why.empty()) return why;
        }
        break;
      // Reached by a value outside the four kinds, such as the -1 a button group reports when no
      // button is checked.
      default:
        return "Choose the kind of plot.";
    }
  }
  *cellnr = 0;
  return "";
}

void fntrcntrloffer(Trcntrltype* trc) {
  Shapetype s;
  fngetshape(trc, &s);
  // A net of another shape does not get the remembered cells, because their layer and neuron
  // numbers may not exist in it: a line on hidden neuron 5 would be refused in a layer of 3.
  if (havelast && std::memcmp(&s, &lastshape, sizeof s) == 0) {
    std::memcpy(trc->celldat, lastcells, sizeof lastcells);
    trc->graphics = lastgraphics;
  } else {
    fndefaultcells(trc);
  }
  trc->closeend = lastcloseend;
  // The speed chosen last, in a training window or here.
  trc->speed = (int16)wsys::fngetsettingnum("trainwnd/speed", lastspeed, 0, 4);
}

void fntrcntrlkeep(const Trcntrltype* trc) {
  fngetshape(trc, &lastshape);
  std::memcpy(lastcells, trc->celldat, sizeof lastcells);
  lastgraphics = trc->graphics;
  lastcloseend = trc->closeend;
  // A speed outside the list's five entries, such as -1 for no selection, is kept as 0, full
  // speed.
  lastspeed = trc->speed >= 0 && trc->speed <= 4 ? trc->speed : 0;
  wsys::fnsetsettingnum("trainwnd/speed", lastspeed);
  havelast = T;
}

// The cells, shape and graphics flag can stay, since they are not read while havelast is F. The
// stored speed setting is not reset.
void fntrcntrlforget() {
  havelast = F;
  lastcloseend = F;
  lastspeed = 0;
}

// ---------------------------------------------------------------------------
// Qt dialogs

namespace {

// Six significant digits hide the float's rounding: 0.01f is 0.00999999977 as a double but shows
// as 0.01. A longer value is rounded when it is read back, 0.1234567 to 0.123457.
QString fnratetext(float v) { return QString::number((double)v, 'g', 6); }

// A rate typed by the user; NaN when it is no number.
float fnreadrate(const QLineEdit* edit) {
  bool ok = false;
  float v = edit->text().trimmed().toFloat(&ok);  // C locale, whatever the user's
  return ok ? v : NAN;
}

// One rate dialog (required error or learning rate).
Boolean fnratedlg(const QString& title, const QString& label, float* rate, Boolean errte) {
  Qtdlgclass d(title, "traindlg");
  auto* form = new QFormLayout;
  d.lay->addLayout(form);
  auto* edit = new QLineEdit(fnratetext(*rate), &d.dlg);
  edit->setObjectName("rate");
  form->addRow(label, edit);
  d.check = [edit, errte]() {
    return QString::fromStdString(fnrateerror(fnreadrate(edit), errte));
  };
  // After acceptance the text is read again, and the check has already found it to be a number in
  // range. Otherwise *rate keeps its value.
  if (!d.fnrun()) return F;
  *rate = fnreadrate(edit);
  return T;
}

// The widgets of one cell: the CELLDATDLG fields with the line data
// (LINEDATDLG, one row per line) and the pattern data (PATDATDLG).
struct Cellwidgetstype {
  QButtonGroup* kind;  // ids: the Celltype values
  QSpinBox* updtrate;
  Celllinestype ln;
};

// The line table's headings and the text over it name the layers and their ranges.
void fnlineheadings(const Trcntrltype* trc, Cellwidgetstype* w) {
  fncelllinesheadings(trc, &w->ln);
  long32 nlay = fncelllinesnlay(w->ln);
  QString chosen = nlay == 0 ? "input layer" : QString("hidden layer %1").arg(nlay);
  QString target =
      nlay == trc->nhidlay ? QString("output layer") : QString("hidden layer %1").arg(nlay + 1);
  w->ln.note->setText(QString("Line data: x and y are neurons of the %1; the line "
                              "w(x)*x + w(y)*y = threshold of a neuron of the %2 is drawn.")
                          .arg(chosen, target));
}

void fncellenable(const Trcntrltype* trc, Cellwidgetstype* w) {
  int kind = w->kind->checkedId();
  // These are the two kinds whose rate fntrcntrlerror checks, so a change here needs one there.
  w->updtrate->setEnabled(kind == ERPL1 || kind == LNPL);
  fncelllinesenable(trc, &w->ln, kind == LNPL);
}

// Builds one tab from the cell record and fills w with its widgets. The update lambda keeps trc
// and w as plain pointers, so both must last as long as the page can send signals.
QWidget* fncellpage(const Trcntrltype* trc, const Celldattype* cd, int k, Cellwidgetstype* w) {
  auto* page = new QWidget;
  auto* lay = new QVBoxLayout(page);
  QString p = QString("cell%1_").arg(k + 1);
  // kind
  auto* kinds = new QHBoxLayout;
  w->kind = new QButtonGroup(page);
  // Indexed by the Celltype value, so the order must follow the enum. The loop below sets another
  // order on screen, with No plot first.
  const char* names[4] = {"Error plot 1", "Error plot 2", "Line plot", "No plot"};
  for (int id : {NOPL, ERPL1, ERPL2, LNPL}) {
    auto* b = new QRadioButton(names[id], page);
    b->setObjectName(p + QString("kind%1").arg(id));
    w->kind->addButton(b, id);
    kinds->addWidget(b);
  }
  // An unknown kind shows as No plot. button() returns null for an id it does not have, so the
  // value must be one of the four before setChecked.
  int kind = (cd->cell >= ERPL1 && cd->cell <= NOPL) ? cd->cell : NOPL;
  w->kind->button(kind)->setChecked(true);
  lay->addLayout(kinds);
  auto* form = new QFormLayout;
  w->updtrate = fncellspin(page, p + "updtrate", 1, MAXRATE, cd->updtrate);
  form->addRow("Update rate (steps):", w->updtrate);
  lay->addLayout(form);
  fncelllines(page, lay, p, trc, cd, QString(), &w->ln);

  fnlineheadings(trc, w);
  auto update = [trc, w]() {
    fnlineheadings(trc, w);
    fncellenable(trc, w);
  };
  // idClicked comes from clicks and not from setChecked, so the first state is set by hand: the
  // headings above, the enabling below.
  QObject::connect(w->kind, &QButtonGroup::idClicked, page, update);
  fncelllinesconnect(page, &w->ln, update);
  fncellenable(trc, w);
  return page;
}

// The learning rule's fields: only those the chosen rule reads are shown.
struct Methodwidgetstype {
  QComboBox* method;
  QLineEdit *momentum, *growth, *decay, *delta0, *deltamin, *deltamax;
  QCheckBox* shuffle;
  QSpinBox* seed;
  QComboBox* valname;
  QSpinBox* patience;
  QSpinBox* threads;
  // The method page's own form, while rates is the dialog's top form. fnqttrainperdat sets rates
  // and lrnrte after fnmethodbox returns, and fnmethodshow must not run before that.
  QFormLayout* form;
  QFormLayout* rates;  // the learning rate's row, which RPROP does not read
  QLineEdit* lrnrte;
};

// Hidden rows keep their text, so going back to a rule brings back what was typed; fnmethodread
// decides which fields count.
void fnmethodshow(Methodwidgetstype* w) {
  // The list position serves as the Learntype value, so the entries added in fnmethodbox must keep
  // the enum's order.
  Learntype rule = (Learntype)w->method->currentIndex();
  w->form->setRowVisible(w->momentum, rule == LONLINE || rule == LBATCH);
  w->form->setRowVisible(w->growth, rule == LQUICKPROP);
  for (QLineEdit* e : {w->delta0, w->deltamin, w->deltamax}) w->form->setRowVisible(e, rule == LRPROP);
  w->form->setRowVisible(w->shuffle, rule == LONLINE);
  w->form->setRowVisible(w->seed, rule == LONLINE && w->shuffle->isChecked());
  w->rates->setRowVisible(w->lrnrte, fnmethodusesrate(rule) != F);
}

QLineEdit* fnmethodedit(QWidget* parent, const char* name, float v) {
  auto* e = new QLineEdit(fnratetext(v), parent);
  e->setObjectName(name);
  return e;
}

QGroupBox* fnmethodbox(QWidget* parent, const Trcntrltype* trc, Methodwidgetstype* w) {
  auto* box = new QGroupBox("Training method", parent);
  w->form = new QFormLayout(box);
  const Trmethodtype& m = trc->trmethod;
  w->method = new QComboBox(box);
  w->method->setObjectName("method");
  w->method->addItems({"Online (pattern by pattern)", "Batch (one step per epoch)", "RPROP (iRPROP-)",
                       "Quickprop"});
  w->method->setCurrentIndex(m.rule >= LONLINE && m.rule < NLEARN ? m.rule : 0);
  w->form->addRow("Met&hod:", w->method);
  // The record's momentum field holds two settings: the momentum and, under Quickprop, the growth
  // limit. A Quickprop record with 1.75 there shows 1.75 as growth limit and 0 as momentum; under
  // another rule the growth field starts at the Quickprop default.
  Trmethodtype quick;
  fnmethoddefaults(LQUICKPROP, &quick);
  w->momentum = fnmethodedit(box, "momentum", m.rule == LQUICKPROP ? 0.0f : m.momentum);
  w->form->addRow("Mo&mentum:", w->momentum);
  w->growth = fnmethodedit(box, "growth", m.rule == LQUICKPROP ? m.momentum : quick.momentum);
  w->form->addRow("&Growth limit:", w->growth);
  w->decay = fnmethodedit(box, "decay", m.decay);
  w->form->addRow("Weight &decay:", w->decay);
  w->delta0 = fnmethodedit(box, "delta0", m.delta0);
  w->form->addRow("&First step:", w->delta0);
  w->deltamin = fnmethodedit(box, "deltamin", m.deltamin);
  w->form->addRow("Smallest ste&p:", w->deltamin);
  w->deltamax = fnmethodedit(box, "deltamax", m.deltamax);
  w->form->addRow("Lar&gest step:", w->deltamax);
  w->shuffle = new QCheckBox("Sh&uffle the patterns every epoch", box);
  w->shuffle->setObjectName("shuffle");
  w->shuffle->setChecked(m.shuffle != F);
  w->form->addRow(w->shuffle);
  w->seed = fnnumberspin(box, "shuffleseed", 0, 65535, (int)m.seed);
  w->form->addRow("Shuffle s&eed:", w->seed);
  w->valname = new QComboBox(box);
  w->valname->setObjectName("valname");
  w->valname->setEditable(true);
  w->valname->addItem("");
  // The folder is looked up from the working directory, and the four characters of the extension
  // are cut off: XOR.PAT gives XOR. The box is editable, so a name that is not in the list still
  // shows.
  for (const QString& f : QDir("PATTERN").entryList({"*.PAT"}, QDir::Files, QDir::Name))
    w->valname->addItem(f.left(f.size() - 4));
  w->valname->setCurrentText(QString::fromLatin1(trc->valname));
  w->form->addRow("&Validation file:", w->valname);
  w->patience = fnnumberspin(box, "patience", 1, 9999999, trc->patience > 0 ? (int)trc->patience : 20);
  w->form->addRow("Pa&tience (epochs):", w->patience);
  w->threads = fnnumberspin(box, "threads", 0, 4096, (int)trc->threads);
  w->form->addRow("Th&reads (0: every core):", w->threads);
  return box;
}

// The fields into trc; the reason when a number is none or out of range.
QString fnmethodread(const Methodwidgetstype& w, Trcntrltype* trc) {
  Trmethodtype m;
  // Starting from the rule's defaults keeps text in hidden rows out of the result: the three step
  // sizes, for example, are read for RPROP alone.
  fnmethoddefaults((Learntype)w.method->currentIndex(), &m);
  m.momentum = fnreadrate(m.rule == LQUICKPROP ? w.growth : w.momentum);
  // RPROP shows neither momentum nor growth limit, so whatever the hidden field gave, even NaN, is
  // dropped.
  if (m.rule == LRPROP) m.momentum = 0.0f;
  m.decay = fnreadrate(w.decay);
  if (m.rule == LRPROP) {
    m.delta0 = fnreadrate(w.delta0);
    m.deltamin = fnreadrate(w.deltamin);
    m.deltamax = fnreadrate(w.deltamax);
  }
  m.shuffle = m.rule == LONLINE && w.shuffle->isChecked() ? T : F;
  m.seed = fnspinvalue(w.seed);
  // Each test that can fail comes before the first write to trc, so a refusal leaves the record as
  // it was.
  if (const char* bad = fnmethodcheck(&m)) return QString("Training method: ") + bad + ".";
  QByteArray name = w.valname->currentText().trimmed().toUpper().toLatin1();
  if (name.size() > 8) return "Validation file: a pattern name has at most 8 characters.";
  trc->trmethod = m;
  // Clearing the field removes the rest of a longer old name: XOR copied over PARITY would
  // otherwise read XORITY.
  std::memset(trc->valname, 0, sizeof trc->valname);
  std::memcpy(trc->valname, name.constData(), (size_t)name.size());
  trc->patience = fnspinvalue(w.patience);
  trc->threads = fnspinvalue(w.threads);
  return "";
}

// The widgets' values into a cell record; F when a line entry is no number.
bool fnreadcell(const Cellwidgetstype& w, Celldattype* cd) {
  cd->cell = (Celltype)w.kind->checkedId();
  cd->updtrate = fnspinvalue(w.updtrate);
  return fncelllinesread(w.ln, cd);
}

}  // namespace

// The body in a scroll area as large as it wants, but no higher than the
// screen leaves beside the window's title and the dialog's buttons.
QScrollArea* fnscrolled(QDialog* dlg, QWidget* body) {
  auto* area = new QScrollArea(dlg);
  area->setObjectName("scroll");
  area->setFocusPolicy(Qt::NoFocus);  // the focus goes to the first field
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidget(body);
  QSize want = body->sizeHint();
  QScreen* screen = dlg->screen() ? dlg->screen() : QGuiApplication::primaryScreen();
  int room = screen ? screen->availableGeometry().height() - 10 * dlg->fontMetrics().height() : want.height();
  // The floor of eight text lines is applied last and wins over the screen limit. With text 20
  // high and 700 available, room is 500: a body of 640 gets 500, one of 300 keeps 300. With 300
  // available, room is 100 and the height becomes 160.
  int h = std::max(std::min(want.height(), room), 8 * dlg->fontMetrics().height());
  // There is no horizontal bar to reach a cut-off edge, so the width of the vertical bar is added
  // to the body's own.
  area->setMinimumSize(want.width() + area->verticalScrollBar()->sizeHint().width(), h);
  return area;
}

Boolean fnqttrainperdat(Trcntrltype* trcntrl) {
  // The dialog edits a copy; the record changes only when accepted.
  auto* work = new Trcntrltype(*trcntrl);
  // keep frees the copy, while the lambdas take the plain pointer, as a unique_ptr cannot be
  // copied into them. Declared before d, it outlives the dialog that refers to the copy.
  std::unique_ptr<Trcntrltype> keep(work);
  // Replaces the cells, the graphics and close flags and the speed; the required error, learning
  // rate and training method stay as the caller passed them.
  fntrcntrloffer(work);
  Qtdlgclass d("Train Plot Cell Data", "traindlg");
  d.dlg.setMinimumWidth(480);
  // The fields scroll where the screen is lower than the dialog (a large
  // scale factor); the buttons stay in view.
  auto* body = new QWidget;
  auto* bodylay = new QVBoxLayout(body);
  bodylay->setContentsMargins(0, 0, 0, 0);
  auto* form = new QFormLayout;
  bodylay->addLayout(form);
  auto* graphics = new QCheckBox("Show the plots while training", &d.dlg);
  graphics->setObjectName("graphics");
  graphics->setChecked(work->graphics != F);
  form->addRow(graphics);
  auto* closeend = new QCheckBox("Close the window when training ends", &d.dlg);
  closeend->setObjectName("closeend");
  closeend->setChecked(work->closeend != F);
  form->addRow(closeend);
  auto* speed = new QComboBox(&d.dlg);
  speed->setObjectName("speed");
  speed->addItems({"Full speed", "1000 epochs a second", "100 epochs a second", "10 epochs a second",
                   "1 epoch a second"});
  speed->setCurrentIndex(work->speed >= 0 && work->speed <= 4 ? work->speed : 0);
  form->addRow("Speed:", speed);
  auto* errte = new QLineEdit(fnratetext(work->errte), &d.dlg);
  errte->setObjectName("errte");
  form->addRow("Required error:", errte);
  auto* lrnrte = new QLineEdit(fnratetext(work->lrnrte), &d.dlg);
  lrnrte->setObjectName("lrnrte");
  form->addRow("Learning rate:", lrnrte);
  auto mw = std::make_shared<Methodwidgetstype>();
  QGroupBox* methodbox = fnmethodbox(&d.dlg, work, mw.get());
  // fnmethodshow uses both pointers, so they are set before its first call and before the signals
  // are connected.
  mw->rates = form;
  mw->lrnrte = lrnrte;
  fnmethodshow(mw.get());
  QObject::connect(mw->method, QOverload<int>::of(&QComboBox::currentIndexChanged), &d.dlg,
                   [mw](int) { fnmethodshow(mw.get()); });
  QObject::connect(mw->shuffle, &QCheckBox::toggled, &d.dlg, [mw](bool) { fnmethodshow(mw.get()); });
  auto* tabs = new QTabWidget(&d.dlg);
  tabs->setObjectName("cells");
  auto cells = std::make_shared<std::array<Cellwidgetstype, 4>>();
  for (int k = 0; k < 4; k++)
    tabs->addTab(fncellpage(work, &work->celldat[k], k, &(*cells)[k]), QString("Cell %1").arg(k + 1));
  // The rule's page after the cells' (the cells' pages keep their indices);
  // only the cells follow the plots' check box.
  methodbox->setTitle("");
  tabs->addTab(methodbox, "Training &method");
  for (int k = 0; k < 4; k++) tabs->widget(k)->setEnabled(graphics->isChecked());
  QObject::connect(graphics, &QCheckBox::toggled, tabs, [tabs](bool on) {
    for (int k = 0; k < 4; k++) tabs->widget(k)->setEnabled(on);
  });
  bodylay->addWidget(tabs);
  d.lay->addWidget(fnscrolled(&d.dlg, body));
  d.check = [=]() -> QString {
    // Each attempt starts from work, which changes only on success, so a refused attempt leaves
    // nothing behind.
    Trcntrltype trial(*work);
    trial.graphics = graphics->isChecked() ? T : F;
    trial.closeend = closeend->isChecked() ? T : F;
    trial.speed = (int16)speed->currentIndex();
    trial.errte = fnreadrate(errte);
    trial.lrnrte = fnreadrate(lrnrte);
    QString mwhy = fnmethodread(*mw, &trial);
    if (!mwhy.isEmpty()) return mwhy;
    QString why = fncellscheck(
        tabs, &trial, [&](int k, Celldattype* cd) { return fnreadcell((*cells)[k], cd); }, fntrcntrlerror);
    if (why.isEmpty()) *work = trial;
    return why;
  };
  if (!d.fnrun()) return F;
  *trcntrl = *work;
  // Not reached when the dialog is cancelled, so the remembered settings then stay as they were.
  fntrcntrlkeep(trcntrl);
  return T;
}

Boolean fnqterrte(Handle, float* rate) {
  return fnratedlg("Error Rate", "Required error:", rate, T);
}

// Passing F makes 0 a refused value, while fnqterrte accepts it.
Boolean fnqtlrnrte(Handle, float* rate) {
  return fnratedlg("Learning Rate", "Learning rate:", rate, F);
}
