// The frame's place and the recently used nets, in the settings file.
#include "app/appsettings.h"

#include <algorithm>

#include "wsys/qt/draw.h"
#include "wsys/qt/metrics.h"
#include "wsys/qt/settings.h"
#include "wsys/qt/window.h"

namespace {

const long32 MINFRAME = 200;  // smaller frames are not restored
const int NETNAMEMAX = 8;

}  // namespace

void fnrestoreframe(Handle hframe) {
  long32 sw = std::max(wsys::fngetsystemmetrics(wsys::SMCXSCREEN), (int)MINFRAME);
  long32 sh = std::max(wsys::fngetsystemmetrics(wsys::SMCYSCREEN), (int)MINFRAME);
  // A place kept on another screen, or edited by hand, is not used: the
  // frame must fit on this screen.
  long32 w = wsys::fngetsettingnum("frame/width", -1, MINFRAME, sw);
  long32 h = wsys::fngetsettingnum("frame/height", -1, MINFRAME, sh);
  long32 x = wsys::fngetsettingnum("frame/x", -1, 0, sw - MINFRAME);
  long32 y = wsys::fngetsettingnum("frame/y", -1, 0, sh - MINFRAME);
  if (w < 0 || h < 0 || x < 0 || y < 0) return;
  wsys::fnshowwindow(hframe, wsys::SWSHOWNORMAL);
  wsys::fnmovewindow(hframe, x, y, w, h, T);
  // Unmaximising later gives the kept place.
  if (wsys::fngetsettingnum("frame/maximized", 1, 0, 1))
    wsys::fnshowwindow(hframe, wsys::SWSHOWMAXIMIZED);
}

void fnsaveframe(Handle hframe) {
  if (!hframe || wsys::fnisiconic(hframe)) return;
  Boolean max = wsys::fniszoomed(hframe);
  wsys::fnsetsettingnum("frame/maximized", max ? 1 : 0);
  if (max) return;
  wsys::Recttype r;
  if (!wsys::fngetwindowrect(hframe, &r)) return;
  wsys::fnsetsettingnum("frame/x", r.left);
  wsys::fnsetsettingnum("frame/y", r.top);
  wsys::fnsetsettingnum("frame/width", r.right - r.left);
  wsys::fnsetsettingnum("frame/height", r.bottom - r.top);
}

void fnaddrecentnet(const char* name) {
  if (!name || !*name) return;
  std::vector<std::string> nets = fnrecentnets();
  nets.erase(std::remove(nets.begin(), nets.end(), std::string(name)), nets.end());
  nets.insert(nets.begin(), name);
  if ((int)nets.size() > MAXRECENTNETS) nets.resize(MAXRECENTNETS);
  wsys::fnsetsettinglist("recent/nets", nets);
}

std::vector<std::string> fnrecentnets() {
  std::vector<std::string> nets;
  // A hand-edited list may hold anything: only net names are kept.
  for (const std::string& n : wsys::fngetsettinglist("recent/nets", NETNAMEMAX, MAXRECENTNETS)) {
    if (n.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") ==
        std::string::npos)
      nets.push_back(n);
  }
  return nets;
}
