// A frame with its MDI client, window classes whose procedure records the
// messages it is sent, and helpers that collect posted messages.
#ifndef TESTS_WSYSQT_FIXTURE_H
#define TESTS_WSYSQT_FIXTURE_H

#include <gtest/gtest.h>

#include <vector>

#include "wsys/qt/app.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

// Messages sent (not posted) to the recording procedure.
extern std::vector<wsys::Msgtype> sent;

long32 fnrecordproc(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm);

class Wsysqttest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Lets Qt deliver its events, then takes every queued message (paint
  // messages included) without dispatching them.
  std::vector<wsys::Msgtype> fndrain();
  // The drained messages of one kind for one window (hwnd 0: any).
  std::vector<wsys::Msgtype> fnonly(const std::vector<wsys::Msgtype>& all, uint16_t msg,
                                    Handle hwnd = 0);
  Handle fnchild(const char* title, uint32_t style = wsys::WSOVERLAPPEDWINDOW, int x = 10,
                 int y = 10, int w = 300, int h = 200);

  Handle frame = 0, client = 0, hmenu = 0, hdocmenu = 0;
};

#endif
