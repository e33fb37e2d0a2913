// System metrics in pixels.
#ifndef WSYS_QT_METRICS_H
#define WSYS_QT_METRICS_H

#include "base/talven.h"

namespace wsys {

enum Smtype {
  SMCXSCREEN = 0,
  SMCYSCREEN = 1,  // the primary screen
  SMCXVSCROLL = 2,
  SMCYHSCROLL = 3,  // scroll bar widths
  SMCYCAPTION = 4,  // an MDI child's title bar
  SMCXFRAME = 32,
  SMCYFRAME = 33,  // a sizing border
  SMCXICON = 11,
  SMCYICON = 12,  // icons: 32
  SMCYMENU = 15,  // the menu bar
  SMCXFULLSCREEN = 16,
  SMCYFULLSCREEN = 17  // usable area (without panels and a caption)
};

// The metric; 0 for an unknown index or before fninitapp.
int fngetsystemmetrics(int index);

}  // namespace wsys

#endif
