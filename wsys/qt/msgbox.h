// Message boxes and beeps. Both go through one replaceable hook, so that a
// test can answer boxes from a script and see what was asked.
#ifndef WSYS_QT_MSGBOX_H
#define WSYS_QT_MSGBOX_H

#include <string>
#include <vector>

#include "base/talven.h"

namespace wsys {

// Style bits of fnmessagebox: one button set, one icon, modality.
enum Mbstyletype : unsigned {
  MBOK = 0x0,
  MBOKCANCEL = 0x1,
  MBYESNOCANCEL = 0x3,
  MBYESNO = 0x4,
  MBBUTTONMASK = 0xf,
  MBICONERROR = 0x10,
  MBICONHAND = 0x10,
  MBICONQUESTION = 0x20,
  MBICONEXCLAMATION = 0x30,
  MBICONINFORMATION = 0x40,
  MBICONASTERISK = 0x40,
  MBICONMASK = 0xf0,
  MBDEFBUTTON2 = 0x100,  // the second button (No, Cancel) answers Return
  MBSYSTEMMODAL = 0x1000
};
// Results: the button pressed.
enum Idtype { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a modal box (owned by hwnd, 0 = none; every box blocks all windows
// of the program, a system-modal one also stays on top) and returns the
// button pressed; closing the box counts as Cancel (OK in an OK box, No in
// a Yes/No box). Goes through the hook.
int fnmessagebox(Handle hwnd, const char* text, const char* caption, unsigned style);
// Plays the sound of a box kind (0 = the default beep, or an MBICON*
// value). Goes through the hook.
void fnmessagebeep(unsigned type);

// The hook: both functions, replaced together.
struct Msgboxhooktype {
  int (*box)(Handle hwnd, const char* text, const char* caption, unsigned style);
  void (*beep)(unsigned type);
};
// Installs a hook (null = the real Qt boxes and beeps); returns the one
// installed before.
Msgboxhooktype fnsetmsgboxhook(const Msgboxhooktype* hook);

// A scripted answerer for tests, installed by fnmsgboxscript(T): each box
// takes the next queued answer (none left: the first button, IDOK or
// IDYES) and is recorded with its beeps.
struct Msgboxrecordtype {
  Boolean beep;  // T: a beep of beeptype; F: a box
  unsigned beeptype;
  Handle hwnd;
  std::string text, caption;
  unsigned style;  // buttons | icon | modality
  int answer;
};
void fnmsgboxscript(Boolean on);  // also empties answers and records
void fnmsgboxanswer(int answer);  // queues one answer
const std::vector<Msgboxrecordtype>& fnmsgboxrecords();
void fnmsgboxclear();  // forgets the records and answers

}  // namespace wsys

#endif
