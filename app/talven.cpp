// The entry point, the message loop and the five window procedures; each
// procedure hands its messages to the controller.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "app/appsettings.h"
#include "app/cmdline.h"
#include "app/dialog.h"
#include "app/winproc.h"
#include "app/workspace.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/input.h"
#include "wsys/qt/settings.h"
#include "wsys/qt/window.h"

long32 FNWINPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  switch (msg) {
    case wsys::WMDESTROY:
      fnsaveframe(hwnd);
      wsys::fnpostquit(0);
      return 0;
    case wsys::WMCLOSE:
    case wsys::WMQUERYENDSESSION:
      // The program ends itself (command 10203); the system is refused.
      maindialog.fncloseapp();
      return 0;
    case wsys::WMCOMMAND:
      if (maindialog.fnhandlecom(wprm, lprm)) return 0;
      break;
    case wsys::WMFILESDROPPED:
      maindialog.fnopendropped();
      return 0;
    default:
      break;
  }
  return wsys::fndefframeproc(hwnd, maindialog.fngethclientwnd(), msg, wprm, lprm);
}

namespace {

typedef Boolean (Dialogclass::*Routertype)(Handle, uint16_t, uint16_t, int32_t);

// A child procedure: what the controller's router leaves goes to the
// default MDI-child procedure.
template <Routertype router>
long32 fnchildproc(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  if ((maindialog.*router)(hwnd, msg, wprm, lprm)) return 0;
  return wsys::fndefmdichildproc(hwnd, msg, wprm, lprm);
}

}  // namespace

long32 FNTABCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  return fnchildproc<&Dialogclass::fnhandletabcom>(hwnd, msg, wprm, lprm);
}

long32 FNTRAINCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  return fnchildproc<&Dialogclass::fnhandletraincom>(hwnd, msg, wprm, lprm);
}

long32 FNGRPHCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  return fnchildproc<&Dialogclass::fnhandlegrphcom>(hwnd, msg, wprm, lprm);
}

long32 FNSUSPCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  return fnchildproc<&Dialogclass::fnhandlespndcom>(hwnd, msg, wprm, lprm);
}

long32 FNRECCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  return fnchildproc<&Dialogclass::fnhandlereccom>(hwnd, msg, wprm, lprm);
}

long32 FNWGTCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  return fnchildproc<&Dialogclass::fnhandlewgtcom>(hwnd, msg, wprm, lprm);
}

long32 FNKINDCHPROC(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  return fnchildproc<&Dialogclass::fnhandlekindcom>(hwnd, msg, wprm, lprm);
}

void fnprocessmsg(const wsys::Msgtype* m, Handle hacc) {
  if (wsys::fntranslatemdisysaccel(maindialog.fngethclientwnd(), m)) return;
  if (hacc && wsys::fntranslateaccelerator(maindialog.fngethappwnd(), hacc, m)) return;
  wsys::fntranslate(m);
  wsys::fndispatch(m);
}

Boolean fnpumpmessages(Handle hacc) {
  wsys::Msgtype m;
  while (wsys::fnpeek(&m)) {
    if (m.msg == wsys::WMQUIT) {
      wsys::fnpostquit(m.wprm);  // left for the loop that ends
      return F;
    }
    fnprocessmsg(&m, hacc);
  }
  return T;
}

namespace {

// Lets the posted commands run and the windows paint, saves the frame as
// PNG and takes the program down without questions (nothing is loaded).
int fnscreenshot(const char* path, Handle hacc) {
  for (int i = 0; i < 60; i++) {
    if (!fnpumpmessages(hacc)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  Boolean ok = wsys::fnsavewindowpng(maindialog.fngethappwnd(), path);
  maindialog.fnhandlesuspend(0);
  maindialog.fnemptynetlist();
  maindialog.fndestroyappwnd();
  return ok ? 0 : 1;
}

}  // namespace

int WINMAIN(Handle hinst, Handle hprevinst, int argc, char** argv, int show) {
  (void)show;  // the frame is shown maximised, or as the settings keep it
  Cmdlinetype args;
  std::string err;
  if (!fnparsecmdline(argc, argv, &args, &err)) {
    // A command line not understood asks for nothing (main has refused it).
    std::memset(&args, 0, sizeof args);
  }
  // The picture's name is the caller's: taken before the workspace is entered.
  std::string shot;
  if (args.screenshot) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(args.screenshot, ec);
    shot = ec ? args.screenshot : abs.string();
    args.screenshot = shot.c_str();
  }
  Workspacetype ws;
  Boolean scripted = args.screenshot ? T : F;
  if (!hprevinst) {
    if (!fnenterworkspace(args.dir, scripted, &ws)) return 1;
    // Scripted runs (pictures, tests) neither use nor change the settings;
    // a damaged file gives the defaults.
    if (!scripted) wsys::fnloadsettings(nullptr);
    // The most memory one net may take, in MiB (0 or absent: a quarter of the machine's).
    fnsetpoolmaxblocks(wsys::fngetsettingnum("engine/poolmib", 0, 0, 0x7fffffff / 64) * 64);
  }
  if (!maindialog.fninit(hinst, hprevinst)) return 0;
  if (!hprevinst) fnshowworkspace(&ws, scripted);
  Handle hacc = wsys::fnloadaccelerators("WinAcc");
  for (int i = 0; i < args.ncommands; i++)
    wsys::fnpost(maindialog.fngethappwnd(), wsys::WMCOMMAND, args.commands[i], 0);
  if (args.screenshot) return fnscreenshot(args.screenshot, hacc);

  wsys::Msgtype m;
  while (wsys::fnget(&m)) fnprocessmsg(&m, hacc);
  if (hacc) wsys::fndestroyaccelerators(hacc);
  wsys::fnclosesettings();
  return m.wprm;
}
