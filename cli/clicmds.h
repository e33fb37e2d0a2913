// The commands of talven-cli over the registry and the file store, through
// the same steps as the desktop program's commands (store/netops,
// engine/trainrun, interchange/). Each returns the exit status: 0 success,
// 1 the work failed (its reason printed to err), 2 a usage error.
#ifndef CLI_CLICMDS_H
#define CLI_CLICMDS_H

#include <cstdio>

#include "cli/clargs.h"

// Runs the parsed command in the current directory; out gets the results,
// err the reasons and the progress line.
int fnruncommand(const Clargstype& args, std::FILE* out, std::FILE* err);

#endif
