// The end of a screenshot program: about a second of events, the frame saved
// as PNG when ok, every window closed; the program's exit status.
#ifndef TESTS_COMMON_SHOTEND_H
#define TESTS_COMMON_SHOTEND_H

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/dialog.h"
#include "app/winproc.h"
#include "wsys/qt/draw.h"

inline int fnshotend(Dialogclass& maindialog, Boolean ok, const char* path, const char* program,
                     const char* missing) {
  for (int i = 0; i < 40; i++) {
    fnpumpmessages(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  if (ok) ok = wsys::fnsavewindowpng(maindialog.fngethappwnd(), path);
  maindialog.fncloseallMDI();
  maindialog.fnemptynetlist();
  maindialog.fndestroyappwnd();
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", program, missing);
    return 1;
  }
  std::printf("%s: wrote %s\n", program, path);
  return 0;
}

#endif
