// Single instance: an flock on a lock file in the user's runtime directory
// ($XDG_RUNTIME_DIR, else /tmp) decides whether another copy runs.
#ifndef WSYS_QT_INSTANCE_H
#define WSYS_QT_INSTANCE_H

#include "app/talven.h"

namespace wsys {

// Tries to take the lock "<name>.lock" (name: letters, digits, '-' and '_'
// only). Returns 0 when this process now holds it (kept until
// fnreleaseinstance or exit), 1 (the hprevinst) when another holder has it.
// A lock file that cannot be opened at all counts as no other instance.
Handle fnprevinstance(const char* name);
// Releases the lock taken by fnprevinstance; F when none is held.
Boolean fnreleaseinstance();
// The lock file's path for name ("" for a bad name).
const char* fninstancelockpath(const char* name);

}  // namespace wsys

#endif
