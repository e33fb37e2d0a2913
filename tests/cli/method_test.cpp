// talven-cli train with the learning rules, a validation file and early
// stopping; test against a labelled file.
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/cli/clirun.h"

namespace {

using Climethodtest = Workspacetest;

// A training file of two inputs and one output, as the tables write it.
std::string fnpat(const std::vector<std::vector<float>>& rows) {
  std::string s = "2 1 F F F T " + std::to_string(rows.size()) + "\n    I1      I2      O1  \n";
  for (const std::vector<float>& r : rows) {
    char line[64];
    std::snprintf(line, sizeof line, "%8.3f%8.3f%8.3f\n", r[0], r[1], r[2]);
    s += line;
  }
  return s;
}

// A training file of XOR and a fresh 2-3-1 net of seed 5.
void fnxor() {
  Workspacetest::fnwritefile("PATTERN/X.PAT", Workspacetest::fnreadfile(std::string(TALVEN_EXAMPLES) + "/PATTERN/XOR.PAT"));
  ASSERT_EQ(fncli({"build", "X", "mlp", "--inputs", "2", "--hidden", "3", "--outputs", "1", "--seed", "5",
                   "--force"}).status, 0);
}

TEST_F(Climethodtest, BadMethodOptionsChangeNothing) {
  fnxor();
  fncopyexample("AND");
  fncopyexample("LETTERS");
  const std::string before = fnreadfile("NET/X.NET");
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* err;
  } cases[] = {
      {{"--method", "adam"}, 2, "--method needs online, batch, rprop or quickprop"},
      {{"--momentum", "-0.1"}, 2, "momentum: from 0 to below 1"},
      {{"--decay", "-1"}, 2, "weight decay: 0 or more"},
      {{"--method", "rprop", "--delta-min", "60"}, 2, "smallest step: not above the largest step"},
      {{"--method", "rprop", "--momentum", "0.5"}, 2, "--momentum does not apply to the method rprop"},
      {{"--method", "batch", "--delta0", "1"}, 2, "--delta0 does not apply"},
      {{"--method", "batch", "--shuffle"}, 2, "--shuffle applies to the method online only"},
      {{"--threads", "0"}, 2, "--threads needs a number from 1"},
      {{"--patience", "3"}, 2, "--patience needs --validation"},
      {{"--validation", "X", "--patience", "0"}, 2, "--patience needs a number from 1"},
      {{"--validation", "NOPE"}, 1, "validation file NOPE: PATTERN/NOPE.PAT"},
      {{"--validation", "AND"}, 1, "validation file AND: PATTERN/AND.PAT, line 1: binary outputs"},
      {{"--validation", "LETTERS"}, 1, "PATTERN/LETTERS.PAT, line 1: 0 inputs, the net has 2"},
      // A name too long for a pattern name is named as typed.
      {{"--validation", "../../etc/passwd"}, 1, "\"../../etc/passwd\" is not a valid file name"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"train", "X"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    SCOPED_TRACE(words[2]);
    Clirestype r = fncli(words);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(fnreadfile("NET/X.NET"), before);
  Clirestype r = fncli({"train", "AND", "--validation", "X"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("PATTERN/X.PAT"), std::string::npos) << r.err;
}

TEST_F(Climethodtest, TheMethodIsKeptWithTheNet) {
  fnxor();
  Clirestype r = fncli({"train", "X", "--method", "rprop", "--error", "0.002"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("trained after"), std::string::npos);
  EXPECT_NE(fnreadfile("NET/X.NET").find("\nMETHOD rprop 0.1 1e-06 50 0\nINPUT\n"), std::string::npos);
  EXPECT_NE(fncli({"info", "X"}).out.find("method rprop first-step 0.1 smallest-step 1e-06 largest-step 50 decay 0\n"),
            std::string::npos);
  // Load then train goes on with RPROP: its defaults would refuse --momentum.
  r = fncli({"train", "X", "--momentum", "0.5"});
  EXPECT_EQ(r.status, 2);
  r = fncli({"train", "X", "--method", "online", "--error", "0.001"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fnreadfile("NET/X.NET").find("METHOD"), std::string::npos);
}

TEST_F(Climethodtest, EarlyStoppingGivesTheBestEpochsWeights) {
  fnxor();
  // Validation on the opposite targets: the better the net learns XOR, the
  // worse the validation error, so the best epoch is an early one.
  Workspacetest::fnwritefile("PATTERN/XV.PAT", fnpat({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}}));
  Clirestype r = fncli({"train", "X", "--method", "rprop", "--error", "0.0001", "--validation", "XV",
                        "--patience", "5", "--curve", "c.csv", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"stopped_early\":true"), std::string::npos) << r.out;
  std::string csv = fnreadfile("c.csv");
  EXPECT_EQ(csv.rfind("epoch,error,validation\n", 0), 0u) << csv;
  // The net's answers are those of the best epoch: its validation error again.
  size_t at = r.out.find("\"best_validation_error\":");
  ASSERT_NE(at, std::string::npos);
  double best = std::stod(r.out.substr(at + 24));
  Clirestype t = fncli({"test", "X", "--labelled", "XV"});
  ASSERT_EQ(t.status, 0) << t.err;
  EXPECT_NE(t.out.find("error " + std::to_string(best).substr(0, 7)), std::string::npos) << t.out << best;
}

TEST_F(Climethodtest, LabelledTestGivesAccuracyAndConfusion) {
  fncopyexample("XOR");
  Workspacetest::fnwritefile("PATTERN/XL.PAT", fnpat({{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}));
  Clirestype r = fncli({"test", "XOR", "--labelled", "XL"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("accuracy 80.00% (4 of 5)"), std::string::npos) << r.out;
  // Rows are the targets' classes: the last pattern's 1 was answered 0.
  EXPECT_NE(r.out.find("     1      2      0\n     2      1      2\n"), std::string::npos) << r.out;
  // The answers go to the result file, one row per labelled pattern.
  EXPECT_NE(r.out.find("OUTPUT/XOR.OUT written"), std::string::npos) << r.out;
  std::string res = fnreadfile("OUTPUT/XOR.OUT");
  EXPECT_EQ(std::count(res.begin(), res.end(), '\n'), 2 + 5) << res;
  Workspacetest::fnwritefile("PATTERN/XW.PAT", std::string("3 1 F F F T 1\n    I1      I2      I3      O1  \n   0.000   0.000   0.000   0.000\n"));
  r = fncli({"test", "XOR", "--labelled", "XW"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("labelled file XW: PATTERN/XW.PAT"), std::string::npos) << r.err;
}

}  // namespace
