// IDX and FANN data files into pattern files: small fixtures worked by hand,
// and every refusal (a short file, a wrong magic, labels that disagree,
// counts that do not match the lines) with its file and line, nothing
// written.
#include <gtest/gtest.h>

#include "interchange/idx.h"
#include "tests/cli/clirun.h"

namespace {

// Feeds IDX images with labels, and FANN text, to the import commands and compares the pattern
// files with rows worked out by hand. The refusal tables write a broken input, run the import,
// then look for status 1, a piece of the message and no pattern file. The inputs are written
// afresh for each case, so the order of the cases does not matter.
class Idxfanntest : public Workspacetest {};

// TALVEN_FIXTURES is a macro that has to be defined for the build; as a std::string the path can
// be joined with + below.
const std::string FIXTURES = TALVEN_FIXTURES;

// The rows of a pattern file (lines after the info and heading lines).
std::string fnrows(const std::string& file) {
  size_t a = file.find('\n');
  return file.substr(file.find('\n', a + 1) + 1);
}

TEST_F(Idxfanntest, ImagesBecomeInputsAndLabelsOneHotOutputs) {
  // Three images of 2 x 2 bytes, labels 2, 0, 1: grey levels / 255, or
  // thresholded at 128.
  std::string img = FIXTURES + "/img3x2x2.idx", lab = FIXTURES + "/lab3.idx";
  // Bytes 51, 102 and 255 become 0.2, 0.4 and 1. Label 2 raises the third output, so labels 0 to 2
  // need three outputs.
  Clirestype r = fncli({"patterns", "import-idx", img, lab, "digits"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "3 patterns of 4 inputs and 3 outputs written to PATTERN/DIGITS.PAT\n");
  std::string f = fnreadfile("PATTERN/DIGITS.PAT");
  EXPECT_EQ(f.substr(0, f.find('\n')), "4 3 F F F T 3");
  EXPECT_EQ(fnrows(f),
            "   0.000   0.200   0.400   1.000   0.000   0.000   1.000\n"
            "   1.000   0.502   0.498   0.000   1.000   0.000   0.000\n"
            "   0.039   0.078   0.118   0.157   0.000   1.000   0.000\n");
  // Byte 128 counts as high and 127 as low, so the second image, 0.502 and 0.498 above, gives 1 1
  // -1 -1. The fourth output stays low, as no label is 3. Columns marked binary are 4 characters
  // wide, not 8.
  r = fncli({"patterns", "import-idx", img, lab, "DIGITS", "--binary", "--bipolar", "--count", "2",
             "--outputs", "4", "--binary-inputs", "--binary-outputs", "--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  f = fnreadfile("PATTERN/DIGITS.PAT");
  EXPECT_EQ(f.substr(0, f.find('\n')), "4 4 F T T F 2");
  EXPECT_EQ(fnrows(f), "  -1  -1  -1   1  -1  -1   1  -1\n   1   1  -1  -1   1  -1  -1  -1\n");
}

TEST_F(Idxfanntest, BadIdxFilesAreRefusedAndNothingIsWritten) {
  std::string img = fnreadfile(FIXTURES + "/img3x2x2.idx"), lab = fnreadfile(FIXTURES + "/lab3.idx");
  // The data are std::string because IDX files contain zero bytes, which would end a C string; the
  // literals starting with \0 give their length for the same reason. An image head is a magic
  // number and three sizes of 4 bytes each, so 16 + 3 * 4 = 28 bytes; the labels take 8 + 3 = 11.
  struct Badtype {
    std::string images, labels;
    const char* why;
  } bad[] = {
      {img.substr(0, img.size() - 1), lab, "images.idx: truncated, 27 bytes, 28 expected"},
      {img, lab.substr(0, 10), "labels.idx: truncated, 10 bytes, 11 expected"},
      {img + "x", lab, "longer than its head says"},
      {img.substr(0, 10), lab, "images.idx: truncated in its head"},
      {lab, lab, "images.idx: an IDX file of 1 dimension, images have 3"},
      {img, img, "labels.idx: an IDX file of 3 dimensions, labels have 1"},
      {"\x1f\x8b\x08\x00" + img, lab, "compressed with gzip"},
      {"PK\x03\x04" + img, lab, "not an IDX file (magic 0x504b0304)"},
      {std::string("\0\0\x0d\x03", 4) + img.substr(4), lab, "only unsigned bytes (type 8)"},
      {img, std::string("\0\0\x08\x01\0\0\0\x02\x01\x02", 10), "labels.idx holds 2 labels, images.idx 3 images"},
      {"", lab, "images.idx: 0 bytes, too short for an IDX file"},
  };
  for (const Badtype& b : bad) {
    SCOPED_TRACE(b.why);
    fnwritefile("images.idx", b.images);
    fnwritefile("labels.idx", b.labels);
    Clirestype r = fncli({"patterns", "import-idx", "images.idx", "labels.idx", "D"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(b.why), std::string::npos) << r.err;
    EXPECT_FALSE(fnexists("PATTERN/D.PAT"));
  }
  // A label beyond the outputs asked for.
  fnwritefile("images.idx", img);
  fnwritefile("labels.idx", lab);
  // Two outputs take only the labels 0 and 1. The message counts images from 1.
  Clirestype r = fncli({"patterns", "import-idx", "images.idx", "labels.idx", "D", "--outputs", "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("labels.idx: label 2 of image 1, beyond the 2 outputs"), std::string::npos) << r.err;
}

TEST_F(Idxfanntest, FannDataFilesAreRead) {
  // Blank lines anywhere, numbers as C writes them (exponents, a plus sign).
  fnwritefile("xor.data", "4 2 1\n0 0\n0\n\n0 1\n1\n1.0e+00 0\n+1\n1 1\n0.000000e+00\n");
  Clirestype r = fncli({"patterns", "import-fann", "xor.data", "fxor", "--binary-inputs", "--binary-outputs"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string f = fnreadfile("PATTERN/FXOR.PAT");
  EXPECT_EQ(f.substr(0, f.find('\n')), "2 1 F T T T 4");
  EXPECT_EQ(fnrows(f), "   0   0   0\n   0   1   1\n   1   0   1\n   1   1   0\n");
  // Inputs of another range, scaled.
  fnwritefile("sc.data", "2 2 1\n-5 10\n0.25\n5 30\n0.75\n");
  r = fncli({"patterns", "import-fann", "sc.data", "SC", "--scale", "minmax"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fnrows(fnreadfile("PATTERN/SC.PAT")), "   0.000   0.000   0.250\n   1.000   1.000   0.750\n");
}

TEST_F(Idxfanntest, FannCountsThatDoNotMatchTheLinesAreRefused) {
  struct Badtype {
    const char* text;
    const char* why;
  } bad[] = {
      {"", "the counts line (patterns, inputs, outputs) expected"},
      {"2 2\n0 0\n1\n", "f.data, line 1: three counts expected"},
      {"2 2 x\n", "line 1: three counts expected"},
      {"2 2 1\n0 0\n1\n0\n1\n", "f.data, line 4: 1 value, 2 inputs expected (pattern 2)"},
      {"2 2 1\n0 0\n1 0\n", "f.data, line 3: 2 values, 1 outputs expected (pattern 1)"},
      {"2 2 1\n0 0\n1\n", "line 3: the file ends after 1 pattern; line 1 says 2"},
      {"1 2 1\n0 0\n1\n0 1\n1\n", "f.data, line 4: more than the 1 patterns line 1 says"},
      {"1 2 1\n0 0\n", "the outputs of pattern 1 expected, the file ends"},
      {"1 2 1\n0 zero\n1\n", "f.data, line 2, column 2: \"zero\" is not a number"},
      {"1 2 1\n0 0\n2\n", "f.data, line 3, column 1: 2 is outside 0 to 1"},
      {"0 2 1\n", "the file holds no patterns"},
  };
  for (const Badtype& b : bad) {
    SCOPED_TRACE(b.text);
    fnwritefile("f.data", b.text);
    Clirestype r = fncli({"patterns", "import-fann", "f.data", "F"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(b.why), std::string::npos) << r.err;
    EXPECT_FALSE(fnexists("PATTERN/F.PAT"));
  }
}

}  // namespace
