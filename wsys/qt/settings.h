// Settings kept between runs: one INI file (QSettings) under the user's
// configuration folder, $XDG_CONFIG_HOME/talven/talven.conf (default
// ~/.config/talven/talven.conf).
//
// Keys are "group/name" of letters, digits and '_' (e.g. "trainwnd/speed").
// Until fnloadsettings succeeds every get returns its default and every set
// is dropped, so tests and tools that never load settings touch no file.
// A value read from the file is outside input: a number is given back only
// when it parses and lies within the caller's range, else the default.
#ifndef WSYS_QT_SETTINGS_H
#define WSYS_QT_SETTINGS_H

#include <string>
#include <vector>

#include "base/talven.h"

namespace wsys {

// Opens the settings file at path (null: the user's file above). A file
// that is damaged or cannot be read is ignored: the settings start empty
// (every get gives its default) and F is returned. A damaged file is
// renamed to path + ".damaged" and replaced when the settings are saved.
// Replaces settings loaded before.
Boolean fnloadsettings(const char* path);
// Writes the settings to their file now (they are also written at
// fnclosesettings). F when nothing is loaded or the file cannot be written.
Boolean fnsavesettings();
// Saves and forgets the settings; gets give defaults again.
void fnclosesettings();
// The settings file's path ("" when none is loaded).
std::string fnsettingspath();

// A whole number: def when absent, not a number or outside lo..hi.
long32 fngetsettingnum(const char* key, long32 def, long32 lo, long32 hi);
void fnsetsettingnum(const char* key, long32 value);
// A text of at most maxlen characters: def when absent or longer.
std::string fngetsettingtext(const char* key, const char* def, int maxlen);
void fnsetsettingtext(const char* key, const char* value);
// A list of texts, each of at most maxlen characters (longer ones are
// left out), at most maxn of them: empty when absent.
std::vector<std::string> fngetsettinglist(const char* key, int maxlen, int maxn);
void fnsetsettinglist(const char* key, const std::vector<std::string>& values);
// Removes a key (a group name removes the whole group).
void fnremovesetting(const char* key);

}  // namespace wsys

#endif
