// The message queue of the windowing layer. Qt-free: the engine and the
// store pump it through their interruption checks; the Qt backend plugs in
// one hook that lets Qt deliver its waiting events as posted messages.
#ifndef WSYS_QUEUE_H
#define WSYS_QUEUE_H

#include "base/talven.h"

namespace wsys {

// Message numbers. wprm is 16-bit, lprm 32-bit.
enum Wmsgtype : uint16_t {
  WMNULL = 0,
  WMCREATE,
  WMDESTROY,
  WMSIZE,            // lprm: width | height << 16 of the client area
  WMMOVE,
  WMPAINT,
  WMCLOSE,           // close request (close button, Ctrl+F4)
  WMQUERYENDSESSION, // the system's shutdown query
  WMCOMMAND,         // wprm: command number
  WMMDIACTIVATE,     // wprm: 1 activated, 0 deactivated
  WMKEYDOWN,         // wprm: key code; lprm: repeat count | character << 16
  WMKEYUP,
  WMCHAR,            // wprm: character; lprm: repeat count
  WMHSCROLL,         // wprm: scroll code; lprm: thumb position
  WMVSCROLL,
  WMLBUTTONDOWN,     // lprm: x | y << 16, client coordinates
  WMLBUTTONUP,
  WMQUIT,            // wprm: exit code
  WMMOUSEMOVE,       // wprm: 1 while the left button is down; lprm as WMLBUTTONDOWN
  WMFILESDROPPED,    // files were dropped on the frame (wsys::fntakedroppedfiles)
  WMUSER = 0x400
};

struct Msgtype {
  Handle hwnd;
  uint16_t msg;
  uint16_t wprm;
  int32_t lprm;
};

typedef long32 (*Wndproctype)(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);

// The Qt backend's hook: deliver waiting platform events (turning them into
// posted messages). With wait T it may block until at least one event came.
typedef void (*Pumphooktype)(Boolean wait);

// Appends a message to the queue. Never fails.
void fnpost(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
// Posts the quit message with the exit code.
void fnpostquit(int exitcode);
// Calls the window's procedure at once; 0 when the window has none.
long32 fnsend(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
// Takes the next message, waiting for one; F when it is the quit message.
// When nothing is queued, a paint message is synthesised for a window with
// an invalid area.
Boolean fnget(Msgtype* m);
// Takes the next message if there is one (never blocks); F when none.
Boolean fnpeek(Msgtype* m);
// A key down with a character queues the character message as the next one
// to be taken.
void fntranslate(const Msgtype* m);
// Calls the procedure of the message's window.
long32 fndispatch(const Msgtype* m);

// Window procedures by handle; hwnd 0 is never dispatched.
void fnsetwndproc(Handle hwnd, Wndproctype proc);
void fnremovewnd(Handle hwnd);  // also drops its queued messages and paint mark
// Marks a window's area invalid; the paint message follows when idle.
void fninvalidate(Handle hwnd);
void fnvalidate(Handle hwnd);

void fnsetpumphook(Pumphooktype hook);
// Time and waiting, replaceable so that tests run paced code on a clock of
// their own. fntickms: milliseconds of a steady clock. fnwait: returns when a
// platform event came or ms milliseconds passed (the default returns at
// once; the Qt backend installs a real wait).
typedef int64_t (*Clockhooktype)();
typedef void (*Waithooktype)(long32 ms);
int64_t fntickms();
void fnwait(long32 ms);
void fnsetclockhook(Clockhooktype hook);  // null: the steady clock
void fnsetwaithook(Waithooktype hook);    // null: no waiting
// Number of queued messages (tests).
long32 fnqueued();
// Empties the queue, the paint marks and the procedures (tests).
void fnresetqueue();

// The interruption check of long operations: dispatches every waiting
// message; F at once, consuming it, when a Suspend command (30201) waits.
Boolean fnpumpabort();

const uint16_t SUSPENDCOMMAND = 30201;

}  // namespace wsys

#endif
