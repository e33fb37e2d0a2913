// Generated data sets: what each kind holds (checked against its rule, not
// its code), the same rows from the same seed, the split's counts worked by
// hand, and `patterns generate` writing, splitting and refusing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "interchange/gen.h"
#include "tests/cli/clirun.h"

namespace {

// Calls the generator directly to check shapes, rules, seeds and splits, then runs patterns
// generate in a workspace for its files and refusals. A Gendattype record usually starts from the
// defaults of its kind, a test changes the fields it is about, and fngen turns it into rows. The
// rules are worked out again from the rows alone, by radius, angle, sign or count. Rows lie flat,
// inputs before outputs, so row i starts at i times the sum of both counts.
class Gentest : public Workspacetest {};

struct Gensettype {
  Netpattype shape;
  std::vector<float> rows;
  long32 npat;
};

// Googletest's ASSERT macros need a function returning void, so this one uses EXPECT; after a
// failure the test goes on with whatever rows came back.
Gensettype fngen(const Gendattype& g) {
  Gensettype s{};
  std::string why;
  EXPECT_EQ(fngenerate(&g, &s.shape, &s.rows, &s.npat, &why), T) << why;
  return s;
}

Gendattype fndefaults(Genkindtype kind) {
  Gendattype g;
  fngendefaults(kind, &g);
  return g;
}

// The expected shape at the defaults: parity of 4 inputs has 2^4 = 16 patterns, the encoder one
// pattern per input.
struct Kindcasetype {
  Genkindtype kind;
  long32 npat, nin, nout;
  Boolean inbin, outbin;
};

TEST(Generate, EveryKindHasItsShapeAndValuesTheFileTakes) {
  const Kindcasetype cases[] = {
      {GENSPIRALS, 200, 2, 1, F, T}, {GENCIRCLES, 200, 2, 1, F, T}, {GENBLOBS, 300, 2, 3, F, T},
      {GENXOR, 200, 2, 1, F, T},     {GENPARITY, 16, 4, 1, T, T},   {GENENCODER, 8, 8, 8, T, T},
      {GENSINE, 100, 1, 1, F, F}};
  // inbin, outbin: whether the values are levels, so that the columns may
  // be marked binary; the files are continuous unless asked.
  for (Boolean unipol : {T, F})
    for (const Kindcasetype& c : cases) {
      SCOPED_TRACE(fngenword(c.kind));
      Gendattype g = fndefaults(c.kind);
      g.unipol = unipol;
      g.inbin = c.inbin;
      g.outbin = c.outbin;
      EXPECT_EQ(fngenerror(&g), nullptr);
      Gensettype s = fngen(g);
      EXPECT_EQ(s.npat, c.npat);
      EXPECT_EQ(s.shape.ninneu, c.nin);
      EXPECT_EQ(s.shape.noutneu, c.nout);
      EXPECT_EQ(s.shape.inbin, c.inbin);
      EXPECT_EQ(s.shape.outbin, c.outbin);
      EXPECT_EQ(s.shape.unipol, unipol);
      ASSERT_EQ(s.rows.size(), size_t(c.npat * (c.nin + c.nout)));
      float lo = unipol ? 0.0f : -1.0f;
      for (size_t k = 0; k < s.rows.size(); k++) {
        // The position in the row tells input from output: with 2 inputs and 1 output, value 5 is
        // at 5 % 3 = 2 and so an output.
        Boolean bin = long32(k % size_t(c.nin + c.nout)) < c.nin ? c.inbin : c.outbin;
        ASSERT_EQ(Fileclass::fnvalueok(s.rows[k], lo, 1.0f, bin, F), T) << k << " " << s.rows[k];
      }
    }
}

// Rows of a bipolar set without noise, where each rule holds exactly.
TEST(Generate, EachKindFollowsItsRule) {
  // Without noise the points lie on their figure to within rounding, and in bipolar data the sign
  // of an output gives its class.
  auto quiet = [](Genkindtype kind) {
    Gendattype g = fndefaults(kind);
    g.noise = 0;
    g.unipol = F;
    return fngen(g);
  };
  Gensettype xo = quiet(GENXOR);
  for (long32 i = 0; i < xo.npat; i++) {
    const float* r = &xo.rows[size_t(i) * 3];
    EXPECT_FLOAT_EQ(std::fabs(r[0]), 0.6f);
    EXPECT_EQ(r[2] > 0, (r[0] > 0) != (r[1] > 0));
  }
  Gensettype ci = quiet(GENCIRCLES);
  for (long32 i = 0; i < ci.npat; i++) {
    const float* r = &ci.rows[size_t(i) * 3];
    EXPECT_NEAR(std::hypot(r[0], r[1]), r[2] > 0 ? 0.4 : 0.85, 1e-5);
  }
  // Spirals: the high spiral is the low one turned by half a turn, so a point
  // and its mirror through the centre lie on different spirals.
  Gensettype sp = quiet(GENSPIRALS);
  long32 high = 0;
  for (long32 i = 0; i < sp.npat; i++) {
    const float* r = &sp.rows[size_t(i) * 3];
    // The radius grows as 0.05 + 0.9 t, so t comes back from the point itself, and the angle 3 pi
    // t makes one and a half turns. A low point of radius 0.5 has t = 0.5 and angle 1.5 pi, so it
    // must be (0, -0.5); the high one is (0, 0.5).
    double t = (std::hypot(r[0], r[1]) - 0.05) / 0.9, a = 3.0 * M_PI * t + (r[2] > 0 ? M_PI : 0);
    EXPECT_NEAR(r[0], 0.05 * std::cos(a) + 0.9 * t * std::cos(a), 1e-4);
    EXPECT_NEAR(r[1], 0.05 * std::sin(a) + 0.9 * t * std::sin(a), 1e-4);
    high += r[2] > 0;
  }
  EXPECT_EQ(high, sp.npat / 2);
  // Parity: every pattern once, the output high for an odd count of high bits.
  Gensettype pa = quiet(GENPARITY);
  std::map<std::vector<float>, int> seen;
  for (long32 i = 0; i < pa.npat; i++) {
    const float* r = &pa.rows[size_t(i) * 5];
    int ones = int(std::count(r, r + 4, 1.0f));
    EXPECT_EQ(r[4], ones % 2 ? 1.0f : -1.0f);
    seen[std::vector<float>(r, r + 4)]++;
  }
  // 16 different keys from the 16 rows of the default size leave no room for a repeat.
  EXPECT_EQ(seen.size(), 16u);
  // Encoder: one high value in turn, the outputs equal to the inputs.
  Gensettype en = quiet(GENENCODER);
  for (long32 i = 0; i < en.npat; i++)
    for (long32 k = 0; k < 8; k++) {
      // A row is 8 inputs and 8 outputs: row 2 has its high values at 2 * 16 + 2 = 34 and 34 + 8 =
      // 42.
      EXPECT_EQ(en.rows[size_t(i * 16 + k)], k == i ? 1.0f : -1.0f);
      EXPECT_EQ(en.rows[size_t(i * 16 + 8 + k)], en.rows[size_t(i * 16 + k)]);
    }
  // Blobs: one-hot outputs, the classes in equal numbers about their centres.
  Gendattype bg = fndefaults(GENBLOBS);
  bg.unipol = F;
  bg.classes = 4;
  bg.noise = 0.05f;
  Gensettype bl = fngen(bg);
  std::vector<int> percls(4);
  for (long32 i = 0; i < bl.npat; i++) {
    const float* r = &bl.rows[size_t(i) * 6];
    ASSERT_EQ(std::count(r + 2, r + 6, 1.0f), 1);
    long32 c = long32(std::find(r + 2, r + 6, 1.0f) - (r + 2));
    percls[size_t(c)]++;
    // Class c has its centre at radius 0.6 and angle 45 + 90 c degrees, class 0 at about (0.42,
    // 0.42). Neighbouring centres are 0.85 apart, so a point within 0.3 of its own cannot be
    // nearer to another.
    double a = M_PI / 2 * c + M_PI / 4;
    EXPECT_LT(std::hypot(r[0] - 0.6 * std::cos(a), r[1] - 0.6 * std::sin(a)), 0.3);
  }
  EXPECT_EQ(percls, (std::vector<int>{75, 75, 75, 75}));
  Gensettype si = quiet(GENSINE);
  for (long32 i = 0; i < si.npat; i++)
    EXPECT_NEAR(si.rows[size_t(i * 2 + 1)], 0.8 * std::sin(M_PI * si.rows[size_t(i * 2)]), 1e-6);
}

TEST(Generate, TheSeedDecidesTheRows) {
  Gendattype g = fndefaults(GENSPIRALS);
  Gensettype a = fngen(g), b = fngen(g);
  EXPECT_EQ(a.rows, b.rows);
  // The default seed must not be 2, or the rows would not differ.
  g.seed = 2;
  EXPECT_NE(fngen(g).rows, a.rows);
  // Drawn parity patterns too.
  Gendattype p = fndefaults(GENPARITY);
  // Four inputs have only 16 patterns, so 50 rows have to repeat some.
  p.count = 50;
  EXPECT_EQ(fngen(p).rows, fngen(p).rows);
}

TEST(Generate, RecordsOutOfRangeAreRefused) {
  // NAN compares false with both bounds of the noise, so a check that only asks whether it is
  // below or above them would let it pass.
  struct Badtype {
    Genkindtype kind;
    long32 count, classes, size;
    float noise;
  } bad[] = {{GENSPIRALS, 0, 3, 4, 0}, {GENSPIRALS, 1000001, 3, 4, 0}, {GENSPIRALS, 10, 3, 4, -0.1f},
             {GENSPIRALS, 10, 3, 4, 1.5f}, {GENSPIRALS, 10, 3, 4, NAN}, {GENBLOBS, 10, 1, 4, 0},
             {GENBLOBS, 10, 11, 4, 0}, {GENPARITY, 0, 3, 0, 0}, {GENPARITY, 0, 3, 17, 0},
             {GENENCODER, 0, 3, 1, 0}, {GENENCODER, -1, 3, 8, 0}};
  // Binary columns where the values are no levels.
  for (Genkindtype k : {GENSPIRALS, GENXOR, GENSINE}) {
    Gendattype g = fndefaults(k);
    g.inbin = T;
    EXPECT_NE(fngenerror(&g), nullptr) << k;
  }
  // The shape test accepts binary parity inputs at the default noise, so the 0.1 is what gets this
  // record refused.
  Gendattype noisy = fndefaults(GENPARITY);
  noisy.inbin = T;
  noisy.noise = 0.1f;
  EXPECT_NE(fngenerror(&noisy), nullptr);
  Gendattype sine = fndefaults(GENSINE);
  sine.outbin = T;
  EXPECT_NE(fngenerror(&sine), nullptr);
  for (const Badtype& b : bad) {
    Gendattype g = fndefaults(b.kind);
    g.count = b.count;
    g.classes = b.classes;
    g.size = b.size;
    g.noise = b.noise;
    Netpattype shape{};
    std::vector<float> rows;
    // Set to 5 beforehand, so the 0 checked below has to come from the failed call.
    long32 npat = 5;
    std::string why;
    EXPECT_EQ(fngenerate(&g, &shape, &rows, &npat, &why), F) << b.count << " " << b.size;
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(npat, 0);
  }
}

TEST(Generate, SplitCountsWorkedByHand) {
  // The counts have to add up to npat: 0.8 and 0.2 of 9 are 7.2 and 1.8, giving 7 and 2, where
  // cutting both down would lose a pattern. The tie of 3.5 and 3.5 in 7 goes to the first part, 4
  // and 3. With two parts the third count is 0.
  struct Splittype {
    const char* text;
    long32 npat, c0, c1, c2;
  } cases[] = {{"0.6,0.2,0.2", 10, 6, 2, 2}, {"0.6,0.2,0.2", 11, 7, 2, 2}, {"0.5,0.5", 7, 4, 3, 0},
               {"0.8,0.2", 9, 7, 2, 0},     {"0.6,0.2,0.2", 1, 1, 0, 0}, {"1,0,0", 5, 5, 0, 0},
               {"0.34,0.33,0.33", 3, 1, 1, 1}};
  for (const Splittype& c : cases) {
    SCOPED_TRACE(c.text);
    double part[3];
    std::string why;
    ASSERT_EQ(fnparsesplit(c.text, part, &why), T) << why;
    long32 counts[3];
    fnsplitcounts(c.npat, part, counts);
    EXPECT_EQ(counts[0], c.c0);
    EXPECT_EQ(counts[1], c.c1);
    EXPECT_EQ(counts[2], c.c2);
  }
  // 1.2,-0.2 sums to 1 but has a negative part, and 0.6,0.4, fails for its empty last field. A
  // first part of 0 is refused, though 1,0,0 above is fine.
  for (const char* bad : {"", "0.6", "0.6,0.2,0.1", "0.6,0.2,0.2,0", "0,0.5,0.5", "1.2,-0.2", "a,b",
                          "0.6,,0.4", "0.6,0.4,"}) {
    double part[3];
    std::string why;
    EXPECT_EQ(fnparsesplit(bad, part, &why), F) << bad;
  }
}

TEST(Generate, ShufflingKeepsTheRows) {
  // Both values of a row are alike, so a row torn apart by the shuffle would show.
  std::vector<float> rows{0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
  fnshufflerows(&rows, 5, 2, 7);
  for (size_t i = 0; i < 5; i++) EXPECT_EQ(rows[2 * i], rows[2 * i + 1]);
  std::vector<float> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<float>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
  EXPECT_NE(rows, sorted);
}

TEST_F(Gentest, TheCommandWritesTheSplitAndRefusesToOverwrite) {
  Clirestype r = fncli({"patterns", "generate", "blobs", "b", "--count", "40", "--split", "0.5,0.25,0.25",
                        "--classes", "2", "--bipolar", "--seed", "9"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "PATTERN/B.PAT: 20 patterns\nPATTERN/BV.PAT: 10 patterns\nINPUT/B.INP: 10 patterns\n"
            "PATTERN/BT.PAT: 10 patterns\n");
  EXPECT_EQ(fnreadfile("PATTERN/B.PAT").rfind("2 2 F F F F 20\n", 0), 0u);
  EXPECT_EQ(fnreadfile("INPUT/B.INP").rfind("2 0 F F F F 10\n", 0), 0u);
  // The test inputs are the labelled file's inputs.
  std::string inp = fnreadfile("INPUT/B.INP"), lab = fnreadfile("PATTERN/BT.PAT");
  // Past the two heading lines, 16 characters are the first row's two input columns of 8.
  EXPECT_EQ(inp.substr(inp.find('\n', inp.find('\n') + 1) + 1, 16),
            lab.substr(lab.find('\n', lab.find('\n') + 1) + 1, 16));
  // Once more: every file exists, nothing is written without --force.
  std::string before = fnreadfile("PATTERN/BV.PAT");
  // B names the same files as b above. Comparing BV.PAT shows that the refusal over B.PAT left
  // this later file of the split alone too.
  r = fncli({"patterns", "generate", "xor", "B", "--split", "0.5,0.25,0.25"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "talven-cli: PATTERN/B.PAT exists; give --force to overwrite it\n");
  EXPECT_EQ(fnreadfile("PATTERN/BV.PAT"), before);
  // Half of the default 200 patterns is 100; one output and the T for unipolar show that the blobs
  // were replaced.
  r = fncli({"patterns", "generate", "xor", "B", "--split", "0.5,0.25,0.25", "--force"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fnreadfile("PATTERN/B.PAT").rfind("2 1 F F F T 100\n", 0), 0u);
}

TEST_F(Gentest, TheCommandRefusesBadWords) {
  const std::vector<std::vector<std::string>> bad = {
      {"patterns", "generate", "moons", "M"},
      {"patterns", "generate", "xor", "M", "--noise", "2"},
      {"patterns", "generate", "xor", "M", "--count", "0"},
      {"patterns", "generate", "xor", "M", "--split", "0.5,0.6"},
      {"patterns", "generate", "xor", "M.PAT"},
      {"patterns", "generate", "parity", "M", "--size", "30"},
  };
  // Status 2 marks a command wrong as typed; the refusal to overwrite above and the name too long
  // for a split give 1.
  for (const auto& words : bad) {
    Clirestype r = fncli(words);
    EXPECT_EQ(r.status, 2) << words[2] << " " << r.err;
  }
  // A split needs room for the V and T in the name.
  Clirestype r = fncli({"patterns", "generate", "xor", "SPIRALS8", "--split", "0.5,0.5"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("7 characters at most"), std::string::npos) << r.err;
  EXPECT_FALSE(fnexists("PATTERN/SPIRALS8.PAT"));
}

}  // namespace
