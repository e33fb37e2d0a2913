// The program started as WINMAIN starts it, with the scripted dialog
// library, scripted message boxes and a recording help viewer; commands
// and input are posted and the queue pumped as the message loop would.
#ifndef TESTS_APP_APPFIXTURE_H
#define TESTS_APP_APPFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialog.h"
#include "app/winproc.h"
#include "panels/script.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

// One call of the help viewer.
struct Helpcalltype {
  Handle hwnd;
  std::string file;
  unsigned command;
  uint32_t data;
};
extern std::vector<Helpcalltype> helpcalls;

class Apptest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the message loop until the queue is idle (a quit message ends it
  // and is remembered in quit / exitcode).
  void fnpump();
  // Posts a command to the frame and pumps.
  void fncommand(uint16_t cmd);
  // The children of the MDI client of one class ("" = all).
  std::vector<Handle> fnchildren(const char* classname = "");
  // The busy window, 0 when none stands.
  Handle fnbusywnd();
  // The state bits of a command in each of the four menus (the recall
  // window's is checked to agree with the graph window's).
  std::vector<int> fnstates(uint16_t cmd);

  Handle frame = 0, client = 0, hacc = 0;
  Boolean quit = F;
  int exitcode = -1;
};

// The same in a workspace of its own: a fresh folder with NET, PATTERN,
// INPUT and OUTPUT, the current folder while the test runs.
class Workspacetest : public Apptest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string dir, olddir;
};

#endif
