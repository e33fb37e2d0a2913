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
class QLineEdit;
class QSpinBox;
class QWidget;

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

// The width a dialog needs for its whole title in the frame's title bar:
// the title in bold and TITLEROOM character heights for the frame's icon
// and buttons. Every dialog of the library is at least this wide.
const int TITLEROOM = 8;
int fntitlewidth(const QWidget* w);

// A whole-number field for lo..hi. It also takes what is typed beyond that
// (down to minus ten times hi, up to ten times hi), so that a typed number is
// never dropped or replaced; OK refuses a value outside lo..hi and names the
// range.
QSpinBox* fnnumberspin(QWidget* parent, const QString& name, int lo, int hi, int value);
// The field's value brought into lo..hi: for what follows the field while
// it is edited.
int fnspinvalue(const QSpinBox* spin);
// Names typed in lower case are taken in upper case: one name, one file.
void fnuppernames(QLineEdit* edit);
// A field for the name of a file in a workspace folder: at most 8
// characters, taken in upper case, starting with text.
QLineEdit* fnnameedit(QWidget* parent, const QString& objname, const QString& text = QString());

#endif
