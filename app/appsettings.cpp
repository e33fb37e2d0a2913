// The frame's place and the recently used nets, in the settings file.
#include "app/appsettings.h"

#include <algorithm>

#include "wsys/qt/settings.h"
#include "wsys/qt/window.h"

namespace {

const int NETNAMEMAX = 8;
const int PLACEMAX = 200;  // the length of a kept place, with room to spare

}  // namespace

Boolean fnrestoreframe(Handle hframe) {
  std::string place = wsys::fngetsettingtext("frame/place", "", PLACEMAX);
  if (!wsys::fnsetframeplace(hframe, place.c_str())) return F;
  wsys::fnshowwindow(hframe, wsys::SWSHOW);
  return T;
}

void fnsaveframe(Handle hframe) {
  if (!hframe || wsys::fnisiconic(hframe)) return;
  std::string place = wsys::fngetframeplace(hframe);
  if (!place.empty()) wsys::fnsetsettingtext("frame/place", place.c_str());
}

Boolean fnshowtestsetting() { return wsys::fngetsettingnum("test/showresults", 1, 0, 1) ? T : F; }
void fnkeepshowtest(Boolean on) { wsys::fnsetsettingnum("test/showresults", on ? 1 : 0); }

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
