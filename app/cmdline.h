// The program's command line: options, the workspace folder, and the texts
// of --help and --version. Qt-free.
#ifndef APP_CMDLINE_H
#define APP_CMDLINE_H

#include <string>

#include "base/talven.h"

// What the command line asks for.
struct Cmdlinetype {
  Boolean help;           // --help, -h
  Boolean version;        // --version
  const char* dir;        // the workspace folder; null: none given
  uint16_t commands[16];  // --command N: posted to the frame once it stands
  int ncommands;
  const char* screenshot;  // --screenshot FILE; null: none
};

// Exit code of a command line that is not understood.
const int USAGEEXIT = 2;

// Reads argv[1..argc-1] into cl. F when an option is unknown, lacks its
// value or has a bad one, or more than one folder is given; err then
// says what (one line, without the program name).
Boolean fnparsecmdline(int argc, char* const* argv, Cmdlinetype* cl, std::string* err);
// The text of --help and of a command line not understood.
const char* fnusagetext();
// The text of --version.
const char* fnversiontext();
// What main does before anything else: prints help, version or the usage
// with err and returns the exit code (0, 0, USAGEEXIT); -1 when the program
// is to start.
int fnearlyexit(int argc, char* const* argv);

#endif
