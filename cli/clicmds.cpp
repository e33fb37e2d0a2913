/*
 * Carries out one command line that is already parsed and returns the exit status of the process.
 * fnruncommand puts the name word in upper case, stores --quiet, --json and -C in variables shared
 * by the helpers here, sets the memory limit and then switches to the function of the command.
 * Commands on an existing net load it by name into a Cliclass, work on it through the registry and
 * the shared fnop steps, and read the record back before they report what changed; pattern
 * commands work with a bare Fileclass. Results go to out, and reasons and notes to err. The shared
 * variables belong to one command at a time, so two commands cannot run side by side in a process.
 */
#include "cli/clicmds.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "cli/clikinds.h"
#include "cli/cljson.h"
#include "cli/clseed.h"
#include "engine/kinds/kohonen.h"
#include "engine/net.h"
#include "engine/labtest.h"
#include "engine/netgrad.h"
#include "engine/trainrun.h"
#include "engine/validrun.h"
#include "interchange/csv.h"
#include "interchange/gen.h"
#include "interchange/idx.h"
#include "interchange/onnx.h"
#include "panels/msgtexts.h"
#include "panels/netcheck.h"
#include "plots/weightcalc.h"
#include "plots/weightpic.h"
#include "store/failure.h"
#include "store/file.h"
#include "store/netops.h"
#include "wsys/files.h"

namespace {

const int EXITOK = 0;
const int EXITFAIL = 1;
const int EXITUSAGE = 2;
// Returned by fntrain when the epoch limit came before the required error, so that a script can
// tell this from a failure (1). It is returned with --save-untrained too, although the net is
// saved then.
const int EXITUNTRAINED = 3;

// The messages the desktop program shows when a command fails as a whole.
const int MSGLOADFAIL = 2;
const int MSGSAVEFAIL = 4;
const int MSGBUILDFAIL = 8;
const int MSGTRAINFAIL = 12;
const int MSGTESTFAIL = 22;

// Where the numbered messages of the shared steps go.
std::FILE* errstream = stderr;
// --quiet and --json of the running command: no lines for the user then.
Boolean quiet = F, json = F;
// -C DIR of the running command; empty without it.
std::string workdir;

// A relative path as the user sees it from where the tool was started:
// with -C DIR, below DIR.
std::string fnpathof(const std::string& path) {
  // This serves the wording of messages: the calls that open files get the path without the
  // prefix. With -C work, "NET/A.NET" reads "work/NET/A.NET", and with -C work/ the slash is not
  // doubled. Absolute paths and "-" stay as given.
  if (workdir.empty() || path.empty() || path[0] == '/' || path == "-") return path;
  return workdir + (workdir.back() == '/' ? "" : "/") + path;
}

// T when a file argument names the standard output: the lines for the
// user then go elsewhere (to err) or not at all.
Boolean fntostdout(const std::string& path) {
  return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1" ? T : F;
}

// A reason that begins with path, with the path as the user sees it.
std::string fnwhy(const std::string& why, const std::string& path) {
  // A reason shorter than path compares unequal and comes back unchanged. With -C work and path
  // "a.csv", the reason "a.csv: no rows" becomes "work/a.csv: no rows".
  if (why.compare(0, path.size(), path) != 0) return why;
  return fnpathof(path) + why.substr(path.size());
}

// A line for the user on out (a result, what was written): not with
// --quiet or --json.
void fnsay(std::FILE* out, const std::string& line) {
  if (!quiet && !json) std::fprintf(out, "%s\n", line.c_str());
}

// The command's JSON object on out, when --json was given.
void fnsayjson(std::FILE* out, const Jsonobjclass& j) {
  // --quiet does not hold the object back. Because fnsay is silent under --json and this is silent
  // without it, a command can call both in a row with no test of its own.
  if (json) std::fprintf(out, "%s\n", j.fntext().c_str());
}

// Text longer than 39 characters is cut to fit the buffer. The default "%g" stays far below that;
// the training errors are asked for with "%.5f".
std::string fnnum(double v, const char* fmt = "%g") {
  char buf[40];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// A numbered message as the desktop program words it, on one line, and
// beneath it what the store found when its last operation failed (shown
// once, as the program shows it).
void fnprintreason(int n) {
  std::string text = fnmsgtext(n);
  // The message texts may hold line breaks meant for a dialog; here one message has to stay one
  // line behind its "talven-cli: " prefix.
  for (char& c : text)
    if (c == '\n') c = ' ';
  std::fprintf(errstream, "talven-cli: %s\n", text.c_str());
  if (fnhasfailure()) {
    // The store names the workspace's files from the workspace.
    std::string failure = fnfailuretext();
    // What stands before the first colon is taken for a path only if a slash comes before that
    // colon: "NET/A.NET: cannot be read" gets the -C folder, "disk full: 3 bytes" does not. With
    // no slash, find gives npos, which is not below any colon's position, so the text stays as it
    // is.
    size_t colon = failure.find(':');
    if (colon != std::string::npos && failure.find('/') < colon) failure = fnwhy(failure, failure.substr(0, colon));
    std::fprintf(errstream, "talven-cli: %s\n", failure.c_str());
  }
  // Cleared after it is shown, so that a second message of the same command does not repeat it.
  // fnbuild, for one, prints message 6 and then MSGBUILDFAIL, and the store's reason stands under
  // the first.
  fnclearfailure();
}

// The message the desktop program shows when the command fails as a whole.
int fnfailmsg(int n) {
  fnprintreason(n);
  return EXITFAIL;
}

// For a command line that is wrong in itself: it adds the hint to --help and gives status 2.
// Troubles with files, nets or data go through fnfail and give status 1.
int fnusage(std::FILE* err, const std::string& why) {
  std::fprintf(err, "talven-cli: %s\nTry 'talven-cli --help'.\n", why.c_str());
  return EXITUSAGE;
}

// why with the workspace's files (NET/..., PATTERN/..., INPUT/..., OUTPUT/...
// where a word begins) named from the folder of -C, as the user gave it.
std::string fnworkspaced(const std::string& why) {
  if (workdir.empty()) return why;
  static const char* const folders[] = {"NET/", "PATTERN/", "INPUT/", "OUTPUT/"};
  std::string out;
  // Copies why character by character and puts the -C folder before a workspace folder name. With
  // -C w, "cannot open NET/A.NET" matches at i = 12, adds "w/NET/", moves i to 16 and goes on with
  // the 'A'.
  for (size_t i = 0; i < why.size(); i++) {
    // A folder name counts only at the start of a word. That keeps a path already prefixed by
    // fnpathof from getting the prefix twice: in "w/NET/A.NET" the "NET/" follows a slash and is
    // left alone.
    Boolean start = i == 0 || why[i - 1] == ' ' || why[i - 1] == '(' || why[i - 1] == '"' ? T : F;
    for (const char* f : folders)
      if (start && why.compare(i, std::strlen(f), f) == 0) {
        out += fnpathof(f);
        i += std::strlen(f);
        break;
      }
    // After a match i may stand at the end of why, when the text ends with the folder name; the
    // test keeps the read within the string.
    if (i < why.size()) out += why[i];
  }
  return out;
}

// Since the text passes through fnworkspaced, callers may name workspace files bare, as
// fnpatgenerate does with fngenpath, or already prefixed by fnpathof; both come out the same.
int fnfail(std::FILE* err, const std::string& why) {
  std::fprintf(err, "talven-cli: %s\n", fnworkspaced(why).c_str());
  return EXITFAIL;
}

// Indexed directly by a Nettype value (kindwords[netdat.nettp]), so the order has to follow the
// values of that enum, and a new kind needs its word at the matching place.
const char* const kindwords[] = {"HOP", "HAM", "BAM", "CARGROS", "PER", "MULPER", "KOHONEN"};

// Takes the long word or the short one that info prints, so that the output of info can be typed
// back: "hopfield" and "HOP" both match, "Hop" does not, because the comparison is exact. *tp is
// left untouched when nothing matches.
Boolean fnparsekind(const std::string& w, Nettype* tp) {
  struct Kindtype {
    const char *name, *word;
    Nettype tp;
  } kinds[] = {{"hopfield", "HOP", HOP}, {"bam", "BAM", BAM}, {"perceptron", "PER", PER},
               {"mlp", "MULPER", MULPER}, {"hamming", "HAM", HAM}, {"art1", "CARGROS", CARGROS},
               {"kohonen", "KOHONEN", KOHONEN}};
  for (const Kindtype& k : kinds)
    if (w == k.name || w == k.word) {
      *tp = k.tp;
      return T;
    }
  return F;
}

// A net or pattern file name as the dialogs take it; a name to be made
// (newfile) is not TFILE, the name its pattern files could never have.
Boolean fnnameok(const std::string& name, std::FILE* err, int* status, Boolean pattern = F,
                 Boolean newfile = F) {
  // A new net's name is judged by the check for pattern names, but the message still calls it a
  // net name, since its wording goes by pattern alone. *status is written only when the result is
  // F, so callers set it beforehand.
  const char* why = pattern || newfile ? fnpatnameerror(name.c_str()) : fnnetnameerror(name.c_str());
  if (!why) return T;
  *status = fnusage(err, std::string(pattern ? "pattern name" : "net name") + " \"" + name + "\": " + why);
  return F;
}

// A missing option gives dflt, which is not checked against min. Callers use this to tell "not
// given" from a typed value: with min 1 and dflt 0, a 0 in *val can only mean that the option was
// absent.
Boolean fncount(const Clargstype& args, const char* name, long32 min, long32 dflt, long32* val,
                std::string* why) {
  const std::string* v = fnoption(args, name);
  *val = dflt;
  if (!v) return T;
  if (fnparselong(*v, min, 999999, val)) return T;
  *why = std::string("--") + name + " needs a number from " + std::to_string(min) + " to 999999";
  return F;
}

// Settles a pair of opposite flags by the order given. For "--unipolar --bipolar" the first test
// fails, because --bipolar came later, and the second holds, so the result is F; dflt counts only
// when neither flag was given.
Boolean fnflag(const Clargstype& args, const char* on, const char* off, Boolean dflt) {
  if (fnlastof(args, on, off)) return T;
  if (fnlastof(args, off, on)) return F;
  return dflt;
}

// A cleared net record under the name.
void fnclearnetdat(Netdattype* netdat, const std::string& name) {
  std::memset(netdat, 0, sizeof *netdat);
  std::snprintf(netdat->netname, sizeof netdat->netname, "%s", name.c_str());
}

// The registry and the file store of one command, with the shared steps.
class Cliclass {
 public:
  explicit Cliclass(std::FILE* e) : err(e) {
    // fnprintreason is handed to the shared steps as a bare function and gets nothing but the
    // message number, so the stream it writes to has to be set here, before any step runs.
    errstream = e;
    // ops points at reg and fs of this same object. A copied or moved Cliclass would still point
    // into the old one, so it has to stay where it was made; the commands keep it as a local and
    // pass its address.
    ops = {&reg, &fs, fnprintreason, nullptr};
  }
  ~Cliclass() { reg.fnemptynetlist(); }

  // Loads NET/NAME.NET into the registry; the record describes the net.
  Boolean fnload(const std::string& name, Netdattype* netdat) {
    fnclearnetdat(netdat, name);
    netdat->seed = -1;
    // The record goes in with little more than the name. It is filled from the registry after the
    // load, and its netnr is then what callers give to fngetnet to reach the net itself.
    if (!fnopload(&ops, netdat)) {
      fnfailmsg(MSGLOADFAIL);
      return F;
    }
    return reg.fngetnetdat(netdat);
  }

  Netclass reg;
  Fileclass fs;
  Netopstype ops;
  std::FILE* err;
};

// The net named by the command's first word, checked and loaded into cli;
// F with the exit status.
Boolean fnloadnamed(const Clargstype& args, Cliclass* cli, Netdattype* netdat, int* status) {
  // Relies on the command's table having asked for at least one positional word. A bad name gives
  // status 2 and a failed load status 1, and in both cases the message is already printed, so the
  // caller just returns the status.
  if (!fnnameok(args.words[0], cli->err, status)) return F;
  if (cli->fnload(args.words[0], netdat)) return T;
  *status = EXITFAIL;
  return F;
}

// ---------------------------------------------------------------- build

int fnbuild(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  const std::string& name = args.words[0];
  if (!fnnameok(name, err, &status, F, T)) return status;
  Netdattype netdat;
  fnclearnetdat(&netdat, name);
  if (!fnparsekind(args.words[1], &netdat.nettp))
    return fnusage(err, "unknown kind \"" + args.words[1] +
                            "\" (hopfield, bam, perceptron, mlp, hamming, art1, kohonen)");
  std::string why;
  Boolean perc = netdat.nettp == PER || netdat.nettp == MULPER ? T : F;
  long32 nin = 0, nout = 0;
  if (netdat.nettp == HOP) {
    // A size given in another kind's words would be dropped unseen.
    for (const char* other : {"inputs", "outputs"})
      if (fnoption(args, other))
        return fnusage(err, std::string("--") + other + " is not for hopfield nets: give --neurons");
    if (!fncount(args, "neurons", 1, 25, &nout, &why)) return fnusage(err, why);
    // A Hopfield net has one set of neurons that serves as input and output, so the one size, 25
    // when not given, fills both counts.
    nin = nout;
  } else {
    if (fnoption(args, "neurons")) return fnusage(err, "--neurons is for hopfield nets");
    if (netdat.nettp == KOHONEN && fnoption(args, "outputs"))
      return fnusage(err, "--outputs is not for kohonen nets: give --rows and --cols");
    // Sizes used when none are given: 2 inputs for perceptrons and Kohonen maps and 4 for the
    // other kinds, 1 output for perceptrons and 4 for the others. The 4 set here for a Kohonen map
    // is replaced below by rows times columns.
    long32 din = perc || netdat.nettp == KOHONEN ? 2 : 4, dout = perc ? 1 : 4;
    if (!fncount(args, "inputs", 1, din, &nin, &why) ||
        !fncount(args, "outputs", 1, dout, &nout, &why))
      return fnusage(err, why);
  }
  netdat.ninneu = nin;
  netdat.noutneu = nout;
  netdat.nhidlay = 0;
  if (netdat.nettp == MULPER) {
    netdat.nhidlay = 1;
    netdat.nhidneu[0] = 2;
    if (const std::string* h = fnoption(args, "hidden")) {
      netdat.nhidlay = 0;
      size_t pos = 0;
      // Splits the list at its commas. "5,3" gives part "5" with pos moving to 2, then part "3"
      // with no comma left, which ends the loop. The test is <= so that "5," still reaches its
      // empty last part, which is refused as not a number; "0" alone skips the loop and leaves no
      // hidden layer.
      while (*h != "0" && pos <= h->size()) {
        size_t comma = h->find(',', pos);
        std::string part = h->substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        long32 v;
        // The count is tested before the number is stored, as nhidneu has room for MAXHIDLAY
        // sizes. One layer too many is reported with the same message as a bad size.
        if (netdat.nhidlay >= MAXHIDLAY || !fnparselong(part, 1, 999999, &v))
          return fnusage(err, "--hidden needs sizes from 1 to 999999, separated by commas (0: none)");
        netdat.nhidneu[netdat.nhidlay++] = v;
        if (comma == std::string::npos) break;
        pos = comma + 1;
      }
    }
  } else if (fnoption(args, "hidden")) {
    return fnusage(err, "--hidden is for mlp nets");
  }
  // The settings of the competitive kinds (other kinds refuse them).
  fnkinddefaults(&netdat.kindpar);
  // The order matters: the general defaults first, then the 5 by 5 map, then the options over
  // both, and last the output count. Without --rows and --cols a Kohonen net gets 25 outputs; with
  // --rows 3 it gets 3 * 5 = 15.
  if (netdat.nettp == KOHONEN) netdat.kindpar.rows = netdat.kindpar.cols = 5;
  if (!fnkindoptions(args, netdat.nettp, &netdat.kindpar, &why)) return fnusage(err, why);
  if (netdat.nettp == KOHONEN) netdat.noutneu = netdat.kindpar.rows * netdat.kindpar.cols;
  // Without a flag, perceptrons, ART1 and Kohonen nets are unipolar, and Hopfield, BAM and Hamming
  // nets bipolar.
  netdat.unipol = fnflag(args, "unipolar", "bipolar", perc || netdat.nettp == CARGROS || netdat.nettp == KOHONEN);
  netdat.inbin = fnflag(args, "binary-inputs", "continuous-inputs", F);
  netdat.outbin = fnflag(args, "binary-outputs", "continuous-outputs", F);
  netdat.seed = -1;
  if (const std::string* s = fnoption(args, "seed")) {
    if (!fnparselong(*s, 0, 65535, &netdat.seed)) return fnusage(err, "--seed needs a number from 0 to 65535");
  } else {
    // The clock's seconds would give a sweep's builds of one second one seed.
    netdat.seed = fnfreshseed();
  }
  // The record is judged as a whole once its fields are set, and before a Cliclass exists, so a
  // refused net leaves the registry and the net file untouched.
  if (const char* bad = fnnetheaderror(&netdat)) return fnfail(err, bad);

  Cliclass cli(err);
  // Tested before the build, so that a refusal costs no work and the existing file is not touched.
  if (cli.fs.fnfileexists(FNET, netdat.netname) && !fnoption(args, "force"))
    return fnfail(err, "net file " + fnpathof("NET/" + name + ".NET") + " exists; give --force to overwrite it");
  if (!cli.reg.fndefnet(&netdat)) {
    fnprintreason(6);
    return fnfailmsg(MSGBUILDFAIL);
  }
  if (!fnopbuild(&cli.ops, &netdat)) return fnfailmsg(MSGBUILDFAIL);
  // Taken from the build that just ran, and only for the kinds whose seed is reported. For the
  // others -1 stands for "no seed": no seed line is printed and the JSON object holds null.
  long32 seed = perc || netdat.nettp == KOHONEN ? fnlastseed() : -1;
  cli.reg.fngetnetdat(&netdat);
  if (!fnopsave(&cli.ops, &netdat)) return fnfailmsg(MSGSAVEFAIL);
  if (seed >= 0 && !json) fnsay(out, "seed " + std::to_string(seed));
  Jsonobjclass j;
  j.fnstr("net", netdat.netname).fnstr("file", std::string("NET/") + netdat.netname + ".NET");
  j.fnraw("seed", seed >= 0 ? std::to_string(seed) : "null");
  fnsayjson(out, j);
  return EXITOK;
}

// ---------------------------------------------------------------- train

// T when path can be written now with about size bytes (a full disk, a
// read-only folder or a folder named as the file are found before the work).
Boolean fncanwrite(const std::string& path, int64_t size, std::FILE* err, int* status) {
  if (wsys::fncancreate(path.c_str(), size)) return T;
  *status = fnfail(err, fnpathof(path) + " cannot be written: " + wsys::fnlasterror());
  return F;
}

// A size estimate for fncanwrite. A missing file, a folder or a device counts as 0 bytes, so the
// estimate itself does not fail.
int64_t fnfilebytes(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? int64_t(st.st_size) : 0;
}

// The progress line on a terminal: at most ten updates a second.
class Progressclass {
 public:
  // Whether err is a terminal is settled once. When it is redirected to a file or a pipe, fnshow
  // does nothing, so logs do not fill up with overwritten lines.
  explicit Progressclass(std::FILE* e) : err(e), tty(::isatty(::fileno(e)) ? T : F) {
    start = last = std::chrono::steady_clock::now();
  }
  void fnshow(const Trainruntype& run, Boolean final) {
    if (!tty) return;
    auto now = std::chrono::steady_clock::now();
    // Updates less than 100 ms after the last one are dropped, but the final one is shown
    // regardless, so the line ends with the true last numbers.
    if (!final && now - last < std::chrono::milliseconds(100)) return;
    last = now;
    double secs = std::chrono::duration<double>(now - start).count();
    // The carriage return writes over the line before, and the trailing blanks cover what a
    // slightly longer line left behind. The rate is an average since the start: 500 epochs after 2
    // seconds show 250 epochs/s, and 0 is shown while no time has passed.
    std::fprintf(err, "\repochs %ld  error %.6f  %.0f epochs/s   ", static_cast<long>(run.nit),
                 static_cast<double>(run.er), secs > 0 ? run.nit / secs : 0.0);
    if (final) std::fputc('\n', err);
    std::fflush(err);
  }

 private:
  std::FILE* err;
  Boolean tty;
  std::chrono::steady_clock::time_point start, last;
};

// The training window's run without its drawing; errors (when not null)
// gets the error of every epoch, and with validation patterns (val->inpat)
// verrors their error. *run: how it ended.
void fnrunsteps(Netbasclass* net, float errte, float lrnrte, long32 maxit,
                std::vector<float>* errors, Trainruntype* run, Validruntype* val,
                std::vector<float>* verrors, std::FILE* err) {
  // Records the state run is in now and asks the validation, if there is one, whether to stop.
  // With validation and a curve, both lists grow together, so entry k of each belongs to the same
  // epoch. verrors may not be null when val->inpat is set.
  auto fnepoch = [&]() {
    if (errors) errors->push_back(run->er);
    if (!val->inpat) return F;
    Boolean stop = fnvalidepoch(val, net, run);
    verrors->push_back(val->er);
    return stop;
  };
  fntrainrunstart(run, net, errte, lrnrte);
  // Called once before the first step, so the lists begin with the errors of the net as it starts,
  // and a validation that already says stop prevents any training step.
  Boolean stop = fnepoch();
  Progressclass progress(err);
  // The step call that ends the run returns something other than TRSTEPEPOCH and so adds no entry
  // to the lists. fntrainrunend comes after the loop whichever way it ended, by the validation,
  // the required error or the epoch limit.
  while (!stop && fntrainrunstep(run, net, maxit) == TRSTEPEPOCH) {
    stop = fnepoch();
    if (!quiet) progress.fnshow(*run, F);
  }
  if (!quiet) progress.fnshow(*run, T);
  fntrainrunend(run, net);
}

// Training of the competitive kinds: the Hamming net in one step, ART1 and
// Kohonen by a run of epochs; the settings given apply first. The net is
// saved after every run.
int fntrainkind(const Clargstype& args, Cliclass* cli, Netdattype* netdat, std::FILE* out, std::FILE* err,
                const std::string* curve) {
  std::string why;
  // The build made one output per place of the map, rows * cols, so these two cannot change on an
  // existing net; the other settings can.
  for (const char* fixed : {"rows", "cols"})
    if (fnoption(args, fixed)) return fnusage(err, std::string("--") + fixed + " is set at build");
  Netbasclass* net = cli->reg.fngetnet(netdat->netnr);
  // The options go into a copy that is checked as a whole. The net gets the new settings only when
  // both the options and the resulting record are accepted, so a refused command changes nothing
  // in it.
  Netdattype set = *netdat;
  if (!net || !fnkindoptions(args, netdat->nettp, &set.kindpar, &why)) return fnusage(err, why);
  if (const char* bad = fnkindsettingerror(&set)) return fnfail(err, bad);
  net->kindpar = set.kindpar;
  if (!fnoptrainpat(&cli->ops, netdat)) return fnfailmsg(MSGTRAINFAIL);
  // Kept aside because fngetnetdat fills the record anew below, while the report still needs the
  // number of patterns that were trained.
  long32 npat = netdat->npat;
  std::vector<float> errors;
  Kindruntype run;
  std::memset(&run, 0, sizeof run);
  if (netdat->nettp == HAM) {
    if (!fnoptrainonce(&cli->ops, netdat)) return fnfailmsg(MSGTRAINFAIL);
  } else if (!fnoptrainepochs(&cli->ops, netdat, 0, &run, curve ? &errors : nullptr)) {
    return fnfailmsg(MSGTRAINFAIL);
  }
  cli->reg.fngetnetdat(netdat);
  if (!fnopsave(&cli->ops, netdat)) return fnfailmsg(MSGSAVEFAIL);
  if (netdat->nettp == HAM)
    fnsay(out, std::string(netdat->netname) + " learned " + std::to_string(npat) +
                   (npat == 1 ? " exemplar" : " exemplars"));
  else
    fnsay(out, fnkindruntext(netdat->nettp, run));
  Jsonobjclass j;
  j.fnstr("net", netdat->netname).fnstr("kind", kindwords[netdat->nettp]).fnbool("trained", T);
  if (netdat->nettp == HAM)
    j.fnnum("patterns", npat);
  else
    j.fnnum("epochs", run.nit).fnnum("error", run.er).fnnum("error2", run.er2);
  j.fnbool("saved", true);
  fnsayjson(out, j);
  // Sends the buffered lines out before the curve is written through its path, so that the two
  // keep this order if both end up in the same place.
  std::fflush(out);
  if (curve && !fncsvwritecurve(curve->c_str(), errors))
    return fnfail(err, "the net is saved, but the curve could not be written to " + fnpathof(*curve) + ": " +
                           wsys::fnlasterror());
  return EXITOK;
}

// The net's learning rule with the options applied; F with the reason.
Boolean fnmethodopts(const Clargstype& args, Trmethodtype* m, std::string* why) {
  // *m comes in holding the rule stored with the net, so options not given keep the net's own
  // values. Naming the rule the net already has resets nothing; naming another one replaces the
  // settings by that rule's defaults.
  if (const std::string* w = fnoption(args, "method")) {
    Learntype rule;
    if (!fnlearnfromword(w->c_str(), &rule)) {
      *why = "--method needs online, batch, rprop or quickprop";
      return F;
    }
    if (rule != m->rule) fnmethoddefaults(rule, m);  // another rule starts from its defaults
  }
  // Built after --method is settled, because applies is worked out here from the final rule. Moved
  // above it, the table would judge --momentum or --delta0 by the net's old rule.
  struct Numopttype {
    const char* name;
    float* field;
    Boolean applies;
  } nums[] = {{"momentum", &m->momentum, fnmethodusesmomentum(m->rule)},
              {"decay", &m->decay, T},
              {"delta0", &m->delta0, fnmethodusesdeltas(m->rule)},
              {"delta-min", &m->deltamin, fnmethodusesdeltas(m->rule)},
              {"delta-max", &m->deltamax, fnmethodusesdeltas(m->rule)}};
  for (const Numopttype& n : nums) {
    const std::string* v = fnoption(args, n.name);
    if (!v) continue;
    // An option the rule has no use for is refused rather than dropped, so that nobody believes it
    // had an effect. Decay applies to all the rules.
    if (!n.applies) {
      *why = std::string("--") + n.name + " does not apply to the method " + fnlearnword(m->rule);
      return F;
    }
    if (!fnparsefloat(*v, n.field)) {
      *why = std::string("--") + n.name + " needs a number";
      return F;
    }
  }
  if (fnoption(args, "shuffle")) {
    if (m->rule != LONLINE) {
      *why = std::string("--shuffle applies to the method online only, not ") + fnlearnword(m->rule);
      return F;
    }
    m->shuffle = T;
  }
  if (const std::string* v = fnoption(args, "seed"))
    if (!fnparselong(*v, 0, 65535, &m->seed)) {
      *why = "--seed needs a number from 0 to 65535";
      return F;
    }
  // Checked last, when the options stand together with the values kept from the net, because the
  // settings have to fit as a set and not just one by one.
  if (const char* bad = fnmethodcheck(m)) {
    *why = std::string("training method: ") + bad;
    return F;
  }
  return T;
}

int fntrain(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  float lrnrte = 0, errte = 0;
  const std::string* lr = fnoption(args, "learning-rate");
  const std::string* er = fnoption(args, "error");
  // Written as !(lrnrte > 0) so that a value that compares false with everything, a NaN, is
  // refused along with 0 and negative numbers. An --error of 0 is allowed.
  if (lr && (!fnparsefloat(*lr, &lrnrte) || !(lrnrte > 0)))
    return fnusage(err, "--learning-rate needs a number above 0");
  if (er && (!fnparsefloat(*er, &errte) || errte < 0))
    return fnusage(err, "--error needs a number of 0 or more");
  // The messages for --max-epochs and --patience write this limit out in digits, so they have to
  // change together with TRAINRUNMAXIT.
  long32 maxit = TRAINRUNMAXIT;
  if (const std::string* m = fnoption(args, "max-epochs"))
    if (!fnparselong(*m, 1, TRAINRUNMAXIT, &maxit))
      return fnusage(err, "--max-epochs needs a number from 1 to 9999999");
  const std::string* curve = fnoption(args, "curve");
  Boolean saveuntrained = fnoption(args, "save-untrained") ? T : F;
  long32 threads = 0, patience = VALIDPATIENCE;
  if (const std::string* t = fnoption(args, "threads"))
    if (!fnparselong(*t, 1, 4096, &threads)) return fnusage(err, "--threads needs a number from 1 to 4096");
  const std::string* valname = fnoption(args, "validation");
  if (const std::string* k = fnoption(args, "patience")) {
    if (!valname) return fnusage(err, "--patience needs --validation");
    if (!fnparselong(*k, 1, TRAINRUNMAXIT, &patience))
      return fnusage(err, "--patience needs a number from 1 to 9999999");
  }

  Cliclass cli(err);
  Netdattype netdat;
  if (!fnloadnamed(args, &cli, &netdat, &status)) return status;
  Boolean perc = netdat.nettp == PER || netdat.nettp == MULPER ? T : F;
  // The options work on a copy of the net's method, and the net gets it by fnsetmethod only when
  // the run is about to start, after the checks and the loading of patterns.
  Trmethodtype method = netdat.trmethod;
  std::string why;
  if (!perc && (valname || fnoption(args, "method") || fnoption(args, "threads")))
    return fnusage(err, "--method, --validation and --threads apply to perceptrons only");
  if (perc && !fnmethodopts(args, &method, &why)) return fnusage(err, why);
  Netbasclass* net = cli.reg.fngetnet(netdat.netnr);
  // The plain online rule works on any connections, so it skips this test. The other settings need
  // the regular layers of a built net, and a net with connections of another shape is refused
  // here, before any file is read for training.
  if (perc && !fnmethodplain(&method) && !fngradfits(net))
    return fnfail(err, std::string("net ") + netdat.netname + " cannot be trained by " + fnlearnword(method.rule) +
                           ": its connections are not the layers the Build command makes");
  // Passed on even without --validation. fnvalidbegin is not called then, and fnrunsteps and the
  // report below tell the case by a null val.inpat.
  Validruntype val;
  if (valname) {
    long32 vn;
    float *vin, *vout;
    if (!fnoppatfile(&cli.fs, &netdat, valname->c_str(), &vn, &vin, &vout)) {
      // The reason has to be copied before fnclearfailure wipes it. Clearing it keeps it from
      // turning up under a later message.
      std::string reason = fnhasfailure() ? fnfailuretext() : "it cannot be read";
      fnclearfailure();
      return fnfail(err, "validation file " + *valname + ": " + reason);
    }
    fnvalidbegin(&val, vn, vin, vout, patience);
  }
  // Every output is checked before the first epoch; the saved net takes
  // about the room of the file it was loaded from.
  std::string netfile = std::string("NET/") + netdat.netname + ".NET";
  if (!fncanwrite(netfile, fnfilebytes(netfile), err, &status)) return status;
  if (curve && !fncanwrite(*curve, 0, err, &status)) return status;
  // The curve on standard output leaves the lines for the user to err.
  if (curve && fntostdout(*curve)) out = err;
  // Placed after the checks of the outputs, so the competitive kinds are covered by them too, and
  // out may already stand for err when the curve goes to standard output.
  if (fnkindcompetitive(netdat.nettp)) return fntrainkind(args, &cli, &netdat, out, err, curve);
  if (!fnoptrainpat(&cli.ops, &netdat)) return fnfailmsg(MSGTRAINFAIL);
  std::vector<float> errors, verrors;
  Trainruntype run;
  if (perc) {
    net->fnsetmethod(&method);
    net->fnsetthreads(threads);
    // The tests look at whether the option was given and not at its value, so --error 0 really
    // asks for 0 instead of falling back to the net's stored required error.
    fnrunsteps(net, er ? errte : netdat.errte, lr ? lrnrte : netdat.lrnrte, maxit,
               curve ? &errors : nullptr, &run, &val, &verrors, err);
  }
  else if (!fnoptrainonce(&cli.ops, &netdat))
    return fnfailmsg(MSGTRAINFAIL);
  long32 npat = netdat.npat;
  cli.reg.fngetnetdat(&netdat);
  // The kinds that learn in one step have no epoch limit to run into; having got this far, they
  // count as trained. Only a perceptron can end with status 3.
  Boolean trained = perc ? run.trained : T;
  // An untrained net is saved only on request. Otherwise the file keeps its former weights, even
  // though the net in memory has changed.
  Boolean save = trained || saveuntrained ? T : F;
  if (save && !fnopsave(&cli.ops, &netdat)) return fnfailmsg(MSGSAVEFAIL);
  std::string result;
  if (perc && val.stopped)
    result = "stopped early after " + std::to_string(run.nit) + " epochs: the lowest validation error " +
             fnnum(val.best, "%.5f") + " at epoch " + std::to_string(val.bestepoch) + ", training error " +
             fnnum(run.er, "%.5f") + " (the net has that epoch's weights)";
  else if (perc)
    result = std::string(trained ? "trained" : "not trained: the epoch limit came first") + " after " +
             std::to_string(run.nit) + (run.nit == 1 ? " epoch" : " epochs") + ", error " + fnnum(run.er, "%.5f") +
             (val.inpat ? ", validation error " + fnnum(val.er, "%.5f") + " (lowest " + fnnum(val.best, "%.5f") +
                              " at epoch " + std::to_string(val.bestepoch) + ")"
                        : std::string());
  else
    result = fnlearnedtext(netdat.netname, npat);
  // The net is saved first: a curve that cannot be written loses no
  // training. The lines of success come only after every write.
  if (curve && !fncsvwritecurves(curve->c_str(), errors, verrors))
    return fnfail(err, (save ? "the net is saved (" + result + "), but " : result + "; ") +
                           "the curve could not be written to " + fnpathof(*curve) + ": " + wsys::fnlasterror());
  fnsay(out, result);
  Jsonobjclass j;
  j.fnstr("net", netdat.netname).fnstr("kind", kindwords[netdat.nettp]).fnbool("trained", trained);
  if (perc)
    j.fnnum("epochs", run.nit).fnnum("error", run.er).fnnum("required_error", er ? errte : netdat.errte);
  if (perc) j.fnstr("method", fnlearnword(method.rule));
  if (val.inpat)
    j.fnnum("validation_error", val.er).fnnum("best_validation_error", val.best)
        .fnnum("best_epoch", val.bestepoch).fnbool("stopped_early", val.stopped);
  else
    j.fnnum("patterns", npat);
  j.fnbool("saved", save);
  fnsayjson(out, j);
  // Goes to err even with --quiet or --json, because it tells the user that the work of this run
  // was not kept.
  if (!trained && !saveuntrained)
    std::fprintf(err, "talven-cli: %s is kept as it was (not trained; --save-untrained saves it)\n",
                 fnpathof(netfile).c_str());
  return trained ? EXITOK : EXITUNTRAINED;
}

// ---------------------------------------------------------------- test, eval, info

// test --labelled: the summary of the net's answers to a labelled file; the
// answers go to the result file as a plain test's.
int fntestlabelled(Cliclass* cli, Netdattype* netdat, const std::string& name, std::FILE* out,
                   std::FILE* err) {
  if (netdat->nettp != PER && netdat->nettp != MULPER)
    return fnusage(err, "--labelled applies to perceptrons only");
  long32 n;
  float *in, *o;
  if (!fnoppatfile(&cli->fs, netdat, name.c_str(), &n, &in, &o)) {
    std::string reason = fnhasfailure() ? fnfailuretext() : "it cannot be read";
    fnclearfailure();
    return fnfail(err, "labelled file " + name + ": " + reason);
  }
  Labsumtype sum;
  // The second run, which writes the result file, happens only if the summary could be made. Both
  // results are kept in variables instead of returning at once, so that the pattern arrays are
  // released on each path.
  Boolean ok = fnlabelledtest(cli->reg.fngetnet(netdat->netnr), n, in, o, &sum);
  Boolean written = ok && fnoptestinputs(&cli->ops, netdat, n, in) ? T : F;
  // fnoppatfile handed these two arrays over to the caller. They are freed here, ahead of the two
  // failure returns, and are not used afterwards: the report needs sum alone.
  Memclass::fnsysfree(reinterpret_cast<char*>(in));
  Memclass::fnsysfree(reinterpret_cast<char*>(o));
  if (!ok) return fnfail(err, "the net has no outputs");
  if (!written) return fnfailmsg(MSGTESTFAIL);
  std::string text = fnlabelledtext(sum);
  std::string file = std::string("OUTPUT/") + netdat->netname + ".OUT";
  if (!json && !quiet) std::fputs(text.c_str(), out);
  fnsay(out, fnpathof(file) + " written");
  Jsonobjclass j;
  j.fnstr("net", netdat->netname).fnstr("labelled", "PATTERN/" + name + ".PAT").fnstr("output", file);
  j.fnnum("patterns", sum.npat).fnnum("error", sum.er).fnnum("correct", sum.correct);
  // A share from 0 to 1: 45 correct of 50 patterns give 0.9. An empty file gives 0 instead of a
  // division by zero.
  j.fnnum("accuracy", sum.npat > 0 ? double(sum.correct) / sum.npat : 0.0);
  fnsayjson(out, j);
  return EXITOK;
}

int fntest(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  Cliclass cli(err);
  Netdattype netdat;
  if (!fnloadnamed(args, &cli, &netdat, &status)) return status;
  if (const std::string* lab = fnoption(args, "labelled")) return fntestlabelled(&cli, &netdat, *lab, out, err);
  if (!fnoptest(&cli.ops, &netdat)) return fnfailmsg(MSGTESTFAIL);
  std::string file = std::string("OUTPUT/") + netdat.netname + ".OUT";
  fnsay(out, fnpathof(file) + " written");
  Jsonobjclass j;
  j.fnstr("net", netdat.netname).fnstr("input", std::string("INPUT/") + netdat.netname + ".INP");
  j.fnstr("output", file);
  fnsayjson(out, j);
  return EXITOK;
}

// One input recalled as Net Test recalls each input of its file.
int fneval(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  std::vector<float> in;
  // The words after the net's name are the input values. They are read before the net is loaded,
  // so a mistyped number is a usage error whatever state the net's file is in.
  for (size_t k = 1; k < args.words.size(); k++) {
    float v;
    if (!fnparsefloat(args.words[k], &v)) return fnusage(err, "\"" + args.words[k] + "\" is not a number");
    in.push_back(v);
  }
  Cliclass cli(err);
  Netdattype netdat;
  if (!fnloadnamed(args, &cli, &netdat, &status)) return status;
  if ((long32)in.size() != netdat.ninneu)
    return fnfail(err, "net " + std::string(netdat.netname) + " has " + std::to_string(netdat.ninneu) +
                           " inputs; " + std::to_string(in.size()) + (in.size() == 1 ? " value given" : " values given"));
  // The test run's layout: one row, and for BAM the recalled X row after it.
  std::vector<float> inrows(in);
  inrows.resize(in.size() * 2);
  // Holds at least one element, so that data() points at real storage even if the net had no
  // outputs.
  std::vector<float> outrow(netdat.noutneu > 0 ? netdat.noutneu : 1);
  netdat.npat = 1;
  netdat.inpat = inrows.data();
  netdat.outpat = outrow.data();
  long32 res = cli.reg.fntestnet(&netdat);
  // The arrays are locals of this function, so the record stops pointing at them as soon as the
  // recall is done, before it is used for anything else.
  netdat.inpat = netdat.outpat = nullptr;
  netdat.npat = 0;
  if (res == 0) return fnfailmsg(MSGTESTFAIL);
  if (json) {
    std::vector<double> outs(outrow.begin(), outrow.begin() + netdat.noutneu);
    Jsonobjclass j;
    j.fnstr("net", netdat.netname).fnnums("inputs", std::vector<double>(in.begin(), in.end()));
    fnsayjson(out, j.fnnums("outputs", outs));
    return EXITOK;
  }
  // The outputs are the data asked for: printed with --quiet too.
  for (long32 k = 0; k < netdat.noutneu; k++)
    std::fprintf(out, "%s%.9g", k ? " " : "", static_cast<double>(outrow[k]));
  std::fputc('\n', out);
  // A labelled map names the label of the winner too.
  const long32 label = netdat.nettp == KOHONEN ? fnsomlabel(cli.reg.fngetnet(netdat.netnr), in.data()) : 0;
  // The line appears only for a winner with a label above 0, so a reader of the output has to
  // expect it to be missing. The JSON form has returned before this point and gives the outputs
  // alone.
  if (label > 0) std::fprintf(out, "label %ld\n", static_cast<long>(label));
  return EXITOK;
}

// Hopfield and BAM nets learn in one step: they have no learning rate,
// required error, epochs or error, and info shows none. A net file keeps the
// epochs and the error only of a trained perceptron.
int fninfo(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  Cliclass cli(err);
  Netdattype d;
  if (!fnloadnamed(args, &cli, &d, &status)) return status;
  Boolean perc = d.nettp == PER || d.nettp == MULPER ? T : F;
  // A BAM keeps its first layer as a hidden layer of the file; it has none.
  long32 nhid = d.nettp == BAM ? 0 : d.nhidlay;
  std::vector<double> hidden(d.nhidneu, d.nhidneu + nhid);
  if (json) {
    Jsonobjclass j;
    j.fnstr("net", d.netname).fnstr("kind", kindwords[d.nettp]).fnnum("inputs", d.ninneu);
    j.fnnums("hidden", hidden).fnnum("outputs", d.noutneu);
    j.fnstr("polarity", d.unipol ? "unipolar" : "bipolar");
    j.fnbool("binary_inputs", d.inbin).fnbool("binary_outputs", d.outbin);
    if (perc) j.fnnum("learning_rate", d.lrnrte).fnnum("required_error", d.errte);
    if (perc && !fnmethodplain(&d.trmethod)) j.fnstr("method", fnlearnword(d.trmethod.rule));
    j.fnbool("trained", d.trained);
    if (perc && d.trained) j.fnnum("epochs", d.nit).fnnum("error", d.er);
    fnkindinfojson(d, &j);
    fnsayjson(out, j);
    return EXITOK;
  }
  std::fprintf(out, "net %s\nkind %s\ninputs %ld\nhidden", d.netname, kindwords[d.nettp],
               static_cast<long>(d.ninneu));
  if (nhid == 0) std::fputs(" none", out);
  // The first size follows the word "hidden" after a blank and the others after commas, so layers
  // of 4 and 2 neurons print as "hidden 4,2", the form that build --hidden takes.
  for (long32 k = 0; k < nhid; k++)
    std::fprintf(out, "%s%ld", k ? "," : " ", static_cast<long>(d.nhidneu[k]));
  std::fprintf(out, "\noutputs %ld\npolarity %s\ninputs %s\noutputs %s\n", static_cast<long>(d.noutneu),
               d.unipol ? "unipolar" : "bipolar", d.inbin ? "binary" : "continuous",
               d.outbin ? "binary" : "continuous");
  if (perc)
    std::fprintf(out, "learning-rate %g\nrequired-error %g\n", static_cast<double>(d.lrnrte),
                 static_cast<double>(d.errte));
  // The rule, when it is not the plain online one every net has.
  if (perc && !fnmethodplain(&d.trmethod)) {
    const Trmethodtype& m = d.trmethod;
    std::fprintf(out, "method %s", fnlearnword(m.rule));
    if (m.rule == LRPROP)
      std::fprintf(out, " first-step %g smallest-step %g largest-step %g", double(m.delta0), double(m.deltamin),
                   double(m.deltamax));
    else
      std::fprintf(out, " %s %g", m.rule == LQUICKPROP ? "growth-limit" : "momentum", double(m.momentum));
    // The temporary string behind c_str() lives until the end of this full expression, that is,
    // until fprintf has returned. Taking the pointer into a variable first would leave it
    // dangling.
    std::fprintf(out, " decay %g%s\n", double(m.decay), m.shuffle ? (" shuffled, seed " + std::to_string(m.seed)).c_str() : "");
  }
  fnkindinfo(d, out);
  std::fprintf(out, "trained %s\n", d.trained ? "yes" : "no");
  if (perc && d.trained)
    std::fprintf(out, "epochs %ld\nerror %g\n", static_cast<long>(d.nit), static_cast<double>(d.er));
  else if (perc)
    std::fputs("epochs not recorded\nerror not recorded\n", out);
  return EXITOK;
}

// ---------------------------------------------------------------- interchange

int fnexport(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  Cliclass cli(err);
  Netdattype netdat;
  if (!fnloadnamed(args, &cli, &netdat, &status)) return status;
  std::string why;
  if (!fnonnxexport(cli.reg.fngetnet(netdat.netnr), args.words[1].c_str(), &why))
    return fnfail(err, fnwhy(why, args.words[1]));
  // When the net itself was written to standard output, a line about it would land in the middle
  // of the data.
  if (!fntostdout(args.words[1])) fnsay(out, fnpathof(args.words[1]) + " written");
  return EXITOK;
}

// ---------------------------------------------------------------- weights

// "WxH" within 64..8000 pixels each.
Boolean fnparsesize(const std::string& s, int* w, int* h) {
  // Splits at the first 'x': "1200x800" gives "1200" and "800". In "100x200x300" the second part
  // is "200x300", which is not a whole number and fails. *w and *h are set only when both parts
  // are good, so the caller's defaults survive a refusal.
  size_t x = s.find('x');
  long32 a, b;
  if (x == std::string::npos || !fnparselong(s.substr(0, x), 64, 8000, &a) ||
      !fnparselong(s.substr(x + 1), 64, 8000, &b))
    return F;
  *w = (int)a;
  *h = (int)b;
  return T;
}

int fnweights(const Clargstype& args, std::FILE* out, std::FILE* err) {
  const std::string* png = fnoption(args, "png");
  const std::string* svg = fnoption(args, "svg");
  const std::string* csv = fnoption(args, "csv");
  if (!png && !svg && !csv) return fnusage(err, "weights needs --png, --svg or --csv");
  int w = 1200, h = 800;
  const std::string* size = fnoption(args, "size");
  if (size && !fnparsesize(*size, &w, &h)) return fnusage(err, "--size needs WxH, each 64 to 8000");
  int status = EXITOK;
  Cliclass cli(err);
  Netdattype netdat;
  if (!fnloadnamed(args, &cli, &netdat, &status)) return status;
  std::vector<weightcalc::Matrixtype> mats;
  if (!weightcalc::fnmatrices(cli.reg.fngetnet(netdat.netnr), 0, &mats))
    return fnfail(err, "net " + args.words[0] + " has no weights to show");
  // Counted from 1 for the user, with 0 for "not given". The upper limit is the number of weight
  // matrices, so the option can be checked only after the net is loaded.
  long32 layer = 0;
  const std::string* lv = fnoption(args, "layer");
  if (lv && !fnparselong(*lv, 1, (long32)mats.size(), &layer))
    return fnusage(err, "--layer needs a number from 1 to " + std::to_string(mats.size()) + " for net " +
                            args.words[0]);
  if (png || svg) {
    weightcalc::Viewtype view = {w, h, weightpic::FONTW, weightpic::FONTH + 2,
                                 fnoption(args, "no-fields") ? F : T, F};
    weightpic::Picturetype pic;
    // One picture serves both formats, so the PNG and the SVG show the same. Without --layer the
    // index passed is -1, which is no matrix's place.
    weightpic::fnplainpicture(mats, layer - 1, view, &pic);
    if (png) {
      std::vector<weightcalc::Colourtype> rgb;
      weightpic::fnraster(pic, T, &rgb);
      // The files are written one after the other, and the first that fails ends the command;
      // those written before it stay.
      if (!weightpic::fnwritepng(png->c_str(), pic.w, pic.h, rgb)) return fnfail(err, fnpathof(*png) + " could not be written: " + wsys::fnlasterror());
      fnsay(out, fnpathof(*png) + " written");
    }
    if (svg) {
      if (!fnwritetext(svg->c_str(), weightpic::fnsvg(pic))) return fnfail(err, fnpathof(*svg) + " could not be written: " + wsys::fnlasterror());
      fnsay(out, fnpathof(*svg) + " written");
    }
  }
  if (csv) {
    // A table holds a single matrix, so without --layer the first one is taken. mats[0] exists,
    // since a net without matrices was refused above.
    const weightcalc::Matrixtype& m = mats[(size_t)(layer > 0 ? layer - 1 : 0)];
    if (!fnwritetext(csv->c_str(), weightpic::fncsv(m))) return fnfail(err, fnpathof(*csv) + " could not be written: " + wsys::fnlasterror());
    fnsay(out, fnpathof(*csv) + " written");
  }
  return EXITOK;
}

// The file a pattern command names: its kind by the flags, its name checked.
Boolean fnpatfile(const Clargstype& args, const std::string& name, Netpattype* netpat,
                  std::FILE* err, int* status) {
  // The name is checked before it is copied, so an invalid one is reported rather than cut to the
  // field. The clearing leaves the counts at 0 for the callers to fill.
  if (!fnnameok(name, err, status, T)) return F;
  std::memset(netpat, 0, sizeof *netpat);
  std::snprintf(netpat->fname, sizeof netpat->fname, "%s", name.c_str());
  netpat->test = fnoption(args, "input-file") ? T : F;
  netpat->output = fnoption(args, "result") ? T : F;
  if (netpat->test && netpat->output) {
    *status = fnusage(err, "--input-file and --result exclude each other");
    return F;
  }
  return T;
}

// Where a pattern command's file stands: PATTERN/NAME.PAT or INPUT/NAME.INP.
std::string fnpatpath(const Netpattype& netpat) {
  return std::string(netpat.test ? "INPUT/" : "PATTERN/") + netpat.fname + (netpat.test ? ".INP" : ".PAT");
}

// The import options of a class column and of scaling into imp; F with the
// exit status.
Boolean fnimportdata(const Clargstype& args, Csvimporttype* imp, Csvscalingtype* like, std::FILE* err,
                     int* status) {
  std::string why;
  // 0 means no class column; columns are counted from 1. fnpatimport relies on this to decide
  // whether the counts may be left out.
  if (!fncount(args, "class-column", 1, 0, &imp->opt.classcol, &why)) {
    *status = fnusage(err, why);
    return F;
  }
  if (const std::string* v = fnoption(args, "scale")) {
    if (*v == "minmax") imp->opt.scale = CSVMINMAX;
    else if (*v == "zscore") imp->opt.scale = CSVZSCORE;
    else {
      *status = fnusage(err, "--scale needs minmax or zscore");
      return F;
    }
  }
  if (const std::string* v = fnoption(args, "scale-like")) {
    // This has to come after --scale is handled, as it tells by imp->opt.scale whether that option
    // was given too.
    if (imp->opt.scale != CSVNOSCALE) {
      *status = fnusage(err, "--scale and --scale-like exclude each other");
      return F;
    }
    std::string name = *v;
    // fnuppernames changes positional words only, so a name given as an option's value is put in
    // upper case here, on a copy.
    for (char& c : name)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (!fnnameok(name, err, status, T)) return F;
    if (!fnscalingfind(name.c_str(), like, &why)) {
      *status = fnfail(err, why);
      return F;
    }
    // imp keeps a pointer to the caller's scaling, so like has to live until the import is over.
    // Both callers declare the two side by side for that reason.
    imp->opt.like = like;
  }
  return T;
}

// The command's pattern file exists: refused unless --force.
Boolean fnpatexists(const Clargstype& args, Fileclass* fs, const Netpattype& netpat, std::FILE* err,
                    int* status) {
  // T means that the command has to stop, with *status set, the opposite of the other helpers
  // here. With --force the file is not even looked for.
  if (fnoption(args, "force") || !fs->fnfileexists(netpat.test ? FINP : FPAT, netpat.fname)) return F;
  *status = fnfail(err, fnpathof(fnpatpath(netpat)) + " exists; give --force to overwrite it");
  return T;
}

// A CSV or FANN file (args.words[0]) read into netpat's file, and what the
// import did said. The pattern file keeps three decimals: a value it would
// change is said, or with --exact refuses the file.
int fnimportwrite(const Clargstype& args, Fileclass* fs, Netpattype* netpat, Csvimporttype* imp,
                  std::FILE* out, std::FILE* err) {
  std::string why;
  if (!fncsvimportwith(fs, args.words[0].c_str(), netpat, imp, &why)) {
    // A refusal because of --exact is told apart from a failure to read: the message then names
    // the pattern file too, to make plain that it was not written.
    if (imp->refused)
      return fnfail(err, fnpathof(args.words[0]) + ": " + why + " (--exact): " + fnpathof(fnpatpath(*netpat)) +
                             " is not written");
    return fnfail(err, fnwhy(why, args.words[0]));
  }
  // A note about changed values goes to err, so it is printed with --json as well without
  // disturbing the object or the data on out; --quiet silences it.
  if (imp->rounded > 0 && !quiet)
    std::fprintf(err, "talven-cli: note: %s\n", fncsvroundedtext(imp->rounded, imp->maxchange).c_str());
  std::string said = fncsvsaid(*imp);
  if (!said.empty() && !quiet && !json) std::fputs(said.c_str(), out);
  if (imp->scaling.method != CSVNOSCALE || !imp->scaling.classes.empty())
    fnsay(out, "scaling written to " + fnpathof(fnscalingpath(netpat->fname, netpat->test)));
  fnsay(out, std::to_string(imp->npat) + (imp->npat == 1 ? " pattern" : " patterns") + " written to " +
                 fnpathof(fnpatpath(*netpat)));
  return EXITOK;
}

int fnpatimport(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  Netpattype netpat;
  if (!fnpatfile(args, args.words[1], &netpat, err, &status)) return status;
  std::string why;
  Csvimporttype imp;
  Csvscalingtype like;
  if (!fnimportdata(args, &imp, &like, err, &status)) return status;
  long32 nin = 0, nout = 0;
  // With a class column the counts may come from the file.
  Boolean counted = imp.opt.classcol > 0 ? T : F;
  // Without a class column the split of the columns has to be given by hand. An input file has no
  // outputs, so it needs --inputs alone.
  if (!counted && (!fnoption(args, "inputs") || (!netpat.test && !fnoption(args, "outputs"))))
    return fnusage(err, netpat.test ? "patterns import needs --inputs"
                                    : "patterns import needs --inputs and --outputs");
  // With a class column 0 stands for "take it from the file", so a typed 0 is refused; without
  // one, 0 is a real count and only a total of 0 is refused below. For an input file --outputs 0
  // may be typed in either case.
  if (!fncount(args, "inputs", counted ? 1 : 0, 0, &nin, &why) ||
      !fncount(args, "outputs", counted && !netpat.test ? 1 : 0, 0, &nout, &why))
    return fnusage(err, why);
  if (netpat.test && nout != 0) return fnusage(err, "an input file has no outputs (--outputs 0)");
  if (!counted && nin + nout == 0) return fnusage(err, "a pattern file needs values");
  netpat.ninneu = nin;
  netpat.noutneu = nout;
  netpat.unipol = fnflag(args, "unipolar", "bipolar", T);
  netpat.inbin = fnflag(args, "binary-inputs", "continuous-inputs", F);
  netpat.outbin = fnflag(args, "binary-outputs", "continuous-outputs", F);
  if (const std::string* v = fnoption(args, "separator")) {
    if (*v == "tab" || *v == "\t") imp.opt.sep = '\t';
    else if (*v == "," || *v == ";") imp.opt.sep = (*v)[0];
    else return fnusage(err, "--separator needs , or ; or tab");
  }
  imp.opt.exact = fnoption(args, "exact") ? T : F;
  Fileclass fs;
  // Comes after the options are checked and before the source file is read, so an existing file is
  // refused before any conversion starts.
  if (fnpatexists(args, &fs, netpat, err, &status)) return status;
  // The first pass only counts the rows; they are checked as they are written.
  imp.opt.check = F;
  return fnimportwrite(args, &fs, &netpat, &imp, out, err);
}

int fnpatimportidx(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  Netpattype netpat;
  if (!fnpatfile(args, args.words[2], &netpat, err, &status)) return status;
  Idxopttype opt;
  std::string why;
  opt.binary = fnoption(args, "binary") ? T : F;
  opt.inbin = fnflag(args, "binary-inputs", "continuous-inputs", F);
  opt.outbin = fnflag(args, "binary-outputs", "continuous-outputs", F);
  if (opt.inbin && !opt.binary) return fnusage(err, "--binary-inputs needs --binary (thresholded grey levels)");
  // fncount allows up to 999999, so the limit of 255, the highest grey level of a byte, is tested
  // apart. In that case why is still empty, and the message below picks its text by that. A
  // --threshold of 300 gets the text about 255, one of 0 the text of fncount.
  if (!fncount(args, "threshold", 1, 128, &opt.threshold, &why) || opt.threshold > 255 ||
      !fncount(args, "count", 1, 0, &opt.count, &why) || !fncount(args, "outputs", 1, 0, &opt.noutneu, &why))
    return fnusage(err, why.empty() ? "--threshold needs a number from 1 to 255" : why);
  netpat.unipol = fnflag(args, "unipolar", "bipolar", T);
  Fileclass fs;
  if (fnpatexists(args, &fs, netpat, err, &status)) return status;
  // The counts of patterns, inputs and outputs in netpat are still 0 here; the conversion fills
  // them from the two files, and the line below reports them.
  if (!fnidxconvert(&fs, args.words[0].c_str(), args.words[1].c_str(), opt, &netpat, &why))
    return fnfail(err, why);
  fnsay(out, std::to_string(netpat.npat) + (netpat.npat == 1 ? " pattern" : " patterns") + " of " +
                 std::to_string(netpat.ninneu) + " inputs and " + std::to_string(netpat.noutneu) +
                 " outputs written to " + fnpathof(fnpatpath(netpat)));
  return EXITOK;
}

int fnpatimportfann(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  Netpattype netpat;
  if (!fnpatfile(args, args.words[1], &netpat, err, &status)) return status;
  Csvimporttype imp;
  Csvscalingtype like;
  if (!fnimportdata(args, &imp, &like, err, &status)) return status;
  // This format states its own counts, so none are asked for on the command line and the two in
  // netpat stay 0 until the import.
  imp.opt.fann = T;
  imp.opt.exact = fnoption(args, "exact") ? T : F;
  netpat.unipol = fnflag(args, "unipolar", "bipolar", T);
  netpat.inbin = fnflag(args, "binary-inputs", "continuous-inputs", F);
  netpat.outbin = fnflag(args, "binary-outputs", "continuous-outputs", F);
  Fileclass fs;
  if (fnpatexists(args, &fs, netpat, err, &status)) return status;
  return fnimportwrite(args, &fs, &netpat, &imp, out, err);
}

int fnpatexport(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  Netpattype netpat;
  if (!fnpatfile(args, args.words[0], &netpat, err, &status)) return status;
  Fileclass fs;
  std::string why;
  long32 rows = 0;
  if (!fncsvexport(&fs, &netpat, args.words[1].c_str(), &rows, &why))
    return fnfail(err, fnwhy(why, args.words[1]));
  // With the rows themselves on standard output, the line about them is left out to keep the data
  // clean.
  if (!fntostdout(args.words[1]))
    fnsay(out, std::to_string(rows) + (rows == 1 ? " pattern" : " patterns") + " written to " + fnpathof(args.words[1]));
  return EXITOK;
}

// The files of a command exist: refused unless --force.
Boolean fnrefuseexisting(const Clargstype& args, Fileclass* fs, const std::vector<Genfiletype>& files,
                         std::FILE* err, int* status) {
  if (fnoption(args, "force")) return F;
  // A split makes several files. They are all looked up before the first is written, so one that
  // exists stops the command without leaving a part of the set behind.
  for (const Genfiletype& f : files)
    if (fs->fnfileexists(f.ftp, f.name)) {
      *status = fnfail(err, fngenpath(f) + " exists; give --force to overwrite it");
      return T;
    }
  return F;
}

int fnpatgenerate(const Clargstype& args, std::FILE* out, std::FILE* err) {
  int status = EXITOK;
  Genkindtype kind;
  if (!fngenkind(args.words[0], &kind))
    return fnusage(err, "unknown kind of data \"" + args.words[0] +
                            "\" (spirals, circles, blobs, xor, parity, encoder, sine)");
  const std::string& name = args.words[1];
  if (!fnnameok(name, err, &status, T)) return status;
  Gendattype g;
  // The defaults depend on the kind and go in first; an option then replaces its own field. The
  // counts accept 0 at this stage, because fngenerror judges afterwards what the chosen kind can
  // take.
  fngendefaults(kind, &g);
  std::string why;
  long32 seed = long32(g.seed);
  if (!fncount(args, "count", 0, g.count, &g.count, &why) ||
      !fncount(args, "classes", 0, g.classes, &g.classes, &why) ||
      !fncount(args, "size", 0, g.size, &g.size, &why))
    return fnusage(err, why);
  if (const std::string* v = fnoption(args, "noise"))
    if (!fnparsefloat(*v, &g.noise) || !(g.noise >= 0 && g.noise <= 1))
      return fnusage(err, "--noise needs a number from 0 to 1");
  if (const std::string* v = fnoption(args, "seed"))
    if (!fnparselong(*v, 0, INT32_MAX, &seed)) return fnusage(err, "--seed needs a number from 0 to 2147483647");
  g.seed = uint32_t(seed);
  g.unipol = fnflag(args, "unipolar", "bipolar", T);
  g.inbin = fnflag(args, "binary-inputs", "continuous-inputs", F);
  g.outbin = fnflag(args, "binary-outputs", "continuous-outputs", F);
  if (const char* bad = fngenerror(&g)) return fnusage(err, bad);
  double part[3];
  const std::string* split = fnoption(args, "split");
  if (split && !fnparsesplit(*split, part, &why)) return fnusage(err, why);
  Netpattype shape;
  std::memset(&shape, 0, sizeof shape);
  std::vector<float> rows;
  long32 npat = 0;
  std::vector<Genfiletype> files;
  // The rows and the list of files are made in memory first. That order lets fnrefuseexisting
  // check the very names that will be written before fngenwrite touches the disk. part is read
  // only when --split was given; a null pointer stands for no split.
  if (!fngenprepare(&g, name.c_str(), split ? part : nullptr, &shape, &rows, &npat, &files, &why))
    return fnfail(err, why);
  Fileclass fs;
  if (fnrefuseexisting(args, &fs, files, err, &status)) return status;
  std::string said;
  if (!fngenwrite(&fs, shape, rows, files, &said, &why)) {
    // What was said up to the failure is printed too, as some of the files may have been written
    // by then.
    if (!quiet && !json) std::fputs(said.c_str(), out);
    return fnfail(err, why);
  }
  if (!quiet && !json) std::fputs(said.c_str(), out);
  return EXITOK;
}

// Names typed in lower case are taken in upper case, as the dialogs take
// them: one name, one file.
Clargstype fnuppernames(const Clargstype& given) {
  Clargstype args = given;
  // The place of the name among the words: second after a source file or a kind of data, third
  // after the two files of an IDX import, and first elsewhere. File paths keep their case, since
  // it matters on many file systems.
  size_t k = args.cmd == CLPATIMPORT || args.cmd == CLPATGENERATE || args.cmd == CLPATIMPORTFANN ? 1
             : args.cmd == CLPATIMPORTIDX                                                    ? 2
                                                                                              : 0;
  // The bound on k keeps this from reading past the words. Only the letters a to z change,
  // whatever the locale.
  if (args.cmd != CLHELP && args.cmd != CLVERSION && k < args.words.size())
    for (char& c : args.words[k])
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return args;
}

}  // namespace

int fnruncommand(const Clargstype& given, std::FILE* out, std::FILE* err) {
  Clargstype args = fnuppernames(given);
  // Set anew for each command and before the first message, so that nothing is carried over from
  // an earlier call and usage errors are worded with the right folder.
  quiet = args.quiet;
  json = args.json;
  workdir = args.dir;
  wsys::fnsetdashstdio(T);
  long32 mib = 0;
  if (const std::string* m = fnoption(args, "memory"))
    if (!fnparselong(*m, 32, 0x7fffffff / 64, &mib)) return fnusage(err, "--memory needs a number of MiB from 32");
  fnsetpoolmaxblocks(mib * 64);  // 0: a quarter of the machine's
  // Help and version work without a workspace, so they do not look into its folders.
  if (args.cmd != CLHELP && args.cmd != CLVERSION) {
    // Temporary files of saves that were killed, as the desktop program's
    // start removes them: only the store's own that no writer holds.
    Fileclass fs;
    fs.fnfclean();
  }
  switch (args.cmd) {
    case CLHELP: {
      std::string text;
      // The same string takes either form of the help. The JSON text comes without a line end,
      // which is added below.
      if (!(json ? fnhelpjson(args.topic, &text) : fnhelptext(args.topic, &text)))
        return fnusage(err, "no command \"" + args.topic + "\"");
      std::fputs(text.c_str(), out);
      if (json) std::fputc('\n', out);
      return EXITOK;
    }
    case CLVERSION:
      std::fputs("talven-cli " TALVEN_VERSION "\n", out);
      return EXITOK;
    case CLBUILD:
      return fnbuild(args, out, err);
    case CLTRAIN:
      return fntrain(args, out, err);
    case CLTEST:
      return fntest(args, out, err);
    case CLEVAL:
      return fneval(args, out, err);
    case CLINFO:
      return fninfo(args, out, err);
    case CLEXPORT:
      return fnexport(args, out, err);
    case CLWEIGHTS:
      return fnweights(args, out, err);
    case CLPATIMPORT:
      return fnpatimport(args, out, err);
    case CLPATEXPORT:
      return fnpatexport(args, out, err);
    case CLPATIMPORTIDX:
      return fnpatimportidx(args, out, err);
    case CLPATIMPORTFANN:
      return fnpatimportfann(args, out, err);
    case CLPATGENERATE:
      return fnpatgenerate(args, out, err);
    default:
      return fnusage(err, "not a command");
  }
}
