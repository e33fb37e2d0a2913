// The command line of talven-cli: a command word (two for "patterns"), its
// positional words and its options, checked against the command's table of
// options. Parsing decides nothing about files or nets.
#ifndef CLI_CLARGS_H
#define CLI_CLARGS_H

#include <string>
#include <vector>

#include "base/talven.h"

enum Clcmdtype : int16 {
  CLHELP, CLVERSION, CLBUILD, CLTRAIN, CLTEST, CLEVAL, CLINFO, CLEXPORT, CLPATIMPORT, CLPATEXPORT,
  CLPATGENERATE, CLPATIMPORTIDX, CLPATIMPORTFANN
};

struct Cloptiontype {
  std::string name;   // without the leading "--"
  std::string value;  // empty for a flag
};

struct Clargstype {
  std::string dir;                 // -C DIR; empty: the current directory
  Clcmdtype cmd;
  std::vector<std::string> words;  // positional words after the command
  std::vector<Cloptiontype> opts;  // in the order given; a later one wins
};

// Parses argv; F with the reason in *why for a usage error.
Boolean fnparseargs(int argc, char** argv, Clargstype* args, std::string* why);
// The value of option name, or null when it was not given.
const std::string* fnoption(const Clargstype& args, const char* name);
// T when flag name was given after every flag of its group that contradicts it
// (for --unipolar against --bipolar, ...): the last one given wins.
Boolean fnlastof(const Clargstype& args, const char* name, const char* other);

// Strict number words: the whole word, within [min, max].
Boolean fnparselong(const std::string& s, long32 min, long32 max, long32* val);
Boolean fnparsefloat(const std::string& s, float* val);

// The text of --help: every command, its options and their defaults.
extern const char* const CLUSAGE;

#endif
