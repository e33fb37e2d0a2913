#include "panels/qtdlgbase.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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

}  // namespace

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
  QString why = check ? check() : QString();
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

bool Qtdlgclass::fnrun() {
  lay->addWidget(reason);
  lay->addWidget(buttons);
  return dlg.exec() == QDialog::Accepted;
}
