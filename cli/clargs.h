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
  CLPATGENERATE, CLPATIMPORTIDX, CLPATIMPORTFANN, CLWEIGHTS
};

// One option of a command: its row in the command's table, which --help
// prints (and --help --json gives with the defaults).
struct Cloptdeftype {
  const char* name;  // without the leading "--"; null ends a table
  const char* arg;   // the value's placeholder ("N"); null for a flag
  const char* dflt;  // the default as --help words it; null: none
  const char* help;  // null: listed with the row before ("--unipolar | --bipolar")
};

// One command: its words, how many positional words it takes, its usage.
struct Clcmddeftype {
  const char* word;
  const char* word2;  // second word, or null
  Clcmdtype cmd;
  size_t minwords, maxwords;
  const char* synopsis;  // the words after the command
  const char* summary;   // what it does; more lines may follow after '\n'
  const Cloptdeftype* opts;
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
  Boolean quiet = F;               // --quiet: only errors
  Boolean json = F;                // --json: one JSON object on stdout
  std::string topic;               // CLHELP: the command asked about; empty: all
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

// The text of --help for topic ("train", "patterns", "patterns import"; empty:
// every command), and the same as one JSON object ("commands": each with
// its usage and options, their values and defaults). F: no such command.
Boolean fnhelptext(const std::string& topic, std::string* text);
Boolean fnhelpjson(const std::string& topic, std::string* json);

#endif
