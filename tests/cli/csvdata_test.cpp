// CSV data beyond plain values: a class column into one-hot outputs, inputs
// scaled by min-max or z-score (values worked by hand), the scaling file and
// its reuse, the refusals; and the streamed import and export giving the
// bytes the whole-file path gives, for files larger than a read block.
#include <gtest/gtest.h>

#include <cmath>

#include "interchange/csv.h"
#include "tests/cli/clirun.h"
#include "tests/common/tempdir.h"

namespace {

// Runs pattern imports and exports through fncli in a test workspace and compares status, messages
// and written files with fixed text; a few tests call the parser and the scaling functions
// directly. An import with --scale leaves a scaling file under the pattern's name, and
// --scale-like reads it back, so the training import has to come before the one that reuses it.
// The last test takes a set of over two megabytes through export and import again.
class Csvdatatest : public Workspacetest {};

// The rows of a pattern file (lines after the info and heading lines).
std::string fnbody(const std::string& file) {
  // Without a second newline find gives npos, npos + 1 wraps to 0, and the whole text comes back,
  // so a malformed file shows up in the comparison.
  size_t a = file.find('\n');
  return file.substr(file.find('\n', a + 1) + 1);
}

TEST_F(Csvdatatest, AClassColumnBecomesOneHotOutputsAndTheInputsAreScaled) {
  // Two inputs 4.9..7.0 and 2.0..3.5; classes listed in text order.
  fnwritefile("iris.csv",
              "sl,sw,species\n5.1,3.5,setosa\n4.9,3.0,setosa\n7.0,3.2,versicolor\n6.3,2.0,virginica\n");
  // Columns count from 1, so 3 is species. The heading line is no pattern: five lines give the 4
  // in the info line below.
  Clirestype r = fncli({"patterns", "import", "iris.csv", "IRIS", "--class-column", "3", "--scale", "minmax"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("3 classes: setosa=O1 versicolor=O2 virginica=O3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("inputs scaled min-max into 0..1: I1 4.9..7 I2 2..3.5\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("scaling written to PATTERN/IRIS.SCL\n"), std::string::npos) << r.out;
  std::string file = fnreadfile("PATTERN/IRIS.PAT");
  // The info line holds inputs, outputs, four flags and the pattern count. The third flag turns T
  // with --binary-outputs below; the fourth is T for unipolar data.
  EXPECT_EQ(file.substr(0, file.find('\n')), "2 3 F F F T 4");
  // (5.1 - 4.9) / 2.1 = 0.0952..., (3.5 - 2) / 1.5 = 1; (6.3 - 4.9) / 2.1 = 0.667.
  EXPECT_EQ(fnbody(file),
            "   0.095   1.000   1.000   0.000   0.000\n   0.000   0.667   1.000   0.000   0.000\n"
            "   1.000   0.800   0.000   1.000   0.000\n   0.667   0.000   0.000   0.000   1.000\n");
  // With --binary-outputs the one-hot columns are marked binary.
  r = fncli({"patterns", "import", "iris.csv", "IRISB", "--class-column", "3", "--scale", "minmax", "--binary-outputs"});
  ASSERT_EQ(r.status, 0) << r.err;
  file = fnreadfile("PATTERN/IRISB.PAT");
  EXPECT_EQ(file.substr(0, file.find('\n')), "2 3 F F T T 4");
  // The test inputs of the same kind, scaled like the training file: 7.7 lies
  // beyond its maximum and is clipped; the class column is left out.
  fnwritefile("new.csv", "5.95,2.75,setosa\n7.7,1.0,virginica\n");
  // The name iris finds IRIS.SCL, so the first import has to have run. (5.95 - 4.9) / 2.1 and
  // (2.75 - 2) / 1.5 are both 0.5. In the second row 1.0 lies under the minimum 2 and becomes 0,
  // the second of the two clipped values.
  r = fncli({"patterns", "import", "new.csv", "IRIS", "--input-file", "--class-column", "3",
             "--scale-like", "iris"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("2 values outside the scaling clipped\n"), std::string::npos) << r.out;
  file = fnreadfile("INPUT/IRIS.INP");
  EXPECT_EQ(file.substr(0, file.find('\n')), "2 0 F F F T 2");
  EXPECT_EQ(fnbody(file), "   0.500   0.500\n   1.000   0.000\n");
}

TEST_F(Csvdatatest, ZScoresAreDividedByThreeAndClipped) {
  // 19 ones and one 100: mean 5.95, standard deviation 21.5765...; z(1) / 3
  // = -0.0765 (unipolar 0.462), z(100) / 3 = 1.453, clipped to 1.
  std::string csv;
  // One outlier among n otherwise equal values has z = sqrt(n - 1), so it takes more than ten rows
  // to pass 3. Here sqrt(19) = 4.359, a third of which is the 1.453 above.
  for (int k = 0; k < 19; k++) csv += "1,0\n";
  csv += "100,1\n";
  fnwritefile("z.csv", csv);
  Clirestype r = fncli({"patterns", "import", "z.csv", "Z", "--inputs", "1", "--outputs", "1", "--scale", "zscore"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("1 value beyond 3 standard deviations clipped\n"), std::string::npos) << r.out;
  std::string body = fnbody(fnreadfile("PATTERN/Z.PAT"));
  EXPECT_EQ(body.substr(0, 17), "   0.462   0.000\n");
  EXPECT_EQ(body.substr(body.size() - 17), "   1.000   1.000\n");
  Csvscalingtype s;
  std::string why;
  // Reads the scaling the import stored: a is the mean, b the deviation, divided by n and not n -
  // 1, as (19 * 4.95^2 + 94.05^2) / 20 = 465.5475.
  ASSERT_EQ(fnscalingfind("Z", &s, &why), T) << why;
  EXPECT_EQ(s.method, CSVZSCORE);
  EXPECT_NEAR(s.a[0], 5.95, 1e-12);
  EXPECT_NEAR(s.b[0], std::sqrt(465.5475), 1e-9);
}

TEST_F(Csvdatatest, NumericClassesAreSortedAsNumbers) {
  Netpattype p{};
  p.unipol = F;
  Csvimporttype imp;
  // The counts in p start at 0, so the parser has to fill them in from the row and the classes.
  // Text order would put 10 before 2 and 9; in number order it is the third output, so the first
  // row ends in -1, -1, 1.
  imp.opt.classcol = 1;
  std::vector<float> table;
  std::string why;
  ASSERT_EQ(fncsvparsewith("10,0.5\n9,0.25\n2,-1\n10,0\n", &p, &imp, &table, &why), T) << why;
  EXPECT_EQ(imp.scaling.classes, (std::vector<std::string>{"2", "9", "10"}));
  EXPECT_EQ(p.ninneu, 1);
  EXPECT_EQ(p.noutneu, 3);
  EXPECT_EQ(table, (std::vector<float>{0.5f, -1, -1, 1, 0.25f, -1, 1, -1, -1, 1, -1, -1, 0, -1, -1, 1}));
}

TEST_F(Csvdatatest, BadClassColumnsAndScalingsAreRefusedWithTheirPlace) {
  // In the row ending \r\r\n one carriage return goes with the line end and the other stays in the
  // name, hence b\x0d. The row x,0.1,a stands first but holds a number, so it is data with a bad
  // value and not a heading like sl,sw,species.
  struct Badtype {
    const char* csv;
    long32 classcol, nout;
    Csvscaletype scale;
    Boolean inbin;
    const char* why;
  } bad[] = {
      {"1,2,a\n", 4, 0, CSVNOSCALE, F, "line 1: class column 4, but the row has 3 values"},
      {"0.1,a\n0.2,b\n0.3,c\n", 2, 2, CSVNOSCALE, F, "3 classes in column 2, more than the 2 outputs"},
      {"0.1,a\n0.2,\n", 2, 0, CSVNOSCALE, F, "line 2, column 2: no class name"},
      {"0.1,a\n0.2,b\r\r\n", 2, 0, CSVNOSCALE, F, "line 2, column 2: the class name \"b\\x0d\" holds a control character"},
      {"0.1,a\n0.2,b,3\n", 2, 0, CSVNOSCALE, F, "line 2: 3 values, 2 expected"},
      {"x,0.1,a\n", 3, 0, CSVNOSCALE, F, "line 1, column 1: \"x\" is not a number"},
      {"5,a\n", 2, 0, CSVNOSCALE, F, "line 1, column 1: 5 is outside 0 to 1"},
      {"5,1\n", 0, 1, CSVMINMAX, T, "scaled inputs are continuous, not binary"},
  };
  for (const Badtype& b : bad) {
    SCOPED_TRACE(b.csv);
    Netpattype p{};
    p.unipol = T;
    p.inbin = b.inbin;
    p.outbin = T;
    p.ninneu = b.classcol ? 0 : 1;
    p.noutneu = b.nout;
    Csvimporttype imp;
    imp.opt.classcol = b.classcol;
    imp.opt.scale = b.scale;
    std::vector<float> table;
    std::string why;
    EXPECT_EQ(fncsvparsewith(b.csv, &p, &imp, &table, &why), F);
    EXPECT_NE(why.find(b.why), std::string::npos) << why;
  }
  // A class the scaling file does not know, and a scaling of other inputs.
  fnwritefile("a.csv", "1,2,x\n3,4,y\n");
  // Leaves a scaling of two inputs and the classes x and y for the imports below. The row 1,2,z
  // lies inside its ranges, so only the class is at fault.
  ASSERT_EQ(fncli({"patterns", "import", "a.csv", "A", "--class-column", "3", "--scale", "minmax"}).status, 0);
  fnwritefile("b.csv", "1,2,z\n");
  Clirestype r = fncli({"patterns", "import", "b.csv", "B", "--class-column", "3", "--scale-like", "A"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the class \"z\" is none of the 2 classes"), std::string::npos) << r.err;
  fnwritefile("c.csv", "1,2,3,x\n");
  r = fncli({"patterns", "import", "c.csv", "C", "--class-column", "4", "--scale-like", "A"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("for 2 inputs, the file has 3"), std::string::npos) << r.err;
  EXPECT_FALSE(fnexists("PATTERN/B.PAT"));
  EXPECT_FALSE(fnexists("PATTERN/C.PAT"));
  r = fncli({"patterns", "import", "c.csv", "C", "--class-column", "4", "--scale-like", "NONE"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no scaling file of NONE"), std::string::npos) << r.err;
}

TEST(Csvscaling, FilesReadBackAndBadOnesSayTheirLine) {
  Csvscalingtype s;
  s.method = CSVMINMAX;
  s.unipol = F;
  // 0.30000000000000004 is the double next to 0.3, so writing fewer than 17 significant digits
  // would read back another value.
  s.a = {0.1, -3};
  s.b = {0.30000000000000004, 1e10};
  s.classes = {"a b", "c"};
  Tempdirtype dir;
  ASSERT_TRUE(dir.fnmake("scaling", true));
  ASSERT_EQ(fnscalingwrite("S.SCL", s), T);
  std::string text = Workspacetest::fnreadfile("S.SCL"), why;
  Csvscalingtype back;
  ASSERT_EQ(fnscalingparse(text, &back, &why), T) << why;
  EXPECT_EQ(back.a, s.a);
  EXPECT_EQ(back.b, s.b);
  EXPECT_EQ(back.classes, s.classes);
  EXPECT_EQ(back.unipol, F);
  dir.fnremove();
  struct Badtype {
    const char* text;
    const char* why;
  } bad[] = {
      {"", "line 0: \"talven-scaling 1\" expected"},
      {"talven-scaling 2\n", "line 1"},
      {"talven-scaling 1\nmethod other\n", "line 2: method"},
      {"talven-scaling 1\nmethod minmax\npolarity up\n", "line 3"},
      {"talven-scaling 1\nmethod minmax\npolarity unipolar\ninputs 2\n1 0 1\n", "line 5: input 2 expected"},
      {"talven-scaling 1\nmethod minmax\npolarity unipolar\ninputs 1\n1 2 1\nclasses 0\n", "line 5"},
      {"talven-scaling 1\nmethod zscore\npolarity unipolar\ninputs 1\n1 0 -1\nclasses 0\n", "line 5"},
      {"talven-scaling 1\nmethod none\npolarity unipolar\ninputs 0\nclasses 2\na\na\n", "line 7: the class \"a\" twice"},
      {"talven-scaling 1\nmethod none\npolarity unipolar\ninputs 0\nclasses 1\na\nb\n", "line 7: nothing more"},
  };
  for (const Badtype& b : bad) {
    std::string w;
    Csvscalingtype x;
    EXPECT_EQ(fnscalingparse(b.text, &x, &w), F) << b.text;
    EXPECT_NE(w.find(b.why), std::string::npos) << w;
  }
}

// A file of several read blocks: the streamed export gives the text the
// whole-table formatter gives, and importing that text gives the file back.
TEST_F(Csvdatatest, StreamedFilesAreTheWholeFilesByteForByte) {
  const long32 npat = 3000, nin = 120, nout = 3;
  std::vector<float> vals(size_t(npat) * (nin + nout));
  // Inputs are whole thousandths from -1 to 1, which the three decimals of a pattern file can hold
  // without loss, as the byte comparisons need. For example k = 1 gives 7919 % 2001 = 1916, so
  // 0.916.
  for (size_t k = 0; k < vals.size(); k++)
    vals[k] = k % (nin + nout) >= size_t(nin) ? ((k * 7) % 3 ? -1.0f : 1.0f) : float(int(k * 7919 % 2001) - 1000) / 1000.0f;
  Netpattype p{};
  std::snprintf(p.fname, sizeof p.fname, "BIG");
  p.ninneu = nin;
  p.noutneu = nout;
  p.npat = npat;
  p.outbin = T;
  p.unipol = F;
  p.table = vals.data();
  Fileclass fs;
  ASSERT_EQ(fs.fnfputpat(&p), T);
  std::string whole;
  ASSERT_EQ(fncsvformat(&fs, &p, &whole), T);
  // Guards the test itself: a small set could pass without leaving the first read block.
  ASSERT_GT(whole.size(), size_t(2) << 20);
  Clirestype r = fncli({"patterns", "export", "BIG", "big.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fnreadfile("big.csv"), whole);
  // Polarity and the binary mark have to be given as in p, because the info line is compared too.
  r = fncli({"patterns", "import", "big.csv", "BIG2", "--inputs", "120", "--outputs", "3", "--bipolar",
             "--binary-outputs"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fnreadfile("PATTERN/BIG2.PAT"), fnreadfile("PATTERN/BIG.PAT"));
  // A row gone bad far into the file: nothing written, the line named.
  std::string bad = whole;
  // The start of the first row after the middle of the text; the extra value turns its 123 values
  // into 124.
  size_t at = bad.find("\n", bad.size() / 2) + 1;
  bad.insert(at, "2,");
  fnwritefile("bad.csv", bad);
  // BIG2.PAT exists, so without --force the import could be refused for that and not for the bad
  // row. The old file has to stay intact even though overwriting is allowed.
  r = fncli({"patterns", "import", "bad.csv", "BIG2", "--inputs", "120", "--outputs", "3", "--bipolar",
             "--binary-outputs", "--force"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("124 values, 123 expected"), std::string::npos) << r.err;
  EXPECT_EQ(fnreadfile("PATTERN/BIG2.PAT"), fnreadfile("PATTERN/BIG.PAT"));
}

}  // namespace
