// Application start of the Qt backend: the QApplication and the pump hook
// through which the message queue lets Qt deliver its events.
//
// The program's loop, with the frame hwnd, its client hclient and the
// accelerators hacc (input.h):
//   wsys::Msgtype m;
//   while (wsys::fnget(&m))
//     if (!wsys::fntranslatemdisysaccel(hclient, &m) &&
//         !wsys::fntranslateaccelerator(hwnd, hacc, &m)) {
//       wsys::fntranslate(&m);
//       wsys::fndispatch(&m);
//     }
//   exit code: m.wprm of the quit message
#ifndef WSYS_QT_APP_H
#define WSYS_QT_APP_H

#include "base/talven.h"

namespace wsys {

// Creates the QApplication (unless one exists already, as in tests), sets
// LC_NUMERIC back to "C" and installs fnpumpevents and fnwaitevents as
// the pump and wait hooks.
// F when no QApplication could be made (no display). Call once, first.
Boolean fninitapp(int* argc, char** argv);
// The pump hook: lets Qt deliver its waiting events (they become posted
// messages). With wait T it blocks in Qt until at least one event came.
// Never call it from inside a window procedure of a modal Qt dialog's loop.
void fnpumpevents(Boolean wait);
// The wait hook (fnsetwaithook, installed by fninitapp): lets Qt deliver
// its events, blocking until one came or ms milliseconds passed.
void fnwaitevents(long32 ms);
// The program instance handle (always 1 once fninitapp succeeded, else 0).
Handle fngetinst();
// Closes the help viewer, destroys the frame if it still exists (with its
// WMDESTROY messages, as fndestroywindow), forgets the window classes,
// frees every menu and drawing object and releases the instance lock. For the end of WINMAIN and
// between tests.
void fnexitapp();

}  // namespace wsys

#endif
