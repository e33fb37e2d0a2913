// The checks of a new net's name, sizes and flags, as the Build dialogs
// apply them; Qt-free, for the command-line tool and the tests too.
#ifndef PANELS_NETCHECK_H
#define PANELS_NETCHECK_H

#include <string>

#include "base/talven.h"

struct Netdattype;

// Each returns null when the entry is acceptable, else the reason shown.
const char* fnnetnameerror(const char* name);       // 1-8 of A-Z a-z 0-9 _ -, no leading -
const char* fnnetheaderror(const Netdattype* netdat);  // sizes, flags and pool
// A pattern file name: a net name, and not TFILE in any case (the tables'
// temporary files).
const char* fnpatnameerror(const char* name);

// Pool blocks of 16384 bytes the engine takes to build the net the record
// describes (the first block included); a result above fnpoolmaxblocks()
// (engine/netbas.h) means "does not fit". Counting stops at 2^31 - 1.
long32 fnpoolblocks(const Netdattype* netdat);
// The least pool limit (32 MiB); the real one is fnpoolmaxblocks().
const long32 POOLBLOCKS = 2048;
// A count of blocks as memory: "512 MiB", "1.5 GiB".
std::string fnpoolsizetext(long32 blocks);

#endif
