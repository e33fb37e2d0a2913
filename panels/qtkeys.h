// The keyboard of the library's dialogs, set up once the fields stand:
// every field and button reachable by Alt+letter (one letter each within
// the dialog), the focus on the field filled first, and the arrow keys
// choosing within a group of radio buttons.
#ifndef PANELS_QTKEYS_H
#define PANELS_QTKEYS_H

#include <QString>

class QDialog;
class QLineEdit;
class QListWidget;
class QWidget;

// The mnemonic letters of a text, lower case ("&&" is a literal ampersand).
QString fnmnemonics(const QString& text);

// A caption standing right above a field without a label becomes the
// field's label; then every label of a field, button and tab without a
// mnemonic, or with one taken before, gets a free letter (a word's first
// letter first). Marks already given are kept where they are free.
void fngivemnemonics(QWidget* dlg);

// The widget that takes the first focus; without one the name field
// (object name "name"), else the first field of the tab order.
void fnfirstfield(QWidget* field);
void fnfirstfocus(QDialog* dlg);

// Up/Left and Down/Right in a radio button move to the previous or next
// button of its group and choose it; Tab stops at the chosen one.
void fnradioarrows(QWidget* dlg);

// Up and Down in a name field move through the list of names beside it.
void fnlistkeys(QLineEdit* edit, QListWidget* list);

// The three above, as a dialog of the library is shown.
void fnsetupkeys(QDialog* dlg);

#endif
