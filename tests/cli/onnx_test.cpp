// The ONNX export: the model passes the onnx checker (Debian python3-onnx,
// /usr/bin/python3) and ONNX Runtime (onnxruntime-node under Node.js, set up
// by tools/deps.sh) gives Talven's outputs on every training pattern: within
// 1e-6 for sigmoid nets, exactly for hard-limit and threshold nets. Skips
// with the reason when either tool is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/net.h"
#include "interchange/onnx.h"
#include "store/failure.h"
#include "store/netops.h"
#include "tests/cli/clirun.h"

namespace {

// Compares the outputs of an exported model with those of the net it came from. A net is copied,
// edited or built in the workspace, exported through fncli, and the model is checked by one
// outside script and run by another. The same net is then loaded into a local registry and
// evaluated on the same input rows, and the two sets of outputs are compared value by value. Text
// files in the workspace carry rows and results between this program and the scripts.
class Onnxtest : public Workspacetest {
 protected:
  // Tries the tools in turn and returns the reason for the first one missing, or an empty string
  // when the test can run.
  static std::string fnwhymissing() {
    if (std::system("/usr/bin/python3 -c 'import onnx' >/dev/null 2>&1") != 0)
      return "the onnx module of /usr/bin/python3 is missing (Debian python3-onnx; bash tools/deps.sh)";
    if (std::system("command -v node >/dev/null 2>&1") != 0) return "Node.js is missing (bash tools/deps.sh)";
    if (!std::filesystem::exists(std::string(TALVEN_ONNXRT) + "/node_modules/onnxruntime-node"))
      return "onnxruntime-node is not installed in tools/onnxrt (bash tools/deps.sh)";
    return "";
  }
};

// The outputs ONNX Runtime gives for the rows (one row of text per line).
std::vector<std::vector<float>> fnrunmodel(const std::string& model, long32 nin,
                                           const std::vector<float>& in, long32 nout) {
  std::ostringstream rows;
  // Nine significant digits are enough to bring a float back unchanged from text, so the model
  // gets the very values that the net is evaluated on.
  rows.precision(9);
  // A newline follows the last value of a row and a space the others: with nin 2, value 0 is
  // followed by a space and value 1 by a newline. nin must not be zero.
  for (size_t i = 0; i < in.size(); i++) rows << in[i] << ((i + 1) % size_t(nin) ? " " : "\n");
  Workspacetest::fnwritefile("rows.txt", rows.str());
  std::string cmd = "node " + std::string(TALVEN_ONNXRT) + "/run.js " + model + " " +
                    std::to_string(nin) + " < rows.txt > outs.txt 2> errs.txt";
  // The ASSERT macros need a function returning void, so a failed run is recorded here and the
  // function still returns what it could read.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << Workspacetest::fnreadfile("errs.txt");
  std::istringstream outs(Workspacetest::fnreadfile("outs.txt"));
  std::vector<std::vector<float>> result;
  std::string line;
  while (std::getline(outs, line)) {
    std::istringstream l(line);
    std::vector<float> row;
    float v;
    while (l >> v) row.push_back(v);
    EXPECT_EQ((long32)row.size(), nout) << line;
    result.push_back(row);
  }
  return result;
}

TEST_F(Onnxtest, ModelsPassTheCheckerAndRunLikeTalven) {
  std::string missing = fnwhymissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  fncopyexample("XOR");
  fncopyexample("AND");
  fnwritefile("INPUT/BIP.INP", "2 0 F F F F 5\nI1 I2\n-1 -1\n-1 1\n1 -1\n1 1\n0.25 -0.5\n");
  // A threshold net, and a layer of three kinds of neuron (polarities mixed).
  std::string andnet = fnreadfile("NET/AND.NET");
  // HLIM must occur in the sample, since replace throws when find returns npos. The first
  // occurrence is exchanged and the net saved under a new name.
  fnwritefile("NET/THR.NET", andnet.replace(andnet.find("HLIM"), 4, "THRES"));
  // The three output neurons use HLIM, SIGM and THRES with different thresholds and weights, so
  // the model has to treat the outputs of one layer separately.
  fnwritefile("NET/MIX.NET",
              "PER\nUNIPOL\nINCON\nOUTCON\n2\n3\n0\n0\nINPUT\n1 1 INP 0.0000 OUT 3 4 5\n"
              "2 1 INP 0.0000 OUT 3 4 5\nOUTPUT\n3 1 HLIM 0.5000 IN 1 1.0000 2 -1.0000\n"
              "4 0 SIGM 0.2000 IN 1 0.3000 2 0.7000\n5 0 THRES -0.2500 IN 1 -1.0000 2 0.5000\n");
  // exact is set for nets without a sigmoid neuron. MIX has one beside its two other kinds, so the
  // tolerance applies to its whole output. PERS is built without binary outputs and is sigmoid
  // too, while PERB asks for them and is compared exactly.
  struct Casetype {
    const char* name;
    std::vector<std::string> build;  // empty: the sample net
    const char* inp;                 // input file whose rows are run
    bool exact;
  } cases[] = {
      {"XOR", {}, "XOR", false},
      {"AND", {}, "AND", true},
      {"THR", {}, "AND", true},
      {"MIX", {}, "AND", false},
      {"DEEP", {"build", "DEEP", "mlp", "--inputs", "2", "--hidden", "4,3", "--outputs", "2", "--seed", "7"}, "XOR", false},
      {"BIPS", {"build", "BIPS", "mlp", "--inputs", "2", "--hidden", "3", "--bipolar", "--seed", "9"}, "BIP", false},
      {"PERS", {"build", "PERS", "perceptron", "--inputs", "2", "--outputs", "3", "--seed", "11"}, "XOR", false},
      {"PERB", {"build", "PERB", "perceptron", "--bipolar", "--binary-outputs", "--seed", "12"}, "BIP", true},
  };
  for (const Casetype& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.build.empty()) {
      ASSERT_EQ(fncli(c.build).status, 0);
    }
    std::string model = std::string(c.name) + ".onnx";
    Clirestype r = fncli({"export", c.name, model});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string check = "/usr/bin/python3 " + std::string(TALVEN_ONNXRT) + "/check.py " + model +
                        " > check.txt 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << fnreadfile("check.txt");
    // Both streams of the checker go into this file, so even a warning beside the opset line fails
    // the comparison.
    EXPECT_EQ(fnreadfile("check.txt"), "opset 13\n");

    // Talven's outputs of every input row (the samples' input files hold the
    // inputs of their training files).
    Netclass reg;
    Fileclass fs;
    Netopstype ops{&reg, &fs, nullptr, nullptr};
    Netdattype d{};
    std::snprintf(d.netname, sizeof d.netname, "%s", c.name);
    // The net is loaded by name into this registry, apart from the command runs above. After the
    // two calls d holds the net's number and neuron counts, which the code below relies on.
    ASSERT_EQ(fnopload(&ops, &d), T);
    ASSERT_EQ(reg.fngetnetdat(&d), T);
    // The copy keeps the net's counts and changes just the name, since the input file is named
    // differently from most of the nets.
    Netdattype p = d;
    std::snprintf(p.netname, sizeof p.netname, "%s", c.inp);
    ASSERT_EQ(fs.fnloadinppat(&p), T) << fnfailuretext();
    // The rows are copied into a vector so that both buffers of the load can be given back at
    // once; the caller has to free them.
    std::vector<float> in(p.inpat, p.inpat + size_t(p.npat) * p.ninneu);
    Memclass::fnsysfree(reinterpret_cast<char*>(p.inpat));
    Memclass::fnsysfree(reinterpret_cast<char*>(p.outpat));
    Netbasclass* net = reg.fngetnet(d.netnr);
    std::vector<std::vector<float>> got = fnrunmodel(model, d.ninneu, in, d.noutneu);
    // Stopping here on a wrong row count keeps got[i] within range in the loop below.
    ASSERT_EQ((long32)got.size(), p.npat);
    for (long32 i = 0; i < p.npat; i++) {
      std::vector<float> want(size_t(d.noutneu));
      // Row i starts at i * ninneu in the flat input: with two inputs, row 3 starts at value 6.
      net->fneval(&in[size_t(i) * d.ninneu], want.data());
      for (long32 k = 0; k < d.noutneu; k++) {
        if (c.exact)
          EXPECT_EQ(got[i][k], want[k]) << "pattern " << i << " output " << k;
        else
          EXPECT_NEAR(got[i][k], want[k], 1e-6) << "pattern " << i << " output " << k;
      }
    }
    reg.fnemptynetlist();
  }
}

TEST_F(Onnxtest, KindsWithoutAModelAreRefused) {
  fncopyexample("LETTERS");
  fncopyexample("PAIRS");
  for (const char* name : {"LETTERS", "PAIRS"}) {
    Clirestype r = fncli({"export", name, "x.onnx"});
    EXPECT_EQ(r.status, 1);
    // Only this part of the message is compared, so the text around it may differ. No model file
    // may be left behind.
    EXPECT_NE(r.err.find("only perceptrons and multilayer perceptrons can be exported"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fnexists("x.onnx"));
  }
}

}  // namespace
