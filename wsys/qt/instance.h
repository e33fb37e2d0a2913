// Single instance: an flock on a lock file in the user's runtime directory
// ($XDG_RUNTIME_DIR, else /tmp) decides whether another copy runs; a local
// socket beside it (the user's only) lets a second copy bring the first
// one's frame forward and hand it a text, the folder it was started with.
#ifndef WSYS_QT_INSTANCE_H
#define WSYS_QT_INSTANCE_H

#include <string>

#include "base/talven.h"

namespace wsys {

// Tries to take the lock "<name>.lock" (name: letters, digits, '-' and '_'
// only). Returns 0 when this process now holds it (kept until
// fnreleaseinstance or exit), 1 (the hprevinst) when another holder has it.
// A lock file that cannot be opened at all counts as no other instance.
Handle fnprevinstance(const char* name);
// While this process holds the lock of name: listens on the socket
// "<name>.sock" beside the lock file, and each copy that connects brings
// the frame to the front (restored when minimised, raised, activated). F
// when the socket cannot be made (a second copy then cannot call).
Boolean fnlisteninstance(const char* name);
// Asks the copy holding the lock of name to bring its frame to the front
// and hands it text (null or "": none; at most INSTANCETEXTMAX bytes, no NUL);
// F when no copy took it within half a second.
Boolean fncallprevinstance(const char* name, const char* text = nullptr);
const int INSTANCETEXTMAX = 4096;
// A listening copy posts command to its frame after each call (0: none);
// the calls' texts wait, oldest first, for fntakeinstancetext.
void fnsetinstancecommand(uint16_t command);
// The oldest text handed by a call and not yet taken (a call that sent
// none or too much hands ""); F when none waits.
Boolean fntakeinstancetext(std::string* text);
// Releases the lock taken by fnprevinstance (and stops listening); F when
// none is held.
Boolean fnreleaseinstance();
// The lock file's path for name ("" for a bad name).
const char* fninstancelockpath(const char* name);

}  // namespace wsys

#endif
