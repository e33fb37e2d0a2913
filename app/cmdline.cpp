// The program's command line.
#include "app/cmdline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef TALVEN_VERSION
// Used when the build defines no version itself; any replacement must also be a string literal,
// since VERSION joins it to its neighbours at compile time.
#define TALVEN_VERSION "1.0"
#endif

namespace {

const char* const USAGE =
    "Usage: talven [OPTION]... [DIR]\n"
    "A simulator of classic neural networks: Hopfield, BAM, perceptron,\n"
    "multilayer perceptron, Hamming, ART1 and Kohonen nets.\n"
    "\n"
    "DIR is the workspace: a folder with the folders NET, PATTERN, INPUT and\n"
    "OUTPUT (those missing are made). Without DIR, the current folder is the\n"
    "workspace when it holds any of them; otherwise ~/Talven (Talven in the\n"
    "documents folder when one is set), made with the example nets on first\n"
    "start.\n"
    "\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "      --command N      post menu command N once the frame stands (scripts)\n"
    "      --screenshot FILE  save the frame as PNG once idle, then end (scripts)\n";

const char* const VERSION = "Talven " TALVEN_VERSION "\n";

// The value of option argv[*i], taken from argv[*i + 1]; null when none.
const char* fnoptvalue(int argc, char* const* argv, int* i) {
  if (*i + 1 >= argc) return nullptr;
  // Moves the caller's index too, so the parsing loop skips the value. A leading dash is not
  // looked at: "--screenshot --help" names a file "--help".
  return argv[++*i];
}

Boolean fnaddcommand(const char* s, Cmdlinetype* cl) {
  // A null s is an option without its value. The limit 16 is the size of commands in Cmdlinetype;
  // change both together.
  if (!s || !*s || cl->ncommands >= 16) return F;
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  // With "12x" end stops at the x, so the number is refused. A number too big for long comes back
  // as LONG_MAX and fails the upper limit, which also keeps the cast lossless.
  if (*end || v < 1 || v > 65535) return F;
  cl->commands[cl->ncommands++] = (uint16_t)v;
  return T;
}

}  // namespace

Boolean fnparsecmdline(int argc, char* const* argv, Cmdlinetype* cl, std::string* err) {
  std::memset(cl, 0, sizeof *cl);
  err->clear();
  Boolean optionsdone = F;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    // A lone "-" or an empty argument counts as the folder, and so does "-x" after "--".
    if (optionsdone || a[0] != '-' || a[1] == '\0') {
      if (cl->dir) {
        *err = std::string("more than one folder given: '") + a + "'";
        return F;
      }
      // Points into argv, as screenshot does, so argv must outlive cl.
      cl->dir = a;
    } else if (std::strcmp(a, "--") == 0) {
      optionsdone = T;
    } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      // Parsing goes on: "--help --bogus" still fails, and fnearlyexit then returns USAGEEXIT.
      cl->help = T;
    } else if (std::strcmp(a, "--version") == 0) {
      cl->version = T;
    } else if (std::strcmp(a, "--command") == 0) {
      if (!fnaddcommand(fnoptvalue(argc, argv, &i), cl)) {
        *err = "option '--command' needs a command number from 1 to 65535 (at most 16 of them)";
        return F;
      }
    } else if (std::strcmp(a, "--screenshot") == 0) {
      cl->screenshot = fnoptvalue(argc, argv, &i);
      if (!cl->screenshot || !*cl->screenshot) {
        *err = "option '--screenshot' needs a file name";
        return F;
      }
    } else {
      *err = std::string("unknown option '") + a + "'";
      return F;
    }
  }
  return T;
}

const char* fnusagetext() { return USAGE; }
const char* fnversiontext() { return VERSION; }

int fnearlyexit(int argc, char* const* argv) {
  // Dropped on return, so after -1 the options must be parsed again to be used.
  Cmdlinetype cl;
  std::string err;
  if (!fnparsecmdline(argc, argv, &cl, &err)) {
    std::fprintf(stderr, "talven: %s\n%s", err.c_str(), USAGE);
    return USAGEEXIT;
  }
  if (cl.help) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  if (cl.version) {
    std::fputs(VERSION, stdout);
    return 0;
  }
  return -1;
}
