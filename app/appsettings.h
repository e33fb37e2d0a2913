// What the program keeps between runs in the settings file
// (wsys/qt/settings.h): the frame's place and the recently used nets.
#ifndef APP_APPSETTINGS_H
#define APP_APPSETTINGS_H

#include <string>
#include <vector>

#include "base/talven.h"

// The most recently used nets kept.
const int MAXRECENTNETS = 8;

// Gives the frame, not yet shown, the size and place it had when it was
// last closed and shows it (maximised again when it was). F when no usable
// place is kept: nothing is done.
Boolean fnrestoreframe(Handle hframe);
// Keeps the frame's size and place (a maximised frame is maximised next
// time, with its normal place kept; a minimised one keeps nothing new).
void fnsaveframe(Handle hframe);

// Whether a test opens its result table and recall window (default yes).
Boolean fnshowtestsetting();
void fnkeepshowtest(Boolean on);

// Puts a net name first in the recently used nets.
void fnaddrecentnet(const char* name);
// The recently used nets, most recent first.
std::vector<std::string> fnrecentnets();

#endif
