// The entry point and the five window procedures of the program.
#ifndef APP_WINPROC_H
#define APP_WINPROC_H

#include "base/talven.h"
#include "wsys/queue.h"

// Opens the workspace (app/workspace.h) and the settings, starts the
// controller, runs the message loop and returns the quit message's exit
// code (0 when start-up fails, 1 when there is no workspace). argv: the
// program's arguments (app/cmdline.h; tools and tests: "--command N" posts
// command N to the frame once it stands, "--screenshot FILE" saves the
// frame as PNG once the queue is idle and then ends the program, without
// settings).
int WINMAIN(Handle hinst, Handle hprevinst, int argc, char** argv, int show);

// The procedures of the frame, the pattern tables, the training windows,
// the graph windows and the busy window.
long32 FNWINPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
long32 FNTABCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
long32 FNTRAINCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
long32 FNGRPHCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
long32 FNSUSPCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);
long32 FNRECCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);  // recall windows
long32 FNWGTCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);  // weight windows
long32 FNKINDCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);  // ART1 and Kohonen training

// One turn of the message loop for a message taken off the queue: the MDI
// system keys, the accelerators, then translate and dispatch. hacc 0 = no
// accelerator table.
void fnprocessmsg(const wsys::Msgtype* m, Handle hacc);
// The accelerators of the main loop, for the loops that train nets, so that
// the program's keys work while they run (loaded once).
Handle fnscheduleracc();
// Processes every waiting message (never blocks); F when the quit message
// came (it stays queued). For tests and tools.
Boolean fnpumpmessages(Handle hacc);

#endif
