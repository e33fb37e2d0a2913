// Qt dialogs of the data commands: Pattern Generate with a preview of the
// patterns as a training window's line plot shows them, and the options of
// the CSV, IDX and FANN imports. The record changes only when accepted.
#include "panels/datadlgs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <vector>

#include "panels/netcheck.h"
#include "panels/qtdlgbase.h"
#include "plots/plotcalc.h"

namespace {

const int PREVIEW = 220;  // side of the preview in pixels

// An empty name passes only when it is not required; any other text is judged by fnpatnameerror,
// whose null result means no objection. The text is trimmed as fncopyname trims it, but not yet in
// upper case.
QString fnnameerror(const QString& text, Boolean required) {
  QByteArray b = text.trimmed().toLatin1();
  if (b.isEmpty() && !required) return QString();
  if (const char* why = fnpatnameerror(b.constData())) return QString("File name: ") + why;
  return QString();
}

// dst must have room for 9 bytes: at most 8 characters and the closing zero, as name and likename
// have in the records. Longer text is cut.
void fncopyname(char* dst, const QString& text) {
  QByteArray b = text.trimmed().toUpper().toLatin1();
  std::snprintf(dst, 9, "%s", b.constData());
}

// The patterns of a set with two inputs as the line plot marks them: the
// high class yellow, the low green (with k outputs, a colour per class), on
// black, over the value range.
QPixmap fnpreview(const Gendattype& g) {
  QPixmap pix(PREVIEW, PREVIEW);
  pix.fill(Qt::black);
  QPainter p(&pix);
  Netpattype shape;
  // Zeroed because the text below may read ninneu even when fngenerate fails.
  std::memset(&shape, 0, sizeof shape);
  std::vector<float> rows;
  long32 npat = 0;
  std::string why;
  // Two cases end here without a picture: a failed generation, shown with its reason, and a set
  // whose input count is not 2, shown with that count when why is empty.
  if (!fngenerate(&g, &shape, &rows, &npat, &why) || shape.ninneu != 2) {
    p.setPen(Qt::green);
    p.drawText(pix.rect(), Qt::AlignCenter | Qt::TextWordWrap,
               why.empty() ? QString("%1 inputs: no picture").arg(shape.ninneu) : QString::fromStdString(why));
    return pix;
  }
  const QColor palette[] = {QColor(255, 255, 0), QColor(0, 255, 0),  QColor(0, 160, 255), QColor(255, 80, 80),
                            QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 160, 0), QColor(160, 160, 255),
                            QColor(255, 255, 255), QColor(160, 255, 160)};
  float min = g.unipol ? 0.0f : -1.0f, max = 1.0f;
  long32 width = shape.ninneu + shape.noutneu;
  for (long32 i = 0; i < npat; i++) {
    // A row holds the two inputs and then the outputs. With 3 outputs the width is 5, so pattern 2
    // starts at element 10. The product is taken in size_t so that it cannot overflow long32.
    const float* r = &rows[size_t(i) * size_t(width)];
    int cls = 0;
    if (shape.noutneu == 1) {
      cls = plotcalc::fnpathigh(r[2], min, max) ? 0 : 1;
    } else {
      // The class is the output with the largest value; on a tie the first one stays. Outputs 0,
      // 1, 0 give class 1, drawn green.
      for (long32 o = 0; o < shape.noutneu; o++)
        if (r[2 + o] > r[2 + cls]) cls = int(o);
    }
    // The offsets are scaled to 213 pixels (220 - 7), which leaves room for the shift by 1 and the
    // 5-pixel mark: an offset of 213 fills pixels 214 to 218.
    plotcalc::Pointtype at = plotcalc::fnpatoff(r[0], r[1], PREVIEW - 7, PREVIEW - 7, min, max);
    // The colours repeat after ten classes: class 12 takes that of class 2.
    p.fillRect(at.x + 1, at.y + 1, 5, 5, palette[cls % 10]);
  }
  return pix;
}

// Two decimals mean that a stored part is rounded when shown, one third to 0.33. That is why
// fnqtgendlg works out the last part from the others after the dialog.
QDoubleSpinBox* fnfraction(QWidget* parent, const char* name, double v) {
  auto* s = new QDoubleSpinBox(parent);
  s->setObjectName(name);
  s->setRange(0.0, 1.0);
  s->setDecimals(2);
  s->setSingleStep(0.05);
  s->setValue(v);
  return s;
}

}  // namespace

// The widgets start from gd, the preview follows each change on a copy, and gd is written only
// after fnrun succeeds. A cancel empties the name and leaves the rest of the record. Without an
// application object or a record it returns F at once.
Boolean fnqtgendlg(Gendlgtype* gd) {
  if (!qApp || !gd) return F;
  Qtdlgclass d("Generate Patterns", "gendlg");
  d.fnoktext("&Make");
  auto* kind = new QComboBox(&d.dlg);
  kind->setObjectName("kind");
  // The items stand in the order of Genkindtype, so the index of the box is the kind itself;
  // record relies on this.
  for (int k = 0; k < GENKINDS; k++) kind->addItem(fngenname(Genkindtype(k)));
  kind->setCurrentIndex(gd->gen.kind);
  QLineEdit* name = fnnameedit(&d.dlg, "name", QString::fromLatin1(gd->name));
  auto* count = new QSpinBox(&d.dlg);
  count->setObjectName("count");
  count->setRange(0, 1000000);
  count->setValue(int(gd->gen.count));
  // This text is shown in place of the lowest value, so a count of 0 reads as each pattern once.
  count->setSpecialValueText("each pattern once");
  auto* noise = new QDoubleSpinBox(&d.dlg);
  noise->setObjectName("noise");
  noise->setRange(0.0, 1.0);
  noise->setDecimals(3);
  noise->setSingleStep(0.01);
  noise->setValue(double(gd->gen.noise));
  auto* classes = new QSpinBox(&d.dlg);
  classes->setObjectName("classes");
  classes->setRange(2, 10);
  // A stored number below 2 is no usable class count and starts the box at 3.
  classes->setValue(int(gd->gen.classes < 2 ? 3 : gd->gen.classes));
  auto* size = new QSpinBox(&d.dlg);
  size->setObjectName("size");
  size->setRange(1, 64);
  size->setValue(int(gd->gen.size < 1 ? 4 : gd->gen.size));
  auto* seed = new QSpinBox(&d.dlg);
  seed->setObjectName("seed");
  seed->setRange(0, 999999999);
  // The remainder fits both int and the range of the box: a seed of 4294967295 shows as 294967295,
  // and that is the seed written back.
  seed->setValue(int(gd->gen.seed % 1000000000u));
  auto* reseed = new QPushButton("New s&eed", &d.dlg);
  reseed->setObjectName("reseed");
  QObject::connect(reseed, &QPushButton::clicked, seed, [seed] {
    // Setting the box sends valueChanged, which redraws the preview, so the button needs no redraw
    // of its own.
    seed->setValue(int(QRandomGenerator::global()->generate() % 1000000000u));
  });
  auto* seedrow = new QHBoxLayout;
  seedrow->addWidget(seed, 1);
  seedrow->addWidget(reseed);
  auto* bipolar = new QCheckBox("&Bipolar values (-1 to 1)", &d.dlg);
  bipolar->setObjectName("bipolar");
  bipolar->setChecked(!gd->gen.unipol);
  auto* split = new QCheckBox("S&plit into training, validation (NAMEV) and test (INPUT, NAMET):", &d.dlg);
  split->setObjectName("split");
  split->setChecked(gd->split);
  // Stored parts are used only if the record had a split; otherwise the boxes start at 0.6, 0.2
  // and 0.2.
  QDoubleSpinBox* parts[3] = {fnfraction(&d.dlg, "train", gd->split ? gd->part[0] : 0.6),
                              fnfraction(&d.dlg, "valid", gd->split ? gd->part[1] : 0.2),
                              fnfraction(&d.dlg, "test", gd->split ? gd->part[2] : 0.2)};
  auto* partrow = new QHBoxLayout;
  const char* partnames[3] = {"&Training", "&Validation", "Te&st"};
  for (int k = 0; k < 3; k++) {
    auto* l = new QLabel(partnames[k], &d.dlg);
    l->setBuddy(parts[k]);
    partrow->addWidget(l);
    partrow->addWidget(parts[k]);
  }
  auto* preview = new QLabel(&d.dlg);
  preview->setObjectName("preview");
  preview->setFixedSize(PREVIEW, PREVIEW);

  auto* form = new QFormLayout;
  form->addRow("&Kind of data:", kind);
  form->addRow("&Name (PATTERN):", name);
  form->addRow("&Count of patterns:", count);
  form->addRow("N&oise (deviation):", noise);
  form->addRow("C&lasses (blobs):", classes);
  form->addRow("Si&ze (parity bits, encoder n):", size);
  // The form gives a label its buddy by itself only when the field is a widget. Here it is a
  // layout, so the buddy is set by hand to make the shortcut reach the seed.
  auto* seedlabel = new QLabel("See&d:", &d.dlg);
  seedlabel->setBuddy(seed);
  form->addRow(seedlabel, seedrow);
  form->addRow(bipolar);
  form->addRow(split);
  form->addRow(partrow);
  auto* row = new QHBoxLayout;
  row->addLayout(form, 1);
  row->addWidget(preview, 0, Qt::AlignTop);
  d.lay->addLayout(row);

  // The one place where the widgets become a record, used for the preview, the check and the final
  // result, so that all three see the same values. A new field with a widget must be added here.
  auto record = [=](Gendattype* g) {
    g->kind = Genkindtype(kind->currentIndex());
    g->count = count->value();
    g->noise = float(noise->value());
    g->classes = classes->value();
    g->size = size->value();
    g->seed = uint32_t(seed->value());
    g->unipol = bipolar->isChecked() ? F : T;
  };
  auto redraw = [=] {
    // A copy is filled, so gd stays as it was while the dialog is open.
    Gendattype g = gd->gen;
    record(&g);
    preview->setPixmap(fnpreview(g));
    classes->setEnabled(g.kind == GENBLOBS);
    size->setEnabled(g.kind == GENPARITY || g.kind == GENENCODER);
    for (QDoubleSpinBox* p : parts) p->setEnabled(split->isChecked());
  };
  // A new kind brings its own count and noise.
  QObject::connect(kind, QOverload<int>::of(&QComboBox::currentIndexChanged), &d.dlg, [=](int k) {
    Gendattype g;
    // Only count and noise are taken from the defaults; classes, size, seed and range stay as the
    // user set them.
    fngendefaults(Genkindtype(k), &g);
    count->setValue(int(g.count));
    noise->setValue(double(g.noise));
    // The two setValue calls redraw only if they change a value, so this call covers a kind with
    // the same count and noise.
    redraw();
  });
  for (QSpinBox* s : {count, classes, size, seed})
    QObject::connect(s, QOverload<int>::of(&QSpinBox::valueChanged), &d.dlg, [=](int) { redraw(); });
  QObject::connect(noise, QOverload<double>::of(&QDoubleSpinBox::valueChanged), &d.dlg, [=](double) { redraw(); });
  QObject::connect(bipolar, &QCheckBox::toggled, &d.dlg, [=](bool) { redraw(); });
  QObject::connect(split, &QCheckBox::toggled, &d.dlg, [=](bool) { redraw(); });
  // Draws the first picture and sets which boxes are enabled, as no signal has come yet.
  redraw();
  d.check = [=] {
    QString why = fnnameerror(name->text(), T);
    if (!why.isEmpty()) return why;
    Gendattype g = gd->gen;
    record(&g);
    if (const char* bad = fngenerror(&g)) return QString("Data: ") + bad + ".";
    if (split->isChecked()) {
      // The split adds a V or T to the name, which may have 8 characters in all: ABCDEFG becomes
      // ABCDEFGV.
      if (name->text().trimmed().size() > 7) return QString("A split needs a name of at most 7 characters.");
      double sum = parts[0]->value() + parts[1]->value() + parts[2]->value();
      // The tolerance absorbs the rounding of binary fractions but not a missing hundredth: 0.33
      // three times makes 0.99 and is refused, 0.33, 0.33 and 0.34 pass. Validation or test may be
      // 0, training may not.
      if (parts[0]->value() <= 0 || sum < 0.995 || sum > 1.005)
        return QString("The parts of the split must make 1, the training part above 0.");
    }
    return QString();
  };
  if (!d.fnrun()) {
    gd->name[0] = 0;
    return F;
  }
  record(&gd->gen);
  fncopyname(gd->name, name->text());
  gd->split = split->isChecked() ? T : F;
  // The parts as shown, the last taking what the two others leave.
  gd->part[0] = parts[0]->value();
  gd->part[1] = parts[1]->value();
  // A test part of 0 stays exactly 0, which the next line depends on; it then gives the remainder
  // to validation. Shown as 0.7, 0.3 and 0, the parts become 0.7, 1 - 0.7 and 0.
  gd->part[2] = parts[2]->value() > 0 ? 1.0 - gd->part[0] - gd->part[1] : 0.0;
  if (gd->part[2] == 0.0) gd->part[1] = 1.0 - gd->part[0];
  return T;
}

// Builds only the widgets that suit di->kind and leaves the other pointers null. The check and the
// writing back test these pointers, so after an accepted dialog the fields of other kinds keep
// their values.
Boolean fnqtdataimpdlg(Dataimpdlgtype* di) {
  if (!qApp || !di) return F;
  // Indexed by di->kind, so the order must match Dataimptype.
  const char* titles[3] = {"CSV Import Options", "Import IDX Images", "Import FANN Data"};
  Qtdlgclass d(titles[di->kind], "dataimpdlg");
  auto* form = new QFormLayout;
  QLineEdit* name = nullptr;
  if (di->kind != DATACSV) {
    name = fnnameedit(&d.dlg, "name", QString::fromLatin1(di->name));
    form->addRow("&Name (PATTERN):", name);
  }
  QCheckBox* bipolar = nullptr;
  if (di->kind != DATACSV) {
    bipolar = new QCheckBox("&Bipolar values (-1 to 1)", &d.dlg);
    bipolar->setObjectName("bipolar");
    bipolar->setChecked(!di->unipol);
    form->addRow(bipolar);
  }
  QSpinBox* classcol = nullptr;
  if (di->kind == DATACSV) {
    classcol = new QSpinBox(&d.dlg);
    classcol->setObjectName("classcol");
    classcol->setRange(0, 999999);
    classcol->setSpecialValueText("none");
    classcol->setValue(int(di->classcol));
    form->addRow("C&lass column (one-hot outputs):", classcol);
  }
  QComboBox* scale = nullptr;
  QLineEdit* like = nullptr;
  if (di->kind != DATAIDX) {
    scale = new QComboBox(&d.dlg);
    scale->setObjectName("scale");
    // The index is stored as di->scale, so the order of the items must stay that of the record's
    // values 0 to 3.
    scale->addItems({"as they are", "min-max into the range", "z-score / 3, clipped", "like the file:"});
    scale->setCurrentIndex(di->scale);
    like = fnnameedit(&d.dlg, "likename", QString::fromLatin1(di->likename));
    form->addRow("&Scale the inputs:", scale);
    form->addRow("Scaling &file (NAME.SCL):", like);
    // Only choice 3 needs a file to copy the scaling from. The direct call below sets the first
    // state, since the signal comes only on a change.
    auto follow = [scale, like](int k) { like->setEnabled(k == 3); };
    QObject::connect(scale, QOverload<int>::of(&QComboBox::currentIndexChanged), &d.dlg, follow);
    follow(scale->currentIndex());
  }
  QCheckBox* binary = nullptr;
  QSpinBox* threshold = nullptr;
  if (di->kind == DATAIDX) {
    binary = new QCheckBox("&Threshold the grey levels to binary values", &d.dlg);
    binary->setObjectName("binary");
    binary->setChecked(di->binary);
    threshold = new QSpinBox(&d.dlg);
    threshold->setObjectName("threshold");
    threshold->setRange(1, 255);
    // A stored threshold below 1 counts as not set and starts the box at 128.
    threshold->setValue(int(di->threshold < 1 ? 128 : di->threshold));
    form->addRow(binary);
    form->addRow("&Lowest high byte:", threshold);
  }
  d.lay->addLayout(form);
  d.check = [=] {
    if (name) {
      QString why = fnnameerror(name->text(), T);
      if (!why.isEmpty()) return why;
    }
    if (scale && scale->currentIndex() == 3) {
      QString why = fnnameerror(like->text(), T);
      // Joins two texts: the F of "File name: " is dropped, so the message begins with "Scaling
      // file name: ".
      if (!why.isEmpty()) return QString("Scaling f") + why.mid(1);
    }
    return QString();
  };
  if (!d.fnrun()) {
    // The name is emptied for CSV too, though that kind has no name box.
    di->name[0] = 0;
    return F;
  }
  if (name) fncopyname(di->name, name->text());
  if (bipolar) di->unipol = bipolar->isChecked() ? F : T;
  if (classcol) di->classcol = classcol->value();
  if (scale) {
    di->scale = int16(scale->currentIndex());
    // The name is copied whatever the scaling, but it was checked only for choice 3.
    fncopyname(di->likename, like->text());
  }
  if (binary) {
    di->binary = binary->isChecked() ? T : F;
    di->threshold = threshold->value();
  }
  return T;
}
