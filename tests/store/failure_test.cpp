// The reason the store keeps after a failure: the file, the line and what
// was wrong there, for every reader and writer.
#include <cstring>
#include <string>

#include "store/failure.h"
#include "tests/store/netfixture.h"
#include "tests/store/storefixture.h"

namespace {

using Failure = Storefixture;

// The perceptron 2 -> 1 of the worked example, unipolar, binary.
void fnxornet(Netdattype* d) {
  // The training file loader holds the info line of a file against these values, so a file that
  // differs in one of them fails with a reason naming the net's side, as in "3 inputs, the net has
  // 2".
  fnclearrecord(d, "XOR");
  d->nettp = PER;
  d->ninneu = 2;
  d->noutneu = 1;
  d->inbin = d->outbin = d->unipol = T;
}

TEST_F(Failure, TextJoinsPathLineAndWhat) {
  fnclearfailure();
  EXPECT_FALSE(fnhasfailure());
  EXPECT_EQ(fnfailuretext(), "");
  fnsetfailure("PATTERN\\XOR.PAT", 1, "3 inputs, the net has 2");
  EXPECT_EQ(fnfailuretext(), "PATTERN/XOR.PAT, line 1: 3 inputs, the net has 2");
  fnnotefailure("OTHER", 2, "later");  // the first reason stays
  EXPECT_EQ(fnfailuretext(), "PATTERN/XOR.PAT, line 1: 3 inputs, the net has 2");
  // Unlike fnnotefailure, fnsetfailure replaces a reason that is already kept.
  fnsetfailure("NET/A.NET", 0, "cannot be read");
  EXPECT_EQ(fnfailuretext(), "NET/A.NET: cannot be read");
  fnsetfailure("", 7, "no file");
  EXPECT_EQ(fnfailuretext(), "no file");
  fnclearfailure();
  EXPECT_EQ(fnfailuretext(), "");
}

TEST_F(Failure, TrainingFileReasons) {
  struct Casetype {
    const char* file;  // null: no file
    const char* reason;
  };
  const Casetype cases[] = {
      {nullptr, "PATTERN/XOR.PAT: cannot be read: no such file or directory"},
      {"3 1 F T T T 1\n I1 I2 I3 O1\n 0 1 1 1\n", "PATTERN/XOR.PAT, line 1: 3 inputs, the net has 2"},
      {"2 2 F T T T 1\n h\n 0 1 1 1\n", "PATTERN/XOR.PAT, line 1: 2 outputs, the net has 1"},
      {"garbage\n", "PATTERN/XOR.PAT, line 1: the number of inputs: \"garbage\" is not a whole number"},
      {"2 1 F F T T 1\n h\n 0 1 1\n", "PATTERN/XOR.PAT, line 1: continuous inputs, the net's are binary"},
      {"2 1 F T T F 1\n h\n 0 1 1\n", "PATTERN/XOR.PAT, line 1: bipolar values, the net is unipolar"},
      {"2 1 X T T T 1\n h\n 0 1 1\n", "PATTERN/XOR.PAT, line 1: field 3: T or F expected, found \"X\""},
      {"2 1 F T T T 1 \n h\n 0 1 1\n", "PATTERN/XOR.PAT, line 1: the number of patterns must end the line"},
      {"2 1 F T T T 0\n h\n", "PATTERN/XOR.PAT, line 1: the file holds no patterns"},
      {"2 1 F T T T 100000\n h\n 0 1 1\n",
       "PATTERN/XOR.PAT, line 1: the info line asks for 300000 values, the file is too short for them"},
      {"2 1 F T T T 2\n h\n 0 1 1\n 1 0.5 0\n", "PATTERN/XOR.PAT, line 4: pattern 2, value 2: 0.5 is not 0 or 1"},
      {"2 1 F T T T 2\n h\n 0 1 1\n 1 x 0\n", "PATTERN/XOR.PAT, line 4: pattern 2, value 2: \"x\" is not a number"},
      {"2 1 F T T T 2\n h\n 0 1 1 1\n 1 1 0\n",
       "PATTERN/XOR.PAT, line 3: pattern 1, value 3: \"1\" follows where the line should end"},
      {"2 1 F T T T 2\n h\n 0 1\n 1 1 0\n", "PATTERN/XOR.PAT, line 3: pattern 1, value 2: the line ends after \"1\""},
      {"2 1 F T T T 3\n h\n\n\n\n\n 0 1 1\n 1 1 0\n",
       "PATTERN/XOR.PAT, line 8: pattern 3, value 1: the file ends"},
      {"2 1 F T T T 1\n h\n 0 1", "PATTERN/XOR.PAT, line 3: pattern 1, value 2: the file ends after \"1\""},
  };
  for (const Casetype& c : cases) {
    // Without this the case with no file would find the file of an earlier run of the loop.
    unlink("PATTERN/XOR.PAT");
    if (c.file) put("PATTERN/XOR.PAT", c.file);
    Fileclass f;
    Netdattype d;
    fnxornet(&d);
    EXPECT_FALSE(f.fnloadtrainpat(&d)) << c.reason;
    EXPECT_EQ(fnfailuretext(), c.reason);
  }
}

TEST_F(Failure, TableAndInputFileReasons) {
  Fileclass f;
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::strcpy(p.fname, "IN");
  // The test flag picks the folder and extension: INPUT and .INP here, PATTERN and .PAT when it is
  // not set, as in WriterReasons.
  p.test = T;
  EXPECT_FALSE(f.fnfgetpatdim(&p));
  EXPECT_EQ(fnfailuretext(), "INPUT/IN.INP: cannot be read: no such file or directory");
  // Six fields and no pattern count: the reason names field 6, the last one that was read, and not
  // the missing seventh.
  put("INPUT/IN.INP", "2 0 F T F T\n");
  EXPECT_FALSE(f.fnfgetpatdim(&p));
  EXPECT_EQ(fnfailuretext(), "INPUT/IN.INP, line 1: field 6: the line ends after \"T\"");
  put("INPUT/IN.INP", "2 0 F T F T 2\n h\n 0 1\n 1 0.7\n");
  ASSERT_TRUE(f.fnfgetpatdim(&p));
  // A call that succeeds also clears the reason left by the failure before it.
  EXPECT_EQ(fnfailuretext(), "");
  // Two patterns of 2 inputs and no outputs: 4 values.
  float table[4];
  p.table = table;
  EXPECT_FALSE(f.fnfgetpat(&p));
  // This reader takes 0.5 as a third value in a binary file; fnloadtrainpat refuses it in the test
  // above.
  EXPECT_EQ(fnfailuretext(), "INPUT/IN.INP, line 4: pattern 2, value 2: 0.7 is not 0, 0.5 or 1");
}

TEST_F(Failure, NetHeadAndBodyReasons) {
  put("NET/XOR.NET", Storefixture::slurp(STORE_TESTDATA "/per.net"));
  const std::string good = slurp("NET/XOR.NET");
  // Changes the first place where from occurs. If from is not in the file, replace throws
  // out_of_range, so a changed per.net cannot turn a case into a load of the unedited file.
  auto edit = [&good](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Casetype {
    std::string file;
    const char* reason;
  };
  const Casetype cases[] = {
      {"", "NET/XOR.NET, line 1: the file ends"},
      {edit("PER", "PERCEPT"),
       "NET/XOR.NET, line 1: a net kind (HOP, HAM, BAM, CARGROS, PER, MULPER or KOHONEN) expected, "
       "found \"PERCEPT\""},
      {edit("UNIPOL", "unipol"), "NET/XOR.NET, line 2: UNIPOL or BIPOL expected, found \"unipol\""},
      {edit("OUTBIN\n2\n", "OUTBIN\n2x\n"), "NET/XOR.NET, line 5: the number of input neurons expected, found \"2x\""},
      {edit("OUTBIN\n2\n1\n0\n", "OUTBIN\n2\n1\n1000\n"), "NET/XOR.NET, line 7: at most 999 hidden layers, the file has 1000"},
      {good.substr(0, good.find("2 1 INP")), "NET/XOR.NET, line 14: neuron 2: the file ends"},
      {edit("0.5000", "0.5x"), "NET/XOR.NET, line 17: neuron 3, input 1: the weight expected, found \"0.5x\""},
      {edit("IN 1 0.5000", "IN 9 0.5000"), "NET/XOR.NET, line 17: neuron 3, input 1: no neuron 9 in this net"},
      {edit("2 1 INP", "3 1 INP"), "NET/XOR.NET, line 15: neuron 2: the neuron's number expected, found \"3\""},
      {edit("\nOUTPUT\n", "\nOUT\n"), "NET/XOR.NET, line 16: OUTPUT expected, found \"OUT\""},
      {edit("0.100", "fast"), "NET/XOR.NET, line 10: the learning rate expected, found \"fast\""},
      {edit("OUTBIN\n2\n", "OUTBIN\n100000\n"),
       "NET/XOR.NET, line 16: neuron 3: the neuron's number expected, found \"OUTPUT\""},
  };
  for (const Casetype& c : cases) {
    put("NET/XOR.NET", c.file);
    Fileclass f;
    Netbasclass net;
    Netdattype d;
    EXPECT_FALSE(fnloadseq(f, net, d, "XOR")) << c.reason;
    EXPECT_EQ(fnfailuretext(), c.reason);
  }
  unlink("NET/XOR.NET");
  Fileclass f;
  Netdattype d;
  fnclearrecord(&d, "XOR");
  EXPECT_FALSE(f.fnloadnethead(&d));
  EXPECT_EQ(fnfailuretext(), "NET/XOR.NET: cannot be read: no such file or directory");
}

TEST_F(Failure, WriterReasons) {
  Fileclass f;
  Netbasclass net;
  Netdattype d;
  ASSERT_TRUE(fnmakenet(net, d, "BIG", PER, 2, {}, 1));
  // Written with 4 decimals, 1e35 has digits worth 1e39, more than a float holds (about 3.4e38),
  // so the reader could not take the text back. The net has 2 inputs, which makes the output
  // neuron 3.
  d.outlist->neu->neuinlist->next->weight = 1e35f;
  EXPECT_FALSE(f.fnsavenet(&d));
  EXPECT_EQ(fnfailuretext(), "NET/BIG.NET: neuron 3: value 1e+35 cannot be written with 4 decimals");
  d.outlist->neu->neuinlist->next->weight = 0.5f;
  wsys::fnsetwritefault(1);
  EXPECT_FALSE(f.fnsavenet(&d));
  EXPECT_EQ(fnfailuretext(), "NET/BIG.NET: writing failed: no space left on device");
  // The write fault was used up by the failed save, so this save goes through without a reset and
  // clears the reason.
  ASSERT_TRUE(f.fnsavenet(&d));
  EXPECT_EQ(fnfailuretext(), "");
  ASSERT_EQ(rmdir("OUTPUT"), 0);
  // No patterns and no tables are needed, because the save already fails when it opens the file in
  // the removed folder.
  d.npat = 0;
  d.inpat = d.outpat = nullptr;
  EXPECT_FALSE(f.fnsaveoutpat(&d));
  EXPECT_EQ(fnfailuretext(), "OUTPUT/BIG.OUT: cannot be written: no such file or directory");
  ASSERT_EQ(mkdir("OUTPUT", 0777), 0);
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::strcpy(p.fname, "BIG");
  float values[] = {0.5f, 1, 1e37f};
  p.ninneu = 2;
  p.noutneu = 1;
  p.npat = 1;
  p.table = values;
  EXPECT_FALSE(f.fnfputpat(&p));
  EXPECT_EQ(fnfailuretext(), "PATTERN/BIG.PAT: pattern 1: value 1e+37 cannot be written with 3 decimals");
  // The target name comes first and the source second; the reason names the source, which is the
  // file that is not there.
  EXPECT_FALSE(f.fnfcopy(FNET, "COPY", "NONE"));
  EXPECT_EQ(fnfailuretext(), "NET/NONE.NET: cannot be read: no such file or directory");
  EXPECT_FALSE(f.fnfdel(FNET, "NONE"));
  EXPECT_EQ(fnfailuretext(), "NET/NONE.NET: cannot be deleted: no such file or directory");
}

TEST_F(Failure, SuspendIsTheReason) {
  put("PATTERN/XOR.PAT", "2 1 F T T T 1\n h\n 0 1 1\n");
  Fileclass f;
  Netdattype d;
  fnxornet(&d);
  // The file is well formed, so the suspend at the first event pass is the one cause of failure.
  // Its reason carries no line number.
  suspendafter(1);
  EXPECT_FALSE(f.fnloadtrainpat(&d));
  EXPECT_EQ(fnfailuretext(), "PATTERN/XOR.PAT: stopped by Suspend");
}

}  // namespace
