#include "cli/clargs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

struct Cloptdeftype {
  const char* name;
  Boolean value;  // takes a value
};

const Cloptdeftype buildopts[] = {
    {"neurons", T}, {"inputs", T}, {"hidden", T}, {"outputs", T}, {"unipolar", F},
    {"bipolar", F}, {"binary-inputs", F}, {"continuous-inputs", F}, {"binary-outputs", F},
    {"continuous-outputs", F}, {"seed", T}, {"force", F}, {nullptr, F}};
const Cloptdeftype trainopts[] = {
    {"learning-rate", T}, {"error", T}, {"max-epochs", T}, {"curve", T}, {nullptr, F}};
const Cloptdeftype noopts[] = {{nullptr, F}};
const Cloptdeftype importopts[] = {
    {"inputs", T}, {"outputs", T}, {"input-file", F}, {"unipolar", F}, {"bipolar", F},
    {"binary-inputs", F}, {"continuous-inputs", F}, {"binary-outputs", F},
    {"continuous-outputs", F}, {"force", F}, {nullptr, F}};
const Cloptdeftype exportopts[] = {{"input-file", F}, {"result", F}, {nullptr, F}};
const Cloptdeftype generateopts[] = {
    {"count", T}, {"noise", T}, {"seed", T}, {"classes", T}, {"size", T}, {"unipolar", F},
    {"bipolar", F}, {"split", T}, {"force", F}, {nullptr, F}};

struct Clcmddeftype {
  const char* word;
  const char* word2;  // second word, or null
  Clcmdtype cmd;
  size_t minwords, maxwords;
  const Cloptdeftype* opts;
};

const Clcmddeftype commands[] = {
    {"build", nullptr, CLBUILD, 2, 2, buildopts},
    {"train", nullptr, CLTRAIN, 1, 1, trainopts},
    {"test", nullptr, CLTEST, 1, 1, noopts},
    {"eval", nullptr, CLEVAL, 2, 1000000, noopts},
    {"info", nullptr, CLINFO, 1, 1, noopts},
    {"export", nullptr, CLEXPORT, 2, 2, noopts},
    {"patterns", "import", CLPATIMPORT, 2, 2, importopts},
    {"patterns", "export", CLPATEXPORT, 2, 2, exportopts},
    {"patterns", "generate", CLPATGENERATE, 2, 2, generateopts},
};

const Cloptdeftype* fnfindopt(const Cloptdeftype* defs, const std::string& name) {
  for (; defs->name; defs++)
    if (name == defs->name) return defs;
  return nullptr;
}

// A word that is a number (eval's values may be negative) is no option.
Boolean fnisoption(const char* w) { return w[0] == '-' && w[1] == '-' && w[2] ? T : F; }

}  // namespace

Boolean fnparseargs(int argc, char** argv, Clargstype* args, std::string* why) {
  args->dir.clear();
  args->words.clear();
  args->opts.clear();
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "-C") == 0) {
    if (i + 1 >= argc || !argv[i + 1][0]) {
      *why = "-C needs a directory";
      return F;
    }
    args->dir = argv[i + 1];
    i += 2;
  }
  if (i >= argc) {
    *why = "no command given";
    return F;
  }
  std::string word = argv[i++];
  if (word == "--help" || word == "-h" || word == "help") {
    args->cmd = CLHELP;
    return T;
  }
  if (word == "--version") {
    args->cmd = CLVERSION;
    return T;
  }
  const Clcmddeftype* def = nullptr;
  for (const Clcmddeftype& c : commands) {
    if (word != c.word) continue;
    if (c.word2 && (i >= argc || std::strcmp(argv[i], c.word2) != 0)) continue;
    def = &c;
  }
  if (!def) {
    *why = word == "patterns" ? "patterns needs import or export (or generate, import-idx, import-fann)"
                              : "unknown command \"" + word + "\"";
    return F;
  }
  if (def->word2) i++;
  args->cmd = def->cmd;
  for (; i < argc; i++) {
    const char* w = argv[i];
    if (!fnisoption(w)) {
      args->words.push_back(w);
      continue;
    }
    std::string name = w + 2, value;
    size_t eq = name.find('=');
    Boolean inline_value = eq != std::string::npos ? T : F;
    if (inline_value) {
      value = name.substr(eq + 1);
      name.erase(eq);
    }
    const Cloptdeftype* opt = fnfindopt(def->opts, name);
    if (!opt) {
      *why = "unknown option --" + name + " for " + def->word + (def->word2 ? std::string(" ") + def->word2 : "");
      return F;
    }
    if (opt->value && !inline_value) {
      if (i + 1 >= argc) {
        *why = "--" + name + " needs a value";
        return F;
      }
      value = argv[++i];
    } else if (!opt->value && inline_value) {
      *why = "--" + name + " takes no value";
      return F;
    }
    args->opts.push_back({name, value});
  }
  if (args->words.size() < def->minwords || args->words.size() > def->maxwords) {
    *why = std::string(def->word) + (def->word2 ? std::string(" ") + def->word2 : "") +
           ": wrong number of arguments";
    return F;
  }
  return T;
}

const std::string* fnoption(const Clargstype& args, const char* name) {
  const std::string* found = nullptr;
  for (const Cloptiontype& o : args.opts)
    if (o.name == name) found = &o.value;
  return found;
}

Boolean fnlastof(const Clargstype& args, const char* name, const char* other) {
  Boolean last = F;
  for (const Cloptiontype& o : args.opts) {
    if (o.name == name) last = T;
    if (o.name == other) last = F;
  }
  return last;
}

Boolean fnparselong(const std::string& s, long32 min, long32 max, long32* val) {
  if (s.empty() || s.size() > 12 || s == "-") return F;
  for (size_t k = 0; k < s.size(); k++)
    if (!(s[k] >= '0' && s[k] <= '9') && !(k == 0 && s[k] == '-')) return F;
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno || v < min || v > max) return F;
  *val = static_cast<long32>(v);
  return T;
}

Boolean fnparsefloat(const std::string& s, float* val) {
  if (s.empty()) return F;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  if (errno || !end || *end || !std::isfinite(v)) return F;
  *val = v;
  return T;
}

const char* const CLUSAGE =
    "usage: talven-cli [-C DIR] COMMAND ...\n"
    "\n"
    "Works in the workspace DIR (default: the current directory), which holds the\n"
    "folders NET, PATTERN, INPUT and OUTPUT, on the files the desktop program uses.\n"
    "\n"
    "  build NAME KIND [options]     build a net with random weights, save NET/NAME.NET\n"
    "      KIND: hopfield (HOP), bam (BAM), perceptron (PER), mlp (MULPER)\n"
    "      --neurons N               Hopfield size (default 25)\n"
    "      --inputs N                inputs (default: BAM 4, perceptrons 2)\n"
    "      --hidden N[,N...]         hidden layer sizes of an mlp (default 2; 0: none)\n"
    "      --outputs N               outputs (default: BAM 4, perceptrons 1)\n"
    "      --unipolar | --bipolar    polarity (default: perceptrons unipolar, HOP/BAM bipolar)\n"
    "      --binary-inputs | --continuous-inputs    (default continuous)\n"
    "      --binary-outputs | --continuous-outputs  (default continuous: sigmoid)\n"
    "      --seed S                  random seed 0..65535 (default: from the clock, printed)\n"
    "      --force                   overwrite an existing net file\n"
    "  train NAME [options]          train on PATTERN/NAME.PAT and save the net\n"
    "      --learning-rate X         (default: the net's own)\n"
    "      --error Y                 required error (default: the net's own)\n"
    "      --max-epochs N            epochs at most, the first included (default 9999999)\n"
    "      --curve FILE.csv          write the error of every epoch\n"
    "  test NAME                     recall INPUT/NAME.INP into OUTPUT/NAME.OUT\n"
    "  eval NAME V1 V2 ...           print the outputs for one input\n"
    "  info NAME                     print kind, sizes, flags, rates, trained state, error\n"
    "  export NAME FILE.onnx         write a perceptron as an ONNX model\n"
    "  patterns import FILE.csv NAME --inputs N --outputs M [--input-file]\n"
    "           [--unipolar|--bipolar] [--binary-inputs|...] [--force]\n"
    "                                CSV (comma or semicolon, header optional) into\n"
    "                                PATTERN/NAME.PAT, or INPUT/NAME.INP with --input-file\n"
    "                                (defaults: unipolar, continuous values)\n"
    "  patterns export NAME FILE.csv [--input-file|--result]\n"
    "                                PATTERN/NAME.PAT (INPUT/NAME.INP, OUTPUT/NAME.OUT) as CSV\n"
    "  patterns generate KIND NAME [--count N] [--noise X] [--seed S] [--classes K]\n"
    "           [--size N] [--unipolar|--bipolar] [--split T,V[,I]] [--force]\n"
    "                                a data set into PATTERN/NAME.PAT; KIND: spirals,\n"
    "                                circles, blobs (--classes, default 3), xor, parity\n"
    "                                (--size bits, default 4), encoder (--size n, default\n"
    "                                8), sine. --count: patterns (parity, encoder: 0, each\n"
    "                                once); --noise: deviation in -1..1 units; --seed\n"
    "                                (default 1). --split 0.6,0.2,0.2: training part as\n"
    "                                NAME, validation as NAMEV, test inputs as\n"
    "                                INPUT/NAME.INP and with outputs as NAMET\n"
    "  --help | --version\n"
    "\n"
    "Exit status: 0 success, 1 the work failed (the reason is printed), 2 usage error.\n";
