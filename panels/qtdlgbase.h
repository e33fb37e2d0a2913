// The frame shared by the Qt dialogs of the library: a modal dialog with a
// red reason line and OK/Cancel, owned by the active window (else the
// frame). OK runs the check and keeps the dialog open while the check gives
// a reason.
#ifndef PANELS_QTDLGBASE_H
#define PANELS_QTDLGBASE_H

#include <QDialog>
#include <QString>
#include <functional>

class QVBoxLayout;
class QLabel;
class QDialogButtonBox;

class Qtdlgclass {
 public:
  // title: the window title; name: the dialog's object name (tests find it by it).
  Qtdlgclass(const QString& title, const QString& name);
  ~Qtdlgclass();  // frees the buttons when fnrun never placed them
  // Appends the reason line and the buttons, shows the dialog; T when accepted.
  bool fnrun();
  void fnoktext(const QString& text);  // the OK button's text

  QDialog dlg;
  QVBoxLayout* lay;  // the dialog's fields go here, before fnrun
  QLabel* reason;
  QDialogButtonBox* buttons;
  std::function<QString()> check;  // "" = accept

 private:
  Qtdlgclass(const Qtdlgclass&) = delete;
  Qtdlgclass& operator=(const Qtdlgclass&) = delete;
  void fntryaccept();
};

#endif
