// Single instance: an flock on a lock file in the user's runtime directory
// ($XDG_RUNTIME_DIR, else /tmp) decides whether another copy runs; a local
// socket beside it lets a second copy bring the first one's frame forward.
#ifndef WSYS_QT_INSTANCE_H
#define WSYS_QT_INSTANCE_H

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
// Asks the copy holding the lock of name to bring its frame to the front;
// F when no copy answers within half a second.
Boolean fncallprevinstance(const char* name);
// Releases the lock taken by fnprevinstance (and stops listening); F when
// none is held.
Boolean fnreleaseinstance();
// The lock file's path for name ("" for a bad name).
const char* fninstancelockpath(const char* name);

}  // namespace wsys

#endif
