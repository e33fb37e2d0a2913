// talven-cli: builds, trains, tests and exports nets of a workspace without
// the desktop program.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/clargs.h"
#include "cli/clicmds.h"

int main(int argc, char** argv) {
  Clargstype args;
  std::string why;
  if (!fnparseargs(argc, argv, &args, &why)) {
    std::fprintf(stderr, "talven-cli: %s\nTry 'talven-cli --help'.\n", why.c_str());
    return 2;
  }
  if (!args.dir.empty() && ::chdir(args.dir.c_str()) != 0) {
    std::fprintf(stderr, "talven-cli: cannot work in %s: %s\n", args.dir.c_str(),
                 std::strerror(errno));
    return 1;
  }
  return fnruncommand(args, stdout, stderr);
}
