#include "panels/qtdlgbase.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Qtdlgclass::Qtdlgclass(const QString& title, const QString& name)
    : dlg(QApplication::activeWindow()) {
  dlg.setWindowTitle(title);
  dlg.setObjectName(name);
  lay = new QVBoxLayout(&dlg);
  reason = new QLabel(&dlg);
  reason->setObjectName("reason");
  reason->setStyleSheet("color: #b00000");
  reason->setWordWrap(true);
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [this] { fntryaccept(); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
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
