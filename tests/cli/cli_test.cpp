// talven-cli's commands in temporary workspaces: success, usage errors and
// failures of the work, with exit codes, messages and the files written.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/clseed.h"
#include "engine/netbas.h"
#include "panels/netcheck.h"
#include "wsys/files.h"
#include "tests/cli/clirun.h"

namespace {

// An empty derived fixture: it gives the suite its own name and takes the workspace, the file
// helpers and the members dir and old from Workspacetest.
class Clitest : public Workspacetest {};

// One command line with its expected result, initialised in this member order by the tables below.
// Both pointers must be non-null, since fncheck searches for out and reads err[0]. They are
// fragments, so a row need not change when the text around its fragment does.
struct Casetype {
  std::vector<std::string> words;
  int status;
  const char* out;  // expected within stdout ("" = anything)
  const char* err;  // expected within stderr ("" = nothing at all)
};

// Runs one row through fncli and compares status, stdout and stderr. The checks are EXPECT, not
// ASSERT, so a failing row is reported and the table goes on with the next one.
void fncheck(const Casetype& c) {
  // The joined words become the trace of each failure below; without them a table of thirty rows
  // would not show which command line failed.
  std::string line;
  for (const std::string& w : c.words) line += w + " ";
  SCOPED_TRACE(line);
  Clirestype r = fncli(c.words);
  EXPECT_EQ(r.status, c.status) << r.err;
  // find of an empty string returns 0, not npos, so an empty out is met by whatever was printed. A
  // test that needs empty stdout must compare it itself, as the one for --quiet does.
  EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
  // An empty err is treated the other way round from an empty out: it demands that stderr stays
  // empty, so a stray warning in a successful run fails the row.
  if (c.err[0])
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  else
    EXPECT_EQ(r.err, "");
}

// Status 2 stands for a command line that is wrong in itself. The rows name files that do not
// exist here, such as a.csv, and still expect 2, so the command line has to be judged before a
// file is opened.
TEST_F(Clitest, UsageErrorsExitWithTwoAndChangeNothing) {
  // The build rows for XOR aim at an existing net. Without the bad option such a build fails with
  // 1 because the net exists, as the next test shows, so 2 also tells that the options are looked
  // at first.
  fncopyexample("XOR");
  std::string before = fnreadfile("NET/XOR.NET");
  // Number rows sit at the edge of the range where there is one: 65536 is the first seed too
  // large, -1 the first too small, and 0 is refused where counting starts at 1. Options are tried
  // both as two words and with an equals sign.
  const Casetype cases[] = {
      {{}, 2, "", "no command given"},
      {{"fly"}, 2, "", "unknown command \"fly\""},
      {{"patterns"}, 2, "", "patterns needs import or export"},
      {{"build", "XOR"}, 2, "", "build: wrong number of arguments"},
      {{"build", "XOR", "mlp", "--frobs"}, 2, "", "unknown option --frobs for build"},
      {{"build", "XOR", "mlp", "--seed"}, 2, "", "--seed needs a value"},
      {{"build", "XOR", "mlp", "--seed", "65536"}, 2, "", "--seed needs a number from 0 to 65535"},
      {{"build", "XOR", "mlp", "--seed=-1"}, 2, "", "--seed needs a number from 0 to 65535"},
      {{"build", "XOR", "mlp", "--seed", "-"}, 2, "", "--seed needs a number from 0 to 65535"},
      {{"build", "XOR", "mlp", "--force=yes"}, 2, "", "--force takes no value"},
      {{"build", "XOR", "som"}, 2, "", "unknown kind \"som\""},
      {{"build", "XOR", "kohonen", "--outputs", "3"}, 2, "", "--outputs is not for kohonen nets"},
      {{"build", "XOR", "mlp", "--vigilance", "0.5"}, 2, "", "--vigilance is for art1 nets"},
      {{"build", "XOR", "art1", "--epsilon", "0.1"}, 2, "", "--epsilon is for hamming nets"},
      {{"build", "X.Y", "mlp"}, 2, "", "A name holds only letters, digits"},
      {{"build", "NINECHARS", "mlp"}, 2, "", "at most 8 characters"},
      {{"build", "N", "mlp", "--hidden", "3,,2"}, 2, "", "--hidden needs sizes"},
      {{"build", "N", "perceptron", "--hidden", "3"}, 2, "", "--hidden is for mlp nets"},
      {{"build", "N", "hopfield", "--inputs", "5"}, 2, "", "--inputs is not for hopfield nets: give --neurons"},
      {{"build", "N", "hopfield", "--outputs", "5"}, 2, "", "--outputs is not for hopfield nets: give --neurons"},
      {{"build", "N", "mlp", "--neurons", "5"}, 2, "", "--neurons is for hopfield nets"},
      {{"build", "N", "bam", "--inputs", "0"}, 2, "", "--inputs needs a number from 1"},
      {{"train", "XOR", "--max-epochs", "0"}, 2, "", "--max-epochs needs a number"},
      {{"train", "XOR", "--learning-rate", "fast"}, 2, "", "--learning-rate needs a number"},
      {{"train", "XOR", "--error", "-1"}, 2, "", "--error needs a number of 0 or more"},
      {{"eval", "XOR", "1", "x"}, 2, "", "\"x\" is not a number"},
      {{"test"}, 2, "", "test: wrong number of arguments"},
      {{"patterns", "import", "a.csv", "P"}, 2, "", "needs --inputs and --outputs"},
      {{"patterns", "import", "a.csv", "P", "--inputs", "2", "--outputs", "1", "--input-file"},
       2, "", "an input file has no outputs"},
      {{"patterns", "export", "P", "a.csv", "--input-file", "--result"}, 2, "", "exclude each other"},
      {{"patterns", "import", "a.csv", "TFILE", "--inputs", "2", "--outputs", "1"},
       2, "", "pattern name \"TFILE\": TFILE is the name of the tables' temporary files"},
      {{"patterns", "import", "a.csv", "tfile", "--inputs", "2", "--input-file"},
       2, "", "TFILE is the name of the tables' temporary files: choose another name."},
      {{"patterns", "export", "Tfile", "a.csv"}, 2, "", "TFILE is the name of the tables' temporary files"},
  };
  for (const Casetype& c : cases) fncheck(c);
  // The whole file is compared, so a net rewritten with even one changed digit would show up here.
  EXPECT_EQ(fnreadfile("NET/XOR.NET"), before);
  // N is the name used by the rows with well-formed names and wrong options; a net file of that
  // name would mean that a build went ahead despite its usage error.
  EXPECT_FALSE(fnexists("NET/N.NET"));
  EXPECT_FALSE(fnexists("PATTERN/TFILE.PAT"));
}

// Status 1 stands for a well-formed command whose work fails. The rows share one workspace, so a
// row that wrote a file could change the result of those after it.
TEST_F(Clitest, FailuresOfTheWorkExitWithOneAndTheReason) {
  fncopyexample("XOR");
  fncopyexample("LETTERS");
  fnwritefile("NET/BAD.NET", "MULPER\nUNIPOL\nINCON\nOUTCON\n2\n1\nx\n");
  // A valid net under a name that has no pattern files: it loads, so train and test get as far as
  // the patterns and fail there.
  fnwritefile("NET/NOPAT.NET", fnreadfile("NET/XOR.NET"));
  std::string before = fnreadfile("NET/XOR.NET");
  // Casetype holds one fragment of stderr, hence the two rows for train NOPAT, one for each
  // message. The two import rows from none.csv show an order: with the free name P the missing
  // source is reported, with XOR the existing target is, so the target is checked before the
  // source is opened.
  const Casetype cases[] = {
      {{"info", "NONE"}, 1, "",
       "not a net file.\ntalven-cli: NET/NONE.NET: cannot be read: no such file or directory\n"
       "talven-cli: The net could not be loaded.\n"},
      {{"info", "BAD"}, 1, "", "NET/BAD.NET, line 7: the number of hidden layers expected"},
      {{"build", "XOR", "mlp"}, 1, "", "NET/XOR.NET exists; give --force to overwrite it"},
      {{"build", "BIG", "mlp", "--inputs", "999999", "--hidden", "999999"}, 1, "", "Too large"},
      {{"train", "NOPAT"}, 1, "", "The training patterns of the net could not be read."},
      {{"train", "NOPAT"}, 1, "", "PATTERN/NOPAT.PAT: cannot be read"},
      {{"test", "NOPAT"}, 1, "", "The test patterns of the net could not be read."},
      {{"eval", "XOR", "1"}, 1, "", "net XOR has 2 inputs; 1 value given"},
      {{"export", "LETTERS", "l.onnx"}, 1, "", "LETTERS is a Hopfield net"},
      {{"export", "XOR", "NOSUCHDIR/x.onnx"}, 1, "",
       "NOSUCHDIR/x.onnx could not be written: no such file or directory"},
      {{"patterns", "export", "XOR", "NOSUCHDIR/x.csv"}, 1, "",
       "NOSUCHDIR/x.csv could not be written: no such file or directory"},
      {{"train", "XOR", "--max-epochs", "3", "--curve", "NOSUCHDIR/c.csv"}, 1, "",
       "talven-cli: NOSUCHDIR/c.csv cannot be written: no such file or directory\n"},
      {{"patterns", "export", "NONE", "a.csv"}, 1, "", "the training file NONE could not be read"},
      {{"patterns", "import", "none.csv", "P", "--inputs", "2", "--outputs", "1"}, 1, "",
       "none.csv could not be opened: no such file or directory"},
      {{"patterns", "import", "none.csv", "XOR", "--inputs", "2", "--outputs", "1"}, 1, "",
       "PATTERN/XOR.PAT exists; give --force"},
  };
  for (const Casetype& c : cases) fncheck(c);
  EXPECT_EQ(fnreadfile("NET/XOR.NET"), before) << "the curve is checked before the first epoch";
  // The Hopfield net was refused for export, and the refusal must come without an empty or partial
  // output file.
  EXPECT_FALSE(fnexists("l.onnx"));
  EXPECT_FALSE(fnexists("NET/BIG.NET"));
  EXPECT_FALSE(fnexists("OUTPUT/NOPAT.OUT"));
}

// Names of nets and pattern files are folded to upper case, while paths such as a.csv are used as
// typed.
TEST_F(Clitest, NamesInLowerCaseAreTakenInUpperCase) {
  fncopyexample("XOR");
  fncheck({{"info", "xor"}, 0, "net XOR\n", ""});
  fncheck({{"build", "n1", "perceptron", "--seed", "3"}, 0, "seed 3\n", ""});
  EXPECT_TRUE(fnexists("NET/N1.NET"));
  // This holds only on a file system that tells upper from lower case; elsewhere n1.NET would find
  // N1.NET.
  EXPECT_FALSE(fnexists("NET/n1.NET"));
  fnwritefile("a.csv", "0,0,0\n");
  fncheck({{"patterns", "import", "a.csv", "p1", "--inputs", "2", "--outputs", "1"}, 0, "PATTERN/P1.PAT", ""});
  fncheck({{"patterns", "export", "p1", "b.csv"}, 0, "", ""});
  // The export finds P1 by its lower-case name too. The one row 0,0,0 comes back under a header
  // for two inputs and one output, each value with three decimals.
  EXPECT_EQ(fnreadfile("b.csv"), "I1,I2,O1\n0.000,0.000,0.000\n");
}

// Help that was asked for goes to stdout with status 0 and an empty stderr. The row with --frobs
// shows that --help wins over an unknown option, though the same option alone is a usage error.
// Asking for help on an unknown command is still one.
TEST_F(Clitest, HelpAndVersion) {
  const Casetype cases[] = {
      {{"--help"}, 0, "talven-cli [-C DIR] COMMAND", ""},
      {{"--help"}, 0, "--seed S", ""},
      {{"--help"}, 0, "3 not trained", ""},
      {{"--version"}, 0, "talven-cli 1.0", ""},
      {{"build", "--help"}, 0, "usage: talven-cli [-C DIR] build NAME KIND", ""},
      {{"build", "X", "mlp", "--frobs", "--help"}, 0, "--seed S", ""},
      {{"help", "train"}, 0, "--max-epochs N", ""},
      {{"train", "-h"}, 0, "--save-untrained", ""},
      {{"patterns", "import", "--help"}, 0, "usage: talven-cli [-C DIR] patterns import FILE.csv", ""},
      {{"help", "patterns", "export"}, 0, "--result", ""},
      {{"patterns", "--help"}, 0, "patterns export NAME", ""},
      {{"help", "fly"}, 2, "", "no command \"fly\""},
  };
  for (const Casetype& c : cases) fncheck(c);
  // One command's help is that command's alone.
  Clirestype r = fncli({"test", "--help"});
  // Both texts belong to build, so finding either would mean that the help of test had printed
  // more than its own part.
  EXPECT_EQ(r.out.find("--seed"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("usage: talven-cli [-C DIR] build"), std::string::npos) << r.out;
}

// The man page names every kind and option build's help gives (as whole
// words: --l is not --learning-rate).
TEST_F(Clitest, ManPageNamesEveryKindAndOptionOfBuild) {
  // The page is read from the source tree, beside the examples folder, not from the workspace.
  // fnreadfile gives a string, so the check for an empty one tells a page that was not found from
  // a page that lacks words.
  std::string man = fnreadfile(std::string(TALVEN_EXAMPLES) + "/../cli/talven-cli.1");
  ASSERT_FALSE(man.empty());
  std::string text;
  // Takes the roff escapes out so that options can be searched as a reader sees them:
  // \fB\-\-seed\fR becomes --seed.
  for (size_t i = 0; i < man.size(); i++) {
    // Only the backslash is dropped: the next turn of the loop copies the hyphen behind it.
    if (man.compare(i, 2, "\\-") == 0) continue;  // \- is a hyphen
    if (man[i] == '\\' && i + 2 < man.size() && man[i + 1] == 'f') {
      // Two steps here and one from the loop's own i++ pass over the three characters of an escape
      // such as \fB.
      i += 2;  // a font change
      continue;
    }
    text += man[i];
  }
  // Tells whether w stands in the page as a whole word, judged by the character after it. A hit
  // inside a longer option does not count: --l in --learning-rate is followed by e, so the search
  // moves on from the next position.
  auto named = [&](const std::string& w) {
    for (size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) {
      // A word at the very end of the text has no following character; a space stands in for it
      // and the word counts as whole.
      const char next = at + w.size() < text.size() ? text[at + w.size()] : ' ';
      if (!std::isalnum((unsigned char)next) && next != '-') return true;
    }
    return false;
  };
  Clirestype r = fncli({"build", "--help"});
  std::set<std::string> words;
  const std::string& h = r.out;
  // Collects options and kinds from the help of build, so a new one is looked for in the man page
  // without a change here. The bound i + 2 keeps h[i + 2] within the string.
  for (size_t i = 0; i + 2 < h.size(); i++) {
    const bool option = h.compare(i, 2, "--") == 0 && std::islower((unsigned char)h[i + 2]);
    // A possible kind starts a word, that is, it stands at the start of the text or after a space
    // or comma. Ordinary words pass this test as well and are dropped further down.
    const bool kind = std::islower((unsigned char)h[i]) && (i == 0 || h[i - 1] == ' ' || h[i - 1] == ',');
    if (!option && !kind) continue;
    // j runs to the end of the word, starting behind the two dashes of an option. For "hamming
    // (HAM)" it stops 7 characters on, at the space; the bracket and the capital H after it make
    // hamming a kind.
    size_t j = i + (option ? 2 : 0);
    while (j < h.size() && (std::isalnum((unsigned char)h[j]) || h[j] == '-')) j++;
    // A kind is the word before its file word: "hamming (HAM)".
    if (option || (h.compare(j, 2, " (") == 0 && j + 2 < h.size() && std::isupper((unsigned char)h[j + 2])))
      words.insert(h.substr(i, j - i));
    // Goes on behind the word whether or not it was kept, so its inner letters are not tried as
    // words of their own.
    i = j;
  }
  // Guards the loop below: if the layout of the help changed and nothing were collected, an empty
  // set would pass without a single comparison.
  EXPECT_TRUE(words.count("kohonen") && words.count("--vigilance")) << h;
  for (const std::string& w : words) EXPECT_TRUE(named(w)) << w << " is not in the man page";
}

// After a double dash each word is an operand, even one that looks like an option. A word with a
// single dash, such as -x, is taken as a name without it too and is then refused as a name.
TEST_F(Clitest, DoubleDashEndsTheOptionsAndNamesAreNoOptions) {
  fncopyexample("XOR");
  // In the first row -- is no operand itself, which leaves mlp alone and one word short. In the
  // import row --inputs and 1 stand behind the double dash, so four operands arrive where two are
  // due. The eval row needs it to pass -1 as a value.
  const Casetype cases[] = {
      {{"build", "--", "mlp"}, 2, "", "build: wrong number of arguments"},
      {{"build", "--", "-x", "mlp"}, 2, "", "net name \"-X\": A name may not begin with \"-\""},
      {{"build", "-x", "mlp"}, 2, "", "may not begin with"},
      {{"info", "--", "--json"}, 2, "", "net name \"--JSON\""},
      {{"build", "tfile", "mlp"}, 2, "", "TFILE is the name of the tables' temporary files"},
      {{"patterns", "import", "a.csv", "--", "-p", "--inputs", "1"}, 2, "", "wrong number of arguments"},
      {{"eval", "XOR", "--", "-1", "0"}, 0, "", ""},
      {{"build", "N", "--", "perceptron"}, 0, "seed ", ""},
  };
  for (const Casetype& c : cases) fncheck(c);
  // Each name is the file a wrong reading would create: -- taken as a name, -x accepted, TFILE let
  // through, or mlp taken as the net's name.
  for (const char* f : {"NET/--.NET", "NET/-X.NET", "NET/TFILE.NET", "NET/MLP.NET"})
    EXPECT_FALSE(fnexists(f)) << f;
  EXPECT_TRUE(fnexists("NET/N.NET"));
}

// Under --quiet a success prints nothing, while messages on stderr and exit codes stay. The option
// is tried both before and after the command.
TEST_F(Clitest, QuietPrintsOnlyErrorsAndTheDataAskedFor) {
  fncopyexample("XOR");
  fncopyexample("LETTERS");
  const Casetype cases[] = {
      {{"build", "N", "mlp", "--quiet"}, 0, "", ""},
      {{"--quiet", "train", "LETTERS"}, 0, "", ""},
      {{"test", "XOR", "--quiet"}, 0, "", ""},
      {{"train", "XOR", "--quiet", "--max-epochs", "1", "--error", "0"}, 3, "", "is kept as it was"},
      {{"info", "NONE", "--quiet"}, 1, "", "The net could not be loaded."},
  };
  for (const Casetype& c : cases) {
    fncheck(c);
    // fncheck cannot demand an empty stdout, so the command runs once more for it. Only stdout is
    // looked at, since the first run may have changed the workspace: by now N exists, for
    // instance.
    EXPECT_EQ(fncli(c.words).out, "");
  }
  // The outputs of eval are the data the user asked for, not a remark about the work, so --quiet
  // must leave them.
  EXPECT_EQ(fncli({"eval", "XOR", "1", "0", "--quiet"}).out.empty(), false);
}

// Ties the printed seed to the weights: the same seed must give an identical file and a
// neighbouring seed a different one. Kinds without random weights print no seed line at all.
TEST_F(Clitest, BuildWithASeedRepeatsByteForByte) {
  struct Buildtype {
    // The kind comes first, then its options; the loop puts the command and the net's name in
    // front.
    std::vector<std::string> words;
    bool seeded;  // the kind draws random weights
  } builds[] = {
      {{"mlp", "--inputs", "2", "--hidden", "3", "--outputs", "1"}, true},
      {{"mlp", "--inputs", "4", "--hidden", "5,3", "--outputs", "2", "--bipolar"}, true},
      {{"mlp", "--hidden", "0"}, true},
      {{"perceptron", "--binary-outputs"}, true},
      {{"hopfield", "--neurons", "9"}, false},
      {{"bam", "--inputs", "6", "--outputs", "4"}, false},
  };
  for (const Buildtype& b : builds) {
    std::vector<std::string> words{"build", "N", "KIND"};
    // KIND only holds the place of the third word; the kind goes there and the remaining words,
    // from the second on, are appended as options.
    words[2] = b.words[0];
    words.insert(words.end(), b.words.begin() + 1, b.words.end());
    SCOPED_TRACE(words[2]);
    // Without a seed the clock's seed is printed; given again it makes the same file.
    std::filesystem::remove("NET/N.NET");
    // Runs without --force, which works because the file of the previous kind has just been
    // removed.
    Clirestype first = fncli(words);
    ASSERT_EQ(first.status, 0) << first.err;
    std::string file = fnreadfile("NET/N.NET");
    // Added after the first build, because the runs from here on write over the file that build
    // has made.
    words.push_back("--force");
    if (!b.seeded) {
      EXPECT_EQ(first.out, "");
      continue;
    }
    ASSERT_EQ(first.out.rfind("seed ", 0), 0u) << first.out;
    // Cuts the number out of the line: "seed 123\n" has 9 characters, so 9 - 6 = 3 are taken from
    // position 5. The 6 are the five of "seed " and the newline.
    std::string seed = first.out.substr(5, first.out.size() - 6);
    words.push_back("--seed");
    words.push_back(seed);
    Clirestype again = fncli(words);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "seed " + seed + "\n");
    EXPECT_EQ(fnreadfile("NET/N.NET"), file);
    // The seed is the last word, so back() replaces it. The remainder keeps the neighbour within 0
    // to 65535: after 65535 comes 0, where 65536 would be refused as a usage error.
    words.back() = std::to_string((std::stol(seed) + 1) % 65536);
    fncli(words);
    // Also catches a refused third build, whose status is not looked at: the file would then still
    // equal the first one.
    EXPECT_NE(fnreadfile("NET/N.NET"), file) << "another seed, other weights";
  }
}

// The steps build on each other: LETTERS is trained before it is tested, and XOR is trained to a
// smaller error before a failing run tries to replace it.
TEST_F(Clitest, InfoEvalTrainAndTestOfTheSamples) {
  fncopyexample("XOR");
  fncopyexample("LETTERS");
  fncopyexample("AND");
  // The expected text is one unbroken fragment, so it fixes the order of these lines as well as
  // their values.
  fncheck({{"info", "XOR"}, 0,
           "net XOR\nkind MULPER\ninputs 2\nhidden 3\noutputs 1\npolarity unipolar\n"
           "inputs continuous\noutputs continuous\nlearning-rate 0.5\nrequired-error 0.05\n"
           "trained yes\n",
           ""});
  fncheck({{"info", "LETTERS"}, 0, "kind HOP\ninputs 25\nhidden none\noutputs 25\npolarity bipolar", ""});
  // A BAM's file keeps its X layer as a hidden layer; the net has none.
  fncopyexample("PAIRS");
  fncheck({{"info", "PAIRS"}, 0, "kind BAM\ninputs 6\nhidden none\noutputs 4\n", ""});
  fncheck({{"info", "PAIRS", "--json"}, 0, "\"hidden\":[]", ""});
  fncheck({{"eval", "AND", "1", "1"}, 0, "1\n", ""});
  fncheck({{"eval", "AND", "1", "0"}, 0, "0\n", ""});
  // Hopfield: one step, then a noisy T is recalled as T.
  fncheck({{"train", "LETTERS"}, 0, "", ""});
  fncheck({{"test", "LETTERS"}, 0, "OUTPUT/LETTERS.OUT written\n", ""});
  EXPECT_TRUE(fnexists("OUTPUT/LETTERS.OUT"));
  // XOR to a smaller error, with the curve.
  fncheck({{"train", "XOR", "--error", "0.01", "--curve", "curve.csv"}, 0, "trained after ", ""});
  // The --error given to train has become part of the saved net: 0.05 before, 0.01 now.
  fncheck({{"info", "XOR"}, 0, "required-error 0.01\ntrained yes\n", ""});
  std::string curve = fnreadfile("curve.csv");
  // Position 0 is asked for, so the header must open the file and the first row must be epoch 1,
  // not 0.
  EXPECT_EQ(curve.rfind("epoch,error\n1,", 0), 0u);
  // An epoch limit first: not trained, exit 3, and the trained net stays.
  std::string trained = fnreadfile("NET/XOR.NET");
  // A required error of 0 is not reached in 7 epochs. Status 3 keeps this outcome apart from a
  // failure of the work (1) and a usage error (2).
  fncheck({{"train", "XOR", "--error", "0", "--max-epochs", "7"}, 3,
           "not trained: the epoch limit came first after 7 epochs",
           "NET/XOR.NET is kept as it was (not trained; --save-untrained saves it)"});
  EXPECT_EQ(fnreadfile("NET/XOR.NET"), trained);
  fncheck({{"info", "XOR"}, 0, "trained yes\n", ""});
}

// Both runs fail to train in the same way and end with 3; --save-untrained decides whether the
// file on disk changes.
TEST_F(Clitest, AFailedTrainingKeepsTheTrainedNetUnlessAskedToSave) {
  fncopyexample("XOR");
  std::string trained = fnreadfile("NET/XOR.NET");
  // A learning rate of 1e30 throws the weights far off, so 10 epochs do not bring the net to its
  // required error.
  fncheck({{"train", "XOR", "--learning-rate", "1e30", "--max-epochs", "10"}, 3,
           "not trained: the epoch limit came first after 10 epochs", "is kept as it was"});
  EXPECT_EQ(fnreadfile("NET/XOR.NET"), trained);
  // The status stays 3 although the net is saved, as it is still untrained. The empty err demands
  // that the remark about the kept file is gone.
  fncheck({{"train", "XOR", "--learning-rate", "1e30", "--max-epochs", "10", "--save-untrained"}, 3,
           "not trained", ""});
  EXPECT_NE(fnreadfile("NET/XOR.NET"), trained);
  // The file keeps no count of an untrained net: info says so instead of 0.
  fncheck({{"info", "XOR"}, 0, "trained no\nepochs not recorded\nerror not recorded\n", ""});
}

// These kinds learn without an error to reach, so info must leave out those lines instead of
// showing zeros.
TEST_F(Clitest, HopfieldAndBamNetsShowNoRatesAndSayWhatTheyLearned) {
  fncopyexample("LETTERS");
  fncheck({{"train", "LETTERS"}, 0, "LETTERS learned 3 patterns\n", ""});
  Clirestype r = fncli({"info", "LETTERS"});
  EXPECT_EQ(r.status, 0);
  // The search is for a substring, so "error" alone also covers required-error and "epochs" covers
  // longer keys that contain it.
  for (const char* absent : {"learning-rate", "required-error", "error", "epochs"})
    EXPECT_EQ(r.out.find(absent), std::string::npos) << absent << " in\n" << r.out;
  EXPECT_NE(r.out.find("trained yes\n"), std::string::npos) << r.out;
}

TEST_F(Clitest, TheProgramWorksInTheDirectoryOfDashC) {
  std::string ws = dir.string();
  fncopyexample("XOR");
  // Leaves the workspace, so that the net can be found only through -C. The quotes in the commands
  // below keep a path with spaces in one piece.
  std::filesystem::current_path(old);
  std::string cmd = std::string(TALVEN_CLI) + " -C '" + ws + "' test XOR >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ws) / "OUTPUT/XOR.OUT"));
  cmd = std::string(TALVEN_CLI) + " -C '" + ws + "/none' info XOR >/dev/null 2>&1";
  // system returns a wait status, not the exit code; WEXITSTATUS takes the code out. A folder that
  // cannot be entered counts as failed work, 1, and the unknown option below as a usage error, 2.
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
  cmd = std::string(TALVEN_CLI) + " --frob >/dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
  // Goes back to the workspace, the current directory the fixture had set.
  std::filesystem::current_path(dir);
}

}  // namespace

namespace {

// The members of stdout as python3's json module reads it, one "key=value"
// line each (value as json.dumps writes it); "not one object" otherwise.
std::string fnjsonmembers(const std::string& text) {
  // The helpers are called without a fixture object and write relative to the current directory,
  // so this function belongs inside a test that has a workspace. Each call overwrites the files of
  // the one before.
  Workspacetest::fnwritefile("out.json", text);
  Workspacetest::fnwritefile("members.py",
                             "import json\n"
                             "d = json.load(open('out.json'))\n"
                             "if not isinstance(d, dict): raise SystemExit(1)\n"
                             "for k, v in d.items(): print(k + '=' + json.dumps(v))\n");
  // json.load refuses text behind the first value, so two objects or a stray line for the user end
  // here as well as broken JSON. The text returned has no key=value line, so each expected member
  // is then missed.
  if (std::system("python3 members.py > members.txt 2>/dev/null") != 0) return "not one object";
  return Workspacetest::fnreadfile("members.txt");
}

// Gives the JSON tests a suite of their own on the same workspace.
class Clijsontest : public Workspacetest {};

TEST_F(Clijsontest, EachCommandPrintsOneObjectWithTheDocumentedKeys) {
  fncopyexample("XOR");
  fncopyexample("AND");
  fncopyexample("LETTERS");
  // A member may be just the beginning of a line: "epochs=" asks for the key with whatever value,
  // "epochs=2" for a value that starts so.
  struct Jsoncasetype {
    std::vector<std::string> words;
    int status;
    std::vector<std::string> members;  // lines expected among the members
    std::vector<std::string> absent;   // keys that must not be there
  } cases[] = {
      {{"info", "XOR", "--json"}, 0,
       {"net=\"XOR\"", "kind=\"MULPER\"", "inputs=2", "hidden=[3]", "outputs=1", "polarity=\"unipolar\"",
        "binary_inputs=false", "learning_rate=0.5", "required_error=0.05", "trained=true", "epochs="},
       {}},
      {{"--json", "info", "LETTERS"}, 0, {"kind=\"HOP\"", "hidden=[]", "trained="},
       {"learning_rate", "required_error", "epochs", "error"}},
      {{"eval", "AND", "1", "1", "--json"}, 0, {"net=\"AND\"", "inputs=[1, 1]", "outputs=[1]"}, {}},
      {{"test", "XOR", "--json"}, 0, {"output=\"OUTPUT/XOR.OUT\"", "input=\"INPUT/XOR.INP\""}, {}},
      {{"train", "LETTERS", "--json"}, 0, {"trained=true", "patterns=3", "saved=true"}, {"epochs"}},
      {{"train", "XOR", "--json", "--error", "0", "--max-epochs", "2"}, 3,
       {"trained=false", "epochs=2", "saved=false", "required_error=0"}, {}},
      {{"train", "XOR", "--json"}, 0, {"kind=\"MULPER\"", "trained=true", "saved=true", "error="}, {}},
      {{"build", "--help", "--json"}, 0, {"commands=[{\"command\": \"build\""}, {}},
  };
  for (const Jsoncasetype& c : cases) {
    // The trace takes the first two words, so a row needs at least two.
    SCOPED_TRACE(c.words[0] + " " + c.words[1]);
    Clirestype r = fncli(c.words);
    EXPECT_EQ(r.status, c.status) << r.err;
    // The newline in front lets the first member be found like the others. With it a key matches
    // only at the start of a line: "\nerror=" does not hit required_error=.
    std::string members = "\n" + fnjsonmembers(r.out);
    for (const std::string& m : c.members)
      EXPECT_NE(members.find("\n" + m), std::string::npos) << m << " not in" << members;
    // The equals sign closes the key, so an absent "error" or "epochs" is not confused with a
    // longer key that begins the same way.
    for (const std::string& k : c.absent)
      EXPECT_EQ(members.find("\n" + k + "="), std::string::npos) << k << " in" << members;
  }
  // The defaults of --help: every option of the table with its value and default.
  Clirestype r = fncli({"help", "build", "--json"});
  std::string members = fnjsonmembers(r.out);
  // The table is nested inside commands and comes out on one line as json.dumps writes it, with a
  // space after each comma and colon. The default 25 is a string there, not a number.
  EXPECT_NE(members.find("{\"name\": \"neurons\", \"value\": \"N\", \"default\": \"25\""), std::string::npos)
      << members;
  // force takes no value, and both of its fields must be a JSON null, not an empty string or a
  // missing key.
  EXPECT_NE(members.find("{\"name\": \"force\", \"value\": null, \"default\": null"), std::string::npos)
      << members;
}

}  // namespace

namespace {

class Clioutputtest : public Workspacetest {
 protected:
  // talven-cli run as a program in the workspace through sh -c (for
  // standard input and output, pipes and FIFOs); its exit status.
  static int fnsh(const std::string& line) {
    // line ends up between single quotes, so it may not contain one itself; $T is expanded by the
    // inner shell and stands for the program.
    std::string cmd = "T=" + std::string(TALVEN_CLI) + "; " + line;
    int r = std::system(("sh -c '" + cmd + "'").c_str());
    // -1 stands for a run that did not exit normally, such as one ended by a signal; no exit code
    // can equal it.
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
  }
};

TEST_F(Clioutputtest, DashIsTheStandardStreamAndPipesAreWrittenDirectly) {
  fncopyexample("XOR");
  // What an export of XOR gives: a header, then four patterns with three decimals. The same text
  // later serves as input for the imports.
  std::string csv = "I1,I2,O1\n0.000,0.000,0.000\n0.000,1.000,1.000\n1.000,0.000,1.000\n1.000,1.000,0.000\n";
  EXPECT_EQ(fnsh("$T patterns export XOR - > out.csv"), 0);
  EXPECT_EQ(fnreadfile("out.csv"), csv);
  // /dev/stdout redirected to a file: written through the descriptor, the link kept.
  EXPECT_EQ(fnsh("$T patterns export XOR /dev/stdout > dev.csv"), 0);
  EXPECT_EQ(fnreadfile("dev.csv"), csv);
  EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
  // The dash must have been read as the stream, not as the name of a file to create.
  EXPECT_FALSE(fnexists("-"));
  // From standard input, redirected and piped.
  EXPECT_EQ(fnsh("$T patterns import - P --inputs 2 --outputs 1 < out.csv > said"), 0);
  // Here the data comes in on standard input, so standard output is free for the line to the user.
  EXPECT_EQ(fnreadfile("said"), "4 patterns written to PATTERN/P.PAT\n");
  EXPECT_EQ(fnsh("cat out.csv | $T patterns import - Q --inputs 2 --outputs 1 >/dev/null"), 0);
  // A pipe cannot be measured or rewound as a redirected file can; both ways must still give the
  // same patterns.
  EXPECT_EQ(fnreadfile("PATTERN/Q.PAT"), fnreadfile("PATTERN/P.PAT"));
  // A FIFO stays a FIFO and its reader gets the file.
  EXPECT_EQ(fnsh("mkfifo pipe && (cat pipe > got &) && $T patterns export XOR pipe >/dev/null; wait"), 0);
  struct stat st;
  // An ASSERT, since st holds nothing to judge if lstat fails. lstat looks at the entry itself, so
  // a link put in the FIFO's place would show.
  ASSERT_EQ(lstat("pipe", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The reader was started in a subshell, so the outer shell's wait does not wait for it. The loop
  // gives it up to 100 times 20 ms, about two seconds, to finish writing got.
  for (int k = 0; k < 100 && fnreadfile("got") != csv; k++) usleep(20000);
  EXPECT_EQ(fnreadfile("got"), csv);
  // The ONNX model and the curve on standard output, no line for the user in them.
  EXPECT_EQ(fnsh("$T export XOR - > x.onnx"), 0);
  EXPECT_EQ(fnreadfile("x.onnx").find("written"), std::string::npos);
  // An empty file would pass the check above for a missing word, so a minimum size is asked for as
  // well.
  EXPECT_GT(fnreadfile("x.onnx").size(), 100u);
  EXPECT_EQ(fnsh("$T train XOR --max-epochs 2 --error 0 --curve - > c.csv 2> said"), 3);
  EXPECT_EQ(fnreadfile("c.csv").rfind("epoch,error\n1,", 0), 0u) << fnreadfile("c.csv");
  // The curve has taken standard output, so the remark about the untrained net has to arrive on
  // standard error.
  EXPECT_NE(fnreadfile("said").find("not trained"), std::string::npos);
}

// An output path that is a link or a folder is refused with status 1, and what stood there stays
// as it was.
TEST_F(Clioutputtest, LinksAndFoldersAreRefusedBeforeAnyWork) {
  fncopyexample("XOR");
  std::string net = fnreadfile("NET/XOR.NET");
  fnwritefile("real.csv", "keep");
  // Were the link followed, the word in real.csv would be lost; were it replaced, link.csv would
  // no longer be a link. The checks after the loop tell the two apart.
  ASSERT_EQ(symlink("real.csv", "link.csv"), 0);
  std::filesystem::create_directory("somedir");
  const Casetype cases[] = {
      {{"patterns", "export", "XOR", "link.csv"}, 1, "",
       "link.csv could not be written: a symbolic link: give the file it points to"},
      {{"export", "XOR", "somedir"}, 1, "", "somedir could not be written: a folder, not a file"},
      {{"train", "XOR", "--curve", "somedir"}, 1, "", "somedir cannot be written: a folder, not a file"},
      {{"train", "XOR", "--curve", "link.csv"}, 1, "", "link.csv cannot be written: a symbolic link"},
  };
  for (const Casetype& c : cases) fncheck(c);
  EXPECT_EQ(fnreadfile("real.csv"), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink("link.csv"));
  EXPECT_TRUE(std::filesystem::is_directory("somedir"));
  // A net file that is a link is read, but not replaced: found before training.
  std::filesystem::rename("NET/XOR.NET", "xor.net");
  // The target of a link is resolved from the folder the link lies in, NET, hence the two dots
  // although xor.net is in the current directory.
  ASSERT_EQ(symlink("../xor.net", "NET/XOR.NET"), 0);
  fncheck({{"train", "XOR", "--error", "0.001"}, 1, "", "NET/XOR.NET cannot be written: a symbolic link"});
  // The net behind the link must still be the one copied at the start, so the refused training has
  // not written through it.
  EXPECT_EQ(fnreadfile("xor.net"), net);
  EXPECT_TRUE(std::filesystem::is_symlink("NET/XOR.NET"));
}

TEST_F(Clioutputtest, StaleTemporaryFilesAreSweptAsTheDesktopProgramSweepsThem) {
  fncopyexample("XOR");
  // The temporary files have the shape dot, name of the final file, dot, six characters. The one
  // for notes.txt has the same shape, so its ending alone does not mark a file for sweeping.
  fnwritefile("NET/.XOR.NET.a1B2c3", "killed save");
  fnwritefile("PATTERN/.XOR.PAT.Zz0099", "killed save");
  fnwritefile("NET/.notes.txt.abc123", "not the store's");
  // A save that is still running holds its temporary file.
  fnwritefile("NET/.BIG.NET.held01", "running save");
  // flock belongs to the open file, not to the process, so this lock also stands in the way of
  // another open in the same process. held must stay open until the last check, since closing it
  // releases the lock.
  int held = ::open("NET/.BIG.NET.held01", O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  // info only reads a net, yet it has to sweep, and in PATTERN as well as in NET.
  fncheck({{"info", "XOR"}, 0, "net XOR", ""});
  EXPECT_FALSE(fnexists("NET/.XOR.NET.a1B2c3"));
  EXPECT_FALSE(fnexists("PATTERN/.XOR.PAT.Zz0099"));
  EXPECT_TRUE(fnexists("NET/.notes.txt.abc123"));
  EXPECT_TRUE(fnexists("NET/.BIG.NET.held01"));
  ::close(held);
}

}  // namespace

namespace {

class Cliprecisiontest : public Workspacetest {};

// Pattern files keep three decimals. A value with more is rounded and counted in a note, or makes
// the import fail with status 1 under --exact.
TEST_F(Cliprecisiontest, RoundedValuesAreCountedAndExactRefusesThem) {
  fnwritefile("fine.csv", "0.125,0.5,1\n0.25,0.1,0\n");
  fnwritefile("fine2.csv", "0.5,0.5,1\n");
  fnwritefile("fine3.csv", "0.001,0.999,1\n");
  fnwritefile("one.csv", "0.12345,0.5,1\n");
  // Two of the six values have more than three decimals: 0.12345 becomes 0.123, a change of
  // 0.00045, and 0.9999 becomes 1.000, a change of 0.0001. The message gives the count 2 and the
  // larger change.
  fnwritefile("two.csv", "0.12345,0.5,0.9999\n0.25,0.1,0\n");
  // The shared command line; the empty third word is filled with the file of each row. --force
  // lets each import replace the P of the row before.
  std::vector<std::string> imp{"patterns", "import", "", "P", "--inputs", "2", "--outputs", "1", "--force"};
  struct Roundtype {
    const char* file;
    bool exact;
    int status;
    const char* err;  // "" nothing
  } cases[] = {
      {"fine.csv", true, 0, ""},
      {"fine3.csv", true, 0, ""},
      {"one.csv", false, 0, "talven-cli: note: 1 value rounded to three decimals, the largest change 0.00045\n"},
      {"two.csv", false, 0, "note: 2 values rounded to three decimals, the largest change 0.00045\n"},
      {"fine2.csv", false, 0, ""},
      {"two.csv", true, 1,
       "two.csv: 2 values rounded to three decimals, the largest change 0.00045 (--exact): "
       "PATTERN/P.PAT is not written\n"},
  };
  for (const Roundtype& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> words = imp;
    words[2] = c.file;
    if (c.exact) words.push_back("--exact");
    Casetype k{words, c.status, "", c.err};
    fncheck(k);
  }
  // The refused import left the file of the one before.
  EXPECT_NE(fnreadfile("PATTERN/P.PAT").find("0.500"), std::string::npos);
  // This is the check that tells the files apart: two.csv has a 0.5 as well, but it alone of the
  // last two would leave 0.123 behind.
  EXPECT_EQ(fnreadfile("PATTERN/P.PAT").find("0.123"), std::string::npos);
}

}  // namespace

namespace {

class Cliseedtest : public Workspacetest {};

// A plain TEST, as the function depends on its two numbers alone and needs no workspace.
TEST(Clseed, MixedSeedsOfHandWorkedValues) {
  // splitmix64's finaliser of nanos ^ pid * 0x9e3779b97f4a7c15, low 16 bits.
  EXPECT_EQ(fnmixseed(0, 0), 0);
  // Neighbouring inputs must land far apart: a step of one nanosecond goes from 0 to 1509, a step
  // of one in the process number to 52655.
  EXPECT_EQ(fnmixseed(1, 0), 1509);
  EXPECT_EQ(fnmixseed(0, 1), 52655);
  EXPECT_EQ(fnmixseed(1767500000123456789ULL, 4242), 6320);
}

TEST_F(Cliseedtest, BuildsStartedTogetherGetTheirOwnSeeds) {
  // Four processes at once, as a sweep starts them.
  std::string cmd;
  // Each build gets its own workspace and output file and runs in the background, so the four
  // share nothing but the moment of their start.
  for (int k = 0; k < 4; k++)
    cmd += "mkdir -p w" + std::to_string(k) + "/NET && " + TALVEN_CLI + " -C w" + std::to_string(k) +
           " build N perceptron > s" + std::to_string(k) + " & ";
  // wait without operands returns 0 whatever the builds returned; a failed build shows below as a
  // file without its seed line.
  ASSERT_EQ(std::system(("sh -c '" + cmd + "wait'").c_str()), 0);
  std::set<std::string> seeds;
  for (int k = 0; k < 4; k++) {
    std::string s = fnreadfile("s" + std::to_string(k));
    ASSERT_EQ(s.rfind("seed ", 0), 0u) << s;
    seeds.insert(s);
  }
  // More than one seed is enough. Four different ones cannot be demanded, since among 65536 values
  // two of the four agree by chance about once in 11000 runs.
  EXPECT_GT(seeds.size(), 1u) << "four builds, one seed";
}

}  // namespace

namespace {

class Clidirtest : public Workspacetest {};

// Relative paths given after -C are taken from that folder, and messages put the folder in front
// so that the path holds from where the user stands.
TEST_F(Clidirtest, FilesAfterDashCAreInDirAndNamedWithIt) {
  fncopyexample("XOR");
  fnwritefile("xor.csv", "0,0,0\n0,1,1\n1,0,1\n1,1,0\n");
  std::string ws = dir.filename().string();
  // From the parent folder the workspace is reached by its last name alone, so -C gets a relative
  // path and the messages must begin with it.
  std::filesystem::current_path(dir.parent_path());
  struct Dirtype {
    std::string args;
    int status;
    std::string err;  // expected within stderr
  } cases[] = {
      {"patterns import xor.csv P --inputs 2 --outputs 1", 0, ""},
      {"patterns import none.csv Q --inputs 2 --outputs 1", 1, ws + "/none.csv could not be opened"},
      {"patterns import xor.csv P --inputs 2 --outputs 1", 1, ws + "/PATTERN/P.PAT exists"},
      {"info NONE", 1, ws + "/NET/NONE.NET: cannot be read"},
      {"train XOR --curve nodir/c.csv", 1, ws + "/nodir/c.csv cannot be written"},
      {"patterns export XOR nodir/x.csv", 1, ws + "/nodir/x.csv could not be written"},
      {"weights XOR --png nodir/w.png", 1, ws + "/nodir/w.png could not be written: no such file or directory"},
      // The store's reason names the file from the folder too.
      {"patterns import xor.csv L --inputs 2 --outputs 1 --force", 1, ws + "/PATTERN/L.PAT: cannot be written"},
  };
  // A link into a folder that does not exist, in place of the pattern file. The last row gives
  // --force, gets past the check for an existing file and fails in the write itself.
  std::filesystem::create_symlink("/nonexistent/l", dir / "PATTERN/L.PAT");
  for (const Dirtype& c : cases) {
    SCOPED_TRACE(c.args);
    // The shell opens err.txt before the program starts and from the parent folder, which is why
    // its path carries ws although -C is given.
    std::string cmd = std::string(TALVEN_CLI) + " -C " + ws + " " + c.args + " 2> " + ws + "/err.txt >/dev/null";
    int r = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(r), c.status);
    std::string err = fnreadfile(ws + "/err.txt");
    // An empty err here means that stderr is not looked at, unlike in Casetype, where it demands
    // silence.
    if (!c.err.empty()) {
      EXPECT_NE(err.find(c.err), std::string::npos) << err;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "PATTERN/P.PAT"));
  std::filesystem::current_path(dir);
}

}  // namespace

// The Hamming net, ART1 and the Kohonen map through build, patterns
// import, train, test, eval and info; their bad input changes nothing.
TEST_F(Clitest, CompetitiveKindsThroughEveryCommand) {
  // Two exemplars. The input 1 1 0 0 differs from the first in 1 place and from the second in 3,
  // so eval gives 1 0; 1 0 0 1 differs from each in 1 place and has no winner.
  fnwritefile("ham.csv", "1,0,0,0\n0,0,0,1\n");
  // Four patterns for nets of three nodes at vigilance 0.4. The input 0 0 1 1 shares one of its
  // two ones with 0 0 0 1, a match of 0.5, so it is accepted by that node and eval gives 0 1 0.
  fnwritefile("art.csv", "1,1,0,0\n0,0,0,1\n1,0,0,0\n0,0,1,1\n");
  fnwritefile("som.csv", "0.1,0.1\n0.9,0.9\n0.1,0.9\n0.9,0.1\n0.5,0.5\n");
  fnwritefile("half.csv", "1,0.5,0,0\n");
  fnwritefile("one.csv", "1,0,0,0\n");
  fnwritefile("pairs.csv", "1,1,0,0\n0,0,1,1\n");
  // One long story, not independent rows: each net is built, given patterns and trained before it
  // is asked. Later rows replace the pattern files of A and H with unfit ones, and the trained
  // nets must outlast the refusals.
  const Casetype cases[] = {
      {{"build", "H", "hamming", "--inputs", "4", "--outputs", "2", "--unipolar"}, 0, "", ""},
      {{"patterns", "import", "ham.csv", "H", "--inputs", "4", "--outputs", "0", "--binary-inputs"}, 0, "", ""},
      {{"train", "H"}, 0, "H learned 2 exemplars", ""},
      {{"eval", "H", "1", "1", "0", "0"}, 0, "1 0\n", ""},
      {{"eval", "H", "1", "0", "0", "1"}, 0, "0 0\n", ""},  // equal scores: no winner
      {{"info", "H"}, 0, "epsilon 0.25\n", ""},
      {{"build", "A", "art1", "--inputs", "4", "--outputs", "3", "--vigilance", "0.4"}, 0, "", ""},
      {{"patterns", "import", "art.csv", "A", "--inputs", "4", "--outputs", "0", "--binary-inputs"}, 0, "", ""},
      {{"train", "A"}, 0, "stable after 2 epochs, 0 inputs not placed", ""},
      {{"eval", "A", "0", "0", "1", "1"}, 0, "0 1 0\n", ""},
      {{"info", "A"}, 0, "vigilance 0.4\nL 2\nepochs 100\nepochs-trained 2\n", ""},
      // Loaded with its weights rounded to the file's decimals (2/3 as
      // 0.6667), a stable net is still stable: its first epoch changes nothing.
      {{"build", "B", "art1", "--inputs", "4", "--outputs", "2"}, 0, "", ""},
      {{"patterns", "import", "pairs.csv", "B", "--inputs", "4", "--outputs", "0", "--binary-inputs"}, 0, "", ""},
      {{"train", "B"}, 0, "stable after 2 epochs,", ""},
      {{"train", "B"}, 0, "stable after 1 epoch,", ""},
      {{"build", "K", "kohonen", "--rows", "2", "--cols", "2", "--seed", "4", "--epochs", "20"}, 0, "seed 4", ""},
      {{"patterns", "import", "som.csv", "K", "--inputs", "2", "--outputs", "0"}, 0, "", ""},
      {{"train", "K"}, 0, "trained 20 epochs, quantisation error", ""},
      {{"info", "K"}, 0, "grid 2x2\nalpha 0.5 to 0.01\nsigma 1 to 1\ndecay linear\nepochs 20\nepochs-trained 20\n", ""},
      {{"build", "X", "hamming", "--outputs", "2", "--epsilon", "0.5"}, 1, "", "Epsilon lies above 0 and below"},
      {{"build", "X", "art1", "--vigilance", "1.5"}, 1, "", "The vigilance lies above 0 and at most 1."},
      {{"build", "X", "kohonen", "--rows", "400", "--cols", "400"}, 1, "", "at most 100000 nodes"},
      {{"patterns", "import", "half.csv", "A", "--inputs", "4", "--outputs", "0", "--force"}, 0, "", ""},
      {{"train", "A"}, 1, "", "continuous inputs, the net's are binary"},
      {{"patterns", "import", "art.csv", "H", "--inputs", "4", "--outputs", "0", "--binary-inputs", "--force"}, 0, "", ""},
      {{"train", "H"}, 1, "", "the file has 4 patterns, the net 2 exemplar neurons"},
      {{"patterns", "import", "one.csv", "H", "--inputs", "4", "--outputs", "0", "--binary-inputs", "--force"}, 0, "", ""},
      {{"train", "H"}, 1, "", "the file has 1 pattern, the net 2 exemplar neurons"},
      // A typed 0 is no default: refused, and the net keeps its epsilon.
      {{"train", "H", "--epsilon", "0"}, 2, "", "--epsilon needs a number above 0"},
      {{"info", "H"}, 0, "epsilon 0.25\n", ""},
      {{"build", "X", "hamming", "--outputs", "2", "--epsilon", "0"}, 2, "", "--epsilon needs a number above 0"},
      {{"build", "X", "kohonen", "--sigma", "0"}, 2, "", "--sigma needs a number above 0"},
  };
  for (const Casetype& c : cases) fncheck(c);
  // Test writes the result file of each.
  fncheck({{"patterns", "import", "art.csv", "A", "--inputs", "4", "--input-file", "--binary-inputs"}, 0, "", ""});
  fncheck({{"test", "A"}, 0, "OUTPUT/A.OUT written", ""});
  // The four inputs 0 0 1 1 followed by the three outputs 0 1 0, the same answer that eval gave
  // for this input.
  EXPECT_NE(fnreadfile("OUTPUT/A.OUT").find("   0   0   1   1   0   1   0"), std::string::npos)
      << fnreadfile("OUTPUT/A.OUT");
  // A map whose training file has outputs: they label the nodes, and eval
  // names the label of the winner.
  fnwritefile("lab.csv", "0.1,0.1,1,0\n0.15,0.1,1,0\n0.9,0.9,0,1\n0.85,0.9,0,1\n");
  fncheck({{"build", "L", "kohonen", "--rows", "1", "--cols", "4", "--seed", "2", "--epochs", "30"}, 0, "", ""});
  // The last two columns are outputs: 1,0 marks the patterns near 0.1 as label 1, and 0,1 those
  // near 0.9 as label 2.
  fncheck({{"patterns", "import", "lab.csv", "L", "--inputs", "2", "--outputs", "2", "--binary-outputs"}, 0, "", ""});
  fncheck({{"train", "L"}, 0, "trained 30 epochs", ""});
  // The point was not among the patterns; it lies beside 0.1,0.1 and must get that group's label.
  // The next one lies between 0.85,0.9 and 0.9,0.9.
  fncheck({{"eval", "L", "0.1", "0.12"}, 0, "label 1\n", ""});
  fncheck({{"eval", "L", "0.88", "0.9"}, 0, "label 2\n", ""});
  // A failed training left the trained net's file as it was.
  EXPECT_NE(fnreadfile("NET/H.NET").find("HLIM -2.0000 IN 1 0.5000 2 -0.5000"), std::string::npos);
}

namespace {

class Clireasontest : public Workspacetest {
 protected:
  // The fault is state outside the fixture and would outlive the test, so it is cleared here too,
  // in case the test ends between setting and clearing it.
  void TearDown() override {
    wsys::fnsetwritefault(0);
    Workspacetest::TearDown();
  }
};

TEST_F(Clireasontest, AFullDiskIsNamedAndNoSuccessFollowsAFailure) {
  fncopyexample("XOR");
  struct Writetype {
    std::vector<std::string> words;
    // Counted from 1; 0 switches the fault off.
    long32 fault;  // the block write that fails
    const char* err;
  } cases[] = {
      {{"patterns", "export", "XOR", "x.csv"}, 1, "talven-cli: x.csv could not be written: no space left on device\n"},
      {{"export", "XOR", "x.onnx"}, 1, "talven-cli: x.onnx could not be written: no space left on device\n"},
      // The net's save is the first write, the curve the second.
      {{"train", "XOR", "--curve", "c.csv"}, 2,
       "), but the curve could not be written to c.csv: no space left on device\n"},
  };
  for (const Writetype& c : cases) {
    SCOPED_TRACE(c.words[0]);
    // Set right before the command and cleared right after it, so that just this run meets the
    // fault and each row starts counting anew.
    wsys::fnsetwritefault(c.fault);
    Clirestype r = fncli(c.words);
    wsys::fnsetwritefault(0);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // In the train row the net has been saved by the time the curve fails, yet the success line
    // must still be held back and the status be 1.
    EXPECT_EQ(r.out, "") << "a success line after the failure";
  }
  // A failed write must not leave a partial file under the final name.
  for (const char* f : {"x.csv", "x.onnx", "c.csv"}) EXPECT_FALSE(fnexists(f)) << f;
}

}  // namespace

namespace {

class Clipooltest : public Workspacetest {
 protected:
  // The pool limit is shared state like the write fault above; reset here, it does not carry over
  // into other tests.
  void TearDown() override {
    fnsetpoolmaxblocks(0);
    Workspacetest::TearDown();
  }
};

TEST_F(Clipooltest, NetsBeyondTheClassicPoolAreBuiltAndTheLimitIsSaid) {
  // A block has 16384 bytes, so 2048 blocks are 33554432 bytes or 32 MiB. 98304 blocks are 1536
  // MiB, which is written as 1.5 GiB.
  EXPECT_EQ(fnpoolsizetext(2048), "32 MiB");
  EXPECT_EQ(fnpoolsizetext(4096), "64 MiB");
  EXPECT_EQ(fnpoolsizetext(98304), "1.5 GiB");
  // The sizes the old limit of 2048 blocks refused.
  fnsetpoolmaxblocks(1024 * 64);  // 1 GiB
  // The braces set the fields not named below to zero. The net has 784 * 1500 + 1500 * 10 =
  // 1191000 connections between its layers.
  Netdattype mlp{};
  mlp.nettp = MULPER;
  mlp.ninneu = 784;
  mlp.nhidlay = 1;
  mlp.nhidneu[0] = 1500;
  mlp.noutneu = 10;
  EXPECT_EQ(fnnetheaderror(&mlp), nullptr);
  // Together with the check above: the net needs more than the classic pool holds and is accepted
  // because the limit was raised.
  EXPECT_GT(fnpoolblocks(&mlp), MEMMAXBLOCKS);
  fncheck({{"build", "H", "hopfield", "--neurons", "1000", "--memory", "1024"}, 0, "", ""});
  // The large net must also load again, here without a --memory option of its own.
  fncheck({{"info", "H"}, 0, "inputs 1000\n", ""});
  // Beyond the limit: the message says the limit and what the net needs.
  fncheck({{"build", "B", "hopfield", "--neurons", "2000", "--memory", "64"}, 1, "",
           "Too large: a net has at most 4096 blocks of 16384 bytes (64 MiB); this one needs about "});
  // 31 is the last value below the smallest one allowed, and it is a usage error, 2, while a net
  // too large for a valid limit is a failure, 1.
  fncheck({{"build", "B", "hopfield", "--memory", "31"}, 2, "", "--memory needs a number of MiB from 32"});
  EXPECT_FALSE(fnexists("NET/B.NET"));
  Clirestype r = fncli({"build", "--help"});
  EXPECT_NE(r.out.find("A net takes at most "), std::string::npos) << r.out;
}

}  // namespace
