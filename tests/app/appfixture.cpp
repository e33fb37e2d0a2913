/*
 * Starts the whole application inside a test and takes it down again. SetUp turns on the scripted
 * dialogs and message boxes and the help hook before fninit, so what start-up itself calls is
 * recorded too; TearDown turns them off after the windows are gone. fncommand posts to the frame
 * and has fnpump dispatch the queue, so the effects are there when it returns. Workspacetest puts
 * a temporary folder around the same pair: entered before the program starts, left and removed
 * after it ends.
 */
#include "appfixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "store/fileblock.h"
#include "wsys/qt/app.h"
#include "wsys/qt/help.h"
#include "wsys/qt/input.h"

std::vector<Helpcalltype> helpcalls;

static Boolean fnhelprecord(Handle hwnd, const char* file, unsigned command, uint32_t data) {
  helpcalls.push_back(Helpcalltype{hwnd, file ? file : "", command, data});
  return T;
}

void Apptest::SetUp() {
  wsys::fnresetqueue();
  fnscriptpanels(T);
  wsys::fnmsgboxscript(T);
  helpcalls.clear();
  wsys::fnsethelphook(fnhelprecord);
  ASSERT_TRUE(maindialog.fninit(wsys::fngetinst(), 0));
  frame = maindialog.fngethappwnd();
  client = maindialog.fngethclientwnd();
  hacc = wsys::fnloadaccelerators("WinAcc");
  fnpump();
}

void Apptest::TearDown() {
  // Whatever a test left: no busy window, no children, no nets, no frame.
  maindialog.fnhandlesuspend(0);
  maindialog.tablelist.fnempty();
  maindialog.trainwndlist.fnempty();
  maindialog.grphwndlist.fnempty();
  maindialog.fnemptynetlist();
  if (maindialog.fngethappwnd()) maindialog.fndestroyappwnd();
  if (hacc) wsys::fndestroyaccelerators(hacc);
  wsys::fnexitapp();
  wsys::fnresetqueue();
  maindialog.train = F;
  fnscriptpanels(F);
  wsys::fnmsgboxscript(F);
  wsys::fnsethelphook(nullptr);
}

void Apptest::fnpump() {
  // Qt may hand over its events in more than one round.
  for (int i = 0; i < 3 && !quit; i++) {
    wsys::Msgtype m;
    while (wsys::fnpeek(&m)) {
      // The break leaves the inner loop, and quit then stops the outer one. Since quit stays set,
      // a later fnpump in the same test dispatches nothing, so checks after an exit must not
      // depend on further messages.
      if (m.msg == wsys::WMQUIT) {
        quit = T;
        exitcode = m.wprm;
        break;
      }
      fnprocessmsg(&m, hacc);
    }
  }
}

void Apptest::fncommand(uint16_t cmd) {
  wsys::fnpost(frame, wsys::WMCOMMAND, cmd, 0);
  fnpump();
}

std::vector<Handle> Apptest::fnchildren(const char* classname) {
  Handle all[256];
  int n = wsys::fnmdichildren(client, all, 256);
  std::vector<Handle> out;
  for (int i = 0; i < n; i++)
    if (!*classname || std::strcmp(wsys::fngetclassname(all[i]), classname) == 0)
      out.push_back(all[i]);
  return out;
}

Handle Apptest::fnbusywnd() {
  std::vector<Handle> v = fnchildren("Suspwnd");
  return v.empty() ? 0 : v.front();
}

std::vector<int> Apptest::fnstates(uint16_t cmd) {
  const Wnddattype* wd = maindialog.fngetwnddat();
  Handle menus[4] = {wd->hmenu, wd->htabmenu, wd->htrmenu, wd->hgrmenu};
  std::vector<int> out;
  for (Handle h : menus) out.push_back(wsys::fngetmenustate(h, cmd));
  // The recall window's menu differs from the graph window's in Help only.
  EXPECT_EQ(wsys::fngetmenustate(wd->hrecmenu, cmd), out[3]) << cmd;
  return out;
}

void Workspacetest::SetUp() {
  char tmpl[] = "/tmp/talven-app-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir = tmpl;
  for (const char* sub : {"NET", "PATTERN", "INPUT", "OUTPUT"})
    ASSERT_EQ(mkdir((dir + "/" + sub).c_str(), 0700), 0);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  olddir = cwd;
  ASSERT_EQ(chdir(dir.c_str()), 0);
  Apptest::SetUp();
}

void Workspacetest::TearDown() {
  Apptest::TearDown();
  Fileblockclass::fnsetsize(0);
  // The old folder must be current again before the temporary one is removed, or the process would
  // be left in a deleted folder and relative paths in later tests would fail.
  if (chdir(olddir.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << olddir;
  std::string cmd = "rm -rf '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
}
