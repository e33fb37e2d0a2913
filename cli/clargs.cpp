/*
 * Turns the command line into a Clargstype and prints the help, both from one set of command and
 * option tables. fnparseargs reads an optional -C DIR, then common flags, then the command word,
 * then arguments and options in any mix; on failure it returns F with a reason in *why. Option
 * values are stored as plain text, and fnoption, fnlastof, fnparselong and fnparsefloat read them
 * afterwards. fnhelptext and fnhelpjson walk the same tables, so a new row is accepted by the
 * parser and shown in the help at once.
 */
#include "cli/clargs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cli/cljson.h"
#include "engine/netbas.h"
#include "panels/netcheck.h"

namespace {

// ---- the commands and their options: one table each, which --help prints

const Cloptdeftype buildopts[] = {
    {"neurons", "N", "25", "Hopfield size"},
    {"inputs", "N", "BAM 4, perceptrons 2", "inputs"},
    {"hidden", "N[,N...]", "2", "hidden layer sizes of an mlp, 0: none"},
    {"outputs", "N", "BAM 4, perceptrons 1", "outputs"},
    {"unipolar", nullptr, "perceptrons unipolar, HOP/BAM bipolar", "polarity"},
    {"bipolar", nullptr, nullptr, nullptr},
    {"binary-inputs", nullptr, "continuous", "inputs"},
    {"continuous-inputs", nullptr, nullptr, nullptr},
    {"binary-outputs", nullptr, "continuous: sigmoid", "outputs"},
    {"continuous-outputs", nullptr, nullptr, nullptr},
    {"seed", "S", "from the clock in nanoseconds and the process, printed", "random seed 0..65535"},
    {"force", nullptr, nullptr, "overwrite an existing net file"},
    {"epsilon", "E", "1/(2 outputs)", "hamming: MAXNET inhibition, above 0 and below 1/outputs"},
    {"vigilance", "R", "0.7", "art1: vigilance rho, above 0 and at most 1"},
    {"l", "L", "2", "art1: L, above 1"},
    {"rows", "R", "5", "kohonen: grid rows"},
    {"cols", "C", "5", "kohonen: grid columns"},
    {"alpha", "A", "0.5", "kohonen: learning rate of the first epoch"},
    {"alpha-end", "A", "0.01", "kohonen: learning rate of the last epoch"},
    {"sigma", "S", "half the larger side", "kohonen: neighbourhood radius of the first epoch"},
    {"sigma-end", "S", "1", "kohonen: neighbourhood radius of the last epoch"},
    {"linear", nullptr, "linear", "kohonen: how rate and radius fall"},
    {"exponential", nullptr, nullptr, nullptr},
    {"epochs", "E", "100", "art1: epoch limit; kohonen: epochs of the schedule"},
    {nullptr, nullptr, nullptr, nullptr}};
// A row is name, value placeholder, default and help. A null placeholder marks a flag, which is
// what the parser checks. The default is text for the help and is not filled in by the parser, so
// changing it here changes no behaviour. The row of nulls ends the table; without it the loops
// over the table would run past its end.
const Cloptdeftype trainopts[] = {
    {"learning-rate", "X", "the net's own", "learning rate"},
    {"error", "Y", "the net's own", "required error"},
    {"max-epochs", "N", "9999999", "epochs at most, the first included"},
    {"curve", "FILE.csv", nullptr, "write the error of every epoch (-: standard output)"},
    {"save-untrained", nullptr, nullptr, "save the net even when it is not trained (exit 3)"},
    {"epochs", "E", "the net's own", "art1: epoch limit; kohonen: epochs of the schedule"},
    {"epsilon", "E", "the net's own", "hamming: MAXNET inhibition"},
    {"vigilance", "R", "the net's own", "art1: vigilance"},
    {"l", "L", "the net's own", "art1: L"},
    {"alpha", "A", "the net's own", "kohonen: learning rate of the first epoch"},
    {"alpha-end", "A", "the net's own", "kohonen: learning rate of the last epoch"},
    {"sigma", "S", "the net's own", "kohonen: radius of the first epoch"},
    {"sigma-end", "S", "the net's own", "kohonen: radius of the last epoch"},
    {"linear", nullptr, "the net's own", "kohonen: how rate and radius fall"},
    {"exponential", nullptr, nullptr, nullptr},
    {"method", "RULE", "the net's own (online)", "online, batch, rprop or quickprop"},
    {"momentum", "X", "0; quickprop: growth limit 1.75", "momentum of online and batch"},
    {"decay", "X", "0; quickprop 0.0001", "weight decay (L2)"},
    {"delta0", "X", "0.1", "rprop: first step"},
    {"delta-min", "X", "1e-6", "rprop: smallest step"},
    {"delta-max", "X", "50", "rprop: largest step"},
    {"shuffle", nullptr, "file order", "online: a new pattern order every epoch"},
    {"seed", "S", "1", "seed of the shuffled order, 0..65535"},
    {"validation", "NAME", nullptr, "PATTERN/NAME.PAT: its error every epoch, early stopping"},
    {"patience", "K", "20", "stop after K epochs without a lower validation error"},
    {"threads", "N", "every core", "threads of batch, rprop and quickprop epochs"},
    {nullptr, nullptr, nullptr, nullptr}};
const Cloptdeftype testopts[] = {
    {"labelled", "NAME", nullptr,
     "test PATTERN/NAME.PAT instead: error, accuracy and confusion matrix"},
    {nullptr, nullptr, nullptr, nullptr}};
// Holds the end row alone: fnoptrows, fnfindopt and fnoptsjson read the first row unasked, so a
// command without options needs this table and not a null pointer.
const Cloptdeftype noopts[] = {{nullptr, nullptr, nullptr, nullptr}};
// Row order matters: a row with null help is an alternative to the row above it, and the text help
// prints both on one line. A row put between --unipolar and --bipolar would take --bipolar over as
// its own alternative.
const Cloptdeftype importopts[] = {
    {"inputs", "N", nullptr, "inputs of a pattern (required)"},
    {"outputs", "M", nullptr, "outputs of a pattern (required for a training file)"},
    {"input-file", nullptr, nullptr, "make INPUT/NAME.INP, an input file"},
    {"unipolar", nullptr, "unipolar", "polarity"},
    {"bipolar", nullptr, nullptr, nullptr},
    {"binary-inputs", nullptr, "continuous", "inputs"},
    {"continuous-inputs", nullptr, nullptr, nullptr},
    {"binary-outputs", nullptr, "continuous", "outputs"},
    {"continuous-outputs", nullptr, nullptr, nullptr},
    {"force", nullptr, nullptr, "overwrite an existing pattern file"},
    {"exact", nullptr, nullptr, "refuse a file with values that three decimals would change"},
    {"separator", "SEP", "the first line tells", "the separator: , or ; or tab"},
    {"class-column", "K", nullptr,
     "column K holds class names: one-hot outputs, one per class (--inputs and --outputs then optional)"},
    {"scale", "minmax|zscore", nullptr,
     "inputs into the value range: min-max, or z-scores / 3 clipped; kept in NAME.SCL beside the file"},
    {"scale-like", "NAME", nullptr, "inputs (and classes) scaled as the file NAME was (its NAME.SCL)"},
    {nullptr, nullptr, nullptr, nullptr}};
const Cloptdeftype exportopts[] = {
    {"input-file", nullptr, nullptr, "export INPUT/NAME.INP"},
    {"result", nullptr, nullptr, "export OUTPUT/NAME.OUT"},
    {nullptr, nullptr, nullptr, nullptr}};
// Brackets in a placeholder are only shown to the user. A value such as 100,20 for --split reaches
// args->opts as one string, not yet taken apart.
const Cloptdeftype generateopts[] = {
    {"count", "N", "parity, encoder: 0, each once", "patterns"},
    {"noise", "X", "by kind", "deviation of the noise in -1..1 units, 0..1"},
    {"seed", "S", "1", "random seed"},
    {"classes", "K", "3", "classes of blobs"},
    {"size", "N", "parity 4, encoder 8", "bits of parity, n of encoder"},
    {"unipolar", nullptr, nullptr, "polarity"},
    {"bipolar", nullptr, nullptr, nullptr},
    {"binary-inputs", nullptr, "continuous", "inputs (parity, encoder without noise)"},
    {"continuous-inputs", nullptr, nullptr, nullptr},
    {"binary-outputs", nullptr, "continuous", "outputs (not the sine)"},
    {"continuous-outputs", nullptr, nullptr, nullptr},
    {"split", "T,V[,I]", nullptr,
     "training part as NAME, validation as NAMEV, test inputs as INPUT/NAME.INP and with outputs as NAMET"},
    {"force", nullptr, nullptr, "overwrite existing pattern files"},
    {nullptr, nullptr, nullptr, nullptr}};
// --binary and --binary-inputs can stand side by side because fnfindopt compares whole names; an
// abbreviation is not accepted.
const Cloptdeftype idxopts[] = {
    {"binary", nullptr, "grey levels scaled", "thresholded to the two levels (binary inputs)"},
    {"threshold", "T", "128", "binary: the lowest byte 1..255 taken as high"},
    {"count", "N", "all", "the first N images"},
    {"outputs", "M", "the largest label + 1", "outputs, one per label"},
    {"binary-inputs", nullptr, "continuous", "inputs (with --binary)"},
    {"continuous-inputs", nullptr, nullptr, nullptr},
    {"binary-outputs", nullptr, "continuous", "outputs"},
    {"continuous-outputs", nullptr, nullptr, nullptr},
    {"unipolar", nullptr, "unipolar", "polarity"},
    {"bipolar", nullptr, nullptr, nullptr},
    {"force", nullptr, nullptr, "overwrite an existing pattern file"},
    {nullptr, nullptr, nullptr, nullptr}};
const Cloptdeftype fannopts[] = {
    {"unipolar", nullptr, "unipolar", "polarity"},
    {"bipolar", nullptr, nullptr, nullptr},
    {"binary-inputs", nullptr, "continuous", "inputs"},
    {"continuous-inputs", nullptr, nullptr, nullptr},
    {"binary-outputs", nullptr, "continuous", "outputs"},
    {"continuous-outputs", nullptr, nullptr, nullptr},
    {"scale", "minmax|zscore", nullptr, "inputs into the value range, kept in NAME.SCL"},
    {"scale-like", "NAME", nullptr, "inputs scaled as the file NAME was (its NAME.SCL)"},
    {"exact", nullptr, nullptr, "refuse a file with values that three decimals would change"},
    {"force", nullptr, nullptr, "overwrite an existing pattern file"},
    {nullptr, nullptr, nullptr, nullptr}};
// --size means something else here than for patterns generate. The two do not clash, since a name
// is looked up in the table of the command given and then in commonopts.
const Cloptdeftype weightsopts[] = {
    {"layer", "K", "1", "the layer pair K (its receivers in layer K + 1); pictures: all without it"},
    {"png", "FILE.png", nullptr, "the weights as a PNG picture"},
    {"svg", "FILE.svg", nullptr, "the weights as an SVG picture"},
    {"csv", "FILE.csv", nullptr, "the weights of the layer pair, a row per receiving neuron"},
    {"size", "WxH", "1200x800", "size of the picture in pixels"},
    {"no-fields", nullptr, nullptr, "Hinton diagrams also where the inputs form a picture"},
    {nullptr, nullptr, nullptr, nullptr}};
// Taken by every command.
const Cloptdeftype commonopts[] = {
    {"quiet", nullptr, nullptr, "print only errors (and the data asked for)"},
    {"json", nullptr, nullptr, "print the result as one JSON object (info, eval, test, train, --help)"},
    {"help", nullptr, nullptr, "print the usage of the command and exit"},
    {"memory", "MIB", "a quarter of this machine's memory",
     "the most memory one net may take, in MiB (32 at least)"},
    {nullptr, nullptr, nullptr, nullptr}};

// The two numbers are the least and the most arguments after the command words, options not
// counted: patterns import-idx takes exactly 3. For eval the upper number is merely large, as the
// count of values depends on the net. Line breaks in a summary become indented lines in the help,
// and the order of the rows is the order in which the help lists them.
const Clcmddeftype commands[] = {
    {"build", nullptr, CLBUILD, 2, 2, "NAME KIND [options]",
     "build a net with random weights, save NET/NAME.NET\n"
     "KIND: hopfield (HOP), bam (BAM), perceptron (PER), mlp (MULPER), hamming (HAM),\n"
     "art1 (CARGROS), kohonen (KOHONEN)",
     buildopts},
    {"train", nullptr, CLTRAIN, 1, 1, "NAME [options]",
     "train on PATTERN/NAME.PAT and save the net when it is trained", trainopts},
    {"test", nullptr, CLTEST, 1, 1, "NAME [--labelled NAME]",
     "recall INPUT/NAME.INP into OUTPUT/NAME.OUT", testopts},
    {"eval", nullptr, CLEVAL, 2, 1000000, "NAME V1 V2 ...", "print the outputs for one input",
     noopts},
    {"info", nullptr, CLINFO, 1, 1, "NAME", "print kind, sizes, flags, rates, trained state, error",
     noopts},
    {"export", nullptr, CLEXPORT, 2, 2, "NAME FILE.onnx",
     "write a perceptron as an ONNX model (-: standard output)", noopts},
    {"patterns", "import", CLPATIMPORT, 2, 2, "FILE.csv NAME --inputs N --outputs M [options]",
     "CSV (comma, semicolon or tab; header optional; -: standard input) into\n"
     "PATTERN/NAME.PAT, or INPUT/NAME.INP with --input-file",
     importopts},
    {"patterns", "export", CLPATEXPORT, 2, 2, "NAME FILE.csv [--input-file|--result]",
     "PATTERN/NAME.PAT (INPUT/NAME.INP, OUTPUT/NAME.OUT) as CSV (-: standard output)",
     exportopts},
    {"weights", nullptr, CLWEIGHTS, 1, 1, "NAME [--layer K] --png FILE | --svg FILE | --csv FILE",
     "the weights of a net as Hinton diagrams, images or receptive fields (PNG,\n"
     "SVG) or as CSV, as the desktop program's weight window shows them",
     weightsopts},
    {"patterns", "import-idx", CLPATIMPORTIDX, 3, 3, "IMAGES LABELS NAME [options]",
     "IDX image and label files (MNIST, Fashion-MNIST; unpacked) into PATTERN/NAME.PAT:\n"
     "the pixels as inputs scaled to the range (or thresholded), one output per label",
     idxopts},
    {"patterns", "import-fann", CLPATIMPORTFANN, 2, 2, "FILE NAME [options]",
     "a FANN data file (counts of patterns, inputs, outputs; then a line of inputs\n"
     "and a line of outputs per pattern) into PATTERN/NAME.PAT",
     fannopts},
    {"patterns", "generate", CLPATGENERATE, 2, 2, "KIND NAME [options]",
     "a data set into PATTERN/NAME.PAT; KIND: spirals, circles, blobs, xor, parity,\n"
     "encoder, sine",
     generateopts},
};

// Printed in the text help only when no topic is given; CLEXITS ends the text help of a single
// command too.
const char* const CLINTRO =
    "Works in the workspace DIR (default: the current directory), which holds the\n"
    "folders NET, PATTERN, INPUT and OUTPUT, on the files the desktop program uses.\n"
    "With -C, relative file arguments are taken relative to DIR (as git -C does).\n";
const char* const CLEXITS =
    "Exit status: 0 success, 1 the work failed (the reason is printed), 2 usage error,\n"
    "3 not trained (the required error was not reached; the net file is kept as it was).\n";

// The joined name, such as "patterns import", is also what fntopic compares a topic with, so the
// topic fnparseargs stores for COMMAND --help finds its row again.
std::string fncmdname(const Clcmddeftype& c) {
  return std::string(c.word) + (c.word2 ? std::string(" ") + c.word2 : "");
}

// The rows of an options table as --help prints them, indented.
void fnoptrows(const Cloptdeftype* opts, std::string* text) {
  for (const Cloptdeftype* o = opts; o->name; o++) {
    // Rows without help are skipped, because the row above has already printed them.
    if (!o->help) continue;
    std::string left = std::string("--") + o->name + (o->arg ? std::string(" ") + o->arg : "");
    // Gathers the alternatives that follow, up to the next row with a help text or the end row:
    // --unipolar becomes "--unipolar N" only if it had a placeholder, here "--unipolar |
    // --bipolar".
    for (const Cloptdeftype* p = o + 1; p->name && !p->help; p++) left += std::string(" | --") + p->name;
    std::string row = "      " + left;
    // Help texts start in column 32. "      --seed S" has 14 characters and gets 18 blanks; a left
    // part of 32 or more gets two blanks, which also keeps 32 - row.size() from wrapping round.
    row += row.size() < 32 ? std::string(32 - row.size(), ' ') : "  ";
    row += o->help;
    if (o->dflt) row += std::string(" (default: ") + o->dflt + ")";
    *text += row + "\n";
  }
}

void fncmdhelp(const Clcmddeftype& c, std::string* text) {
  std::string head = "  " + fncmdname(c) + " " + c.synopsis;
  std::string summary = c.summary;
  // For a summary of one line nl is npos; substr then takes the whole text and the loop further
  // down does not run.
  size_t nl = summary.find('\n');
  std::string first = summary.substr(0, nl);
  // A short head shares its line with the summary: "  info NAME" has 11 characters and gets 21
  // blanks. A longer one stands alone, with the summary below it in the same column.
  if (head.size() < 32) {
    *text += head + std::string(32 - head.size(), ' ') + first + "\n";
  } else {
    *text += head + "\n" + std::string(32, ' ') + first + "\n";
  }
  while (nl != std::string::npos) {
    // Each pass prints the text between two line breaks. On the last one next is npos, which
    // substr takes as "to the end" and which then ends the loop.
    size_t next = summary.find('\n', nl + 1);
    *text += std::string(32, ' ') + summary.substr(nl + 1, next == std::string::npos ? next : next - nl - 1) + "\n";
    nl = next;
  }
  fnoptrows(c.opts, text);
  // Sizes up to 999999 are taken, but the whole net must fit the pool.
  if (c.cmd == CLBUILD)
    *text += "      A net takes at most " + fnpoolsizetext(fnpoolmaxblocks()) +
             " of memory here (--memory MIB; default a quarter of this machine's).\n";
}

// The commands topic names: one, both of "patterns", or all.
std::vector<const Clcmddeftype*> fntopic(const std::string& topic) {
  // The topic "patterns" matches the first word of five rows, "patterns import" the joined name of
  // one, and "import" alone none. An empty result means an unknown topic. The pointers lead into
  // the static table and so stay valid.
  std::vector<const Clcmddeftype*> found;
  for (const Clcmddeftype& c : commands)
    if (topic.empty() || topic == c.word || topic == fncmdname(c)) found.push_back(&c);
  return found;
}

// Expects the name without its dashes and without "=value"; returns null when no row has exactly
// that name.
const Cloptdeftype* fnfindopt(const Cloptdeftype* defs, const std::string& name) {
  for (; defs->name; defs++)
    if (name == defs->name) return defs;
  return nullptr;
}

// A word that is a number (eval's values may be negative) is no option.
Boolean fnisoption(const char* w) { return w[0] == '-' && w[1] == '-' && w[2] ? T : F; }
// -h needs its own test, since fnisoption wants two dashes and would count it as an argument.
Boolean fnishelp(const char* w) {
  return std::strcmp(w, "--help") == 0 || std::strcmp(w, "-h") == 0 ? T : F;
}

}  // namespace

// Starts by resetting *args, so nothing of an earlier call remains. Returns T with the command,
// its arguments and its options set, or F with *why. Whether a value makes sense, or two options
// go together, is not checked here.
Boolean fnparseargs(int argc, char** argv, Clargstype* args, std::string* why) {
  *args = Clargstype();
  int i = 1;
  // -C is recognised only as the first word after the program name, and an empty directory is
  // refused like a missing one.
  if (i < argc && std::strcmp(argv[i], "-C") == 0) {
    if (i + 1 >= argc || !argv[i + 1][0]) {
      *why = "-C needs a directory";
      return F;
    }
    args->dir = argv[i + 1];
    i += 2;
  }
  // The options of every command may come before it too.
  for (; i < argc && fnisoption(argv[i]) && fnfindopt(commonopts, argv[i] + 2) &&
         !fnfindopt(commonopts, argv[i] + 2)->arg;
       i++) {
    // Only flags get this far: the loop condition stops at a common option that takes a value,
    // such as --memory, and at names not in commonopts.
    if (std::strcmp(argv[i], "--quiet") == 0) args->quiet = T;
    if (std::strcmp(argv[i], "--json") == 0) args->json = T;
    // Leaves without stepping over --help, so that it is read below as the command word. "--json
    // --help" thus gives the whole help as JSON.
    if (std::strcmp(argv[i], "--help") == 0) break;
  }
  if (i >= argc) {
    *why = "no command given";
    return F;
  }
  std::string word = argv[i++];
  if (fnishelp(word.c_str()) || word == "help") {
    args->cmd = CLHELP;
    // The remaining words are joined with blanks, so "help patterns import" asks for the topic
    // "patterns import". Common options other than --json are passed over and do not become part
    // of the topic.
    for (; i < argc; i++) {
      if (std::strcmp(argv[i], "--json") == 0) args->json = T;
      else if (fnisoption(argv[i]) && fnfindopt(commonopts, argv[i] + 2)) continue;
      else args->topic += (args->topic.empty() ? "" : " ") + std::string(argv[i]);
    }
    // Plain help has an empty topic, which matches all commands, so only a topic that names
    // nothing fails.
    if (!fntopic(args->topic).empty()) return T;
    *why = "no command \"" + args->topic + "\"";
    return F;
  }
  if (word == "--version") {
    args->cmd = CLVERSION;
    return T;
  }
  const Clcmddeftype* def = nullptr;
  for (const Clcmddeftype& c : commands) {
    if (word != c.word) continue;
    // A command of two words matches only if the next word is its second one. The test of i comes
    // first, because "patterns" may be the last word given.
    if (c.word2 && (i >= argc || std::strcmp(argv[i], c.word2) != 0)) continue;
    def = &c;
  }
  if (!def) {
    if (word == "patterns") {
      // "patterns --help": the usage of both.
      for (int k = i; k < argc && std::strcmp(argv[k], "--") != 0; k++)
        if (fnishelp(argv[k])) {
          args->cmd = CLHELP;
          // The bare word as topic makes fntopic return all the commands that begin with it.
          args->topic = word;
          for (int m = i; m < argc; m++)
            if (std::strcmp(argv[m], "--json") == 0) args->json = T;
          return T;
        }
      *why = "patterns needs import or export (or generate, import-idx, import-fann)";
    } else {
      *why = "unknown command \"" + word + "\"";
    }
    return F;
  }
  // Steps over the second command word, which would otherwise be counted as an argument.
  if (def->word2) i++;
  args->cmd = def->cmd;
  // COMMAND --help prints its usage, whatever else was given.
  for (int k = i; k < argc && std::strcmp(argv[k], "--") != 0; k++)
    if (fnishelp(argv[k])) {
      // This search comes before the options are parsed, so help is given even beside an unknown
      // option or with arguments missing. Words after "--" are not searched, but a --help standing
      // where an option's value belongs does count.
      args->cmd = CLHELP;
      args->topic = fncmdname(*def);
      for (int m = i; m < argc && std::strcmp(argv[m], "--") != 0; m++)
        if (std::strcmp(argv[m], "--json") == 0) args->json = T;
      return T;
    }
  Boolean optionsend = F;
  for (; i < argc; i++) {
    const char* w = argv[i];
    // Only the first "--" is dropped; a later one is an ordinary argument. This is how an argument
    // that itself begins with two dashes can be given.
    if (!optionsend && std::strcmp(w, "--") == 0) {
      optionsend = T;
      continue;
    }
    // Words with a single dash are arguments too: "-0.5" for eval, and "-" for standard input or
    // output.
    if (optionsend || !fnisoption(w)) {
      args->words.push_back(w);
      continue;
    }
    std::string name = w + 2, value;
    // Splits at the first equals sign, so --curve=a=b.csv is the option curve with the value
    // "a=b.csv".
    size_t eq = name.find('=');
    Boolean inline_value = eq != std::string::npos ? T : F;
    if (inline_value) {
      value = name.substr(eq + 1);
      name.erase(eq);
    }
    const Cloptdeftype* opt = fnfindopt(def->opts, name);
    // The command's own table comes first, so a row there would take precedence over a common one
    // of the same name.
    if (!opt) opt = fnfindopt(commonopts, name);
    if (!opt) {
      *why = "unknown option --" + name + " for " + fncmdname(*def);
      return F;
    }
    if (opt->arg && !inline_value) {
      if (i + 1 >= argc) {
        *why = "--" + name + " needs a value";
        return F;
      }
      // The next word is taken whatever it looks like, so negative numbers work as values. An
      // empty value, as in --seed=, is let through here; fnparselong and fnparsefloat refuse it.
      value = argv[++i];
    } else if (!opt->arg && inline_value) {
      *why = "--" + name + " takes no value";
      return F;
    }
    // The other options, --memory among them, are kept in the order given, repeats included;
    // fnoption and fnlastof depend on that order.
    if (name == "quiet") args->quiet = T;
    else if (name == "json") args->json = T;
    else args->opts.push_back({name, value});
  }
  // Counted last, when options and their values have been sorted out from the arguments; an error
  // in an option is therefore reported before a wrong count.
  if (args->words.size() < def->minwords || args->words.size() > def->maxwords) {
    *why = fncmdname(*def) + ": wrong number of arguments";
    return F;
  }
  return T;
}

// The last of several equal options wins. Null means not given, while a flag that was given yields
// a pointer to an empty string. The pointer leads into args.opts and holds only as long as that
// list is unchanged.
const std::string* fnoption(const Clargstype& args, const char* name) {
  const std::string* found = nullptr;
  for (const Cloptiontype& o : args.opts)
    if (o.name == name) found = &o.value;
  return found;
}

// For pairs such as unipolar and bipolar, where the later one counts: "--unipolar --bipolar" gives
// T for bipolar and F for unipolar. If neither was given, both questions give F, which lets a
// caller keep its default.
Boolean fnlastof(const Clargstype& args, const char* name, const char* other) {
  Boolean last = F;
  for (const Cloptiontype& o : args.opts) {
    if (o.name == name) last = T;
    if (o.name == other) last = F;
  }
  return last;
}

// Takes digits with an optional leading minus; both bounds belong to the range. *val is written
// only on success.
Boolean fnparselong(const std::string& s, long32 min, long32 max, long32* val) {
  // Twelve characters always fit into a long long. A lone "-" must be refused here, because the
  // check of the characters lets it pass and strtoll would make it 0.
  if (s.empty() || s.size() > 12 || s == "-") return F;
  for (size_t k = 0; k < s.size(); k++)
    if (!(s[k] >= '0' && s[k] <= '9') && !(k == 0 && s[k] == '-')) return F;
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  // The range is checked before the cast, while the value is still a long long, so 65536 against a
  // limit of 65535 is refused and nothing is cut off.
  if (errno || v < min || v > max) return F;
  *val = static_cast<long32>(v);
  return T;
}

Boolean fnparsefloat(const std::string& s, float* val) {
  if (s.empty()) return F;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  // *end refuses trailing characters as in "0.5x", errno a value out of range such as 1e50, and
  // isfinite the words "inf" and "nan", which strtof itself accepts.
  if (errno || !end || *end || !std::isfinite(v)) return F;
  *val = v;
  return T;
}

// Replaces *text, but leaves it untouched and returns F for an unknown topic. Without a topic the
// introduction comes first; with one, a usage line for each command found, then their details.
Boolean fnhelptext(const std::string& topic, std::string* text) {
  std::vector<const Clcmddeftype*> cmds = fntopic(topic);
  if (cmds.empty()) return F;
  if (topic.empty()) {
    *text = "usage: talven-cli [-C DIR] COMMAND [ARGUMENT]... [options]\n\n" + std::string(CLINTRO) +
            "\n";
  } else {
    *text = "";
    for (const Clcmddeftype* c : cmds)
      *text += "usage: talven-cli [-C DIR] " + fncmdname(*c) + " " + c->synopsis + "\n";
    *text += "\n";
  }
  for (const Clcmddeftype* c : cmds) fncmdhelp(*c, text);
  // Added by hand, since fnparseargs handles help and --version before it looks at the table and
  // they have no rows there.
  if (topic.empty()) *text += "  help [COMMAND] | COMMAND --help | --version\n";
  *text += "\nOptions of every command:\n";
  fnoptrows(commonopts, text);
  *text += "      --                        end of the options: the words after it are arguments\n";
  *text += "A file argument \"-\" is the standard output (for patterns import, the standard input).\n";
  *text += "\n";
  *text += CLEXITS;
  return T;
}

namespace {

std::string fnoptsjson(const Cloptdeftype* opts) {
  std::string a = "[";
  // Gives each option an object of its own, unlike the text help. --bipolar thus takes the help
  // "polarity" from the --unipolar row, found by walking back to the nearest row with a help text.
  for (const Cloptdeftype* o = opts; o->name; o++) {
    // A flag listed with the row before shares its words.
    const Cloptdeftype* row = o;
    while (!row->help && row > opts) row--;
    Jsonobjclass j;
    j.fnstr("name", o->name);
    // fnraw puts the text in as it is, so a missing value becomes the JSON null and not the string
    // "null"; a real one is quoted by fnjsonstr first.
    j.fnraw("value", o->arg ? fnjsonstr(o->arg) : "null");
    // The default is given only on the row that states it, so --bipolar does not appear to have
    // --unipolar's default.
    j.fnraw("default", row->dflt && row == o ? fnjsonstr(row->dflt) : "null");
    j.fnstr("help", row->help ? row->help : "");
    a += (o == opts ? "" : ",") + j.fntext();
  }
  return a + "]";
}

}  // namespace

// The JSON form of fnhelptext, with the same topics and the same F for an unknown one. The
// introduction, the exit codes and the help and --version line are not part of it.
Boolean fnhelpjson(const std::string& topic, std::string* json) {
  std::vector<const Clcmddeftype*> cmds = fntopic(topic);
  if (cmds.empty()) return F;
  std::string a = "[";
  for (const Clcmddeftype* c : cmds) {
    Jsonobjclass j;
    j.fnstr("command", fncmdname(*c));
    j.fnstr("usage", "talven-cli [-C DIR] " + fncmdname(*c) + " " + c->synopsis);
    j.fnstr("summary", c->summary);
    j.fnraw("options", fnoptsjson(c->opts));
    // A comma precedes each object but the first; comparing with front() works because fntopic
    // lists a row at most once.
    a += (c == cmds.front() ? "" : ",") + j.fntext();
  }
  Jsonobjclass top;
  top.fnraw("commands", a + "]");
  // The common options stand once beside the commands and are not repeated in each command's own
  // list.
  top.fnraw("options", fnoptsjson(commonopts));
  *json = top.fntext();
  return T;
}
