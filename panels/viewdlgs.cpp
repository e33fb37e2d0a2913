// Qt dialogs of the View command. The graph settings dialog edits a copy of
// the record and writes it back only when every number fits the net; its
// checks are those of the training window's settings.
#include "panels/viewdlgs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/netbas.h"
#include "panels/celldlg.h"
#include "panels/qtdlgbase.h"
#include "panels/traindlgs.h"
#include "plots/plottypes.h"

// ---------------------------------------------------------------------------
// Settings and structure rows (no Qt)

namespace {

// Runs the dialogs for viewing a net: choosing the net and the kind of view, showing its structure
// as a tree, and setting the four cells of a graph window. The structure travels as rows of text
// from fnstructrows through a callback, which hangs them in the tree by depth. Graph settings go
// from fngraphdatoffer into a copy, through fngraphdaterror on acceptance, then to the caller and
// to fngraphdatkeep. The cells kept there are offered again for a net of the same shape, and are
// separate from those the training dialog remembers.
std::string fnfmtf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string fnfmtf(const char* format, ...) {
  char buf[200];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return buf;
}

const char* fnfuncname(Functype f) {
  switch (f) {
    case HLIM: return "hard limiter";
    case THRES: return "threshold";
    case SIGM: return "sigmoid";
    case INP: return "input";
  }
  return "?";
}

struct Rowsinktype {
  long32 maxrows, rows, left;
  void (*add)(void*, const Structrowtype&);
  void* ctx;
  // Rows past the limit are counted instead of sent: with maxrows 3 and 5 rows, rows ends at 3 and
  // left at 2.
  void fnrow(int depth, const std::string& text) {
    if (rows < maxrows) {
      add(ctx, Structrowtype{depth, text});
      rows++;
    } else {
      left++;
    }
  }
};

void fnlayerrows(Rowsinktype* sink, const std::string& title, const Neulisttype* list) {
  // The heading is sent before the neurons but holds their number, so the list is walked once just
  // to count.
  long32 n = 0;
  for (const Neulisttype* e = list; e; e = e->next) n++;
  sink->fnrow(0, fnfmtf("%s: %ld neuron%s", title.c_str(), (long)n, n == 1 ? "" : "s"));
  long32 k = 0;
  for (const Neulisttype* e = list; e; e = e->next) {
    const Neurontype* neu = e->neu;
    k++;
    // An entry without a neuron gives no row but still takes a number, so k stays the position in
    // the list.
    if (!neu) continue;
    sink->fnrow(1, fnfmtf("Neuron %ld (net number %ld): %s, threshold %.6g", (long)k, (long)neu->nr,
                          fnfuncname(neu->func), (double)neu->thres));
    long32 j = 0;
    for (const Neurontype::Ilisttype* in = neu->neuinlist; in; in = in->next) {
      j++;
      // An input with no source neuron is shown as coming from neuron 0.
      long nr = in->prevneu ? (long)in->prevneu->nr : 0L;
      sink->fnrow(2, fnfmtf("Input %ld from neuron %ld: weight %.6g", (long)j, nr, (double)in->weight));
    }
  }
}

// The cells accepted last and the shape of the net they were made for.
struct Graphkepttype {
  Boolean have;
  long32 ninneu, noutneu, nhidlay;
  long32 nhidneu[MAXHIDLAY];
  Celldattype cells[4];
};
Graphkepttype kept;

// The layer count must be equal and in range before it sets the number of bytes compared. Entries
// past nhidlay are left out, so they need no clearing; with no hidden layers, zero bytes compare
// as equal.
Boolean fnsameshape(const Trcntrltype* trc) {
  if (!kept.have || trc->ninneu != kept.ninneu || trc->noutneu != kept.noutneu ||
      trc->nhidlay != kept.nhidlay || trc->nhidlay < 0 || trc->nhidlay > MAXHIDLAY)
    return F;
  return std::memcmp(trc->nhidneu, kept.nhidneu, sizeof(long32) * trc->nhidlay) == 0 ? T : F;
}

}  // namespace

void fngraphdatkeep(const Trcntrltype* trc) {
  // A count outside the array would overrun the copy below. The cells kept earlier then stay.
  if (trc->nhidlay < 0 || trc->nhidlay > MAXHIDLAY) return;
  kept.have = T;
  kept.ninneu = trc->ninneu;
  kept.noutneu = trc->noutneu;
  kept.nhidlay = trc->nhidlay;
  std::memcpy(kept.nhidneu, trc->nhidneu, sizeof(long32) * trc->nhidlay);
  std::memcpy(kept.cells, trc->celldat, sizeof kept.cells);
}

// Clearing the flag is enough, as fnsameshape tests it before it looks at the rest.
void fngraphdatforget() { kept.have = F; }

// Changes the cells and the graphics flag and leaves the rest of trc alone. Without kept cells for
// the shape, a 2-3-1 net gets a line plot of the inputs with 3 lines and patterns, one of the
// hidden layer with 1 line, and two empty cells.
void fngraphdatoffer(Trcntrltype* trc) {
  if (fnsameshape(trc)) {
    std::memcpy(trc->celldat, kept.cells, sizeof kept.cells);
    trc->graphics = T;
    return;
  }
  std::memset(trc->celldat, 0, sizeof trc->celldat);
  for (Celldattype& cd : trc->celldat) {
    cd.cell = NOPL;
    cd.updtrate = 1;
    cd.in1 = 1;
    cd.in2 = trc->ninneu >= 2 ? 2 : 1;
    cd.out = 1;
  }
  trc->graphics = T;
  if (trc->ninneu >= 1 && trc->noutneu >= 1)
    fndefaultlnplot(trc, &trc->celldat[0], 0, trc->ninneu >= 2 ? T : F);
  if (trc->nhidlay >= 1) fndefaultlnplot(trc, &trc->celldat[1], 1, F);
}

// Tests the graph window's own rule on plot kinds first, because fntrcntrlerror, which does the
// rest, accepts error plots.
std::string fngraphdaterror(const Trcntrltype* trc, int* cellnr) {
  *cellnr = 0;
  // The training checks with the fields a graph window does not use set valid.
  auto trial = std::make_unique<Trcntrltype>(*trc);
  // 0 passes as a required error and 1 as a learning rate, so the training check cannot stop on a
  // field this dialog does not show. Both stay in the local copy.
  trial->errte = 0.0f;
  trial->lrnrte = 1.0f;
  // With the flag at F, fntrcntrlerror would return before it looks at the cells.
  trial->graphics = T;
  Boolean any = F;
  for (int k = 0; k < 4; k++) {
    Celldattype* cd = &trial->celldat[k];
    if (cd->cell != LNPL && cd->cell != NOPL) {
      *cellnr = k + 1;
      return "A graph window shows line plots only.";
    }
    if (cd->cell == LNPL) {
      cd->updtrate = 1;
      any = T;
    }
  }
  std::string why = fntrcntrlerror(trial.get(), cellnr);
  if (!why.empty()) return why;
  // Four empty cells pass the training check, so they are caught here. *cellnr is 0 by now, as the
  // reason concerns no single cell.
  if (!any) return "Choose a line plot for at least one cell.";
  return "";
}

// Sends a layer's heading at depth 0, its neurons at 1 and their inputs at 2, parents before
// children, so a receiver can build a tree as rows arrive. The walk goes on past maxrows to make
// the count of missing rows exact.
void fnstructrows(const Netdattype* netdat, long32 maxrows,
                  void (*add)(void* ctx, const Structrowtype& row), void* ctx) {
  Rowsinktype sink{maxrows, 0, 0, add, ctx};
  long32 nhid = netdat->nhidlay < 0 ? 0 : netdat->nhidlay > MAXHIDLAY ? MAXHIDLAY : netdat->nhidlay;
  // When input and output share one list, the two headings would show the same neurons twice.
  if (netdat->inlist && netdat->inlist == netdat->outlist) {
    fnlayerrows(&sink, "Layer (input and output)", netdat->inlist);
  } else {
    fnlayerrows(&sink, "Input layer", netdat->inlist);
    for (long32 k = 0; k < nhid && netdat->hidlist; k++)
      fnlayerrows(&sink, fnfmtf("Hidden layer %ld", (long)(k + 1)), netdat->hidlist[k]);
    fnlayerrows(&sink, "Output layer", netdat->outlist);
  }
  // This row goes straight to add, past the limit, so a receiver can get maxrows + 1 rows.
  if (sink.left > 0) add(ctx, Structrowtype{0, fnfmtf("... %ld more rows not shown", (long)sink.left)});
}

// ---------------------------------------------------------------------------
// Qt dialogs

namespace {

// Indexed by the net's kind, so the order must follow the values of nettp.
const char* const kindnames[7] = {"HOP", "HAM", "BAM", "CARGROS", "PER", "MULPER", "KOHONEN"};

QString fnkindname(int tp) { return (tp >= 0 && tp < 7) ? kindnames[tp] : "?"; }

QString fnname(const char* name) {
  char buf[NETNAMELEN + 1];
  std::snprintf(buf, sizeof buf, "%s", name);
  return QString::fromLatin1(buf);
}

const long32 MAXSTRUCTROWS = 20000;  // rows of the structure view

// The widgets of one graph cell: the TRCELLDATDLG fields with the line data
// (one row per line) and the pattern data.
struct Grcelltype {
  QCheckBox* line;  // a line plot in this cell
  Celllinestype ln;
};

void fnenable(const Trcntrltype* trc, Grcelltype* w) { fncelllinesenable(trc, &w->ln, w->line->isChecked()); }

// The update lambda holds trc and w as plain pointers, so both must last as long as the page can
// send signals.
QWidget* fncellpage(const Trcntrltype* trc, const Celldattype* cd, int k, Grcelltype* w) {
  auto* page = new QWidget;
  auto* lay = new QVBoxLayout(page);
  QString p = QString("cell%1_").arg(k + 1);
  w->line = new QCheckBox("Line plot", page);
  w->line->setObjectName(p + "line");
  w->line->setChecked(cd->cell == LNPL);
  lay->addWidget(w->line);
  fncelllines(page, lay, p, trc, cd,
              "Line data: the line w(x)*x + w(y)*y = threshold of a neuron of the "
              "next layer, over two neurons x and y of the chosen layer.",
              &w->ln);
  // toggled is connected after setChecked, so the first state does not arrive as a signal; it is
  // set directly here and at the end.
  fncelllinesheadings(trc, &w->ln);
  auto update = [trc, w]() {
    fncelllinesheadings(trc, &w->ln);
    fnenable(trc, w);
  };
  QObject::connect(w->line, &QCheckBox::toggled, page, update);
  fncelllinesconnect(page, &w->ln, update);
  fnenable(trc, w);
  return page;
}

// The widgets' values into a cell record; F when a line entry is no number.
bool fnreadcell(const Grcelltype& w, Celldattype* cd) {
  cd->cell = w.line->isChecked() ? LNPL : NOPL;
  cd->updtrate = 1;
  return fncelllinesread(w.ln, cd);
}

}  // namespace

// chosennr carries a message both ways. Coming in, -1 rules out a new graph window; going out it
// is the chosen net's number, or 0 after Cancel. Cancel still returns T, while F means there was
// no application to show a dialog.
Boolean fnqtviewdlg(Listdattype* listdat) {
  if (!qApp) return F;
  const bool nograph = listdat->chosennr == -1;
  Qtdlgclass d("View Net", "viewdlg");
  d.fnoktext("View");
  d.lay->addWidget(new QLabel("View which net?", &d.dlg));
  auto* tree = new QTreeWidget(&d.dlg);
  tree->setObjectName("nets");
  tree->setRootIsDecorated(false);
  tree->setHeaderLabels({"Name", "Kind", "Inputs", "Outputs", "Trained"});
  long32 n = listdat->nnet < 0 ? 0 : (listdat->nnet > MAXLISTNEL ? MAXLISTNEL : listdat->nnet);
  for (long32 i = 0; i < n; i++) {
    const Listdateltype& e = listdat->list[i];
    auto* it = new QTreeWidgetItem(tree);
    it->setText(0, fnname(e.netname));
    it->setText(1, fnkindname(e.nettp));
    it->setText(2, QString::number((long)e.ninneu));
    it->setText(3, QString::number((long)e.noutneu));
    it->setText(4, e.trained ? "yes" : "no");
    // The net's own number travels with the row, so the result does not depend on the position in
    // the list.
    it->setData(0, Qt::UserRole, static_cast<int>(e.netnr));
  }
  for (int c = 0; c < 5; c++) tree->resizeColumnToContents(c);
  tree->setMinimumWidth(380);
  d.lay->addWidget(tree);
  auto* structure = new QRadioButton("Structure: layers, neurons, thresholds and weights", &d.dlg);
  structure->setObjectName("structure");
  auto* graph = new QRadioButton("Graph window: decision lines and training patterns", &d.dlg);
  graph->setObjectName("graph");
  auto* group = new QButtonGroup(&d.dlg);
  group->addButton(structure);
  group->addButton(graph);
  (listdat->view || nograph ? structure : graph)->setChecked(true);
  d.lay->addWidget(structure);
  d.lay->addWidget(graph);
  if (nograph) {
    graph->setEnabled(false);
    auto* note = new QLabel("100 graph windows are open: close one to open another.", &d.dlg);
    note->setObjectName("note");
    note->setWordWrap(true);
    d.lay->addWidget(note);
  }
  QPushButton* ok = d.buttons->button(QDialogButtonBox::Ok);
  QObject::connect(tree, &QTreeWidget::currentItemChanged, &d.dlg,
                   [tree, ok] { ok->setEnabled(tree->currentItem() != nullptr); });
  // Going through the button runs the same check as a click on it, and a disabled button ignores
  // the call.
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, &d.dlg, [ok] { ok->click(); });
  if (tree->topLevelItemCount() > 0) tree->setCurrentItem(tree->topLevelItem(0));
  // Needed for an empty list, where no current item is set and no signal arrives to disable the
  // button.
  ok->setEnabled(tree->currentItem() != nullptr);
  // The code after fnrun uses the current item without a test, so acceptance has to require one.
  d.check = [tree] { return tree->currentItem() ? QString() : QString("Choose a net."); };
  if (!d.fnrun()) {
    listdat->chosennr = 0;
    return T;
  }
  listdat->chosennr = tree->currentItem()->data(0, Qt::UserRole).toInt();
  listdat->view = (structure->isChecked() || nograph) ? T : F;
  return T;
}

Boolean fnqtvwstructdlg(Netdattype* netdat) {
  if (!qApp || !netdat) return F;
  Qtdlgclass d("Net Structure", "vwstructdlg");
  d.fnoktext("Close");
  d.buttons->button(QDialogButtonBox::Cancel)->hide();
  d.dlg.setMinimumSize(520, 420);
  QString hid;
  long32 nhid = netdat->nhidlay < 0 ? 0 : netdat->nhidlay > MAXHIDLAY ? MAXHIDLAY : netdat->nhidlay;
  // At most eight sizes are listed; with ten hidden layers the eighth is followed by an ellipsis.
  for (long32 k = 0; k < nhid && k < 8; k++)
    hid += (k ? ", " : "") + QString::number((long)netdat->nhidneu[k]);
  if (nhid > 8) hid += ", ...";
  // Each arg call fills the lowest markers left, so the calls must stay in marker order. A result
  // reads: Net XOR (MULPER): 2 inputs, 1 hidden layer (3), 1 output; unipolar, trained.
  QString head = QString("Net %1 (%2): %3 input%4, %5 hidden layer%6%7, %8 output%9; %10, %11.")
                     .arg(fnname(netdat->netname), fnkindname(netdat->nettp))
                     .arg((long)netdat->ninneu)
                     .arg(netdat->ninneu == 1 ? "" : "s")
                     .arg((long)nhid)
                     .arg(nhid == 1 ? "" : "s")
                     .arg(nhid ? " (" + hid + ")" : QString())
                     .arg((long)netdat->noutneu)
                     .arg(netdat->noutneu == 1 ? "" : "s")
                     .arg(netdat->unipol ? "unipolar" : "bipolar")
                     .arg(netdat->trained ? "trained" : "not trained");
  auto* label = new QLabel(head, &d.dlg);
  label->setObjectName("summary");
  label->setWordWrap(true);
  d.lay->addWidget(label);
  d.lay->addWidget(new QLabel("Layers, neurons and weights:", &d.dlg));
  auto* tree = new QTreeWidget(&d.dlg);
  tree->setObjectName("structure");
  tree->setHeaderHidden(true);
  // The callback is a plain function pointer, so its lambda can capture nothing and gets its state
  // through this struct. parents[0] is the latest layer row, parents[1] the latest neuron row.
  struct Ctxtype {
    QTreeWidget* tree;
    QTreeWidgetItem* parents[2];
  } ctx{tree, {nullptr, nullptr}};
  fnstructrows(netdat, MAXSTRUCTROWS, [](void* c, const Structrowtype& row) {
    auto* x = static_cast<Ctxtype*>(c);
    QTreeWidgetItem* it;
    if (row.depth == 0 || !x->parents[row.depth - 1])
      it = new QTreeWidgetItem(x->tree);
    else
      it = new QTreeWidgetItem(x->parents[row.depth - 1]);
    it->setText(0, QString::fromStdString(row.text));
    if (row.depth < 2) x->parents[row.depth] = it;
    // A new layer drops the last neuron, so an input row cannot end up under the layer before.
    if (row.depth == 0) x->parents[1] = nullptr;
  }, &ctx);
  for (int i = 0; i < tree->topLevelItemCount(); i++) tree->topLevelItem(i)->setExpanded(true);
  d.lay->addWidget(tree);
  d.fnrun();  // Close and Escape both end the view
  return T;
}

Boolean fnqttrgraphdatdlg(Trcntrltype* trcntrl) {
  auto work = std::make_shared<Trcntrltype>(*trcntrl);
  // Has to precede the pages, which take their first values from these cells.
  fngraphdatoffer(work.get());
  Qtdlgclass d("Train Graphics Cell Data", "trgraphdatdlg");
  d.dlg.setMinimumWidth(460);
  auto* tabs = new QTabWidget(&d.dlg);
  tabs->setObjectName("cells");
  auto cells = std::make_shared<std::array<Grcelltype, 4>>();
  for (int k = 0; k < 4; k++)
    tabs->addTab(fncellpage(work.get(), &work->celldat[k], k, &(*cells)[k]), QString("Cell %1").arg(k + 1));
  d.lay->addWidget(tabs);
  d.check = [=]() -> QString {
    auto trial = std::make_unique<Trcntrltype>(*work);
    QString why = fncellscheck(
        tabs, trial.get(), [&](int k, Celldattype* cd) { return fnreadcell((*cells)[k], cd); },
        fngraphdaterror);
    // A refused attempt changes just the trial, and the next one starts again from work.
    if (why.isEmpty()) *work = *trial;
    return why;
  };
  if (!d.fnrun()) return F;
  *trcntrl = *work;
  fngraphdatkeep(trcntrl);
  return T;
}
