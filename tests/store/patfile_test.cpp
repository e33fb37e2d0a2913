// Pattern files and the result file: the worked examples, the reading rules,
// round trips of every shape and flag combination, the temporary file,
// sizes claimed by files, faults.
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/store/netfixture.h"
#include "tests/store/storefixture.h"

namespace {

using Patfile = Storefixture;

// Zeroes the whole record first, so fields without a parameter, such as output, start at 0. The
// table is the caller's array and is only pointed to. Its rows lie back to back, each with inputs,
// associated inputs if asinp is set, then outputs. Tests pass nullptr while only the dimensions
// are to be read.
void fnpatrec(Netpattype* p, const char* name, long32 nin, long32 nout, long32 npat, Boolean asinp,
              Boolean inbin, Boolean outbin, Boolean unipol, Boolean test, float* table) {
  std::memset(p, 0, sizeof *p);
  std::strcpy(p->fname, name);
  p->ninneu = nin;
  p->noutneu = nout;
  p->npat = npat;
  p->asinp = asinp;
  p->inbin = inbin;
  p->outbin = outbin;
  p->unipol = unipol;
  p->test = test;
  p->table = table;
}

// Makes a net record without building a net, enough for the pattern routines. The clearing inside
// fnclearrecord leaves inpat, outpat and npat at zero, and tests of failed loads depend on that
// start, so set those fields after this call.
void fnnetrec(Netdattype* d, const char* name, Nettype tp, long32 nin, long32 nout, Boolean inbin,
              Boolean outbin, Boolean unipol) {
  fnclearrecord(d, name);
  d->nettp = tp;
  d->ninneu = nin;
  d->noutneu = nout;
  d->inbin = inbin;
  d->outbin = outbin;
  d->unipol = unipol;
}

// Takes the array from Memclass because fnsaveoutpat releases the arrays it is handed and
// fnlivealloc counts them. An array from new or a vector would break both the release and the
// count.
float* fnfloats(const std::vector<float>& v) {
  float* p = reinterpret_cast<float*>(Memclass::fnsysalloc(long32(v.size() * sizeof(float))));
  std::memcpy(p, v.data(), v.size() * sizeof(float));
  return p;
}

// Read during static initialization, so the bytes are in memory before a test starts. The writing
// tests compare whole files with them, and the reading tests put the same bytes back.
const std::string binpat = Storefixture::slurp(STORE_TESTDATA "/bin.pat");
const std::string conpat = Storefixture::slurp(STORE_TESTDATA "/con.pat");
const std::string bamout = Storefixture::slurp(STORE_TESTDATA "/bam.out");

TEST_F(Patfile, WorkedExamplesAreWrittenToTheLetter) {
  Fileclass f;
  Netpattype p;
  // Two rows of three values: inputs 0 1 with output 1, then inputs 1 1 with output 0. The test
  // argument decides where a table goes: F gives PATTERN/BIN.PAT here, T gives INPUT/CON.INP
  // below.
  float bin[] = {0, 1, 1, 1, 1, 0};
  fnpatrec(&p, "BIN", 2, 1, 2, F, T, T, T, F, bin);
  ASSERT_TRUE(f.fnfputpat(&p));
  EXPECT_EQ(slurp("PATTERN/BIN.PAT"), binpat);
  float con[] = {0, 1, 1, 1, 0.75f, 0};
  fnpatrec(&p, "CON", 2, 1, 2, F, F, F, T, T, con);
  ASSERT_TRUE(f.fnfputpat(&p));
  EXPECT_EQ(slurp("INPUT/CON.INP"), conpat);
}

TEST_F(Patfile, WorkedExamplesAreRead) {
  put("PATTERN/BIN.PAT", binpat);
  put("PATTERN/CON.PAT", conpat);
  Fileclass f;
  Netpattype p;
  // The flags start out opposite to those in the file (asinp, inbin and outbin T, unipol F) and
  // the counts at 0, so the expectations below pass only if each field was really taken from the
  // info line.
  fnpatrec(&p, "CON", 0, 0, 0, T, T, T, F, F, nullptr);
  ASSERT_TRUE(f.fnfgetpatdim(&p));
  EXPECT_EQ(p.ninneu, 2);
  EXPECT_EQ(p.noutneu, 1);
  EXPECT_EQ(p.npat, 2);
  EXPECT_EQ(p.asinp, F);
  EXPECT_EQ(p.inbin, F);
  EXPECT_EQ(p.outbin, F);
  EXPECT_EQ(p.unipol, T);
  // The caller sizes the table from the dimensions just read: 2 patterns of 2 inputs and 1 output
  // need 6 floats.
  float table[6];
  p.table = table;
  ASSERT_TRUE(f.fnfgetpat(&p));
  EXPECT_EQ(std::vector<float>(table, table + 6), (std::vector<float>{0, 1, 1, 1, 0.75f, 0}));

  Netdattype d;
  fnnetrec(&d, "BIN", PER, 2, 1, T, T, T);
  // The net loader splits each row into two arrays it allocates: rows 0 1 1 and 1 1 0 become inpat
  // 0 1 1 1 and outpat 1 0. After a successful load the caller owns both and must free them.
  ASSERT_TRUE(f.fnloadtrainpat(&d));
  EXPECT_EQ(d.npat, 2);
  EXPECT_EQ(std::vector<float>(d.inpat, d.inpat + 4), (std::vector<float>{0, 1, 1, 1}));
  EXPECT_EQ(std::vector<float>(d.outpat, d.outpat + 2), (std::vector<float>{1, 0}));
  Memclass::fnsysfree(reinterpret_cast<char*>(d.inpat));
  Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));
}

TEST_F(Patfile, ResultFileWorkedExampleAndRelease) {
  // Counted before the two arrays are made, so the count returns to this value only when
  // fnsaveoutpat has released both.
  long32 live = Memclass::fnlivealloc();
  Netdattype d;
  fnnetrec(&d, "BAMX", BAM, 2, 2, T, T, F);
  d.npat = 1;
  d.inpat = fnfloats({1, -1, 1, -1});  // inputs, then the recalled associated inputs
  d.outpat = fnfloats({1, 1});
  Fileclass f;
  ASSERT_TRUE(f.fnsaveoutpat(&d));
  EXPECT_EQ(slurp("OUTPUT/BAMX.OUT"), bamout);
  EXPECT_EQ(d.npat, 0);
  EXPECT_EQ(d.inpat, nullptr);
  EXPECT_EQ(d.outpat, nullptr);
  EXPECT_EQ(Memclass::fnlivealloc(), live);

  // Read back as a table of a result file.
  Netpattype p;
  fnpatrec(&p, "BAMX", 0, 0, 0, F, F, F, T, F, nullptr);
  // Selects the result file instead of a pattern or input file. With asinp read as T, a row is 2
  // inputs, 2 associated inputs and 2 outputs, which is the 6 floats of the table below.
  p.output = T;
  ASSERT_TRUE(f.fnfgetpatdim(&p));
  EXPECT_EQ(p.asinp, T);
  float table[6];
  p.table = table;
  ASSERT_TRUE(f.fnfgetpat(&p));
  EXPECT_EQ(std::vector<float>(table, table + 6), (std::vector<float>{1, -1, 1, -1, 1, 1}));
}

TEST_F(Patfile, ResultFileColumnsAndValues) {
  struct Casetype {
    Nettype tp;
    long32 nin, nout;
    Boolean inbin, outbin, unipol;
    std::vector<float> in, out;
    const char* text;
  };
  // A continuous column is 8 characters wide with three decimals. A binary column is two wider
  // than the longest name in its group: with ten inputs I10 gives 5, AI10 gives 6, and a lone O1
  // gives 4. The heading shares these widths, so a change to one must be made in both.
  const Casetype cases[] = {
      {PER, 1, 2, F, F, F, {0.5f}, {0.731f, -0.25f},
       "1 2 F F F F 1\n    I1      O1      O2  \n   0.500   0.731  -0.250\n"},
      {PER, 1, 1, F, F, F, {-0.0004f}, {-0.0001f},  // rounding to zero drops the sign
       "1 1 F F F F 1\n    I1      O1  \n   0.000   0.000\n"},
      {MULPER, 1, 1, F, T, T, {0.125f}, {1},
       "1 1 F F T T 1\n    I1    O1\n   0.125   1\n"},
      {HOP, 10, 1, T, T, F, std::vector<float>(10, -1), {-1},
       "10 1 F T T F 1\n  I1   I2   I3   I4   I5   I6   I7   I8   I9   I10  O1\n"
       "   -1   -1   -1   -1   -1   -1   -1   -1   -1   -1  -1\n"},
      {BAM, 10, 1, T, T, F, std::vector<float>(20, 1), {1},
       "10 1 T T T F 1\n  I1   I2   I3   I4   I5   I6   I7   I8   I9   I10  AI1   AI2   AI3 "
       "  AI4   AI5   AI6   AI7   AI8   AI9   AI10  O1\n"
       "    1    1    1    1    1    1    1    1    1    1     1     1     1     1     1     1"
       "     1     1     1     1   1\n"},
  };
  Fileclass f;
  for (const Casetype& c : cases) {
    Netdattype d;
    fnnetrec(&d, "RES", c.tp, c.nin, c.nout, c.inbin, c.outbin, c.unipol);
    d.npat = 1;
    d.inpat = fnfloats(c.in);
    d.outpat = fnfloats(c.out);
    ASSERT_TRUE(f.fnsaveoutpat(&d));
    EXPECT_EQ(slurp("OUTPUT/RES.OUT"), c.text);  // the same net tested again replaces it
  }
}

TEST_F(Patfile, ResultArraysAreReleasedWhenTheWriteFails) {
  smallblocks();
  long32 live = Memclass::fnlivealloc();
  put("OUTPUT/RES.OUT", "earlier result\n");
  Fileclass f;
  // Mode 0 arms a write fault, mode 1 a suspend, and mode 2 uses a net name with a slash, which
  // cannot become a file name. A row is 301 values of 8 characters, about 2400 bytes, so the
  // output spans several small blocks and the first two modes strike when part of it is already
  // out.
  for (int mode = 0; mode < 3; mode++) {
    Netdattype d;
    fnnetrec(&d, mode == 2 ? "bad/name" : "RES", PER, 300, 1, F, F, T);
    d.npat = 4;
    d.inpat = fnfloats(std::vector<float>(1200, 0.5f));
    d.outpat = fnfloats(std::vector<float>(4, 0.25f));
    if (mode == 0) wsys::fnsetwritefault(2);
    if (mode == 1) suspendafter(2);
    EXPECT_FALSE(f.fnsaveoutpat(&d)) << mode;
    // Taken off in each round, so that the suspend of mode 1 cannot reach the next save.
    wsys::fnsetpumphook(nullptr);
    EXPECT_EQ(d.npat, 0);
    EXPECT_EQ(d.inpat, nullptr);
    EXPECT_EQ(d.outpat, nullptr);
    EXPECT_EQ(Memclass::fnlivealloc(), live);
    EXPECT_EQ(slurp("OUTPUT/RES.OUT"), "earlier result\n");
  }
  // No half-written or temporary file may stay beside the earlier result, and the bad name must
  // not have produced one either.
  EXPECT_EQ(listing("OUTPUT"), std::set<std::string>{"RES.OUT"});
}

// ---------------------------------------------------------------- reading rules

struct Readcasetype {
  const char* file;        // training file of net P (2 inputs, 1 output) or input file
  // The flags inbin, outbin and unipol are given to the net, not to the file. The loader compares
  // them with fields 4, 5 and 6 of the info line.
  Boolean inbin, outbin, unipol, test;
  Boolean ok;
  const char* what;
};

TEST_F(Patfile, EngineReaderRules) {
  // The info line holds input count, output count, associated inputs, binary inputs, binary
  // outputs, unipolar and pattern count, in that order. Apart from the plain case, a row varies
  // one point, so a failure names the rule that changed. An empty line between rows is passed
  // over, while a line holding blanks fails the load.
  const Readcasetype cases[] = {
      {"2 1 F T T T 1\nI1 I2 O1\n0 1 1\n", T, T, T, F, T, "plain"},
      {"2 1 F T T T 1 \nI1 I2 O1\n0 1 1\n", T, T, T, F, F, "blank after the count"},
      {"2 1 F F T T 1\nI1 I2 O1\n0 1 1\n", T, T, T, F, F, "field 4 differs from the net"},
      {"2 1 F T F T 1\nI1 I2 O1\n0 1 1\n", T, T, T, F, F, "field 5 differs from the net"},
      {"2 1 F T T F 1\nI1 I2 O1\n0 1 1\n", T, T, T, F, F, "field 6 differs from the net"},
      {"2 1 X T T T 1\nI1 I2 O1\n0 1 1\n", T, T, T, F, F, "field 3 neither T nor F"},
      {"2 1 T T T T 1\nI1 I2 O1\n0 1 1\n", T, T, T, F, T, "field 3 is otherwise ignored"},
      {"3 1 F T T T 1\nh\n0 1 1 1\n", T, T, T, F, F, "input count differs"},
      {"2 2 F T T T 1\nh\n0 1 1 1\n", T, T, T, F, F, "output count differs"},
      {"2 1 F T T T -1\nh\n", T, T, T, F, F, "negative count"},
      {"2 1 F T T T 0\nh\n", T, T, T, F, F, "no patterns"},
      {"2 1 F T T T 1\nh\n0.5 1 1\n", T, T, T, F, F, "mid value in a training file"},
      {"2 1 F T T T 1\nh\n0.999 1 1\n", T, T, T, F, F, "0.999 binary"},
      {"2 1 F F F F 1\nh\n-1.000 1.000 0\n", F, F, F, F, T, "bipolar continuous ends"},
      {"2 1 F F F F 1\nh\n1.001 1.000 0\n", F, F, F, F, F, "1.001"},
      {"2 1 F F F F 1\nh\n-1.5 1.000 0\n", F, F, F, F, F, "-1.5"},
      {"2\t1  F\tT T   T 2\n  h  \n0\t\t1    1\n 1 1 0   \n", T, T, T, F, T, "tabs and runs of blanks"},
      {"2 1 F T T T 1\nh\n0 1 1 1\n", T, T, T, F, F, "one value more"},
      {"2 1 F T T T 1\nh\n0 1\n1\n", T, T, T, F, F, "a row across two lines"},
      {"2 1 F T T T 2\nh\n0 1 1\n", T, T, T, F, F, "fewer rows than the count"},
      {"2 1 F T T T 1\nh\n0 1 1\nmore rows are not read\n", T, T, T, F, T, "rows beyond the count"},
      {"2 1 F T T T 2\nh\n0 1 1\n\n\n1 0 0", T, T, T, F, T, "empty lines, no final line end"},
      {"2 1 F T T T 2\nh\n0 1 1\n   \n1 0 0\n", T, T, T, F, F, "a line of blanks"},
      {"2 1 F T T T 1\n" "  I1  I2  O1" "                                                  "
       "                                                  \n0 1 1\n", T, T, T, F, T,
       "a heading line longer than 78 characters"},
      {"2 1 F T T T 1\n\n0 1 1\n", T, T, T, F, F, "no heading line"},
      {"2 1 F T T T 1\nh\n0 1 -1\n", T, T, T, F, F, "-1 in a unipolar file"},
  };
  for (const Readcasetype& c : cases) {
    put("PATTERN/P.PAT", c.file);
    Fileclass f;
    Netdattype d;
    fnnetrec(&d, "P", PER, 2, 1, c.inbin, c.outbin, c.unipol);
    // Null pointers alone would not show a leak, since the record starts with null. The live count
    // does: after a failure the loader must have released what it took, and after a success the
    // two frees below must bring it back.
    long32 live = Memclass::fnlivealloc();
    EXPECT_EQ(f.fnloadtrainpat(&d), c.ok) << c.what;
    if (c.ok) {
      Memclass::fnsysfree(reinterpret_cast<char*>(d.inpat));
      Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));
    } else {
      EXPECT_EQ(d.inpat, nullptr) << c.what;
      EXPECT_EQ(d.outpat, nullptr) << c.what;
      EXPECT_EQ(d.npat, 0) << c.what;
    }
    EXPECT_EQ(Memclass::fnlivealloc(), live) << c.what;
  }
}

TEST_F(Patfile, InputFilesTakeTheMidValueAndBamRoom) {
  put("INPUT/P.INP", "2 0 F T F T 2\nI1 I2\n0.5 1\n0 0.500\n");
  Fileclass f;
  Netdattype d;
  fnnetrec(&d, "P", BAM, 2, 3, T, F, T);
  ASSERT_TRUE(f.fnloadinppat(&d));
  EXPECT_EQ(d.npat, 2);
  EXPECT_EQ(std::vector<float>(d.inpat, d.inpat + 4), (std::vector<float>{0.5f, 1, 0, 0.5f}));
  // Touches the last element the arrays must have. Two patterns of 2 inputs, doubled for BAM, make
  // 8 floats, so index 7; two patterns of 3 outputs make 6, so index 5. The file itself fills only
  // the first 4 inputs.
  d.inpat[2 * 2 * 2 - 1] = 1;  // room for the recalled associated inputs
  d.outpat[2 * 3 - 1] = 1;     // room for the outputs
  Memclass::fnsysfree(reinterpret_cast<char*>(d.inpat));
  Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));

  // The record still holds the two addresses freed above. A load must therefore overwrite inpat
  // and outpat and never free what it finds there, or the failing loads from here on would free
  // the arrays twice.
  put("INPUT/P.INP", "2 0 F T F T 1\nI1 I2\n0.999 1\n");
  EXPECT_FALSE(f.fnloadinppat(&d));
  put("INPUT/P.INP", "2 0 F T F T 0\nI1 I2\n");
  EXPECT_FALSE(f.fnloadinppat(&d));
  put("INPUT/P.INP", "2 1 F T F T 1\nI1 I2\n1 1 1\n");  // an input file has no outputs
  EXPECT_FALSE(f.fnloadinppat(&d));

  // The outputs cannot be had: the inputs go too.
  long32 live = Memclass::fnlivealloc();
  put("INPUT/P.INP", "2 0 F T F T 1\nI1 I2\n1 1\n");
  // The inputs are the first allocation of the load and the outputs the second, so failing the
  // second leaves one array to be given back. The setting is cleared right after the load, so that
  // later allocations work again.
  Memclass::fnfailalloc(2);
  EXPECT_FALSE(f.fnloadinppat(&d));
  Memclass::fnfailalloc(0);
  EXPECT_EQ(d.inpat, nullptr);
  EXPECT_EQ(d.npat, 0);
  EXPECT_EQ(Memclass::fnlivealloc(), live);
}

TEST_F(Patfile, HopfieldTrainingFileHasNoInputs) {
  put("PATTERN/H.PAT", "0 3 F F T F 1\nO1 O2 O3\n1 -1 1\n");  // field 4 is not compared
  Fileclass f;
  Netdattype d;
  // The net has 3 inputs, yet the file must state 0: in a Hopfield training file the patterns
  // stand in the output columns. The inputs array stays null, so only outpat is freed.
  fnnetrec(&d, "H", HOP, 3, 3, T, T, F);
  ASSERT_TRUE(f.fnloadtrainpat(&d));
  EXPECT_EQ(d.inpat, nullptr);
  EXPECT_EQ(std::vector<float>(d.outpat, d.outpat + 3), (std::vector<float>{1, -1, 1}));
  Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));
}

// Fields 4 and 5 are compared only when the file has inputs (outputs) for
// the net; a field not compared may hold any word. Field 3 is always T/F.
TEST_F(Patfile, FlagFieldsThatAreNotComparedAreNotChecked) {
  struct Casetype {
    const char* file;
    Boolean test;  // an input file (no outputs), else a Hopfield training file (no inputs)
    Boolean ok;
    const char* what;
  };
  const Casetype cases[] = {
      {"0 3 F X T F 1\nh\n1 -1 1\n", F, T, "Hopfield file, field 4 neither T nor F"},
      {"0 3 F inbin T F 1\nh\n1 -1 1\n", F, T, "Hopfield file, field 4 any word"},
      {"0 3 F T X F 1\nh\n1 -1 1\n", F, F, "Hopfield file, field 5 compared"},
      {"0 3 X T T F 1\nh\n1 -1 1\n", F, F, "Hopfield file, field 3 neither T nor F"},
      {"0 3 F T T X 1\nh\n1 -1 1\n", F, F, "Hopfield file, field 6 neither T nor F"},
      {"3 0 F T X F 1\nh\n1 -1 1\n", T, T, "input file, field 5 neither T nor F"},
      {"3 0 F X T F 1\nh\n1 -1 1\n", T, F, "input file, field 4 compared"},
      {"3 0 F T\nX F 1\nh\n1 -1 1\n", T, F, "input file, a line end in place of a blank"},
  };
  for (const Casetype& c : cases) {
    put(c.test ? "INPUT/H.INP" : "PATTERN/H.PAT", c.file);
    Fileclass f;
    Netdattype d;
    fnnetrec(&d, "H", HOP, 3, 3, T, T, F);
    // An input file is checked through the test-run loader and a Hopfield training file through
    // the training loader. One group of columns is absent in each: outputs in the first, inputs in
    // the second.
    EXPECT_EQ(c.test ? f.fnloadinppat(&d) : f.fnloadtrainpat(&d), c.ok) << c.what;
    // Failed cases and the Hopfield training files leave null pointers here, so this clean-up
    // needs fnsysfree to accept null.
    Memclass::fnsysfree(reinterpret_cast<char*>(d.inpat));
    Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));
    d.inpat = d.outpat = nullptr;
  }
}

TEST_F(Patfile, SizesClaimedByAFileAreCheckedBeforeAllocating) {
  // The second claim is chosen just under the limit: 33554431 times 64 is 2147483584, which still
  // fits a signed 32-bit index, so the size of the file has to refuse it. In the last, a row is
  // three times 2147483647 values, and times the count that is about 1.38e19, beyond the signed
  // 64-bit limit of about 9.22e18.
  const char* claims[] = {
      "64 0 F F F T 2000000000\nh\n0\n",   // more than memory and 32-bit indices
      "64 0 F F F T 33554431\nh\n0\n",     // fits the indices, not this file
      "2147483647 0 F F F T 2\nh\n0\n",
      "2147483647 2147483647 T F F T 2147483647\nh\n0\n",  // the product passes 64 bits
  };
  long32 live = Memclass::fnlivealloc();
  for (const char* c : claims) {
    put("INPUT/BIG.INP", c);
    Fileclass f;
    Netdattype d;
    fnnetrec(&d, "BIG", PER, 64, 1, F, F, T);
    EXPECT_FALSE(f.fnloadinppat(&d)) << c;
    Netpattype p;
    fnpatrec(&p, "BIG", 0, 0, 0, F, F, F, F, T, nullptr);
    // The net loader may already refuse a claim because its input count is not 64. The dimension
    // reader has no net to compare with and must judge the claim by the file, before a caller
    // sizes a table from it.
    EXPECT_FALSE(f.fnfgetpatdim(&p)) << c;
  }
  EXPECT_EQ(Memclass::fnlivealloc(), live);
}

TEST_F(Patfile, DimensionReaderRules) {
  struct Casetype {
    const char* info;
    Boolean ok;
  };
  const Casetype cases[] = {
      {"2 1 T F T F 3", T},   {"2 1 T F T F 3 ", F},  {"2 1 T F T F", F},  {"2 1 T F T 3", F},
      {"2 1 t F T F 3", F},   {"-2 1 F F T F 0", F},  {"2 -1 F F T F 0", F}, {"2 1 F F T F -1", F},
      {"2.0 1 F F T F 0", F}, {" 2  1 T F\tT F 0", T},
  };
  for (const Casetype& c : cases) {
    // Three rows of five values follow the info line, which is what 2 inputs, 2 associated inputs
    // and 1 output with a count of 3 need. The good cases thus pass the size check, and the bad
    // ones fail for their info line.
    put("PATTERN/D.PAT", std::string(c.info) + "\nh\n" + "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n");
    Fileclass f;
    Netpattype p;
    fnpatrec(&p, "D", 0, 0, 0, F, F, F, F, F, nullptr);
    EXPECT_EQ(f.fnfgetpatdim(&p), c.ok) << c.info;
    if (c.ok) {
      EXPECT_EQ(p.ninneu, 2);
      EXPECT_EQ(p.asinp, T);
      EXPECT_EQ(p.outbin, T);
    }
  }
  Fileclass f;
  Netpattype p;
  put("PATTERN/D.PAT", "2 1 T F T F 0");  // only the info line is read
  // The count starts at 9, so the 0 expected below must come from the file.
  fnpatrec(&p, "D", 0, 0, 9, F, F, F, F, F, nullptr);
  EXPECT_TRUE(f.fnfgetpatdim(&p));
  EXPECT_EQ(p.npat, 0);
  put("PATTERN/D.PAT", "2 1 T F T F 3\n");  // but rows it claims must fit in it
  EXPECT_FALSE(f.fnfgetpatdim(&p));
  fnpatrec(&p, "NONE", 0, 0, 0, F, F, F, F, F, nullptr);
  EXPECT_FALSE(f.fnfgetpatdim(&p));
  // A name that would lead out of the pattern directory is refused like a file that is not there.
  std::strcpy(p.fname, "../x");
  EXPECT_FALSE(f.fnfgetpatdim(&p));
}

// ---------------------------------------------------------------- table round trips

// A value that fits the group's flags.
float fnvalid(Randtype& r, Boolean bin, Boolean unipol, Boolean test) {
  // The low end of the range is 0 for unipolar and -1 for bipolar values, and the middle is
  // half-way to 1: 0.5 or 0.
  float min = unipol ? 0.0f : -1.0f;
  if (bin) {
    // The middle value is drawn only for input files, as a training file with binary columns may
    // not hold it.
    long32 k = r.below(test ? 3 : 2);
    return k == 0 ? min : k == 1 ? 1.0f : (min + 1.0f) / 2;
  }
  // Steps of 0.0005 from 0 to 1, or of 0.001 from -1 to 1. A draw of 1500 gives 0.75 unipolar and
  // 0.5 bipolar. The unipolar steps often fall half-way between two three-decimal texts, so
  // rounding is exercised too.
  return float(r.below(2001)) / (unipol ? 2000.0f : 1000.0f) + min;
}

TEST_F(Patfile, TableRoundTripEveryShapeAndFlag) {
  Fileclass f;
  Randtype r(7);
  int files = 0;
  for (long32 nin : {0, 1, 2, 9, 10, 12, 40})
    for (long32 nout : {0, 1, 3, 11})
      for (int flags = 0; flags < 32; flags++) {
        // The five low bits of the counter are the five flags, so 0 to 31 covers each combination
        // once. For example 9, binary 01001, is asinp and unipol alone.
        Boolean asinp = flags & 1, inbin = (flags >> 1) & 1, outbin = (flags >> 2) & 1;
        Boolean unipol = (flags >> 3) & 1, test = (flags >> 4) & 1;
        // Values in one row. It is 0 for a shape without inputs and outputs; vals is then empty,
        // and the loop that divides by the width below is not entered.
        long32 width = nin * (asinp ? 2 : 1) + nout;
        long32 npat = r.below(4);
        std::vector<float> vals(size_t(width * npat));
        for (long32 i = 0; i < npat; i++)
          for (long32 k = 0; k < width; k++)
            vals[size_t(i * width + k)] = fnvalid(r, k < width - nout ? inbin : outbin, unipol, test);
        Netpattype p;
        fnpatrec(&p, "RT", nin, nout, npat, asinp, inbin, outbin, unipol, test, vals.data());
        std::string what = std::to_string(nin) + "/" + std::to_string(nout) + "/" + std::to_string(flags);
        ASSERT_TRUE(f.fnfputpat(&p)) << what;
        std::string path = test ? "INPUT/RT.INP" : "PATTERN/RT.PAT";
        std::string first = slurp(path);
        Netpattype q;
        fnpatrec(&q, "RT", 0, 0, 0, F, F, F, F, test, nullptr);
        ASSERT_TRUE(f.fnfgetpatdim(&q)) << what;
        EXPECT_EQ(q.ninneu, nin);
        EXPECT_EQ(q.noutneu, nout);
        EXPECT_EQ(q.npat, npat);
        EXPECT_EQ(q.asinp, asinp);
        EXPECT_EQ(q.inbin, inbin);
        EXPECT_EQ(q.outbin, outbin);
        EXPECT_EQ(q.unipol, unipol);
        // One element more than needed, so that there is a real array even when no values are
        // expected. The filler -7 lies outside the range of values, so a cell the reader did not
        // fill fails the comparison.
        std::vector<float> back(vals.size() + 1, -7.0f);
        q.table = back.data();
        ASSERT_TRUE(f.fnfgetpat(&q)) << what << "\n" << first;
        for (size_t k = 0; k < vals.size(); k++) {
          long32 col = long32(k % size_t(width));
          Boolean bin = col < width - nout ? inbin : outbin;
          // An input file's binary mid value 0.5 is kept; 0, 1 and -1 are integers.
          float expect = bin && !(test && vals[k] == 0.5f) ? std::trunc(vals[k]) : vals[k];
          // Three decimals can move a continuous value by up to 0.0005; the small rest allows for
          // float error.
          EXPECT_NEAR(back[k], expect, 0.00051f) << what << " value " << k;
        }
        // Writing what was read must give the same bytes, which shows that rounding happens once
        // and that flags, counts and layout survive the trip.
        ASSERT_TRUE(f.fnfputpat(&q)) << what;
        EXPECT_EQ(slurp(path), first) << what;
        files++;
      }
  // 7 input counts, 4 output counts and 32 flag sets make 896 files. The bound notices when a loop
  // is cut short.
  EXPECT_GT(files, 800);
}

TEST_F(Patfile, AssociatedInputsOfEachRowAreWritten) {
  // Each row is 2 inputs, 2 associated inputs and 1 output, so the second row starts at index 5
  // with 0.5. The output group is binary and is written as a 4-wide integer beside the 8-wide
  // decimals.
  float vals[] = {0.1f, 0.2f, 0.3f, 0.4f, 1, 0.5f, 0.6f, 0.7f, 0.8f, 0};
  Netpattype p;
  fnpatrec(&p, "AS", 2, 1, 2, T, F, T, T, F, vals);
  Fileclass f;
  ASSERT_TRUE(f.fnfputpat(&p));
  EXPECT_EQ(slurp("PATTERN/AS.PAT"),
            "2 1 T F T T 2\n    I1      I2     AI1     AI2    O1\n"
            "   0.100   0.200   0.300   0.400   1\n   0.500   0.600   0.700   0.800   0\n");
}

TEST_F(Patfile, TemporaryFileLivesBetweenWriteAndRead) {
  float vals[] = {1, 0, 1, 0, 0, 1};
  Netpattype p;
  fnpatrec(&p, "T", 2, 1, 2, F, T, T, T, F, vals);
  Fileclass f;
  ASSERT_TRUE(f.fnfputtmppat(&p, "TFILE.7"));
  EXPECT_TRUE(exists("TFILE.7"));
  EXPECT_EQ(listing("PATTERN").size(), 0u);
  float back[6] = {};
  p.table = back;
  // Reading a temporary table also deletes its file, so one write serves one successful read.
  ASSERT_TRUE(f.fnfgettmppat(&p, "TFILE.7"));
  EXPECT_EQ(std::vector<float>(back, back + 6), std::vector<float>(vals, vals + 6));
  EXPECT_FALSE(exists("TFILE.7"));
  // A read without the file fails; so does one whose deletion fails.
  EXPECT_FALSE(f.fnfgettmppat(&p, "TFILE.7"));
  p.table = vals;
  ASSERT_TRUE(f.fnfputtmppat(&p, "TFILE.7"));
  // The open handle keeps the file from being deleted, and the read then reports failure. The file
  // stays, so the same read works once the handle is closed.
  int16 holder = wsys::fnopenread("TFILE.7");
  p.table = back;
  EXPECT_FALSE(f.fnfgettmppat(&p, "TFILE.7"));
  wsys::fnclose(holder, F);
  EXPECT_TRUE(exists("TFILE.7"));
  EXPECT_TRUE(f.fnfgettmppat(&p, "TFILE.7"));
  EXPECT_FALSE(exists("TFILE.7"));
  // The name TFILE is a pattern file like any other.
  fnpatrec(&p, "TFILE", 2, 1, 2, F, T, T, T, F, vals);
  ASSERT_TRUE(f.fnfputpat(&p));
  EXPECT_TRUE(exists("PATTERN/TFILE.PAT"));
  EXPECT_FALSE(exists("TFILE"));
  p.table = back;
  EXPECT_TRUE(f.fnfgetpat(&p));
  EXPECT_TRUE(exists("PATTERN/TFILE.PAT"));
}

TEST_F(Patfile, TableReadsFilesWithoutPatterns) {
  put("PATTERN/Z.PAT", "2 1 F T T T 0\n  I1  I2  O1\n");
  Fileclass f;
  Netpattype p;
  fnpatrec(&p, "Z", 0, 0, 0, F, F, F, F, F, nullptr);
  ASSERT_TRUE(f.fnfgetpatdim(&p));
  EXPECT_EQ(p.npat, 0);
  // With a count of 0 nothing is stored, so the table pointer may still be null. The training
  // loader below refuses the same file, since a net cannot be trained without patterns.
  EXPECT_TRUE(f.fnfgetpat(&p));
  Netdattype d;
  fnnetrec(&d, "Z", PER, 2, 1, T, T, T);
  EXPECT_FALSE(f.fnloadtrainpat(&d));
}

TEST_F(Patfile, FailedOrSuspendedTableWriteLeavesTheOldFile) {
  smallblocks();
  std::vector<float> vals(64 * 100, 0.5f);
  Netpattype p;
  fnpatrec(&p, "OLD", 60, 4, 100, F, F, F, T, F, vals.data());
  put("PATTERN/OLD.PAT", "previous\n");
  Fileclass f;
  // 100 rows of 64 values of 8 characters are over 51000 bytes, so the fault and the suspend below
  // come in the middle of the output. The old file must stay untouched until a new one is
  // complete.
  wsys::fnsetwritefault(5);
  EXPECT_FALSE(f.fnfputpat(&p));
  EXPECT_EQ(slurp("PATTERN/OLD.PAT"), "previous\n");
  suspendafter(7);
  EXPECT_FALSE(f.fnfputpat(&p));
  wsys::fnsetpumphook(nullptr);
  EXPECT_EQ(slurp("PATTERN/OLD.PAT"), "previous\n");
  // Index 77 is column 13 of the second row (77 - 64), so the bad value turns up after a full row
  // has already been accepted.
  vals[77] = std::nanf("");
  EXPECT_FALSE(f.fnfputpat(&p));  // a value no reader could take
  vals[77] = 0.5f;
  fnpatrec(&p, "OLD", -1, 3, 3, F, F, F, T, F, vals.data());
  EXPECT_FALSE(f.fnfputpat(&p));
  EXPECT_EQ(slurp("PATTERN/OLD.PAT"), "previous\n");
  EXPECT_EQ(listing("PATTERN"), std::set<std::string>{"OLD.PAT"});
  EXPECT_EQ(listing(".").count("TFILE"), 0u);
}

TEST_F(Patfile, SuspendDuringAnyReadFailsIt) {
  smallblocks();
  std::vector<float> vals(8 * 50, 1);
  Netpattype p;
  fnpatrec(&p, "S", 6, 2, 50, F, T, T, T, F, vals.data());
  Fileclass f;
  ASSERT_TRUE(f.fnfputpat(&p));
  // One suspend point for each 256-byte block. The file is 15 bytes of info line, 33 of heading
  // and 50 rows of 33, together 1698, which gives 6 full blocks and a rest: 7 points.
  long32 checks = long32(slurp("PATTERN/S.PAT").size()) / 256 + 1;
  long32 live = Memclass::fnlivealloc();
  for (long32 k = 1; k <= checks; k++) {
    Netdattype d;
    fnnetrec(&d, "S", PER, 6, 2, T, T, T);
    suspendafter(k);
    EXPECT_FALSE(f.fnloadtrainpat(&d)) << k;
    EXPECT_EQ(d.inpat, nullptr);
    // Armed again because the load above has used up the first count. The table read must stop at
    // the same point and close its file, which hfile at -1 shows.
    suspendafter(k);
    EXPECT_FALSE(f.fnfgetpat(&p)) << k;
    EXPECT_EQ(f.hfile, -1);
  }
  wsys::fnsetpumphook(nullptr);
  EXPECT_EQ(Memclass::fnlivealloc(), live);
  Netdattype d;
  fnnetrec(&d, "S", PER, 6, 2, T, T, T);
  ASSERT_TRUE(f.fnloadtrainpat(&d));  // and without Suspend it reads
  Memclass::fnsysfree(reinterpret_cast<char*>(d.inpat));
  Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));
}

// Rows without values (the pattern files of a net of an empty kind): written
// as the info line, an empty heading line and empty rows, and read back; no
// array is needed for them, and the rows are not read one by one.
TEST_F(Patfile, RowsWithoutValues) {
  Fileclass f;
  Netpattype p;
  fnpatrec(&p, "E", 0, 0, 3, F, F, F, T, F, nullptr);
  ASSERT_TRUE(f.fnfputpat(&p));
  EXPECT_EQ(slurp("PATTERN/E.PAT"), "0 0 F F F T 3\n\n\n\n\n");
  // The record is filled with nines and T first, so that the sum of 0 below proves that both
  // counts and asinp were overwritten.
  fnpatrec(&p, "E", 9, 9, 9, T, T, T, F, F, nullptr);
  ASSERT_TRUE(f.fnfgetpatdim(&p));
  EXPECT_EQ(p.ninneu + p.noutneu + p.asinp, 0);
  EXPECT_EQ(p.npat, 3);
  EXPECT_TRUE(f.fnfgetpat(&p));
  Netdattype d;
  fnnetrec(&d, "E", HAM, 0, 0, F, F, T);
  long32 live = Memclass::fnlivealloc();
  ASSERT_TRUE(f.fnloadtrainpat(&d));
  EXPECT_EQ(d.npat, 3);
  EXPECT_EQ(d.inpat, nullptr);
  EXPECT_EQ(d.outpat, nullptr);
  put("PATTERN/E.PAT", "0 0 F F F T 3\n");  // the heading may have gone with the info line
  EXPECT_TRUE(f.fnloadtrainpat(&d));
  put("PATTERN/E.PAT", "0 0 F F F T 3\n  \n");  // but a line of blanks is no heading
  EXPECT_FALSE(f.fnloadtrainpat(&d));
  // A test run needs room for outputs: a request of zero size fails.
  put("INPUT/E.INP", "0 0 F F F T 3\n");
  EXPECT_FALSE(f.fnloadinppat(&d));
  EXPECT_EQ(Memclass::fnlivealloc(), live);
  // 200 million of them (a fuzz finding): taken at once, not row by row.
  put("PATTERN/W0.PAT", std::string("0 0 F T T T 201075080\n\377", 24));
  fnpatrec(&p, "W0", 0, 0, 0, F, F, F, F, F, nullptr);
  EXPECT_TRUE(f.fnfgetpatdim(&p));
  EXPECT_TRUE(f.fnfgetpat(&p));
  // The net has binary flags F where the file has T. That passes because without inputs and
  // outputs fields 4 and 5 are not compared.
  fnnetrec(&d, "W0", HAM, 0, 0, F, F, T);
  EXPECT_TRUE(f.fnloadtrainpat(&d));
  EXPECT_EQ(d.npat, 201075080);
}

// Cases the fuzzers found.
TEST_F(Patfile, FuzzFindings) {
  Fileclass f;
  Netdattype d;
  // A failed load counts no patterns, also when it fails at the info line.
  put("PATTERN/H3.PAT", "0 3 F T T T 2\n  O1  O2  O3\n   0   1   0\n   1   0   0\n");
  put("INPUT/H3.INP", "0 3 F T T T 2\n  O1  O2  O3\n   0   1   0\n   1   0   0\n");
  fnnetrec(&d, "H3", HOP, 3, 3, T, T, T);
  ASSERT_TRUE(f.fnloadtrainpat(&d));
  EXPECT_EQ(d.npat, 2);
  Memclass::fnsysfree(reinterpret_cast<char*>(d.outpat));
  d.outpat = nullptr;
  // The same text as an input file fails at once, as it states 0 inputs for a net of 3 and has
  // outputs. The count of 2 left by the load before must not survive, or a caller would use
  // patterns that are not there.
  EXPECT_FALSE(f.fnloadinppat(&d));
  EXPECT_EQ(d.npat, 0);
  EXPECT_EQ(d.inpat, nullptr);
  EXPECT_EQ(d.outpat, nullptr);
}

}  // namespace

TEST(Patvalues, AStoredValueIsTheValueTheFileGivesBack) {
  // The routine changes the value in place to what a write and a read would give, so the table in
  // memory can agree with its file. Continuous 0.9996 becomes 1 and -0.0004 becomes 0. A binary
  // 0.5 stays only when mid is set, otherwise it is cut to 0. NaN is refused.
  struct Casetype {
    float v;
    Boolean bin, mid, ok;
    float back;
  } cases[] = {{0.1234f, F, F, T, 0.123f}, {0.9996f, F, F, T, 1.0f}, {-0.0004f, F, F, T, 0.0f},
               {0.5f, T, T, T, 0.5f},      {0.5f, T, F, T, 0.0f},    {1.0f, T, T, T, 1.0f},
               {-1.0f, T, F, T, -1.0f},    {std::nanf(""), F, F, F, 0.0f}};
  Fileclass f;
  for (const Casetype& c : cases) {
    float v = c.v;
    EXPECT_EQ(f.fnpatstored(&v, c.bin, c.mid), c.ok) << c.v;
    if (c.ok) {
      EXPECT_EQ(v, c.back) << c.v;
    }
  }
}
