#include "panels/qtdlgbase.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "panels/qtkeys.h"
#include "panels/qtpanels.h"
#include "wsys/qt/qtbridge.h"

namespace {

// The active window, else the frame: the dialog stays in front of the
// program and centred on it even when no window of it is active.
QWidget* fnowner() {
  QWidget* w = QApplication::activeWindow();
  if (!w) w = wsys::fnqwidget(fnqtpanelsowner());
  return w;
}

// The label of a field in one of the dialog's forms, without '&' and ':'.
QString fnfieldlabel(QDialog* dlg, QWidget* field) {
  for (QFormLayout* form : dlg->findChildren<QFormLayout*>()) {
    auto* label = qobject_cast<QLabel*>(form->labelForField(field));
    if (!label) continue;
    QString t = label->text().remove('&').trimmed();
    if (t.endsWith(':')) t.chop(1);
    return t;
  }
  return field->objectName();
}

// The first number field whose value is out of its range, with the reason.
QString fnspinsreason(QDialog* dlg) {
  for (QSpinBox* spin : dlg->findChildren<QSpinBox*>()) {
    if (!spin->isEnabled() || !spin->property("lo").isValid()) continue;
    int lo = spin->property("lo").toInt(), hi = spin->property("hi").toInt();
    if (spin->value() >= lo && spin->value() <= hi) continue;
    // A field on a page of tabs: that page is shown and named.
    QString page;
    for (QWidget* w = spin; w && w->parentWidget(); w = w->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
        if (tabs->indexOf(w) >= 0) {
          tabs->setCurrentWidget(w);
          page = tabs->tabText(tabs->indexOf(w)).remove('&') + ": ";
        }
    spin->setFocus();
    spin->selectAll();
    return QString("%1%2: %3 is out of range; enter a whole number from %4 to %5.")
        .arg(page)
        .arg(fnfieldlabel(dlg, spin))
        .arg(spin->value())
        .arg(lo)
        .arg(hi);
  }
  return QString();
}

}  // namespace

QSpinBox* fnnumberspin(QWidget* parent, const QString& name, int lo, int hi, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  long long wide = 10LL * (hi > 0 ? hi : 1) + 9;
  if (wide > 2000000000LL) wide = 2000000000LL;
  spin->setRange(int(lo < -wide ? lo : -wide), int(hi > wide ? hi : wide));
  spin->setProperty("lo", lo);
  spin->setProperty("hi", hi);
  spin->setValue(value < lo ? lo : value > hi ? hi : value);
  return spin;
}

int fnspinvalue(const QSpinBox* spin) {
  int v = spin->value();
  QVariant lo = spin->property("lo"), hi = spin->property("hi");
  if (lo.isValid() && v < lo.toInt()) return lo.toInt();
  if (hi.isValid() && v > hi.toInt()) return hi.toInt();
  return v;
}

void fnuppernames(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    QString up = text.toUpper();
    if (up == text) return;
    int pos = edit->cursorPosition();
    edit->setText(up);
    edit->setCursorPosition(pos);
  });
}

QLineEdit* fnnameedit(QWidget* parent, const QString& objname, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(objname);
  edit->setMaxLength(8);
  fnuppernames(edit);
  return edit;
}

Qtdlgclass::Qtdlgclass(const QString& title, const QString& name)
    : dlg(fnowner()) {
  dlg.setWindowTitle(title);
  dlg.setObjectName(name);
  lay = new QVBoxLayout(&dlg);
  reason = new QLabel(&dlg);
  reason->setObjectName("reason");
  reason->setStyleSheet("color: #b00000");
  reason->setWordWrap(true);
  // The buttons get their parent in fnrun, after the fields, so they come
  // last in the tab order and the first field has the focus.
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [this] { fntryaccept(); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
}

Qtdlgclass::~Qtdlgclass() {
  if (!buttons->parent()) delete buttons;
}

void Qtdlgclass::fntryaccept() {
  QString why = fnspinsreason(&dlg);
  if (why.isEmpty() && check) why = check();
  if (why.isEmpty()) {
    dlg.accept();
  } else {
    reason->setText(why);
    dlg.adjustSize();
    QApplication::beep();
  }
}

void Qtdlgclass::fnoktext(const QString& text) {
  buttons->button(QDialogButtonBox::Ok)->setText(text);
}

int fntitlewidth(const QWidget* w) {
  QFont f = w->font();
  f.setBold(true);  // window managers draw titles bold, mostly
  const QFontMetrics fm(f);
  return fm.horizontalAdvance(w->windowTitle()) + TITLEROOM * fm.height();
}

bool Qtdlgclass::fnrun() {
  lay->addWidget(reason);
  lay->addWidget(buttons);
  fnsetupkeys(&dlg);
  // As wide as its title, and never narrower than its fields (a wide
  // list at a large scale factor would be cut off).
  dlg.setMinimumWidth(std::max(fntitlewidth(&dlg), dlg.minimumSizeHint().width()));
  return dlg.exec() == QDialog::Accepted;
}
