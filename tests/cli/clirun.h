// Runs talven-cli's commands in-process in a fresh workspace (see
// tests/netcmds/workspace.h) and keeps the exit status and both streams.
#ifndef TESTS_CLI_CLIRUN_H
#define TESTS_CLI_CLIRUN_H

#include <cstdio>
#include <string>
#include <vector>

#include "cli/clargs.h"
#include "cli/clicmds.h"
#include "tests/netcmds/workspace.h"

struct Clirestype {
  int status;
  std::string out, err;
};

inline std::string fnslurp(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

// talven-cli WORDS... as main runs it (without -C: the test is in its workspace).
inline Clirestype fncli(std::vector<std::string> words) {
  words.insert(words.begin(), "talven-cli");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  Clirestype r;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Clargstype args;
  std::string why;
  if (!fnparseargs(int(words.size()), argv.data(), &args, &why)) {
    std::fprintf(err, "talven-cli: %s\n", why.c_str());
    r.status = 2;
  } else {
    r.status = fnruncommand(args, out, err);
  }
  r.out = fnslurp(out);
  r.err = fnslurp(err);
  return r;
}

// Copies the sample workspace's files of net name (net, training and input file).
inline void fncopyexample(const std::string& name) {
  std::string ex = TALVEN_EXAMPLES;
  for (std::string f : {"NET/" + name + ".NET", "PATTERN/" + name + ".PAT", "INPUT/" + name + ".INP"})
    Workspacetest::fnwritefile(f, Workspacetest::fnreadfile(ex + "/" + f));
}

#endif
