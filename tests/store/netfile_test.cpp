// The net file: the worked example, the head and body reading rules, round
// trips of every kind and of random shapes, faults.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/kinds/kindrun.h"
#include "store/failure.h"
#include "tests/store/netfixture.h"
#include "tests/store/storefixture.h"

namespace {

using Netfile = Storefixture;

// Read once, before main runs, and const, so the tests share one reference text; a test that needs
// a variant edits its own copy.
const std::string golden = Storefixture::slurp(STORE_TESTDATA "/per.net");

// Gives the built perceptron of the worked example its values.
void fnworkedexample(Netbasclass& net, Netdattype& d) {
  // A fatal assertion in a helper returns from the helper only, not from the calling test.
  ASSERT_TRUE(fnmakenet(net, d, "WORKED", PER, 2, {}, 1, T, T));
  d.inbin = T;  // the builder keeps perceptron inputs continuous; the writer takes the record
  // The thresholds of the input neurons are written too, so they need fixed values before the file
  // can match a stored text.
  for (Neulisttype* l = d.inlist; l; l = l->next) l->neu->thres = 0;
  Neurontype* out = d.outlist->neu;
  out->thres = 0.3f;
  out->neuinlist->weight = 0.5f;
  out->neuinlist->next->weight = -0.2f;
  // Without this flag the writer leaves out the four training values below, as
  // UntrainedPerceptronWritesNoTrainingLines shows.
  d.trained = T;
  d.nit = 25;
  d.lrnrte = 0.1f;
  d.errte = 0.01f;
  d.er = 0;
}

// Compares the whole file as one string, so a changed blank, line end or digit count fails as
// surely as a wrong value.
TEST_F(Netfile, WorkedExampleIsWrittenToTheLetter) {
  Netbasclass net;
  Netdattype d;
  fnworkedexample(net, d);
  Fileclass f;
  ASSERT_TRUE(f.fnsavenet(&d));
  EXPECT_EQ(slurp("NET/WORKED.NET"), golden);
}

TEST_F(Netfile, WorkedExampleLoadsAndPerceptronInputsStayContinuous) {
  put("NET/WORKED.NET", golden);
  Fileclass f;
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnloadseq(f, net, d, "WORKED"));
  // Exact float comparison works here because each value fits the decimals of its format: 0.1 goes
  // out as 0.100, 0.3 as 0.3000, and each reads back to the same float.
  EXPECT_EQ(d.trained, T);
  EXPECT_EQ(d.nit, 25);
  EXPECT_EQ(d.lrnrte, 0.1f);
  EXPECT_EQ(d.errte, 0.01f);
  EXPECT_EQ(d.er, 0.0f);
  EXPECT_EQ(d.outlist->neu->thres, 0.3f);
  EXPECT_EQ(d.outlist->neu->neuinlist->next->weight, -0.2f);
  // Saved back, the perceptron says INCON (it is built with continuous inputs).
  std::string expect = golden;
  // The two keywords are the same length and INBIN occurs once in the head, so the expected text
  // differs from the golden one in this line only.
  expect.replace(expect.find("INBIN"), 5, "INCON");
  ASSERT_TRUE(f.fnsavenet(&d));
  EXPECT_EQ(slurp("NET/WORKED.NET"), expect);
}

// Under a locale whose decimal separator is a comma the files stay the same.
TEST_F(Netfile, FilesDoNotDependOnTheLocale) {
  // Builds the locale inside the test directory, so the machine needs no installed German locale,
  // only the localedef tool and its sources. If the command fails the test is skipped, not failed.
  std::string cmd = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (system(cmd.c_str()) != 0) GTEST_SKIP() << "no locale source to build de_DE from";
  // LOCPATH is where the C library looks for locale files; it has to point at the test directory
  // before setlocale is called.
  setenv("LOCPATH", dir.c_str(), 1);
  if (!setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not usable";
  char probe[16];
  // Proves that the comma locale is really in force. Without this check the comparisons below
  // could pass under the C locale and show nothing.
  snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");
  Netbasclass net;
  Netdattype d;
  fnworkedexample(net, d);
  Fileclass f;
  // The checks from here on are non-fatal, so a failure still reaches the last two lines, which
  // give the process its C locale back for the tests that follow.
  EXPECT_TRUE(f.fnsavenet(&d));
  EXPECT_EQ(slurp("NET/WORKED.NET"), golden);
  // Six values are 2 patterns of 2 inputs and 1 output each. 0.75 is the one with a fraction, so
  // it is the one a decimal comma would spoil.
  float con[] = {0, 1, 1, 1, 0.75f, 0};
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::strcpy(p.fname, "CON");
  p.ninneu = 2;
  p.noutneu = 1;
  p.npat = 2;
  p.unipol = T;
  p.test = T;
  p.table = con;
  EXPECT_TRUE(f.fnfputpat(&p));
  EXPECT_EQ(slurp("INPUT/CON.INP"), slurp(STORE_TESTDATA "/con.pat"));
  // A fresh buffer, so that the values checked come from the file and not from the table just
  // written.
  float back[6];
  p.table = back;
  EXPECT_TRUE(f.fnfgetpat(&p));
  EXPECT_EQ(back[4], 0.75f);
  setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
}

// ---------------------------------------------------------------- the head

struct Headcasetype {
  // A borrowed pointer: text built at run time must outlive the table, which is why the long sizes
  // string is declared before it.
  const char* text;
  Boolean ok;
  // Looked at only when ok is T; the zeros in the refused cases expect nothing.
  long32 nin, nout, nhidlay;
  // Only the sizes listed here are compared. The case with 300 layers leaves the list empty, so
  // just its layer count is checked.
  std::vector<long32> sizes;
};

TEST_F(Netfile, HeadReadingRules) {
  // 300 two-digit sizes from 10 to 18 with 299 blanks between them make a line of 899 characters.
  const std::string many = [] {
    std::string s = "MULPER\nUNIPOL\nINCON\nOUTCON\n2\n1\n300\n";
    for (int i = 0; i < 300; i++) s += (i ? " " : "") + std::to_string(i % 9 + 10);
    return s + "\n0\n";
  }();
  const std::vector<Headcasetype> cases = {
      {"PER\nUNIPOL\nINBIN\nOUTBIN\n2\n1\n0\n1\n", T, 2, 1, 0, {}},
      {"MULPER\nBIPOL\nINCON\nOUTCON\n  3  \n 2\n2\n4 5\n0\n", T, 3, 2, 2, {4, 5}},
      {"MULPER\nBIPOL\nINCON\nOUTCON\n3\n2\n2\n4 5 x y\n", T, 3, 2, 2, {4, 5}},  // extra items
      {"MULPER\r\nBIPOL\r\n\r\nINCON\r\nOUTCON\r\n3\r\n2\r\n1\r\n   7\r\n", T, 3, 2, 1, {7}},
      {"  PER\nUNIPOL\nINBIN\nOUTBIN\n2\n1\n0\n", T, 2, 1, 0, {}},
      {"HAM\nBIPOL\nINCON\nOUTCON\n0\n0\n0\n0\n", T, 0, 0, 0, {}},
      {many.c_str(), T, 2, 1, 300, {}},  // a sizes line far beyond 78 characters
      {"PER\nunipol\nINBIN\nOUTBIN\n2\n1\n0\n", F, 0, 0, 0, {}},
      {"PER\nUNIPOL \nINBIN\nOUTBIN\n2\n1\n0\n", F, 0, 0, 0, {}},
      {"per\nUNIPOL\nINBIN\nOUTBIN\n2\n1\n0\n", F, 0, 0, 0, {}},
      {"PERX\nUNIPOL\nINBIN\nOUTBIN\n2\n1\n0\n", F, 0, 0, 0, {}},
      {"PER\nUNIPOL\nBIN\nOUTBIN\n2\n1\n0\n", F, 0, 0, 0, {}},
      {"MULPER\nBIPOL\nINCON\nOUTCON\n3\n2\n2\n4  5\n", F, 0, 0, 0, {}},  // two spaces
      {"MULPER\nBIPOL\nINCON\nOUTCON\n3\n2\n2\n4\n", F, 0, 0, 0, {}},     // too few sizes
      {"MULPER\nBIPOL\nINCON\nOUTCON\n3\n2\n2\n4 \n", F, 0, 0, 0, {}},
      {"MULPER\nBIPOL\nINCON\nOUTCON\n3\n2\n1\n0\n", F, 0, 0, 0, {}},     // empty hidden layer
      {"MULPER\nBIPOL\nINCON\nOUTCON\n3\n2\n1\n-4\n", F, 0, 0, 0, {}},
      {"MULPER\nBIPOL\nINCON\nOUTCON\n3\n2\n1000\n", F, 0, 0, 0, {}},     // more than 999
      {"MULPER\nBIPOL\nINCON\nOUTCON\n3\n2\n-1\n", F, 0, 0, 0, {}},        // no line 8
      {"PER\nUNIPOL\nINBIN\nOUTBIN\n2\n1\n-1\n0\n", T, 2, 1, -1, {}},      // line 8, no sizes
      {"PER\nUNIPOL\nINBIN\nOUTBIN\n2\n1\n-1\n \n", F, 0, 0, 0, {}},
      {"PER\nUNIPOL\nINBIN\nOUTBIN\n0\n1\n0\n", F, 0, 0, 0, {}},  // no inputs
      {"HOP\nUNIPOL\nINBIN\nOUTBIN\n1\n0\n0\n", F, 0, 0, 0, {}},  // no outputs
      {"BAM\nUNIPOL\nINBIN\nOUTBIN\n-2\n1\n0\n", F, 0, 0, 0, {}},
      // Counts no builder takes are the builder's to refuse.
      {"PER\nUNIPOL\nINBIN\nOUTBIN\n2147483647\n1\n0\n", T, 2147483647, 1, 0, {}},
      {"PER\nUNIPOL\nINBIN\nOUTBIN\n2147483648\n1\n0\n", F, 0, 0, 0, {}},  // not 32-bit
      {"PER\nUNIPOL\nINBIN\nOUTBIN\n2.0\n1\n0\n", F, 0, 0, 0, {}},
      {"PER\nUNIPOL\nINBIN\nOUTBIN\n2\n1\n", F, 0, 0, 0, {}},  // ends early
      {"MULPER\nBIPOL\nINCON\nOUTCON\n3\n2\n1\n", F, 0, 0, 0, {}},
      {"", F, 0, 0, 0, {}},
  };
  for (const Headcasetype& c : cases) {
    put("NET/H.NET", c.text);
    Fileclass f;
    Netdattype d;
    fnclearrecord(&d, "H");
    EXPECT_EQ(f.fnloadnethead(&d), c.ok) << c.text;
    // Checked before refused cases are left, so the reader has to close its file on failure as
    // well as on success.
    EXPECT_EQ(f.hfile, -1);
    // What a refused head leaves in the record is not specified, so nothing more is compared.
    if (!c.ok) continue;
    EXPECT_EQ(d.ninneu, c.nin) << c.text;
    EXPECT_EQ(d.noutneu, c.nout) << c.text;
    EXPECT_EQ(d.nhidlay, c.nhidlay) << c.text;
    for (size_t k = 0; k < c.sizes.size(); k++) EXPECT_EQ(d.nhidneu[k], c.sizes[k]) << c.text;
  }
  // Counts open files over all cases together, so a handle lost by one of them shows even though
  // its Fileclass is gone.
  EXPECT_EQ(wsys::fnopenfiles(), 0);
}

TEST_F(Netfile, HeadSetsFlagsAndLeavesTheRest) {
  put("NET/H.NET", "BAM\nBIPOL\nINBIN\nOUTCON\n4\n3\n1\n4\n0\n");
  Fileclass f;
  Netdattype d;
  fnclearrecord(&d, "H");
  // Values the file contradicts or lacks: its trained line says 0 and it has no iteration count. T
  // and 77 survive only if the head reader leaves both fields alone.
  d.trained = T;
  d.nit = 77;
  ASSERT_TRUE(f.fnloadnethead(&d));
  EXPECT_EQ(d.nettp, BAM);
  EXPECT_EQ(d.unipol, F);
  EXPECT_EQ(d.inbin, T);
  EXPECT_EQ(d.outbin, F);
  EXPECT_EQ(d.trained, T);
  EXPECT_EQ(d.nit, 77);
  fnclearrecord(&d, "NOFILE");
  EXPECT_FALSE(f.fnloadnethead(&d));
  // Put between NET/ and .NET this name leads back to the file written above, so the refusal comes
  // from the form of the name and not from a missing file.
  fnclearrecord(&d, "../NET/H");
  EXPECT_FALSE(f.fnloadnethead(&d));
}

// ---------------------------------------------------------------- the body

// A built 2-2-1 multilayer perceptron saved, for variants of its file.
class Netbody : public Netfile {
 protected:
  // Neurons are numbered through the layers: inputs 1 and 2, hidden 3 and 4, output 5. The tests
  // below address lines by these numbers. A fatal failure here keeps the test body from running.
  void SetUp() override {
    Netfile::SetUp();
    ASSERT_TRUE(fnmakenet(net, d, "B", MULPER, 2, {2}, 1));
    Fileclass f;
    ASSERT_TRUE(f.fnsavenet(&d));
    text = slurp("NET/B.NET");
  }
  // Loads text as the file of net B.
  Boolean fnload(const std::string& t) {
    // Overwrites the saved file, while text keeps the original, so each variant starts from the
    // same base.
    put("NET/B.NET", t);
    Fileclass f;
    // The loaded net lives only for this call; a test that wants to look into it loads the file
    // itself.
    Netbasclass n2;
    Netdattype d2;
    Boolean ok = fnloadseq(f, n2, d2, "B");
    EXPECT_EQ(f.hfile, -1);
    return ok;
  }
  // text with the first occurrence of from replaced by to.
  std::string fnedit(const std::string& from, const std::string& to) const {
    std::string t = text;
    size_t at = t.find(from);
    // An edit that finds nothing would return the unchanged text, and a case expecting success
    // would then pass without testing anything.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) t.replace(at, from.size(), to);
    return t;
  }
  // The line of neuron nr (without its line end).
  std::string fnline(int nr) const {
    // Searching for line end, number and blank finds the number only at the start of a line. Head
    // lines such as the counts do not match, as a line end follows their number instead of a
    // blank.
    size_t at = text.find("\n" + std::to_string(nr) + " ");
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  }
  Netbasclass net;
  Netdattype d;
  std::string text;
};

TEST_F(Netbody, BodyReadingRules) {
  // The unedited file has to load first; otherwise every refusal below could have some other cause
  // than its edit.
  ASSERT_TRUE(fnload(text));
  const std::string in1 = fnline(1), hid3 = fnline(3), out5 = fnline(5);
  struct Casetype {
    std::string file;
    Boolean ok;
    const char* what;
  };
  // Replaces word k of a line and keeps the rest to the byte. Word 0 is the number, 1 the
  // polarity, 2 the function, 3 the threshold, 4 IN or OUT; in a line with IN, word 5 is the first
  // source and 6 its weight, while after OUT word 5 is the first target. The new word may bring
  // its own blank or tab, which is how the spacing cases are made.
  auto swapword = [](std::string line, int k, const std::string& to) {
    size_t pos = 0;
    // Each step moves just past the next blank, so words are counted by single blanks, as the
    // writer puts them.
    for (int i = 0; i < k; i++) pos = line.find(' ', pos) + 1;
    return line.replace(pos, line.find(' ', pos) == std::string::npos ? std::string::npos
                                                                        : line.find(' ', pos) - pos,
                        to);
  };
  // Each case changes one thing. Numbers must fit the built net: one target or weight too many or
  // too few is refused, but another existing neuron may be named. The infinite threshold is 0.5
  // followed by 38 zeros: read as digits it is 5e38, above the largest float of about 3.4e38,
  // before the decimals are divided out. The edits of the trained line search for 0 together with
  // INPUT, so that no other 0 line is hit. With trained 1 either all four training lines or none
  // may follow.
  const Casetype cases[] = {
      {fnedit(in1, in1 + "   "), T, "trailing blanks after the last target"},
      {fnedit(out5, out5 + " \t "), T, "trailing blanks after the last weight"},
      {fnedit(in1 + "\n", in1 + "\n\n\r\n"), T, "empty lines between neuron lines"},
      {fnedit("OUTPUT\n", "OUTPUT\n\n"), T, "an empty line after OUTPUT"},
      {text + "anything after the last neuron\n", T, "content after the last neuron"},
      {fnedit(hid3, swapword(hid3, 1, "01")), T, "polarity 01"},
      {fnedit(hid3, swapword(hid3, 2, "THRES")), T, "a threshold neuron"},
      {fnedit(hid3, swapword(hid3, 4, "IN\t")), T, "a tab after a keyword"},
      {fnedit(in1, in1.substr(0, in1.rfind(' '))), F, "one target fewer"},
      {fnedit(in1, in1 + " 4"), F, "one target more"},
      {fnedit(out5, out5 + " 0.5"), F, "one weight more"},
      {fnedit(in1, "3" + in1.substr(1)), F, "number out of sequence"},
      {fnedit(in1, swapword(in1, 2, "SIGM")), F, "input neuron with SIGM"},
      {fnedit(hid3, swapword(hid3, 2, "INP")), F, "hidden neuron with INP"},
      {fnedit(hid3, swapword(hid3, 2, "sigm")), F, "function in lower case"},
      {fnedit(hid3, swapword(hid3, 1, "2")), F, "polarity 2"},
      {fnedit(hid3, swapword(hid3, 1, "-1")), F, "polarity -1"},
      {fnedit(hid3, swapword(hid3, 1, "T")), F, "polarity T"},
      {fnedit(hid3, swapword(hid3, 3, "0.5" + std::string(38, '0'))), F, "infinite threshold"},
      {fnedit(hid3, swapword(hid3, 6, "1e3")), F, "weight with exponent"},
      {fnedit(hid3, swapword(hid3, 6, "-0.0000")), F, "negative zero weight"},
      {fnedit(hid3, swapword(hid3, 5, "2")), T, "source rewired to another neuron"},
      {fnedit(hid3, swapword(hid3, 5, "9")), F, "source that is no neuron"},
      {fnedit(hid3, swapword(hid3, 5, "0")), F, "source 0"},
      {fnedit(in1, swapword(in1, 5, "4")), T, "target rewired"},
      {fnedit(in1, swapword(in1, 5, "6")), F, "target that is no neuron"},
      {fnedit(in1, swapword(in1, 4, "IN")), F, "input neuron with IN"},
      {fnedit(hid3, swapword(hid3, 4, "OUT")), F, "hidden neuron without IN"},
      {fnedit(in1, swapword(in1, 0, "1 ")), T, "two blanks between words"},
      {fnedit(in1 + "\n", in1 + "\n   \n"), F, "a line of blanks where a word is expected"},
      {fnedit("HIDDEN 1", "HIDDEN 2"), F, "wrong layer number"},
      {fnedit("HIDDEN 1", "HIDDEN  1 "), T, "layer number with blanks"},
      {fnedit("HIDDEN 1", "HIDDEN1"), F, "HIDDEN without blank"},
      {fnedit("INPUT", "INPUT "), F, "INPUT with a trailing blank"},
      {fnedit("OUTPUT", "OUTPUTS"), F, "OUTPUT misspelt"},
      {fnedit("\n0\nINPUT", "\n2\nINPUT"), F, "trained line neither 0 nor 1"},
      {fnedit("\n0\nINPUT", "\n1\n7\n0.500\n0.100\n0.25000\nINPUT"), T, "training lines"},
      {fnedit("\n0\nINPUT", "\n1\n7\n0.500\n0.100\nINPUT"), F, "a training line missing"},
      {fnedit("\n0\nINPUT", "\n0\n7\n0.500\n0.100\n0.25000\nINPUT"), F, "training lines untrained"},
      {text.substr(0, text.rfind(' ')), F, "file cut before the last weight"},
      {text.substr(0, text.find("OUTPUT")), F, "file without output section"},
  };
  for (const Casetype& c : cases) EXPECT_EQ(fnload(c.file), c.ok) << c.what << "\n" << c.file;
  // Turns each line feed into carriage return and line feed, giving the whole file the other line
  // end at once.
  std::string crlf;
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_TRUE(fnload(crlf)) << "carriage returns and line feeds";
  std::string last = text;
  // Removes just the final line feed, so the last weight is ended by the end of the file.
  last.pop_back();
  EXPECT_TRUE(fnload(last)) << "no line end after the last line";
}

// A connection number may name any neuron of the net, not only the one the
// builder joined: such a net (looped here) loads, evaluates and is saved
// back unchanged.
TEST_F(Netbody, ConnectionsMayNameAnyNeuron) {
  // Unlike the helper in the test above, this one splits the line and joins it with single blanks.
  // That is the writer's own spacing, which the comparison with the saved file at the end depends
  // on.
  auto swapword = [](const std::string& line, int k, const std::string& to) {
    std::istringstream in(line);
    std::string w, out;
    for (int i = 0; in >> w; i++) out += (i ? " " : "") + (i == k ? to : w);
    return out;
  };
  const std::string in1 = fnline(1), hid3 = fnline(3), out5 = fnline(5);
  std::string t = text;
  // Word 5 is the first target of an input line.
  t.replace(t.find(in1), in1.size(), swapword(in1, 5, "1"));     // input 1 feeds itself
  // Word 5 is the first source of a hidden line.
  t.replace(t.find(hid3), hid3.size(), swapword(hid3, 5, "5"));  // the output feeds hidden 3
  // Word 7 is the second source, as words 5 and 6 are the first source and its weight.
  t.replace(t.find(out5), out5.size(), swapword(out5, 7, "5"));  // and itself
  put("NET/B.NET", t);
  Fileclass f;
  Netbasclass n2;
  Netdattype d2;
  ASSERT_TRUE(fnloadseq(f, n2, d2, "B")) << t;
  // The numbers must have become pointers to the very neurons of the loaded net; a loop would
  // otherwise point at a copy or at the neuron the builder joined.
  EXPECT_EQ(d2.inlist->neu->neuoutlist->nextneu, d2.inlist->neu);
  EXPECT_EQ(d2.hidlist[0]->neu->neuinlist->prevneu, d2.outlist->neu);
  EXPECT_EQ(d2.outlist->neu->neuinlist->next->prevneu, d2.outlist->neu);
  const float input[2] = {1, 0};
  // Outside the range 0 to 1 tested below, so an evaluation that never sets the output is caught.
  float output[1] = {-9};
  n2.fneval(input, output);
  EXPECT_TRUE(output[0] >= 0 && output[0] <= 1) << output[0];
  ASSERT_TRUE(f.fnsavenet(&d2));
  EXPECT_EQ(slurp("NET/B.NET"), t);
}

// A negative layer count still has its sizes line (line 8 is read, no size
// taken); the body then goes by the built perceptron, which has no hidden
// layer: line 8 is its trained line.
TEST_F(Netfile, NegativeLayerCountReadsLineEightAsTheParts) {
  std::string t = golden;
  t.replace(t.find("\n0\n1\n25\n"), 2, "\n-1");
  put("NET/WORKED.NET", t);
  Fileclass f;
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnloadseq(f, net, d, "WORKED")) << t;
  // The head alone would leave -1 here, as HeadReadingRules shows; the 0 comes from building the
  // net.
  EXPECT_EQ(d.nhidlay, 0);
  EXPECT_EQ(d.nit, 25);
}

TEST_F(Netbody, PolarityAndFunctionsAreTakenPerNeuron) {
  std::string hid3 = fnline(3);
  // Makes sure that number, polarity and function take up exactly 8 characters, as the edit below
  // keeps the line from there on.
  ASSERT_EQ(hid3.substr(0, 8), "3 1 SIGM");
  std::string t = fnedit(hid3, "3 0 THRES" + hid3.substr(8));
  put("NET/B.NET", t);
  Fileclass f;
  Netbasclass n2;
  Netdattype d2;
  ASSERT_TRUE(fnloadseq(f, n2, d2, "B")) << t;
  EXPECT_EQ(d2.hidlist[0]->neu->unipol, F);
  EXPECT_EQ(d2.hidlist[0]->neu->func, THRES);
  // Neuron 4 was not edited, so it shows that the values belong to one neuron and are not spread
  // over its layer.
  EXPECT_EQ(d2.hidlist[0]->next->neu->unipol, T);
}

// The body is read against the record of the built net: a BAM always has
// its X layer, so a BAM file without the sizes line cannot be read.
TEST_F(Netfile, BodyUsesTheBuiltRecord) {
  Netbasclass net;
  Netdattype d;
  // Asked for without hidden layers, yet the file below states 1 layer of 2 neurons: the builder
  // adds it.
  ASSERT_TRUE(fnmakenet(net, d, "BAM", BAM, 2, {}, 2));
  Fileclass f;
  ASSERT_TRUE(f.fnsavenet(&d));
  std::string t = slurp("NET/BAM.NET");
  const std::string head = "BAM\nBIPOL\nINBIN\nOUTBIN\n2\n2\n1\n2\n0\n";
  ASSERT_EQ(t.substr(0, head.size()), head);
  Netbasclass n2;
  Netdattype d2;
  EXPECT_TRUE(fnloadseq(f, n2, d2, "BAM"));
  put("NET/BAM.NET", "BAM\nBIPOL\nINBIN\nOUTBIN\n2\n2\n0\n0\n" + t.substr(head.size()));
  Netbasclass n3;
  Netdattype d3;
  EXPECT_FALSE(fnloadseq(f, n3, d3, "BAM"));
}

TEST_F(Netfile, NeuronNumbersResolveByLayer) {
  Netbasclass net;
  Netdattype d;
  // Nine neurons: inputs 1 and 2, hidden 3 to 5 and 6 to 7, outputs 8 and 9. Hence 10 is the first
  // number too high.
  ASSERT_TRUE(fnmakenet(net, d, "N", MULPER, 2, {3, 2}, 2));
  std::vector<Neurontype*> all = fnneurons(d);
  Fileclass f;
  EXPECT_EQ(f.getneuadr(&d, 0), nullptr);
  EXPECT_EQ(f.getneuadr(&d, -3), nullptr);
  EXPECT_EQ(f.getneuadr(&d, 10), nullptr);
  for (long32 n = 1; n <= 9; n++) EXPECT_EQ(f.getneuadr(&d, n), all[size_t(n - 1)]) << n;
  // Entry 4 is the neuron in place 5. The lookup goes to the place by the layer counts and then
  // requires the neuron there to carry the number asked for, so neither 5 nor 42 finds it.
  all[4]->nr = 42;  // a neuron whose number is not its place is not found
  EXPECT_EQ(f.getneuadr(&d, 5), nullptr);
  EXPECT_EQ(f.getneuadr(&d, 42), nullptr);
  Netdattype shortrec = d;
  // With a count of 4 the first hidden layer claims numbers 3 to 6, but its list has three
  // neurons. The lookup must stop at the end of the list instead of running past it.
  shortrec.nhidneu[0] = 4;  // the layer is shorter than its count
  EXPECT_EQ(f.getneuadr(&shortrec, 6), nullptr);
}

// ---------------------------------------------------------------- round trips

// save -> load -> save gives the same file and the same net.
void fnroundtrip(Fileclass& f, Netdattype& d, const std::string& what) {
  // The file name comes from this field, so the caller's record stays renamed to RT1 afterwards.
  std::strcpy(d.netname, "RT1");
  ASSERT_TRUE(f.fnsavenet(&d)) << what;
  std::string first = Storefixture::slurp("NET/RT1.NET");
  Netbasclass n2;
  Netdattype d2;
  ASSERT_TRUE(fnloadseq(f, n2, d2, "RT1")) << what << "\n" << first.substr(0, 400);
  std::strcpy(d2.netname, "RT2");
  ASSERT_TRUE(f.fnsavenet(&d2)) << what;
  // Equal files prove that the text is stable: reading and writing once more moves no digit.
  EXPECT_EQ(Storefixture::slurp("NET/RT2.NET"), first) << what;
  Netbasclass n3;
  Netdattype d3;
  ASSERT_TRUE(fnloadseq(f, n3, d3, "RT2")) << what;
  // Compares the two loaded nets, not the one passed in, since the first save rounds. A rate of
  // 0.12345 is written with three decimals, so only the nets read from a file can be equal.
  EXPECT_EQ(fndescribe(d3), fndescribe(d2)) << what;
}

TEST_F(Netfile, RoundTripEveryKind) {
  struct Kindtype {
    Nettype tp;
    long32 nin;
    std::vector<long32> hid;
    long32 nout;
    Boolean unipol, outbin, trained;
  };
  // Covers trained and untrained nets, with and without hidden layers, and the kinds that are
  // built without neurons when their counts are 0.
  const Kindtype kinds[] = {
      {HOP, 4, {}, 4, F, T, F},      {HOP, 3, {}, 3, F, T, T},     {HAM, 0, {}, 0, F, F, F},
      {BAM, 3, {}, 2, F, T, T},      {CARGROS, 0, {}, 0, F, F, F}, {PER, 3, {}, 2, T, T, T},
      {PER, 2, {}, 1, F, F, F},      {MULPER, 2, {3}, 1, T, F, T}, {MULPER, 2, {}, 2, F, F, T},
      {KOHONEN, 0, {}, 0, F, F, F},  {MULPER, 1, {1, 1, 1}, 1, F, F, F},
  };
  Fileclass f;
  for (const Kindtype& k : kinds) {
    Netbasclass net;
    Netdattype d;
    ASSERT_TRUE(fnmakenet(net, d, "K", k.tp, k.nin, k.hid, k.nout, k.unipol, k.outbin)) << k.tp;
    d.trained = k.trained;
    // Set for untrained nets as well, where the writer has to leave them out. The three fractions
    // are exact in binary and fit 3, 3 and 5 decimals.
    d.nit = 1234;
    d.lrnrte = 0.25f;
    d.errte = 0.125f;
    d.er = 0.03125f;
    fnroundtrip(f, d, "kind " + std::to_string(k.tp));
  }
}

TEST_F(Netfile, TrainedHopfieldWritesNoTrainingLines) {
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnmakenet(net, d, "HOPT", HOP, 2, {}, 2));
  d.trained = T;
  d.nit = 9;
  Fileclass f;
  ASSERT_TRUE(f.fnsavenet(&d));
  const std::string t = slurp("NET/HOPT.NET");
  // The first 31 characters run up to and including the trained line, and INPUT with its line end
  // makes 37. INPUT directly after the 1 means that no training lines were written. The edit below
  // inserts such lines at offset 31.
  EXPECT_EQ(t.substr(0, 37), "HOP\nBIPOL\nINBIN\nOUTBIN\n2\n2\n0\n1\nINPUT\n");
  Netbasclass n2;
  Netdattype d2;
  ASSERT_TRUE(fnloadseq(f, n2, d2, "HOPT"));
  EXPECT_EQ(d2.trained, T);
  // Training lines are known by their presence, whatever the kind.
  put("NET/HOPT.NET", t.substr(0, 31) + "5\n0.500\n0.100\n0.25000\n" + t.substr(31));
  Netbasclass n3;
  Netdattype d3;
  ASSERT_TRUE(fnloadseq(f, n3, d3, "HOPT"));
  EXPECT_EQ(d3.nit, 5);
  EXPECT_EQ(d3.er, 0.25f);
}

TEST_F(Netfile, UntrainedPerceptronWritesNoTrainingLines) {
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnmakenet(net, d, "PU", PER, 1, {}, 1, T, T));
  // A count that must not reach the file: trained is still F, so INPUT follows the 0 directly.
  d.nit = 500;
  Fileclass f;
  ASSERT_TRUE(f.fnsavenet(&d));
  EXPECT_EQ(slurp("NET/PU.NET").substr(0, 38), "PER\nUNIPOL\nINCON\nOUTBIN\n1\n1\n0\n0\nINPUT\n");
}

TEST_F(Netfile, EmptyKindLoadsAgain) {
  for (Nettype tp : {HAM, CARGROS, KOHONEN}) {
    Netbasclass net;
    Netdattype d;
    ASSERT_TRUE(fnmakenet(net, d, "E", tp, 0, {}, 0));
    Fileclass f;
    ASSERT_TRUE(f.fnsavenet(&d));
    std::string kind = tp == HAM ? "HAM" : tp == CARGROS ? "CARGROS" : "KOHONEN";
    // Without neurons the file is the eight head lines alone, ending with the trained line; not
    // even the INPUT heading is written.
    EXPECT_EQ(slurp("NET/E.NET"), kind + "\nBIPOL\nINCON\nOUTCON\n0\n0\n0\n0\n");
    Netbasclass n2;
    Netdattype d2;
    EXPECT_TRUE(fnloadseq(f, n2, d2, "E"));
    EXPECT_EQ(d2.trained, F);
  }
  // A head that claims neurons its body lacks builds a real Hamming net,
  // whose neurons the file must then hold: the load fails.
  put("NET/E.NET", "HAM\nBIPOL\nINCON\nOUTCON\n5\n3\n0\n1\n12\n0.500\n0.100\n0.00000\n");
  Fileclass f;
  Netbasclass n3;
  Netdattype d3;
  EXPECT_FALSE(fnloadseq(f, n3, d3, "E"));
}

TEST_F(Netfile, LoadedNetKeepsItsRates) {
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnmakenet(net, d, "R", PER, 2, {}, 1, T, F));
  d.trained = T;
  d.nit = 40;
  d.lrnrte = 0.2f;
  d.errte = 0.05f;
  // Needs all five decimals of its format, so a file with fewer would fail the comparison below.
  d.er = 0.04321f;
  Fileclass f;
  ASSERT_TRUE(f.fnsavenet(&d));
  Netbasclass n2;
  Netdattype d2;
  ASSERT_TRUE(fnloadseq(f, n2, d2, "R"));
  // Looks at the net object and not at the record: loading has to hand the training values on to
  // the net, or further training would go on with other rates.
  EXPECT_EQ(n2.lrnrte, 0.2f);
  EXPECT_EQ(n2.errte, 0.05f);
  EXPECT_EQ(n2.er, 0.04321f);
  EXPECT_EQ(n2.nit, 40);
}

TEST_F(Netfile, RoundTripRandomShapesAndValues) {
  Fileclass f;
  for (uint64_t seed = 1; seed <= 40; seed++) {
    Randtype r(seed);
    // Every fourth seed gives a net of at least 100 layers, which makes a long sizes line; the
    // others stay small or have no hidden layer.
    std::vector<long32> hid(size_t(seed % 4 == 0 ? 100 + r.below(300) : r.below(6)));
    // Deep nets get narrower layers, which keeps the number of connections and the run time down.
    for (long32& h : hid) h = 1 + r.below(hid.size() > 50 ? 3 : 9);
    Netbasclass net;
    Netdattype d;
    // A perceptron has no hidden layers, so this kind is possible only where the list came out
    // empty.
    Nettype tp = hid.empty() && seed % 3 == 0 ? PER : MULPER;
    ASSERT_TRUE(fnmakenet(net, d, "RND", tp, 1 + r.below(9), hid, 1 + r.below(5), r.below(2) ? T : F,
                          r.below(2) ? T : F));
    for (Neurontype* n : fnneurons(d)) {
      n->thres = r.value();
      n->unipol = r.below(2) ? T : F;
      // Input neurons keep INP, as the reader refuses any other function there and refuses INP
      // elsewhere.
      if (n->func != INP) n->func = Functype(r.below(3));
      for (auto* i = n->neuinlist; i; i = i->next) i->weight = r.value();
    }
    d.trained = r.below(2) ? T : F;
    d.nit = r.below(9999999);
    d.lrnrte = float(r.below(1000)) / 1000.0f;
    d.errte = float(r.below(100000)) / 100000.0f;
    // Thirds have no exact text with five decimals, and they reach far above 32, the bound below
    // which the writer does not read its text back. This puts that check to work.
    d.er = r.value() < 0 ? 0.0f : float(r.below(100000000)) / 3.0f;
    // The seed in the message is enough to build the failing net again.
    fnroundtrip(f, d, "seed " + std::to_string(seed));
  }
}

// Found by the fuzzer: a huge error rate whose text settles only after
// several rounds of reading back.
TEST_F(Netfile, FuzzFindingHugeRateSavesAndLoadsAgain) {
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnmakenet(net, d, "HUGE", PER, 2, {}, 1, T, T));
  uint32_t bits = 3779116864u;  // about -2.2e20
  // Copying the bits gives exactly the float in question, with no decimal constant to be rounded
  // on the way.
  std::memcpy(&d.errte, &bits, sizeof bits);
  d.trained = T;
  d.lrnrte = -50;
  Fileclass f;
  fnroundtrip(f, d, "huge error rate");
  d.er = 3.0e38f;  // no text of it reads back: the save fails, nothing is written
  // The round trip above has renamed the record to RT1. A name not used before makes the check for
  // a missing file mean something.
  std::strcpy(d.netname, "HUGE2");
  EXPECT_FALSE(f.fnsavenet(&d));
  EXPECT_FALSE(exists("NET/HUGE2.NET"));
}

// Values around the magnitudes below which the writer trusts its text
// without reading it back (256 at 4 decimals, 4096 at 3, 32 at 5).
TEST_F(Netfile, RoundTripValuesAroundTheStableBounds) {
  Fileclass f;
  Randtype r(99);
  for (int round = 0; round < 20; round++) {
    Netbasclass net;
    Netdattype d;
    ASSERT_TRUE(fnmakenet(net, d, "SB", MULPER, 40, {40}, 2));
    // Gives values from 0.9 to 1.1 times the bound with either sign, for 256 about 230.4 to 281.6,
    // so both the trusted and the checked way of writing are taken.
    auto near = [&r](float bound) {
      float v = bound * (0.9f + float(r.below(200001)) / 1000000.0f);
      return r.below(2) ? v : -v;
    };
    for (Neurontype* n : fnneurons(d)) {
      n->thres = near(256.0f);
      for (auto* i = n->neuinlist; i; i = i->next) i->weight = near(256.0f);
    }
    d.trained = T;
    d.lrnrte = near(4096.0f);
    d.errte = near(4096.0f);
    d.er = near(32.0f);
    fnroundtrip(f, d, "round " + std::to_string(round));
  }
}

TEST_F(Netfile, ValuesThatRoundToZeroLoseTheirSign) {
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnmakenet(net, d, "Z", PER, 1, {}, 1));
  // With four decimals this would print as -0.0000, which the reader refuses as BodyReadingRules
  // shows. The writer has to drop the sign or its own file would not load.
  d.outlist->neu->thres = -0.00004f;
  d.outlist->neu->neuinlist->weight = -0.00001f;
  d.trained = T;
  // The same for the format with five decimals.
  d.er = -0.000001f;
  Fileclass f;
  ASSERT_TRUE(f.fnsavenet(&d));
  std::string t = slurp("NET/Z.NET");
  EXPECT_EQ(t.find("-0.0"), std::string::npos) << t;
  // Output neuron 2 with its only source, input 1: threshold and weight both come out as a plain
  // zero.
  EXPECT_NE(t.find("2 1 SIGM 0.0000 IN 1 0.0000"), std::string::npos) << t;
}

// ---------------------------------------------------------------- faults

// A value is written unless its digits overflow a float before the reader
// divides by the decimals (about 3.4e38 over 10 to the decimals): the last
// float below that bound still saves and loads back the same, for each of
// the three formats, and the first above it makes the save fail.
TEST_F(Netfile, OnlyValuesBeyondTheReadersReachFailTheSave) {
  auto fromint = [](uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  };
  struct Casetype {
    float Netdattype::*rate;  // null: the output threshold ("%3.4f")
    // The bit pattern of a positive float. Adding 1 to it gives the next larger float, so the two
    // values tested have nothing between them.
    uint32_t lastok;
  };
  // The bounds are about 3.4e35 for the learning rate with 3 decimals, 3.4e34 for the threshold
  // with 4 and 3.4e33 for the error with 5: each further decimal costs a factor of ten.
  const Casetype cases[] = {{&Netdattype::lrnrte, 2055410286u}, {nullptr, 2027009814u},
                            {&Netdattype::er, 1999095211u}};
  Fileclass f;
  for (const Casetype& c : cases) {
    for (uint32_t bits : {c.lastok, c.lastok + 1}) {
      Netbasclass net;
      Netdattype d;
      ASSERT_TRUE(fnmakenet(net, d, "RT1", PER, 1, {}, 1));
      d.trained = T;
      float v = fromint(bits);
      // Negated, so that the bound is shown to hold for the magnitude and the minus sign takes
      // nothing from it.
      if (c.rate) d.*c.rate = -v;
      else d.outlist->neu->thres = -v;
      if (bits == c.lastok) {
        fnroundtrip(f, d, std::to_string(v));
      } else {
        // The accepted value was saved under another name, so a file called NO could only come
        // from this refused save.
        std::strcpy(d.netname, "NO");
        EXPECT_FALSE(f.fnsavenet(&d)) << v;
        EXPECT_FALSE(exists("NET/NO.NET"));
      }
    }
  }
}

TEST_F(Netfile, FailedOrSuspendedSaveLeavesTheOldFile) {
  // With small blocks the save takes many writes. The net is large for the same reason: a fault at
  // the tenth write can fail the save only if it gets that far.
  smallblocks();
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnmakenet(net, d, "OLD", MULPER, 30, {40}, 10));
  put("NET/OLD.NET", "previous contents\n");
  Fileclass f;
  for (long32 n : {1, 2, 10}) {
    wsys::fnsetwritefault(n);
    EXPECT_FALSE(f.fnsavenet(&d)) << n;
    EXPECT_EQ(slurp("NET/OLD.NET"), "previous contents\n") << n;
  }
  // Switches the fault off; the last save of this test has to succeed.
  wsys::fnsetwritefault(0);
  suspendafter(3);
  EXPECT_FALSE(f.fnsavenet(&d));
  EXPECT_EQ(slurp("NET/OLD.NET"), "previous contents\n");
  // Exactly one name in the directory: the broken saves left no half-written or temporary file
  // beside the old one.
  EXPECT_EQ(listing("NET"), std::set<std::string>{"OLD.NET"});

  // Records the reader could not take back are refused before writing.
  Netdattype bad = d;
  // The kind lies in the record itself, so the next assignment from d restores it.
  bad.nettp = NOTP;
  EXPECT_FALSE(f.fnsavenet(&bad));
  bad = d;
  // The copied record points to the same neurons as d. A changed neuron is therefore not restored
  // by copying d again; each change is taken back by hand, also because d itself is saved at the
  // end.
  bad.inlist->next->neu->nr = 7;  // numbering broken
  EXPECT_FALSE(f.fnsavenet(&bad));
  bad.inlist->next->neu->nr = 2;
  bad.hidlist[0]->neu->func = Functype(9);
  EXPECT_FALSE(f.fnsavenet(&bad));
  bad.hidlist[0]->neu->func = SIGM;
  bad.hidlist[0]->neu->thres = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(f.fnsavenet(&bad));
  bad.hidlist[0]->neu->thres = 0;
  bad.nhidneu[0] = 41;  // the layer ends before its count
  EXPECT_FALSE(f.fnsavenet(&bad));
  std::strcpy(bad.netname, "a.b");
  EXPECT_FALSE(f.fnsavenet(&bad));
  EXPECT_EQ(slurp("NET/OLD.NET"), "previous contents\n");
  EXPECT_EQ(listing("NET"), std::set<std::string>{"OLD.NET"});

  // The same net is accepted once its values are restored, so the refusals above came from the
  // changes and not from the net.
  ASSERT_TRUE(f.fnsavenet(&d));
  EXPECT_NE(slurp("NET/OLD.NET"), "previous contents\n");
}

TEST_F(Netfile, SuspendDuringLoadFailsIt) {
  smallblocks();
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnmakenet(net, d, "BIG", MULPER, 20, {20}, 5));
  Fileclass f;
  ASSERT_TRUE(f.fnsavenet(&d));
  long32 size = long32(slurp("NET/BIG.NET").size());
  // The k-th interruption check of the body reader, up to the very last refill.
  for (long32 k = 1; k <= size / 256 + 1; k++) {
    Netbasclass n2;
    Netdattype d2;
    // Head and build come before the suspension is armed, so that k counts the checks of the body
    // reader only.
    ASSERT_TRUE(fnbuildfromhead(f, n2, d2, "BIG"));
    suspendafter(k);
    EXPECT_FALSE(f.fnloadnet(&d2)) << k;
    // Taken out before the next round, whose head and build must run undisturbed.
    wsys::fnsetpumphook(nullptr);
    EXPECT_EQ(f.hfile, -1);
  }
}

// A net trained by another method keeps it in its file: method lines before
// INPUT, trained or not; the plain method writes none (the golden files).
TEST_F(Netfile, MethodLinesRoundTrip) {
  Trmethodtype rprop, quick, online;
  // The defaults fill the whole structure first; the online method then changes only what its case
  // needs.
  fnmethoddefaults(LRPROP, &rprop);
  fnmethoddefaults(LQUICKPROP, &quick);
  fnmethoddefaults(LONLINE, &online);
  online.momentum = 0.9f;
  online.decay = 1e-5f;
  online.shuffle = T;
  online.seed = 4711;
  // The expected lines include their neighbours: they start with a line end and run to INPUT,
  // which fixes the place of the method lines too. Unlike weights, these numbers may have an
  // exponent. A SHUFFLE line with the seed appears only when shuffling is on.
  struct Case {
    Trmethodtype m;
    Boolean trained;
    const char* lines;
  } cases[] = {
      {rprop, T, "\nMETHOD rprop 0.1 1e-06 50 0\nINPUT\n"},
      {quick, F, "\n0\nMETHOD quickprop 1.75 1e-04\nINPUT\n"},
      {online, T, "\nMETHOD online 0.9 1e-05\nSHUFFLE 4711\nINPUT\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Netbasclass net;
    Netdattype d;
    ASSERT_TRUE(fnmakenet(net, d, "M", MULPER, 2, {3}, 1));
    d.trained = c.trained;
    d.nit = 7;
    d.trmethod = c.m;
    Fileclass f;
    ASSERT_TRUE(f.fnsavenet(&d));
    std::string text = slurp("NET/M.NET");
    EXPECT_NE(text.find(c.lines), std::string::npos) << text.substr(0, 120);
    Netbasclass n2;
    Netdattype d2;
    ASSERT_TRUE(fnbuildfromhead(f, n2, d2, "M"));
    ASSERT_TRUE(f.fnloadnet(&d2));
    const Trmethodtype& m = d2.trmethod;
    EXPECT_EQ(m.rule, c.m.rule);
    EXPECT_EQ(m.momentum, c.m.momentum);
    EXPECT_EQ(m.decay, c.m.decay);
    // The smallest step is in the file for rprop only, so for the other methods both sides are set
    // to 0 and compare equal.
    EXPECT_EQ(m.rule == LRPROP ? m.deltamin : 0.0f, c.m.rule == LRPROP ? c.m.deltamin : 0.0f);
    EXPECT_EQ(m.shuffle, c.m.shuffle);
    // The seed travels in the SHUFFLE line; where there is none, both sides must hold the default.
    EXPECT_EQ(m.seed, c.m.seed);
    EXPECT_EQ(fndescribe(d2), fndescribe(d));
  }
}

TEST_F(Netfile, BadMethodLinesAreRefusedByName) {
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnmakenet(net, d, "M", MULPER, 1, {}, 1));
  Fileclass f;
  ASSERT_TRUE(f.fnsavenet(&d));
  const std::string good = slurp("NET/M.NET");
  // The place right after the trained line, where the reader looks for method lines.
  const size_t at = good.find("INPUT\n");
  // Covers an unknown name, too few and too many numbers, a word for a number, a negative
  // momentum, a smallest step of 60 above the largest of 50, and a seed that is out of range or no
  // number.
  struct Case {
    const char* lines;
    const char* why;
  } cases[] = {
      {"METHOD adam 0 0\n", "a training method"},
      {"METHOD batch 0.5\n", "numbers"},
      {"METHOD batch 0.5 0 1\n", "numbers"},
      {"METHOD batch x 0\n", "numbers"},
      {"METHOD batch -0.5 0\n", "momentum"},
      {"METHOD rprop 0.1 60 50 0\n", "smallest step"},
      {"METHOD online 0 0\nSHUFFLE 70000\n", "seed"},
      {"METHOD online 0 0\nSHUFFLE x\n", "SHUFFLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    put("NET/M.NET", good.substr(0, at) + c.lines + good.substr(at));
    Netbasclass n2;
    Netdattype d2;
    // Has to succeed: method lines belong to the body, so the head reader does not object to them
    // and the refusal comes from fnloadnet.
    ASSERT_TRUE(fnbuildfromhead(f, n2, d2, "M"));
    EXPECT_FALSE(f.fnloadnet(&d2));
    EXPECT_NE(fnfailuretext().find(c.why), std::string::npos) << fnfailuretext();
  }
}

}  // namespace

// Copies the values into a block from Memclass, so the patterns do not depend on the vector's
// lifetime. The size is passed in bytes: 8 floats ask for 32.
float* fnblockof(const std::vector<float>& v) {
  float* p = reinterpret_cast<float*>(Memclass::fnsysalloc(long32(v.size() * sizeof(float))));
  std::memcpy(p, v.data(), v.size() * sizeof(float));
  return p;
}

// A trained net of each competitive kind comes back from its file with its
// settings and weights: the same file again, the same test results, and a
// Kohonen map goes on with its schedule.
TEST_F(Netfile, CompetitiveKindsRoundTrip) {
  struct Case {
    const char* name;
    Nettype tp;
    long32 nin, nout;
    // The inputs of all patterns one after another, npat times nin values; pattern p starts at p *
    // nin.
    std::vector<float> pat;
    long32 npat;
    const char* setting;  // a settings line the file must hold
  } cases[] = {
      {"H", HAM, 4, 2, {1, 0, 0, 0, 0, 0, 0, 1}, 2, "EPSILON 0.25000\n"},
      {"A", CARGROS, 4, 3, {1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1}, 4, "VIGILANCE 0.40000\n"},
      {"K", KOHONEN, 2, 0, {0.1f, 0.2f, 0.9f, 0.8f, 0.5f, 0.5f, 0.3f, 0.9f}, 4, "GRID 2 3\n"},
  };
  for (const Case& c : cases) {
    Netbasclass net;
    Netdattype d;
    fnclearrecord(&d, c.name);
    d.nettp = c.tp;
    d.ninneu = c.nin;
    d.noutneu = c.nout;
    d.unipol = T;
    fnkinddefaults(&d.kindpar);
    // All kinds get the same settings, but each file holds only those of its own kind: 0.4 shows
    // up as the VIGILANCE line and 2 by 3 as the GRID line.
    d.kindpar.rho = 0.4f;
    d.kindpar.rows = 2;
    d.kindpar.cols = 3;
    d.kindpar.epochs = 10;
    d.kindpar.expdecay = T;
    net.fninit(&d);
    ASSERT_EQ(net.fnbuild(&d), T) << c.name;
    // Fetches the record back from the built net before the patterns are entered, since building
    // may change the counts: the Kohonen case asks for 0 outputs and gets them from its grid.
    net.fngetdat(&d);
    d.npat = c.npat;
    d.inpat = fnblockof(c.pat);
    d.outpat = nullptr;
    ASSERT_EQ(net.fnputtrainpat(&d), T);
    // The Hamming net is trained by a single call. The other two kinds go step by step, so that a
    // run can be left unfinished.
    if (c.tp == HAM) {
      ASSERT_EQ(net.fntrain(&d), T);
      d.trained = T;
      // Hands the trained flag to the net, because the record is fetched from the net again before
      // saving.
      net.fnputtrainres(&d);
    } else {
      Kindruntype run;
      fnkindrunbegin(&run, &net, 0);
      // Four steps of the 10 epochs set above; the Kohonen map thus has 6 left.
      for (int k = 0; k < 4; k++) fnkindrunstep(&run, &net);  // a Kohonen map stops midway
      fnkindrunend(&run, &net);
    }
    net.fngetdat(&d);
    Fileclass f;
    ASSERT_TRUE(f.fnsavenet(&d)) << c.name << fnfailuretext();
    std::string path = std::string("NET/") + c.name + ".NET";
    std::string first = slurp(path);
    EXPECT_NE(first.find(c.setting), std::string::npos) << first;
    Netbasclass back;
    Netdattype bd;
    ASSERT_TRUE(fnloadseq(f, back, bd, c.name)) << c.name << ": " << first;
    const Kindpartype &a = d.kindpar, &b = bd.kindpar;
    // Compares only the settings of the kind at hand, as the others are not in its file and may
    // differ after loading.
    bool same = c.tp == HAM ? a.eps == b.eps
                : c.tp == CARGROS ? a.rho == b.rho && a.lpar == b.lpar
                : a.rows == b.rows && a.cols == b.cols && a.alpha0 == b.alpha0 && a.alpha1 == b.alpha1 &&
                      a.sigma0 == b.sigma0 && a.sigma1 == b.sigma1 && a.expdecay == b.expdecay;
    if (c.tp != HAM) same = same && a.epochs == b.epochs && a.done == b.done;
    EXPECT_TRUE(same) << c.name;
    // Writes over the same file, so the expected text must have been read before.
    ASSERT_TRUE(f.fnsavenet(&bd));
    EXPECT_EQ(slurp(path), first) << c.name;
    for (long32 p = 0; p < c.npat; p++) {
      std::vector<float> o1(size_t(net.noutneu)), o2(size_t(net.noutneu));
      net.fneval(&c.pat[size_t(p * c.nin)], o1.data());
      back.fneval(&c.pat[size_t(p * c.nin)], o2.data());
      // Exact equality without a tolerance: the weights have to come back from the text well
      // enough to give identical results.
      EXPECT_EQ(o1, o2) << c.name << " pattern " << p;
    }
    if (c.tp == KOHONEN) {
      // The interrupted schedule is part of the file, and a map stopped at 4 of 10 epochs does not
      // count as trained.
      EXPECT_EQ(bd.kindpar.done, 4);
      EXPECT_EQ(bd.trained, F);
      // The loaded net gets its patterns anew before the run goes on; the record is fetched from
      // it first so that the counts fit.
      Netdattype td;
      back.fngetdat(&td);
      td.npat = c.npat;
      td.inpat = fnblockof(c.pat);
      td.outpat = nullptr;
      back.fnputtrainpat(&td);
      Kindruntype run;
      fnkindrunbegin(&run, &back, 0);
      EXPECT_EQ(run.limit, 6);  // the schedule goes on where it stopped
      fnkindrunend(&run, &back);
    }
    net.fnreset();
    back.fnreset();
  }
  // Bad settings lines: a clear reason, nothing built.
  struct Bad {
    const char* text;
    const char* why;
  } bad[] = {
      {"HAM\nBIPOL\nINBIN\nOUTBIN\n2\n2\n0\n0\nEPSILON x\nINPUT\n", "EPSILON and a number expected"},
      {"KOHONEN\nUNIPOL\nINCON\nOUTBIN\n2\n5\n0\n0\nGRID 2 3\n", "a grid of 5 nodes"},
      {"CARGROS\nUNIPOL\nINBIN\nOUTBIN\n2\n2\n0\n0\nVIGILANCE 0.5\n", "one hidden layer"},
  };
  for (const Bad& b : bad) {
    put("NET/B.NET", b.text);
    Fileclass f;
    Netdattype d;
    fnclearrecord(&d, "B");
    EXPECT_FALSE(f.fnloadnethead(&d));
    EXPECT_NE(std::string(fnfailuretext()).find(b.why), std::string::npos) << fnfailuretext();
  }
}
