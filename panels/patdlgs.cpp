// Qt dialogs of the pattern commands, built in code on the shared dialog
// frame. The record is changed only by an accepted dialog (a cancelled file
// choice empties fname, as the commands expect).
#include "panels/patdlgs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRandomGenerator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/netbas.h"
#include "panels/netdlgs.h"
#include "panels/qtdlgbase.h"
#include "panels/qtkeys.h"
#include "recall/noise.h"
#include "store/file.h"

// ---------------------------------------------------------------------------
// Checks (no Qt)

const char* fnpatdaterror(const Netpattype* p) {
  // The first rule broken supplies the reason, so the order of the tests decides what the user
  // reads; null means the record is acceptable.
  if (const char* why = fnpatnameerror(p->fname)) return why;
  if (p->ninneu < 0 || p->noutneu < 0) return "Sizes cannot be negative.";
  if (p->test && p->ninneu < 1) return "Test patterns need at least 1 input value.";
  if (p->test && p->noutneu != 0) return "Test patterns have no output values.";
  // Only the outputs have a lower limit here: a training pattern with 0 inputs and 1 output
  // passes.
  if (!p->test && p->noutneu < 1) return "Training patterns need at least 1 output value.";
  // Added in 64 bits so that two huge sizes cannot wrap round to a small sum and pass. The text
  // spells out the limit, so it must change together with PATMAXVALUES.
  if (int64_t(p->ninneu) + p->noutneu > PATMAXVALUES) return "A pattern has at most 9999 values.";
  return nullptr;
}

namespace {

// Kinds in the order of the radio buttons.
const char* const kindtexts[3] = {"Training patterns (PATTERN, .PAT)", "Test patterns (INPUT, .INP)",
                                  "Result patterns (OUTPUT, .OUT)"};
// Indexed by the same kind number as kindtexts and kindexts, which is also the radio button's id.
// The paths are relative, so they depend on the current working directory.
const char* const kinddirs[3] = {"PATTERN", "INPUT", "OUTPUT"};
// Each is four characters long with its dot; fnpatfiles relies on that when it cuts the extension
// off.
const char* const kindexts[3] = {".PAT", ".INP", ".OUT"};


// Writes both flags for every kind, so none is left over from an earlier choice: 0 gives neither,
// 1 only test, 2 only output.
void fnsetkind(Netpattype* p, int k) {
  p->output = k == 2 ? T : F;
  p->test = k == 1 ? T : F;
}

QStringList fnpatfiles(int k) {
  QDir dir(kinddirs[k]);
  QStringList names;
  const QString ext = kindexts[k];
  const QStringList files = dir.entryList(QStringList() << "*" + ext,
                                          QDir::Files | QDir::Readable | QDir::CaseSensitive,
                                          QDir::Name);
  for (const QString& f : files) {
    // Drops the four characters of the extension, so "AB.PAT" is listed as "AB".
    QByteArray b = f.left(f.size() - 4).toLatin1();
    // Files whose names break the naming rule are left out, since the dialog's own check would
    // refuse them after a click.
    if (f.endsWith(ext) && !fnpatnameerror(b.constData())) names << QString::fromLatin1(b);
  }
  return names;
}

bool fnpatexists(int k, const QString& name) {
  return QFile::exists(QString(kinddirs[k]) + "/" + name + kindexts[k]);
}

// dst needs room for 9 bytes, 8 characters and the terminator. Longer text is cut without notice,
// so the checks measure the field's text itself before a name is accepted.
void fncopyname(char* dst, const QString& text) {
  QByteArray b = text.trimmed().toLatin1();
  std::snprintf(dst, 9, "%s", b.constData());
}

// Returns an empty string for a usable name, otherwise the reason with the field's label in front,
// which tells the source from the target where a dialog has two names.
QString fnnamecheck(const QString& text, const QString& what) {
  QByteArray b = text.trimmed().toLatin1();
  if (text.trimmed().size() > 8) return what + ": a name has at most 8 characters.";
  if (const char* why = fnpatnameerror(b.constData())) return what + ": " + why;
  return QString();
}

// Radio buttons of the kinds 0 .. nkinds-1, the current one checked.
QButtonGroup* fnaddkinds(Qtdlgclass* d, int nkinds, int current) {
  auto* group = new QButtonGroup(&d->dlg);
  for (int k = 0; k < nkinds; k++) {
    auto* b = new QRadioButton(kindtexts[k], &d->dlg);
    b->setObjectName(QString("kind%1").arg(k));
    // The id is the kind number, so checkedId() can index kinddirs and kindexts directly.
    group->addButton(b, k);
    d->lay->addWidget(b);
    if (k == current) b->setChecked(true);
  }
  return group;
}

// The files of the chosen kind with a name field; a click copies the name.
QLineEdit* fnaddpicker(Qtdlgclass* d, QButtonGroup* kinds, const QString& objname) {
  auto* list = new QListWidget(&d->dlg);
  list->setObjectName(objname + "list");
  QLineEdit* edit = fnnameedit(&d->dlg, objname);
  // Captures the two pointers by value because the lambda is copied into a connection that
  // outlives this function.
  auto fill = [list, kinds] {
    list->clear();
    // checkedId() is -1 while no button is checked; kind 0 then stands in, as -1 would index
    // before the arrays.
    const QStringList names = fnpatfiles(kinds->checkedId() < 0 ? 0 : kinds->checkedId());
    list->addItems(names);
  };
  fill();
  QObject::connect(kinds, &QButtonGroup::idClicked, list, [fill](int) { fill(); });
  QObject::connect(list, &QListWidget::currentItemChanged, edit, [edit](QListWidgetItem* it) {
    // Refilling the list for another kind clears it and can report a null item. The name in the
    // field then stays, and the check looks for it under the new kind.
    if (it) edit->setText(it->text());
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, &d->dlg, [d, edit](QListWidgetItem* it) {
    edit->setText(it->text());
    // Clicks the real OK button, so a double click takes the same path as pressing it. The lambda
    // keeps d, which must therefore live as long as the dialog.
    d->buttons->button(QDialogButtonBox::Ok)->click();
  });
  fnlistkeys(edit, list);
  auto* form = new QFormLayout;
  form->addRow("Name:", edit);
  d->lay->addWidget(new QLabel("Files:", &d->dlg));
  d->lay->addWidget(list);
  d->lay->addLayout(form);
  return edit;
}

// Edit, view and delete: a kind and an existing file of it.
Boolean fnchoosefile(Netpattype* p, const QString& title, const QString& ok, int nkinds) {
  // Without a QApplication no widget can be built. F means that no dialog was shown, whereas a
  // cancelled one returns T with an empty fname, so callers must look at both.
  if (!qApp || !p) return F;
  Qtdlgclass d(title, "patdlg");
  d.fnoktext(ok);
  d.lay->addWidget(new QLabel("Kind of pattern file:", &d.dlg));
  QButtonGroup* kinds = fnaddkinds(&d, nkinds, 0);
  QLineEdit* edit = fnaddpicker(&d, kinds, "name");
  d.check = [edit, kinds] {
    QString why = fnnamecheck(edit->text(), "Pattern file");
    if (!why.isEmpty()) return why;
    // The name may have been typed instead of picked, or typed for another kind, so the file
    // itself is looked for.
    if (!fnpatexists(kinds->checkedId(), edit->text().trimmed()))
      return QString("There is no such pattern file.");
    return QString();
  };
  if (!d.fnrun()) {
    p->fname[0] = 0;
    return T;
  }
  fnsetkind(p, kinds->checkedId());
  fncopyname(p->fname, edit->text());
  return T;
}

}  // namespace

Boolean fnqtpatnetdlg(Listdattype* listdat) {
  if (!qApp || !listdat) return F;
  Qtdlgclass d("Patterns for Net", "patdlg");
  d.lay->addWidget(new QLabel("Make the patterns for the net:", &d.dlg));
  auto* list = new QListWidget(&d.dlg);
  list->setObjectName("nets");
  // A count outside 0 to MAXLISTNEL is pulled back to the nearer end, so the loop never goes past
  // that many entries; -3 gives an empty list.
  long32 n = listdat->nnet < 0 ? 0 : (listdat->nnet > MAXLISTNEL ? MAXLISTNEL : listdat->nnet);
  for (long32 i = 0; i < n; i++) {
    char name[9];
    std::snprintf(name, sizeof name, "%s", listdat->list[i].netname);
    auto* it = new QListWidgetItem(QString::fromLatin1(name), list);
    // The item carries the net's number, because that, and not the row, is what chosennr returns.
    it->setData(Qt::UserRole, (int)listdat->list[i].netnr);
  }
  if (n > 0) list->setCurrentRow(0);
  d.lay->addWidget(list);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &d.dlg,
                   [&d] { d.buttons->button(QDialogButtonBox::Ok)->click(); });
  d.check = [list] { return list->currentItem() ? QString() : QString("Choose a net."); };
  if (!d.fnrun()) return F;
  // The check refuses a dialog without a current item, which is what makes this dereference valid,
  // also when there are no nets.
  listdat->chosennr = list->currentItem()->data(Qt::UserRole).toInt();
  return T;
}

Boolean fnqtpattypedlg(Netpattype* p) {
  if (!qApp || !p) return F;
  Qtdlgclass d("New Pattern File", "patdlg");
  auto* fornet = new QRadioButton("Patterns for a loaded net", &d.dlg);
  fornet->setObjectName("fornet");
  auto* free = new QRadioButton("A free pattern file", &d.dlg);
  free->setObjectName("free");
  auto* owner = new QButtonGroup(&d.dlg);
  owner->addButton(fornet, 1);
  owner->addButton(free, 0);
  // On entry owned says whether a net may be chosen at all; when it is F only the free file
  // remains. On return it holds the user's choice.
  fornet->setEnabled(p->owned != F);
  (p->owned ? fornet : free)->setChecked(true);
  d.lay->addWidget(fornet);
  d.lay->addWidget(free);
  d.lay->addWidget(new QLabel("Kind of pattern file:", &d.dlg));
  // Offers kinds 0 and 1 only, so a result file cannot be created here, and p->output is left as
  // it was.
  QButtonGroup* kinds = fnaddkinds(&d, 2, p->test ? 1 : 0);
  if (!d.fnrun()) return F;
  p->owned = owner->checkedId() == 1 ? T : F;
  p->test = kinds->checkedId() == 1 ? T : F;
  return T;
}

Boolean fnqtpatdatdlg(Netpattype* p) {
  if (!qApp || !p) return F;
  Qtdlgclass d(p->test ? "New Test Pattern File" : "New Training Pattern File", "patdlg");
  auto* form = new QFormLayout;
  QLineEdit* name = fnnameedit(&d.dlg, "name");
  // A positive ninneu is the caller's proposal (the columns of an imported file).
  long32 in0 = p->ninneu > 0 && p->ninneu <= PATMAXVALUES ? p->ninneu : p->test ? 1 : 0;
  // A proposal within the limit is kept, so 35 shows as 35; otherwise a test file starts at 1, its
  // minimum, and a training file at 0.
  QSpinBox* nin = fnnumberspin(&d.dlg, "ninneu", 0, PATMAXVALUES, in0);
  QSpinBox* nout = fnnumberspin(&d.dlg, "noutneu", 0, PATMAXVALUES, p->test ? 0 : 1);
  // Test patterns have no outputs, so the field stays locked at the 0 it was given above.
  nout->setEnabled(!p->test);
  auto* inbin = new QCheckBox("Input values binary", &d.dlg);
  inbin->setObjectName("inbin");
  auto* outbin = new QCheckBox("Output values binary", &d.dlg);
  outbin->setObjectName("outbin");
  outbin->setEnabled(!p->test);
  auto* unipol = new QCheckBox("Unipolar values (0 to 1; else -1 to 1)", &d.dlg);
  unipol->setObjectName("unipol");
  form->addRow("Name:", name);
  form->addRow("Input values:", nin);
  form->addRow("Output values:", nout);
  d.lay->addLayout(form);
  d.lay->addWidget(inbin);
  d.lay->addWidget(outbin);
  d.lay->addWidget(unipol);
  // The check writes into this copy, so a refused or cancelled entry leaves *p alone. The copy
  // also carries p->test, on which the size rules depend.
  Netpattype trial = *p;
  d.check = [&] {
    fncopyname(trial.fname, name->text());
    trial.ninneu = fnspinvalue(nin);
    trial.noutneu = fnspinvalue(nout);
    // Measured on the field, because trial.fname is already cut: "PATTERN123" would otherwise pass
    // as "PATTERN1".
    if (name->text().trimmed().size() > 8) return QString("A name has at most 8 characters.");
    const char* why = fnpatdaterror(&trial);
    return why ? QString(why) : QString();
  };
  if (!d.fnrun()) return F;
  fncopyname(p->fname, name->text());
  p->ninneu = fnspinvalue(nin);
  p->noutneu = p->test ? 0 : fnspinvalue(nout);
  p->inbin = inbin->isChecked() ? T : F;
  p->outbin = outbin->isChecked() ? T : F;
  p->unipol = unipol->isChecked() ? T : F;
  return T;
}

Boolean fnqtpatcopydlg(Netpattype* p) {
  if (!qApp || !p) return F;
  Qtdlgclass d("Copy Pattern File", "patdlg");
  d.fnoktext("Copy");
  d.lay->addWidget(new QLabel("Kind of pattern file:", &d.dlg));
  QButtonGroup* kinds = fnaddkinds(&d, 3, 0);
  QLineEdit* src = fnaddpicker(&d, kinds, "name");
  QLineEdit* target = fnnameedit(&d.dlg, "newname");
  auto* form = new QFormLayout;
  form->addRow("Copy to:", target);
  d.lay->addLayout(form);
  d.check = [src, target, kinds] {
    QString why = fnnamecheck(src->text(), "Pattern file");
    if (why.isEmpty()) why = fnnamecheck(target->text(), "Copy");
    if (!why.isEmpty()) return why;
    if (!fnpatexists(kinds->checkedId(), src->text().trimmed()))
      return QString("There is no such pattern file.");
    // One kind serves for source and target, so equal names mean the same file.
    if (src->text().trimmed() == target->text().trimmed())
      return QString("A file cannot be copied onto itself.");
    return QString();
  };
  if (!d.fnrun()) {
    // Both names are emptied, so neither an old source nor an old target survives a cancelled
    // dialog.
    p->fname[0] = p->fnewname[0] = 0;
    return T;
  }
  fnsetkind(p, kinds->checkedId());
  fncopyname(p->fname, src->text());
  fncopyname(p->fnewname, target->text());
  return T;
}

Boolean fnqtnoisedlg(Noisedattype* n) {
  if (!qApp || !n) return F;
  Qtdlgclass d("Add Noise", "noisedlg");
  d.fnoktext("Make");
  d.lay->addWidget(new QLabel("Binary pattern file to copy with noise:", &d.dlg));
  // The record's flags preselect the kind; output is tested first and wins if both are set.
  QButtonGroup* kinds = fnaddkinds(&d, 3, n->output ? 2 : n->test ? 1 : 0);
  QLineEdit* src = fnaddpicker(&d, kinds, "name");
  QLineEdit* target = fnnameedit(&d.dlg, "newname");
  auto* percent = new QSpinBox(&d.dlg);
  percent->setObjectName("percent");
  percent->setRange(0, 100);
  percent->setSuffix(" %");
  percent->setValue((int)n->percent);
  auto* seed = new QSpinBox(&d.dlg);
  seed->setObjectName("seed");
  seed->setRange(0, 999999999);
  // Brings any 32-bit seed into the box's range: 4294967295 becomes 294967295. The box then shows
  // the seed that is returned.
  seed->setValue((int)(n->seed % 1000000000u));
  auto* reseed = new QPushButton("New &seed", &d.dlg);
  reseed->setObjectName("reseed");
  QObject::connect(reseed, &QPushButton::clicked, seed, [seed] {
    seed->setValue((int)(QRandomGenerator::global()->generate() % 1000000000u));
  });
  auto* seedrow = new QHBoxLayout;
  seedrow->addWidget(seed, 1);
  seedrow->addWidget(reseed);
  // The noisy file takes the source's name until the user types another:
  // INPUT/<net>.INP is what Net Test reads.
  QObject::connect(src, &QLineEdit::textChanged, target, [target](const QString& t) {
    // setText resets the modified flag, so the target follows one pick after another; typing in it
    // sets the flag and ends the following.
    if (!target->isModified()) target->setText(t);
  });
  auto* form = new QFormLayout;
  form->addRow("Noisy input file (INPUT):", target);
  form->addRow("Values flipped:", percent);
  form->addRow("Seed:", seedrow);
  d.lay->addLayout(form);
  d.check = [src, target, kinds] {
    QString why = fnnamecheck(src->text(), "Pattern file");
    if (why.isEmpty()) why = fnnamecheck(target->text(), "Noisy file");
    if (!why.isEmpty()) return why;
    if (!fnpatexists(kinds->checkedId(), src->text().trimmed()))
      return QString("There is no such pattern file.");
    // The noisy file goes to INPUT, so only a source of kind 1 can collide with it; PATTERN and
    // INPUT may hold the same name.
    if (kinds->checkedId() == 1 && src->text().trimmed() == target->text().trimmed())
      return QString("The noisy file needs a name of its own.");
    return QString();
  };
  if (!d.fnrun()) {
    n->fname[0] = n->newname[0] = 0;
    return T;
  }
  // A scratch record, used only to let fnsetkind translate the button id into the two flags that
  // Noisedattype also has.
  Netpattype kind = {};
  fnsetkind(&kind, kinds->checkedId());
  n->test = kind.test;
  n->output = kind.output;
  fncopyname(n->fname, src->text());
  fncopyname(n->newname, target->text());
  n->percent = percent->value();
  n->seed = (uint32_t)seed->value();
  return T;
}

// A table saves into PATTERN or INPUT only, so result files are not edited.
Boolean fnqtpateditdlg(Netpattype* p) { return fnchoosefile(p, "Edit Pattern File", "Edit", 2); }
Boolean fnqtpatviewdlg(Netpattype* p) { return fnchoosefile(p, "View Pattern File", "View", 3); }
// Deletes nothing itself: it only fills in the kind and the name, and an empty fname tells the
// caller to leave the files alone.
Boolean fnqtpatdeldlg(Netpattype* p) { return fnchoosefile(p, "Delete Pattern File", "Delete", 3); }
// The CSV file is chosen next.
Boolean fnqtpatexportdlg(Netpattype* p) { return fnchoosefile(p, "Export CSV", "Next", 3); }
