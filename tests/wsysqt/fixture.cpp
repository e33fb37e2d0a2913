/*
 * Builds a maximised frame with an MDI client before each test and takes it down afterwards. The
 * registered classes share one window procedure, which logs what it is sent and then passes it to
 * the default MDI child handling, while posted messages are read straight off the queue without
 * being dispatched. Both records start empty, because the set-up drains the queue and clears the
 * log as its last steps.
 */
#include "fixture.h"

#include <QCoreApplication>

std::vector<wsys::Msgtype> sent;

long32 fnrecordproc(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  sent.push_back(wsys::Msgtype{hwnd, msg, wprm, lprm});
  return wsys::fndefmdichildproc(hwnd, msg, wprm, lprm);
}

void Wsysqttest::SetUp() {
  wsys::fnresetqueue();
  sent.clear();
  ASSERT_TRUE(wsys::fnregisterclass("Talven", fnrecordproc,
                                    wsys::fngetstockobject(wsys::LTGRAYBRUSH), "WinIcon"));
  ASSERT_TRUE(wsys::fnregisterclass("Table", fnrecordproc, wsys::fngetstockobject(wsys::BLACKBRUSH),
                                    "TabIcon"));
  ASSERT_TRUE(wsys::fnregisterclass("Suspwnd", fnrecordproc,
                                    wsys::fngetstockobject(wsys::WHITEBRUSH), nullptr));
  hmenu = wsys::fnloadmenu("ComMenu");
  hdocmenu = wsys::fngetsubmenu(hmenu, 0);
  frame = wsys::fncreateframe("Talven", "Talven 1.0", 0, 0, 800, 480, hmenu);
  ASSERT_NE(frame, 0);
  // 400 is the command id of the first child in the window list, so the second child gets 401.
  client = wsys::fncreateclient(frame, hdocmenu, 400);
  ASSERT_NE(client, 0);
  wsys::fnshowwindow(frame, wsys::SWSHOWMAXIMIZED);
  fndrain();
  sent.clear();
}

void Wsysqttest::TearDown() {
  wsys::fnexitapp();
  wsys::fnunregisterclasses();
  wsys::fnresetqueue();
}

std::vector<wsys::Msgtype> Wsysqttest::fndrain() {
  QCoreApplication::processEvents();
  std::vector<wsys::Msgtype> all;
  wsys::Msgtype m;
  while (wsys::fnpeek(&m)) all.push_back(m);
  return all;
}

std::vector<wsys::Msgtype> Wsysqttest::fnonly(const std::vector<wsys::Msgtype>& all, uint16_t msg,
                                              Handle hwnd) {
  std::vector<wsys::Msgtype> out;
  for (const auto& m : all)
    if (m.msg == msg && (!hwnd || m.hwnd == hwnd)) out.push_back(m);
  return out;
}

Handle Wsysqttest::fnchild(const char* title, uint32_t style, int x, int y, int w, int h) {
  return wsys::fnmdicreate(client, "Table", title, x, y, w, h, style);
}
