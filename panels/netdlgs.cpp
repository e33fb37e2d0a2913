// Qt dialogs of the net commands. Built in code; each dialog keeps the record
// untouched until the user's entry has passed its checks.
#include "panels/netdlgs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/kinds/kindrun.h"
#include "engine/netbas.h"
#include "panels/panels.h"
#include "panels/qtdlgbase.h"
#include "panels/qtkeys.h"


// ---------------------------------------------------------------------------
// Qt helpers

namespace {

// The index is the number of a Nettype value. fnqtnetinfdlg casts a combo index to Nettype and
// fnqtnetheaddatdlg indexes with the cast back, so a change of order here must be made in the
// enum, kindtexts and kindhelp as well.
const char* const kindnames[7] = {"HOP", "HAM", "BAM", "CARGROS", "PER", "MULPER", "KOHONEN"};

// These become the items of the kind box in fnqtnetinfdlg in this order, and the item's position
// is what ends up in nettp.
const char* const kindtexts[7] = {
    "Hopfield net (HOP)",
    "Hamming net (HAM)",
    "Bidirectional associative memory (BAM)",
    "Carpenter-Grossberg net (CARGROS)",
    "Perceptron (PER)",
    "Multilayer perceptron (MULPER)",
    "Kohonen net (KOHONEN)",
};

// Looked up with the kind box's current index, so entry k has to describe the same kind as
// kindtexts[k].
const char* const kindhelp[7] = {
    "Stores binary patterns and recalls a stored pattern from a noisy one. "
    "Trained on PATTERN/<name>.PAT (outputs only).",
    "Finds the stored exemplar nearest to a binary input. "
    "Trained on PATTERN/<name>.PAT (inputs only).",
    "Stores pairs of binary patterns and recalls the partner of a pattern. "
    "Trained on PATTERN/<name>.PAT.",
    "ART1: sorts binary inputs into categories of its own. "
    "Trained on PATTERN/<name>.PAT (inputs only).",
    "One layer of output neurons fed by the inputs; learns in a training window.",
    "Input, hidden and output layers of sigmoid neurons; learns by backpropagation "
    "in a training window.",
    "A self-organising map: a grid of nodes spreads over the inputs. "
    "Trained on PATTERN/<name>.PAT (inputs only).",
};

// The range test comes before the lookup, so a damaged or unknown kind in a net's list entry shows
// as "?" instead of reading outside the table.
QString fnkindname(int tp) { return (tp >= 0 && tp < 7) ? kindnames[tp] : "?"; }

// Accepts through OK, so the check runs (a double click in a list).
void fnclickok(Qtdlgclass* d) { d->buttons->button(QDialogButtonBox::Ok)->click(); }

// Trims white space and nothing more; the conversion to Latin-1 happens in fnnameerror and
// fncopyname.
QString fnlatin(const QString& s) { return s.trimmed(); }

// Puts the Latin-1 bytes of name into keep, also when the name is refused, so that a caller can
// pass them on to fnpatnameerror. The result is null for a good name, else a fixed text that the
// caller need not free.
const char* fnnameerror(const QString& name, QByteArray* keep) {
  *keep = name.toLatin1();
  if (name.size() > 8) return "A name has at most 8 characters.";
  // The empty name, the leading "-" and the allowed characters are left to the rules shared with
  // the command-line tool.
  return fnnetnameerror(keep->constData());
}

// Net names of the files NET/*.NET, sorted.
QStringList fnnetfiles() {
  // The path is relative, so the list depends on the program's current folder, as do the other
  // NET, PATTERN and INPUT paths below.
  QDir dir("NET");
  QStringList names;
  const QStringList files = dir.entryList(QStringList() << "*.NET",
                                          QDir::Files | QDir::Readable | QDir::CaseSensitive,
                                          QDir::Name);
  for (const QString& f : files) {
    // Cuts the four characters of ".NET": "XOR.NET" gives "XOR".
    QString n = f.left(f.size() - 4);
    QByteArray b;
    // A file whose name the dialogs would refuse is not offered: LONGNAME1.NET, with nine
    // characters before the dot, is left out.
    if (f.endsWith(".NET") && !fnnameerror(n, &b)) names << n;
  }
  return names;
}

bool fnnetfileexists(const QString& name) { return QFile::exists("NET/" + name + ".NET"); }

// The list of net files with a name field below it; a click copies the name,
// a double click accepts.
QLineEdit* fnaddfilepicker(Qtdlgclass* d, const QString& caption, const char* start,
                           const QString& objname, const QString& label = "&Name:",
                           QFormLayout** formout = nullptr) {
  // The returned line edit alone carries the result. The list just writes into it, so the callers'
  // checks and fncopyname read the edit and need to know nothing of the list.
  auto* lab = new QLabel(caption, &d->dlg);
  auto* list = new QListWidget(&d->dlg);
  list->setObjectName(objname + "list");
  const QStringList names = fnnetfiles();
  list->addItems(names);
  // The note is an ordinary list item, so the list is disabled with it; otherwise a click would
  // copy the note into the name field.
  if (names.isEmpty()) list->addItem("(no net files in the folder NET)"), list->setEnabled(false);
  QLineEdit* edit = fnnameedit(&d->dlg, objname, QString::fromLatin1(start));
  auto* form = new QFormLayout;
  form->addRow(label, edit);
  // Gives the caller the form so that it can add rows below the name; fnqtcopydlg puts its target
  // field there.
  if (formout) *formout = form;
  d->lay->addWidget(lab);
  d->lay->addWidget(list);
  d->lay->addLayout(form);
  // The list's current file is the name: by click and by the arrow keys.
  QObject::connect(list, &QListWidget::currentItemChanged, edit, [edit](QListWidgetItem* it) {
    if (!it) return;
    it->setSelected(true);  // also when the focus alone made it current
    edit->setText(it->text());
  });
  // A click on the item that is already current changes no current item, so the handler above
  // stays silent; this one still puts the name back.
  QObject::connect(list, &QListWidget::itemClicked, edit,
                   [edit](QListWidgetItem* it) { edit->setText(it->text()); });
  // textEdited comes from the user's typing and not from setText, so a name copied from the list
  // does not run this handler or the next.
  QObject::connect(edit, &QLineEdit::textEdited, d->reason, &QLabel::clear);
  // A typed name that is a listed file becomes the current one.
  QObject::connect(edit, &QLineEdit::textEdited, list, [list, edit] {
    // The match is exact and respects case, after trimming: "XOR " finds XOR, "xor" does not.
    const QList<QListWidgetItem*> hits = list->findItems(edit->text().trimmed(), Qt::MatchExactly);
    // Without the blocker, making the hit current would run the currentItemChanged handler, which
    // would overwrite the field under the user's hands; a space typed after "XOR" would vanish at
    // once.
    QSignalBlocker block(list);
    list->setCurrentItem(hits.isEmpty() ? nullptr : hits.first());
  });
  fnlistkeys(edit, list);
  // With no files the list holds the note alone, and that must not be searched for the start name.
  if (!names.isEmpty()) {
    const QList<QListWidgetItem*> hits = list->findItems(edit->text(), Qt::MatchExactly);
    // Signals are not blocked here: the handler writes back the same text that was just found.
    if (!hits.isEmpty()) list->setCurrentItem(hits.first());
  }
  QObject::connect(list, &QListWidget::itemDoubleClicked, &d->dlg, [d, edit](QListWidgetItem* it) {
    // The text has to be set before the OK click, because the check run by that click reads the
    // field.
    edit->setText(it->text());
    fnclickok(d);
  });
  return edit;
}

// Checks a typed net file name: valid, and the file exists when asked.
QString fnfilenamecheck(const QString& text, bool mustexist, const QString& what) {
  // Returns an empty string when the name passes, which the dialogs' check functions hand on as
  // "no objection". Otherwise the text begins with what, so that a dialog with two names shows
  // which one is meant.
  QByteArray b;
  QString name = fnlatin(text);
  if (const char* why = fnnameerror(name, &b)) return what + ": " + why;
  // A file to be made is a net whose pattern files need another name than TFILE.
  if (const char* why = mustexist ? nullptr : fnpatnameerror(b.constData())) return what + ": " + why;
  // The existence test comes after the name rules, so the path is built from a name of letters,
  // digits, '_' and '-' and cannot lead out of the folder NET.
  if (mustexist && !fnnetfileexists(name))
    return what + ": there is no net file NET/" + name + ".NET.";
  return QString();
}

// dst must have room for 9 bytes, 8 characters and the closing zero. The text is trimmed in the
// same way as in fnfilenamecheck, so what was checked is what is stored.
void fncopyname(char* dst, const QString& text) {
  QByteArray b = fnlatin(text).toLatin1();
  // The limit of 9 counts the closing zero: a text of ten characters would be cut to its first
  // eight and still be terminated.
  std::snprintf(dst, 9, "%s", b.constData());
}

// Shows the loaded nets; returns the chosen net's number, 0 when cancelled.
// The net chosen last is preselected, else the newest (with unsaved, the
// newest unsaved net). needfmt: the file the command reads ("" none); the
// note says so before the user tries when it is not there.
long32 fnchoosenet(Listdattype* listdat, const QString& title, const QString& prompt,
                   const QString& oktext, const QString& notefmt, bool unsaved = false,
                   const QString& needfmt = QString(), char* labname = nullptr) {
  Qtdlgclass d(title, "netdlg");
  // The OK button carries the command's own verb, such as "Train" or "Delete".
  d.fnoktext(oktext);
  d.lay->addWidget(new QLabel(prompt, &d.dlg));
  auto* tree = new QTreeWidget(&d.dlg);
  tree->setObjectName("nets");
  tree->setRootIsDecorated(false);
  tree->setHeaderLabels({"Name", "Kind", "Inputs", "Outputs", "Saved", "Trained"});
  // The count is held to 0 to 100 before it bounds the loop over listdat->list, so a bad count
  // gives a short or empty list instead of a wild index.
  long32 n = listdat->nnet < 0 ? 0 : (listdat->nnet > 100 ? 100 : listdat->nnet);
  QTreeWidgetItem* pick = nullptr;
  for (long32 i = 0; i < n; i++) {
    const Listdateltype& e = listdat->list[i];
    auto* it = new QTreeWidgetItem(tree);
    char name[9];
    std::snprintf(name, sizeof name, "%s", e.netname);
    it->setText(0, QString::fromLatin1(name));
    it->setText(1, fnkindname(e.nettp));
    it->setText(2, QString::number(e.ninneu));
    it->setText(3, QString::number(e.noutneu));
    it->setText(4, e.saved ? "yes" : "no");
    it->setText(5, e.trained ? "yes" : "no");
    // The net's number travels with its row as hidden data. A row's position says nothing about
    // the number, so the result is read from here at the end.
    it->setData(0, Qt::UserRole, static_cast<int>(e.netnr));
    // The first row is the fallback, and the row whose number equals chosennr replaces it. The
    // fallback is the newest net only as long as the list begins with the newest.
    if (e.netnr == listdat->chosennr || !pick) pick = it;
    // Moves the choice from a saved net to the first unsaved one when nothing was chosen before.
    // With Saved reading yes, no, no, row 0 is picked first, row 1 replaces it, and row 2 changes
    // nothing because the pick now reads "no". The test compares the text of column 4, so another
    // wording there must be changed here too.
    if (unsaved && !e.saved && listdat->chosennr == 0 && pick->text(4) != "no") pick = it;
  }
  for (int c = 0; c < 6; c++) tree->resizeColumnToContents(c);
  tree->setMinimumWidth(420);
  d.lay->addWidget(tree);
  QLabel* note = nullptr;
  if (!notefmt.isEmpty()) {
    note = new QLabel(&d.dlg);
    note->setObjectName("note");
    note->setWordWrap(true);
    d.lay->addWidget(note);
  }
  // Test: a labelled pattern file instead of the inputs, for perceptrons.
  QComboBox* lab = nullptr;
  if (labname) {
    auto* form = new QFormLayout;
    lab = new QComboBox(&d.dlg);
    lab->setObjectName("labelled");
    // A name that is not among the listed files can be typed as well; the check below limits its
    // length and does not look for the file.
    lab->setEditable(true);
    // The blank first entry stands for "no labelled file".
    lab->addItem("");
    for (const QString& f : QDir("PATTERN").entryList({"*.PAT"}, QDir::Files, QDir::Name))
      lab->addItem(f.left(f.size() - 4));
    // In an editable box this sets the text even when it matches no entry, so the last name
    // returns although its file may be gone.
    lab->setCurrentText(QString::fromLatin1(labname));
    form->addRow("&Labelled file (perceptrons: error, accuracy, confusion):", lab);
    d.lay->addLayout(form);
  }
  QPushButton* ok = d.buttons->button(QDialogButtonBox::Ok);
  // Runs on each change of the current row and once by hand. It keeps OK and the note in step with
  // the chosen net.
  auto update = [tree, note, ok, notefmt, needfmt] {
    QTreeWidgetItem* it = tree->currentItem();
    ok->setEnabled(it != nullptr);
    if (!note) return;
    // A note may name the net (%1) or not.
    QString text = !it ? QString() : notefmt.contains("%1") ? QString(notefmt).arg(it->text(0)) : notefmt;
    // A missing file only adds a line to the note; OK stays enabled. For a net XOR and
    // "PATTERN/%1.PAT" the line reads "PATTERN/XOR.PAT does not exist."
    if (it && !needfmt.isEmpty() && !QFile::exists(QString(needfmt).arg(it->text(0))))
      text += "\n" + QString(needfmt).arg(it->text(0)) + " does not exist.";
    note->setText(text);
  };
  QObject::connect(tree, &QTreeWidget::currentItemChanged, &d.dlg, update);
  // Capturing d by reference is possible because the connection lives no longer than the dialog,
  // which is a local of this function.
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, &d.dlg, [&d] { fnclickok(&d); });
  if (pick) tree->setCurrentItem(pick);
  // With no loaded net there is no current row and thus no signal, so this call is what disables
  // OK.
  update();
  d.check = [tree, lab] {
    // The code after fnrun uses currentItem() without a test and relies on this refusal.
    if (!tree->currentItem()) return QString("Choose a net.");
    if (lab && lab->currentText().trimmed().size() > NETNAMELEN)
      return QString("Labelled file: a pattern name has at most 8 characters.");
    return QString();
  };
  // A cancel returns before labname is written, so the earlier labelled name is kept. The callers
  // take 0 as "nothing chosen".
  if (!d.fnrun()) return 0;
  if (lab) {
    QByteArray name = lab->currentText().trimmed().toUpper().toLatin1();
    // Clearing first removes the rest of a longer old name, and leaves labname empty when the
    // blank entry was chosen.
    std::memset(labname, 0, NETNAMELEN + 1);
    std::memcpy(labname, name.constData(), (size_t)name.size());
  }
  return tree->currentItem()->data(0, Qt::UserRole).toInt();
}

}  // namespace

// ---------------------------------------------------------------------------
// Net file dialogs: F only when no dialog can be shown; a cancel leaves the
// names empty.

Boolean fnqtloaddlg(Netdattype* netdat) {
  // Without a QApplication no widget may be created, so this test has to come before the dialog
  // object.
  if (!qApp) return F;
  Qtdlgclass d("Load Net", "netdlg");
  d.fnoktext("Load");
  QLineEdit* edit = fnaddfilepicker(&d, "Net files in the folder NET:", netdat->netname, "name");
  d.check = [edit] { return fnfilenamecheck(edit->text(), true, "Net file"); };
  // Both outcomes return T. The caller tells a cancel by the empty name, so the name must be
  // cleared and not left as it was.
  if (d.fnrun())
    fncopyname(netdat->netname, edit->text());
  else
    netdat->netname[0] = '\0';
  return T;
}

// The two names are checked by different rules: the source must be an existing net file, while the
// target must also be a name that pattern files can have.
Boolean fnqtcopydlg(Netdattype* netdat) {
  if (!qApp) return F;
  Qtdlgclass d("Copy Net File", "netdlg");
  d.fnoktext("Copy");
  QFormLayout* form = nullptr;
  QLineEdit* src = fnaddfilepicker(&d, "Copy which net file of the folder NET?", netdat->netname,
                                   "name", "Copy &from:", &form);
  QLineEdit* dst = fnnameedit(&d.dlg, "newname", QString::fromLatin1(netdat->newname));
  form->addRow("Copy &to:", dst);  // in the same form: the fields line up
  // Reports one reason at a time, the source's before the target's; the comparison of the two
  // comes last, when both are valid names.
  d.check = [src, dst] {
    QString why = fnfilenamecheck(src->text(), true, "Copy from");
    if (why.isEmpty()) why = fnfilenamecheck(dst->text(), false, "Copy to");
    // Compared after trimming, as fncopyname will store them: "XOR" and " XOR " are the same file.
    if (why.isEmpty() && fnlatin(src->text()) == fnlatin(dst->text()))
      why = "A file cannot be copied onto itself: choose another target name.";
    return why;
  };
  if (d.fnrun()) {
    fncopyname(netdat->netname, src->text());
    fncopyname(netdat->newname, dst->text());
  } else {
    // Both names are emptied on a cancel, so neither can be taken for an entry.
    netdat->netname[0] = '\0';
    netdat->newname[0] = '\0';
  }
  return T;
}

// netname is both the name shown at the start and the result, so it must be terminated on entry
// and have room for 9 bytes.
Boolean fnqtdelnetfiledlg(char* netname) {
  if (!qApp) return F;
  Qtdlgclass d("Delete Net File", "netdlg");
  d.fnoktext("Delete");
  QLineEdit* edit =
      fnaddfilepicker(&d, "Delete which net file of the folder NET?", netname, "name");
  d.check = [edit] { return fnfilenamecheck(edit->text(), true, "Net file"); };
  if (d.fnrun())
    fncopyname(netname, edit->text());
  else
    netname[0] = '\0';
  return T;
}

// ---------------------------------------------------------------------------
// Choice of a loaded net

Boolean fnqtsavedlg(Listdattype* listdat) {
  if (!qApp) return F;
  // fnchoosenet reads chosennr for its preselection before the result overwrites it. Here a cancel
  // still returns T and shows only as chosennr 0, unlike the choices below, which return F.
  listdat->chosennr = fnchoosenet(listdat, "Save Net", "Save which net?", "Save",
                                  "The net is written to NET/%1.NET.", true);
  return T;
}

// A cancel stores 0 in chosennr and returns F, so the caller can test either.
Boolean fnqttraindlg(Listdattype* listdat) {
  long32 nr = fnchoosenet(listdat, "Train Net", "Train which net?", "Train",
                          "The training patterns are read from PATTERN/%1.PAT.", false,
                          "PATTERN/%1.PAT");
  listdat->chosennr = nr;
  return nr != 0 ? T : F;
}

// labname goes in as the text shown first and comes back as the chosen name, in capitals; a cancel
// leaves it alone.
Boolean fnqttestdlg(Listdattype* listdat) {
  long32 nr = fnchoosenet(listdat, "Test Net", "Test which net?", "Test",
                          "The inputs are read from INPUT/%1.INP; the results are written to "
                          "OUTPUT/%1.OUT.",
                          false, "INPUT/%1.INP", listdat->labname);
  listdat->chosennr = nr;
  return nr != 0 ? T : F;
}

// Chooses only: the net's removal is left to the caller, which finds its number in chosennr.
Boolean fnqtdelnetdlg(Listdattype* listdat) {
  long32 nr = fnchoosenet(listdat, "Delete Net", "Remove which net from memory?", "Delete",
                          "Net %1 is removed from memory; its file in NET stays.");
  listdat->chosennr = nr;
  return nr != 0 ? T : F;
}

// The list is not filtered by kind. The note has no "%1" and is therefore shown as it stands.
Boolean fnqtexportnetdlg(Listdattype* listdat) {
  long32 nr = fnchoosenet(listdat, "Export ONNX", "Export which net as an ONNX model?", "Next",
                          "Perceptrons and multilayer perceptrons can be exported; the file is "
                          "chosen next.");
  listdat->chosennr = nr;
  return nr != 0 ? T : F;
}

// As in the other choices, just the number is passed on; the window itself is not opened here.
Boolean fnqtweightsnetdlg(Listdattype* listdat) {
  long32 nr = fnchoosenet(listdat, "Weights", "Show the weights of which net?", "Show",
                          "The window follows the net while it trains.");
  listdat->chosennr = nr;
  return nr != 0 ? T : F;
}

// A path typed or chosen with the file chooser (Browse...).
Boolean fnqtpathdlg(Pathdattype* pathdat) {
  // F stands for a cancel here as well as for a missing display; pathdat->path is unchanged in
  // both cases.
  if (!qApp) return F;
  Qtdlgclass d(pathdat->title, "pathdlg");
  d.fnoktext(pathdat->save ? "Save" : "Open");
  auto* row = new QHBoxLayout;
  // The path is kept in the local 8-bit encoding, so it is decoded here and encoded the same way
  // when it is stored; another encoding on one side would spoil names with accents.
  auto* edit = new QLineEdit(QString::fromLocal8Bit(pathdat->path), &d.dlg);
  edit->setObjectName("path");
  edit->setMinimumWidth(360);
  auto* browse = new QPushButton("&Browse...", &d.dlg);
  // Push buttons in a dialog are auto-default. Without this line Return in the path field could
  // open the file chooser instead of accepting the entry.
  browse->setAutoDefault(false);
  auto* lab = new QLabel("&File:", &d.dlg);
  lab->setBuddy(edit);
  row->addWidget(lab);
  row->addWidget(edit);
  row->addWidget(browse);
  d.lay->addLayout(row);
  bool save = pathdat->save != F;
  QString filter = pathdat->filter;
  // The chooser just fills the field, so a chosen path passes the same check as a typed one. save
  // and filter are copied into the handler.
  QObject::connect(browse, &QPushButton::clicked, &d.dlg, [&d, edit, save, filter] {
    QFileDialog fd(&d.dlg, d.dlg.windowTitle(), edit->text(), filter);
    fd.setOption(QFileDialog::DontUseNativeDialog);
    fd.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    fd.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (fd.exec() == QDialog::Accepted && !fd.selectedFiles().isEmpty())
      edit->setText(fd.selectedFiles().first());
  });
  // The return type is spelled out because the branches return both literals and a QString.
  d.check = [edit, save]() -> QString {
    QString p = edit->text().trimmed();
    if (p.isEmpty()) return "Enter the file's name.";
    // Counts bytes of the local encoding and not characters, since an accented letter can take
    // more than one; up to 1023 are accepted, which leaves a byte for the closing zero.
    if (p.toLocal8Bit().size() >= 1024) return "The name is too long.";
    QFileInfo fi(p);
    // Opening needs an existing file. Saving needs an existing folder and accepts a file that is
    // not there yet.
    if (!save && !fi.isFile()) return "There is no such file.";
    if (save && fi.isDir()) return "That is a folder; enter a file's name.";
    if (save && !fi.absoluteDir().exists()) return "The folder does not exist.";
    return QString();
  };
  if (!d.fnrun()) return F;
  std::snprintf(pathdat->path, sizeof pathdat->path, "%s",
                edit->text().trimmed().toLocal8Bit().constData());
  return T;
}

// ---------------------------------------------------------------------------
// Definition of a new net

Boolean fnqtnetinfdlg(Netdattype* netdat) {
  Qtdlgclass d("Build Net", "netdlg");
  d.fnoktext("Next");
  auto* form = new QFormLayout;
  QLineEdit* name = fnnameedit(&d.dlg, "name", QString::fromLatin1(netdat->netname));
  name->setPlaceholderText("1 to 8 letters, digits, _ or -");
  auto* kind = new QComboBox(&d.dlg);
  kind->setObjectName("kind");
  // Item k must be kind k, because the index is cast to Nettype when the dialog is accepted.
  for (int k = 0; k < 7; k++) kind->addItem(kindtexts[k]);
  int tp = static_cast<int>(netdat->nettp);
  // A kind outside 0 to 6 in the record selects the first item.
  kind->setCurrentIndex(tp >= 0 && tp < 7 ? tp : 0);
  auto* help = new QLabel(&d.dlg);
  help->setWordWrap(true);
  help->setMinimumWidth(360);
  auto showhelp = [help, kind] { help->setText(kindhelp[kind->currentIndex()]); };
  QObject::connect(kind, QOverload<int>::of(&QComboBox::currentIndexChanged), &d.dlg, showhelp);
  // The index was set before the signal was connected, so the first help text has to be set by
  // hand.
  showhelp();
  QObject::connect(name, &QLineEdit::textEdited, d.reason, &QLabel::clear);
  form->addRow("&Name:", name);
  form->addRow("&Kind:", kind);
  d.lay->addLayout(form);
  d.lay->addWidget(help);
  // fnnameerror runs first and fills b, which fnpatnameerror then tests for TFILE; the second call
  // would read an empty array if the order were turned round.
  d.check = [name] {
    QByteArray b;
    // A new net needs a name its pattern files can have (not TFILE).
    const char* why = fnnameerror(fnlatin(name->text()), &b);
    if (!why) why = fnpatnameerror(b.constData());
    return why ? QString("Name: ") + why : QString();
  };
  // The record is written below this line only, so a cancel leaves name and kind as they were.
  if (!d.fnrun()) return F;
  fncopyname(netdat->netname, name->text());
  netdat->nettp = static_cast<Nettype>(kind->currentIndex());
  return T;
}

namespace {

QSpinBox* fnaddcount(QDialog* dlg, QFormLayout* form, const QString& label, long32 value,
                     long32 dflt, const QString& objname) {
  // A value outside 1 to 999999 is replaced by dflt and not moved to the nearest limit: a new
  // record's 0 with dflt 25 shows 25.
  auto* spin = fnnumberspin(dlg, objname, 1, 999999, value >= 1 && value <= 999999 ? value : dflt);
  form->addRow(label, spin);
  return spin;
}

// The fields of the competitive kinds' settings (null where a kind has none).
struct Kindfieldstype {
  // fnkindfields sets the pointers its kind uses; fnkindgather and the memory estimate skip those
  // that stay null.
  QLineEdit *eps = nullptr, *rho = nullptr, *lpar = nullptr, *alpha0 = nullptr, *alpha1 = nullptr,
            *sigma0 = nullptr, *sigma1 = nullptr;
  QSpinBox *rows = nullptr, *cols = nullptr, *epochs = nullptr;
  QComboBox* decay = nullptr;
};

QLineEdit* fnaddreal(QDialog* dlg, QFormLayout* form, const QString& label, float value,
                     const QString& objname, const QString& empty) {
  // A value of 0 counts as "not set" and gives an empty field, so the placeholder can show. Six
  // digits hide the rounding of the float: 0.7f is 0.699999988 as a double and appears as "0.7".
  auto* edit = new QLineEdit(value != 0.0f ? QString::number(double(value), 'g', 6) : QString(), dlg);
  edit->setObjectName(objname);
  if (!empty.isEmpty()) edit->setPlaceholderText(empty);
  form->addRow(label, edit);
  return edit;
}

// The sizes and settings of a Hamming, ART1 or Kohonen net, each field
// with its own mnemonic.
template <typename Intro>
void fnkindfields(Qtdlgclass* d, QFormLayout* form, const Netdattype* netdat, Intro intro, QSpinBox** nin,
                  QSpinBox** nout, QComboBox** pol, Kindfieldstype* k) {
  Kindpartype par = netdat->kindpar;
  QDialog* dlg = &d->dlg;
  switch (netdat->nettp) {
    case HAM:
      intro("A Hamming net scores an input against each stored exemplar (inputs minus the Hamming "
            "distance), then MAXNET leaves the best. PATTERN/<name>.PAT holds the exemplars (inputs only).");
      *nin = fnaddcount(dlg, form, "&Inputs:", netdat->ninneu, 25, "ninneu");
      *nout = fnaddcount(dlg, form, "&Exemplars (outputs):", netdat->noutneu, 3, "noutneu");
      // An unset step stays an empty field whose placeholder names the default, 1/6 for three
      // exemplars, so the default can follow the number of exemplars.
      k->eps = fnaddreal(dlg, form, "MAXNET &step (epsilon):", par.eps, "eps", "1/(2 exemplars)");
      break;
    case CARGROS:
      intro("An ART1 net sorts binary inputs into categories of its own; the vigilance decides how "
            "alike the members of a category are. PATTERN/<name>.PAT holds the inputs only.");
      *nin = fnaddcount(dlg, form, "&Inputs:", netdat->ninneu, 25, "ninneu");
      *nout = fnaddcount(dlg, form, "&Categories (outputs):", netdat->noutneu, 6, "noutneu");
      // Here an unset value is filled in with 0.7 instead of being left empty, as no default
      // applies to an empty vigilance.
      k->rho = fnaddreal(dlg, form, "&Vigilance (0 to 1):", par.rho != 0.0f ? par.rho : 0.7f, "rho", "");
      k->lpar = fnaddreal(dlg, form, "&L (above 1):", par.lpar != 0.0f ? par.lpar : 2.0f, "lpar", "");
      break;
    default:
      intro("A Kohonen map spreads a grid of nodes over its inputs; neighbouring nodes come to stand "
            "for neighbouring inputs. PATTERN/<name>.PAT holds the inputs only.");
      *nin = fnaddcount(dlg, form, "&Inputs:", netdat->ninneu, 2, "ninneu");
      // A map has no field for its outputs, so nout stays null; fnkindgather derives noutneu from
      // rows and columns, 36 for the 6 by 6 grid offered first.
      k->rows = fnaddcount(dlg, form, "&Rows:", par.rows, 6, "rows");
      k->cols = fnaddcount(dlg, form, "&Columns:", par.cols, 6, "cols");
      k->alpha0 = fnaddreal(dlg, form, "&Learning rate, first:", par.alpha0 != 0.0f ? par.alpha0 : 0.5f, "alpha0", "");
      k->alpha1 = fnaddreal(dlg, form, "Learning rate, las&t:", par.alpha1 != 0.0f ? par.alpha1 : 0.01f, "alpha1", "");
      // The first radius is shown empty when unset, since its default depends on the grid: 3 for 6
      // by 6. The other three reals get fixed starting values.
      k->sigma0 = fnaddreal(dlg, form, "Ra&dius, first:", par.sigma0, "sigma0", "half the larger side");
      k->sigma1 = fnaddreal(dlg, form, "Radi&us, last:", par.sigma1 != 0.0f ? par.sigma1 : 1.0f, "sigma1", "");
      k->decay = new QComboBox(dlg);
      k->decay->setObjectName("decay");
      k->decay->addItem("Linearly");
      k->decay->addItem("Exponentially");
      k->decay->setCurrentIndex(par.expdecay ? 1 : 0);
      form->addRow("They &fall:", k->decay);
      break;
  }
  if (netdat->nettp != HAM) {
    // Hamming nets have no epochs field, and their record keeps its value; an unset number of
    // epochs is offered as 100.
    k->epochs = fnnumberspin(dlg, "epochs", 1, TRAINRUNMAXIT, par.epochs >= 1 ? par.epochs : 100);
    form->addRow(netdat->nettp == CARGROS ? "&Epoch limit:" : "&Epochs:", k->epochs);
  }
  *pol = new QComboBox(dlg);
  (*pol)->setObjectName("unipol");
  (*pol)->addItem("Unipolar (values 0 to 1)");
  (*pol)->addItem("Bipolar (values -1 to 1)");
  (*pol)->setCurrentIndex(netdat->unipol || (netdat->ninneu == 0 && netdat->nettp != HAM) ? 0 : 1);
  // Item 0 must stay the unipolar one: the dialog reads index 0 back as unipol = T.
  form->addRow("&Polarity:", *pol);
}

// The settings fields into the record; F with the reason for a field that
// holds no number.
bool fnkindgather(const Kindfieldstype& k, Netdattype* r, QString* why) {
  // Ties each field to the place in r where its number goes and to the name used in a refusal, so
  // one loop serves the three kinds.
  struct Realtype {
    QLineEdit* edit;
    float* val;
    const char* name;
  } reals[] = {{k.eps, &r->kindpar.eps, "The MAXNET step"},   {k.rho, &r->kindpar.rho, "The vigilance"},
               {k.lpar, &r->kindpar.lpar, "L"},               {k.alpha0, &r->kindpar.alpha0, "The first learning rate"},
               {k.alpha1, &r->kindpar.alpha1, "The last learning rate"}, {k.sigma0, &r->kindpar.sigma0, "The first radius"},
               {k.sigma1, &r->kindpar.sigma1, "The last radius"}};
  for (const Realtype& f : reals) {
    // The kind has no such field, and the value copied from the old record stays.
    if (!f.edit) continue;
    QString t = f.edit->text().trimmed();
    // Stays true for an empty field, where no conversion runs. The conversion uses the C locale,
    // so the decimal mark is a point whatever the user's language.
    bool ok = true;
    // Empty: the default (epsilon 1/(2m), the first radius half the larger side; else 0, refused).
    double v = t.isEmpty() ? 0.0 : QLocale::c().toDouble(t, &ok);
    if (!ok) {
      *why = QString("%1 is a number such as 0.5.").arg(f.name);
      return false;
    }
    // A typed 0 is no default: the record's 0 would silently become one.
    if (!t.isEmpty() && v == 0.0 && (f.edit == k.eps || f.edit == k.sigma0)) {
      *why = QString("%1 lies above 0 (empty: %2).")
                 .arg(f.name, f.edit == k.eps ? "1/(2 exemplars)" : "half the larger side");
      return false;
    }
    *f.val = float(v);
  }
  if (k.rows) r->kindpar.rows = fnspinvalue(k.rows);
  if (k.cols) r->kindpar.cols = fnspinvalue(k.cols);
  if (k.rows && k.cols) r->noutneu = r->kindpar.rows * r->kindpar.cols;
  if (k.epochs) r->kindpar.epochs = fnspinvalue(k.epochs);
  if (k.decay) r->kindpar.expdecay = k.decay->currentIndex() == 1 ? T : F;
  return true;
}

}  // namespace

Boolean fnqtnetheaddatdlg(Netdattype* netdat) {
  int tp = static_cast<int>(netdat->nettp);
  // Must come before the title is made, which uses tp as an index into kindnames.
  if (tp < 0 || tp > 6) return F;
  char name[9];
  std::snprintf(name, sizeof name, "%s", netdat->netname);
  Qtdlgclass d(QString("Build Net %1: %2").arg(QString::fromLatin1(name), kindnames[tp]),
               "netdlg");
  d.fnoktext("Build");
  auto* form = new QFormLayout;
  d.lay->addLayout(form);
  auto intro = [&d](const QString& text) {
    auto* lab = new QLabel(text, &d.dlg);
    lab->setWordWrap(true);
    lab->setMinimumWidth(360);
    // The form is already in the layout, so the text is inserted at position 0 to stand above it.
    d.lay->insertWidget(0, lab);
  };
  // A pointer left null means that the kind has no such field. The lambdas below capture these
  // pointers by value, so the switch has to fill them before gather is defined.
  QSpinBox *nin = nullptr, *nout = nullptr, *nlay = nullptr;
  QComboBox* pol = nullptr;
  QCheckBox* outbin = nullptr;
  QLineEdit* seed = nullptr;
  QTableWidget* hid = nullptr;
  Kindfieldstype kind;
  // The random weights: a seed repeats a build; empty takes the clock's.
  auto addseed = [&d, form, netdat] {
    // A seed outside 0 to 65535 in the record, such as the -1 stored for "from the clock", appears
    // as an empty field.
    auto* seed = new QLineEdit(netdat->seed >= 0 && netdat->seed <= 65535
                                   ? QString::number(netdat->seed) : QString(), &d.dlg);
    seed->setObjectName("seed");
    seed->setPlaceholderText("from the clock");
    form->addRow("Random &seed:", seed);
    auto* used = new QLabel(fnlastseed() >= 0
                                ? QString("0 to 65535, empty: from the clock. The last net "
                                          "built used seed %1.").arg(fnlastseed())
                                : QString("0 to 65535, empty: from the clock."),
                            &d.dlg);
    used->setObjectName("lastseed");
    form->addRow("", used);
    return seed;
  };
  switch (netdat->nettp) {
    case HOP:
      intro("A Hopfield net has one layer; its size is the number of values in a pattern "
            "(25 for a 5x5 bitmap).");
      // This one size serves as both counts: gather copies noutneu into ninneu for a Hopfield net.
      nout = fnaddcount(&d.dlg, form, "&Neurons:", netdat->noutneu, 25, "noutneu");
      break;
    case BAM:
      intro("A BAM net associates patterns of the X layer (inputs) with patterns of the "
            "Y layer (outputs).");
      nin = fnaddcount(&d.dlg, form, "&Inputs (X layer):", netdat->ninneu, 4, "ninneu");
      nout = fnaddcount(&d.dlg, form, "&Outputs (Y layer):", netdat->noutneu, 4, "noutneu");
      break;
    case PER:
    case MULPER:
      intro(netdat->nettp == PER
                ? "A perceptron connects every input to every output neuron."
                : "Every layer is connected to the next. Give the number of hidden layers and, "
                  "in the table, the neurons of each (type a size to change it).");
      nin = fnaddcount(&d.dlg, form, "&Inputs:", netdat->ninneu, 2, "ninneu");
      if (netdat->nettp == MULPER) {
        // Both counts at 0 mark a record not filled in before. It gets one hidden layer of 2
        // neurons, whatever its other fields hold.
        bool fresh = netdat->ninneu == 0 && netdat->noutneu == 0;
        nlay = fnnumberspin(&d.dlg, "nhidlay", 0, 999,
                            fresh ? 1 : (netdat->nhidlay >= 0 && netdat->nhidlay <= 999 ? netdat->nhidlay : 1));
        form->addRow("&Hidden layers:", nlay);
        hid = new QTableWidget(0, 1, &d.dlg);
        hid->setObjectName("nhidneu");
        hid->setHorizontalHeaderLabels({"Neurons"});
        hid->horizontalHeader()->setStretchLastSection(true);
        hid->setMaximumHeight(150);
        hid->setTabKeyNavigation(false);  // Tab leaves the table for the next field
        form->addRow("Hidden layer si&zes:", hid);
        // Touches new rows only, so sizes already typed in the remaining rows survive. Going from
        // 2 to 4 layers adds rows 2 and 3, headed "Layer 3" and "Layer 4". Rows cut off lose their
        // text; when they return they start again from the record.
        auto resize = [hid, netdat, fresh, nlay] {
          int old = hid->rowCount(), n = fnspinvalue(nlay);
          hid->setRowCount(n);
          for (int r = old; r < n; r++) {
            // The record's size is used when it is at least 1 and the record is not new; otherwise
            // 2. The test r < 999 keeps the index within the greatest number of layers.
            long32 v = (!fresh && r < 999 && netdat->nhidneu[r] >= 1) ? netdat->nhidneu[r] : 2;
            hid->setItem(r, 0, new QTableWidgetItem(QString::number(v)));
            hid->setVerticalHeaderItem(r, new QTableWidgetItem(QString("Layer %1").arg(r + 1)));
          }
        };
        QObject::connect(nlay, QOverload<int>::of(&QSpinBox::valueChanged), &d.dlg, resize);
        // The spin box had its value before the signal was connected, so the first rows are made
        // by this call.
        resize();
      }
      nout = fnaddcount(&d.dlg, form, "&Outputs:", netdat->noutneu, 1, "noutneu");
      pol = new QComboBox(&d.dlg);
      pol->setObjectName("unipol");
      pol->addItem("Unipolar (values 0 to 1)");
      pol->addItem("Bipolar (values -1 to 1)");
      pol->setCurrentIndex(netdat->unipol ? 0 : 1);
      // A new record starts as unipolar even if its unipol field says otherwise.
      if (netdat->ninneu == 0 && netdat->noutneu == 0) pol->setCurrentIndex(0);
      form->addRow("&Polarity:", pol);
      if (netdat->nettp == PER) {
        outbin = new QCheckBox("&Binary outputs (hard limiter; otherwise sigmoid)", &d.dlg);
        outbin->setObjectName("outbin");
        outbin->setChecked(netdat->outbin != F);
        form->addRow("Output values:", outbin);
      }
      seed = addseed();
      break;
    case HAM:
    case CARGROS:
    case KOHONEN:
      fnkindfields(&d, form, netdat, intro, &nin, &nout, &pol, &kind);
      // The other two kinds get no seed field, so seed stays null and gather keeps the record's
      // old value.
      if (netdat->nettp == KOHONEN) seed = addseed();
      break;
    default:
      intro(QString("A %1 has no layers to set: it is built as an empty net.")
                .arg(kindtexts[tp]));
      break;
  }
  auto* pool = new QLabel(&d.dlg);
  pool->setObjectName("pool");
  pool->setWordWrap(true);
  d.lay->addWidget(pool);

  // Reads the fields into a copy of the record; F with a reason when a field
  // is not a number.
  auto std_record = std::make_shared<Netdattype>(*netdat);
  // Every run starts from the caller's record and writes to the shared copy, never to *netdat. The
  // shared pointer matters: the copies of this lambda in showpool and in the check must fill the
  // same record that is read afterwards. After a false result the copy is only partly filled and
  // must not be used.
  auto gather = [=](QString* why) {
    Netdattype& r = *std_record;
    // Drops what an earlier run left, and keeps the old values of settings that this kind has no
    // field for.
    r = *netdat;
    if (nin) r.ninneu = fnspinvalue(nin);
    if (nout) r.noutneu = fnspinvalue(nout);
    if (netdat->nettp == HOP) r.ninneu = r.noutneu;
    if (nlay) {
      r.nhidlay = fnspinvalue(nlay);
      for (int k = 0; k < r.nhidlay; k++) {
        // Stays false when the table has no item in this row, so a missing cell is refused like a
        // text that is no number.
        bool ok = false;
        QTableWidgetItem* it = hid->item(k, 0);
        long v = it ? it->text().trimmed().toLong(&ok) : 0;
        if (!ok || v < 1 || v > 999999) {
          *why = QString("Hidden layer %1: enter a number of neurons from 1 to 999999.").arg(k + 1);
          return false;
        }
        r.nhidneu[k] = static_cast<long32>(v);
      }
    }
    if (pol) r.unipol = pol->currentIndex() == 0 ? T : F;
    if (outbin) r.outbin = outbin->isChecked() ? T : F;
    if (!fnkindgather(kind, &r, why)) return false;
    if (seed) {
      QString t = seed->text().trimmed();
      bool ok = true;
      // Empty becomes -1, the mark for a seed from the clock. A typed "-1" gives the same number
      // and is refused below by the test for an empty text; "65536" fails the upper limit.
      long v = t.isEmpty() ? -1 : t.toLong(&ok);
      if (!ok || v < -1 || v > 65535 || (v == -1 && !t.isEmpty())) {
        *why = "The random seed is a number from 0 to 65535, or empty for one from the clock.";
        return false;
      }
      r.seed = static_cast<long32>(v);
    }
    return true;
  };
  // Uses gather for its numbers but not for its reason: a half-typed entry just blanks the
  // estimate, and the complaint waits until OK is pressed.
  auto showpool = [=] {
    QString why;
    bool inrange = true;  // an entry out of range has no estimate
    for (QSpinBox* s : {nin, nout, nlay, kind.rows, kind.cols})
      if (s && fnspinvalue(s) != s->value()) inrange = false;
    if (!inrange || !gather(&why)) {
      pool->setText(QString());
      return;
    }
    // The count stops once it has passed the limit, so above it there is no exact figure to show,
    // hence "more than". A limit of 2048 blocks reads as 32 MiB, at 64 blocks to the MiB.
    long32 b = fnpoolblocks(std_record.get());
    long32 limit = fnpoolmaxblocks();
    QString most = QString::fromStdString(fnpoolsizetext(limit));
    pool->setText(b > limit
                      ? QString("Memory: more than the %1 blocks of 16 KiB (%2) of a net").arg(limit).arg(most)
                      : QString("Memory: %1 of the %2 blocks of 16 KiB (%3) of a net")
                            .arg(b)
                            .arg(limit)
                            .arg(most));
  };
  // A changed entry updates the estimate and drops the reason given for the old one.
  QLabel* reason = d.reason;
  auto changed = [showpool, reason] {
    reason->clear();
    showpool();
  };
  // Qt calls the slots of a signal in the order of their connection. resize was connected to nlay
  // earlier, so the table has its new rows before changed reads them; connected the other way
  // round, the estimate would meet missing cells.
  for (QSpinBox* s : {nin, nout, nlay, kind.rows, kind.cols})
    if (s) QObject::connect(s, QOverload<int>::of(&QSpinBox::valueChanged), &d.dlg, changed);
  if (hid) QObject::connect(hid, &QTableWidget::itemChanged, &d.dlg, changed);
  if (seed) QObject::connect(seed, &QLineEdit::textChanged, &d.dlg, changed);
  // The fields got their first values before the connections were made, so the first estimate
  // needs its own call.
  showpool();
  d.check = [=] {
    QString why;
    if (!gather(&why)) return why;
    // Runs after gather has succeeded, as it judges the record and not the fields. The reason may
    // lie in a static buffer that the next call overwrites, so it is copied into a QString at
    // once.
    const char* err = fnnetheaderror(std_record.get());
    return err ? QString(err) : QString();
  };
  // A cancel leaves *netdat as it came in, since the fields have gone into the copy alone.
  if (!d.fnrun()) return F;
  QString why;
  // Fills the copy once more from the accepted fields, so the record handed over does not depend
  // on which handler ran last.
  gather(&why);
  *netdat = *std_record;
  return T;
}
