// The help viewer: our own HTML pages (resources/help/, built into the
// program) in a QTextBrowser window. A context number selects the page
// through resources/help/contexts.txt (lines "<number> <file>.html";
// an unknown number or a missing table opens index.html). Replaceable by
// a hook for tests. Escape closes the viewer.
#ifndef WSYS_QT_HELP_H
#define WSYS_QT_HELP_H

#include "base/talven.h"

namespace wsys {

// Commands of fnwinhelp.
enum Helpcmdtype : unsigned { HELPCONTEXT = 1, HELPQUIT = 2, HELPCONTENTS = 3 };

// HELPCONTEXT opens (or brings forward) the viewer at the page of context
// data; HELPCONTENTS at index.html; HELPQUIT closes it. The file name
// ("HELP1.HLP") names the help set and must not be empty. F when the
// command is unknown or the page is missing. Goes through the hook.
Boolean fnwinhelp(Handle hwnd, const char* file, unsigned command, uint32_t data);
// Tests: the viewer is open, and the page it shows ("" when closed).
Boolean fnhelpisopen();
const char* fnhelppage();

typedef Boolean (*Helphooktype)(Handle hwnd, const char* file, unsigned command, uint32_t data);
// Installs a hook (null = the real viewer); returns the one before.
Helphooktype fnsethelphook(Helphooktype hook);

}  // namespace wsys

#endif
