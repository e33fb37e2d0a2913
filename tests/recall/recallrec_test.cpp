// Recording a Hopfield or BAM test: states per sweep, energies, nearest
// stored patterns, on hand-worked nets and the sample letters.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "recall/recallrec.h"
#include "tests/common/patrows.h"
#include "tests/engine/enginetest.h"

namespace {

class Recalltest : public Enginetest {};

// A bipolar HOP net of n neurons with the out-to-out weights w (row i holds
// the weights from neurons j into neuron i) and thresholds th.
void fnsetweights(Netbasclass& net, const std::vector<std::vector<float>>& w,
                  const std::vector<float>& th) {
  auto outs = fnneurons(net.outlist);
  for (size_t i = 0; i < outs.size(); i++) {
    auto in = fninlist(outs[i]);
    for (size_t j = 0; j < outs.size(); j++) in[j]->weight = w[i][j];
    outs[i]->thres = th[i];
  }
}

// Runs a test of the rows (npat x ninneu) with a recorder attached.
long32 fnrecordtest(Netbasclass& net, Recallrecclass& rec, std::vector<float> in, long32 npat) {
  Netdattype d;
  net.fngetdat(&d);
  in.resize(in.size() * (net.nettp == BAM ? 2 : 1), 0.0f);
  std::vector<float> out((size_t)npat * net.noutneu);
  d.npat = npat;
  d.inpat = in.data();
  d.outpat = out.data();
  EXPECT_EQ(rec.fnstart(&net, in.data(), npat), T);
  long32 res = net.fntest(&d);
  rec.fnstop();
  rec.fnenergies(&net);
  return res;
}

std::vector<float> fnreadrows(const std::string& path) {
  std::ifstream f(path);
  return fnpatvalues(f);
}

}  // namespace

// Four neurons, every pair joined by -1, no self-connections; input
// (1, -1, 1, 1). Sweep 0 is the sign of the input. Sweep 1 still adds the
// input once: neuron 1 gets -(-1 + 1 + 1) + 1 = 0 -> 0, neuron 2 gets
// -(1 + 1 + 1) - 1 = -4 -> -1, neurons 3 and 4 get -1 + 1 = 0 -> 0.
// Sweep 2: neurons 1, 3, 4 get +1 -> 1, neuron 2 gets 0 -> 0. Sweep 3:
// every neuron sees at least two +1 -> all -1; then all 1, all -1, ...
// E = -1/2 sum w s s: 0, 0, 3 (three pairs of +1, each counted twice),
// 6, 6, ...: the energy rises and the state cycles to the limit.
TEST_F(Recalltest, FourNeuronStatesAndEnergiesPerSweep) {
  Builtnet b(fnrecord(HOP, 0, {}, 4, F));
  ASSERT_EQ(b.built, T);
  std::vector<std::vector<float>> w(4, std::vector<float>(4, -1.0f));
  for (int i = 0; i < 4; i++) w[i][i] = 0.0f;
  fnsetweights(b.net, w, {0, 0, 0, 0});
  Recallrecclass rec;
  EXPECT_EQ(fnrecordtest(b.net, rec, {1, -1, 1, 1}, 1), MAXSTABIT);
  ASSERT_EQ(rec.pats.size(), 1u);
  const Recalltype& r = rec.pats[0];
  struct Sweeptype {
    std::vector<float> s;
    double e;
  } want[] = {
      {{1, -1, 1, 1}, 0.0}, {{0, -1, 0, 0}, 0.0},   {{1, 0, 1, 1}, 3.0},
      {{-1, -1, -1, -1}, 6.0}, {{1, 1, 1, 1}, 6.0}, {{-1, -1, -1, -1}, 6.0},
  };
  ASSERT_EQ(r.nkept, MAXRECSTATES);
  for (size_t k = 0; k < sizeof want / sizeof want[0]; k++) {
    SCOPED_TRACE(testing::Message() << "sweep " << k);
    std::vector<float> s(r.states.begin() + k * 4, r.states.begin() + (k + 1) * 4);
    EXPECT_EQ(s, want[k].s);
    EXPECT_DOUBLE_EQ(r.energy[k], want[k].e);
  }
  EXPECT_EQ(r.nsweep, MAXSTABIT);  // one sweep per iteration
  EXPECT_EQ(r.last, (std::vector<float>{-1, -1, -1, -1}));  // odd sweeps hold all -1
  EXPECT_EQ(r.energy.size(), (size_t)MAXRECSTATES + 1);
  EXPECT_DOUBLE_EQ(r.energy.back(), 6.0);
  EXPECT_EQ(r.input, (std::vector<float>{1, -1, 1, 1}));
}

// The threshold term and the ordered pairs: two neurons joined by 2 in
// both directions, self weight 1 on the first, thresholds 0.5 and -1.
// State (1, -1): -1/2 (2*1*-1 + 2*-1*1 + 1*1*1) + 0.5*1 + -1*-1 = 1.5 + 1.5 = 3.
TEST_F(Recalltest, EnergyCountsEveryConnectionAndThreshold) {
  Builtnet b(fnrecord(HOP, 0, {}, 2, F));
  fnsetweights(b.net, {{1, 2}, {2, 0}}, {0.5f, -1.0f});
  Energytype en;
  en.fnread(&b.net);
  EXPECT_EQ(en.terms.size(), 4u);  // the clamp connections are left out
  float s[2] = {1, -1};
  EXPECT_DOUBLE_EQ(en.fnenergy(s), 3.0);
  float z[2] = {0, 0};
  EXPECT_DOUBLE_EQ(en.fnenergy(z), 0.0);
}

TEST_F(Recalltest, RecordingChangesNothingTheTestComputes) {
  Builtnet a(fnrecord(HOP, 0, {}, 4, F)), c(fnrecord(HOP, 0, {}, 4, F));
  std::vector<std::vector<float>> w{{1, 1, -1, 0}, {1, 1, -1, 0}, {-1, -1, 1, 2}, {0, 0, 2, 1}};
  fnsetweights(a.net, w, {0, 0.5f, 0, 0});
  fnsetweights(c.net, w, {0, 0.5f, 0, 0});
  std::vector<float> in{1, 1, -1, -1, -1, 1, 1, -1}, plainin = in;
  std::vector<float> out(8), plainout(8);
  Netdattype d;
  c.net.fngetdat(&d);
  d.npat = 2;
  d.inpat = plainin.data();
  d.outpat = plainout.data();
  long32 plain = c.net.fntest(&d);
  Recallrecclass rec;
  a.net.fngetdat(&d);
  d.npat = 2;
  d.inpat = in.data();
  d.outpat = out.data();
  rec.fnstart(&a.net, in.data(), 2);
  EXPECT_EQ(a.net.fntest(&d), plain);
  rec.fnstop();
  EXPECT_EQ(out, plainout);
  expectsamestate(a.net, c.net);
  ASSERT_EQ(rec.pats.size(), 2u);
  for (int p = 0; p < 2; p++)
    EXPECT_EQ(rec.pats[p].last, std::vector<float>(out.begin() + 4 * p, out.begin() + 4 * p + 4));
}

TEST_F(Recalltest, BamRecordsBothLayersPerSweep) {
  Builtnet b(fnrecord(BAM, 2, {}, 1, F));
  fntrainon(b.net, fnblock({1, -1}), fnblock({-1}), 1, T);
  Recallrecclass rec;
  long32 res = fnrecordtest(b.net, rec, {-1, 1}, 1);
  ASSERT_EQ(rec.pats.size(), 1u);
  const Recalltype& r = rec.pats[0];
  EXPECT_EQ(rec.nstate, 3);
  EXPECT_EQ(rec.nsweepstep, 2);
  EXPECT_EQ(r.nsweep, 2 * res);
  // The inverse pair (-1, 1 | 1) is stable: E = -(w_x1 x1 y + w_x2 x2 y) = -(-1*-1*1 + 1*1*1) = -2.
  EXPECT_EQ(r.last, (std::vector<float>{-1, 1, 1}));
  EXPECT_DOUBLE_EQ(r.energy.back(), -2.0);
  float stored[3] = {1, -1, -1};
  rec.fnnearest(stored, 1);
  EXPECT_EQ(rec.pats[0].nearest, 0);
  EXPECT_EQ(rec.pats[0].dist, 3);
}

// Within the limit of the values kept, intermediate states leave room for
// the input and last state of every pattern to come; past the limit of the
// patterns kept the test goes on unrecorded.
TEST_F(Recalltest, TheLimitKeepsTheFirstPatterns) {
  Builtnet b(fnrecord(HOP, 0, {}, 4, F));
  std::vector<std::vector<float>> w(4, std::vector<float>(4, -1.0f));
  for (int i = 0; i < 4; i++) w[i][i] = 0.0f;
  fnsetweights(b.net, w, {0, 0, 0, 0});  // every input cycles to the limit
  Recallrecclass rec;
  rec.maxvalues = 3 * 8 + 10 * 4;  // three inputs and last states, ten states more
  std::vector<float> in{1, -1, 1, 1, 1, 1, 1, 1, -1, -1, 1, 1};
  fnrecordtest(b.net, rec, in, 3);
  EXPECT_EQ(rec.nseen, 3);
  ASSERT_EQ(rec.pats.size(), 3u);
  EXPECT_EQ(rec.pats[0].nkept, 10);
  EXPECT_EQ(rec.pats[1].nkept, 0);
  EXPECT_EQ(rec.pats[1].nsweep, MAXSTABIT);
  EXPECT_EQ(rec.pats[1].energy.size(), 1u) << "the last state's";
  EXPECT_EQ(rec.pats[2].input, std::vector<float>(in.begin() + 8, in.end()));
  Recallrecclass two;
  two.maxpats = 2;
  fnrecordtest(b.net, two, in, 3);
  EXPECT_EQ(two.nseen, 3);
  EXPECT_EQ(two.pats.size(), 2u);
}

TEST_F(Recalltest, NearestRowAndDistance) {
  const float rows[] = {1, 1, 1, 1, /**/ -1, -1, -1, -1, /**/ 1, -1, 1, -1};
  struct Casetype {
    std::vector<float> s;
    long32 nrow, nearest, dist;
  } cases[] = {
      {{1, 1, 1, 1}, 3, 0, 0},   {{1, 1, 1, -1}, 3, 0, 1},   {{-1, -1, 1, -1}, 3, 1, 1},
      {{1, -1, -1, -1}, 3, 1, 1}, {{1, 0, 1, -1}, 3, 2, 1},   {{1, 1, -1, -1}, 3, 0, 2},
      {{1, 1, 1, 1}, 0, -1, 0},
  };
  for (const Casetype& c : cases) {
    long32 dist = -5;
    EXPECT_EQ(fnnearestrow(c.s.data(), rows, c.nrow, 4, &dist), c.nearest);
    EXPECT_EQ(dist, c.dist);
  }
}

// The sample LETTERS net trained on its T, L and X recalls every noisy
// sample input as a stored letter.
TEST_F(Recalltest, NoisySampleLettersReachTheStoredOnes) {
  std::vector<float> letters = fnreadrows(EXAMPLESDIR "/PATTERN/LETTERS.PAT");
  std::vector<float> inputs = fnreadrows(EXAMPLESDIR "/INPUT/LETTERS.INP");
  ASSERT_EQ(letters.size(), 75u);
  ASSERT_EQ(inputs.size(), 100u);
  Builtnet b(fnrecord(HOP, 0, {}, 25, F));
  ASSERT_EQ(fntrainon(b.net, nullptr, fnblock(letters), 3, T), T);
  Recallrecclass rec;
  EXPECT_GE(fnrecordtest(b.net, rec, inputs, 4), 1);
  rec.fnnearest(letters.data(), 3);
  const long32 want[] = {0, 1, 2, 0};  // T, L, X, T
  ASSERT_EQ(rec.pats.size(), 4u);
  for (int p = 0; p < 4; p++) {
    SCOPED_TRACE(p);
    EXPECT_EQ(rec.pats[p].nearest, want[p]);
    EXPECT_EQ(rec.pats[p].dist, 0);
    EXPECT_LT(rec.pats[p].nsweep, 10);
    EXPECT_LE(rec.pats[p].energy.back(), rec.pats[p].energy.front());
  }
}

// Energies worked out pattern by pattern, in any order, are those of all at
// once, bit for bit; a pattern not asked for has none yet, and the copy of
// the weights goes once every pattern has its energies.
TEST_F(Recalltest, EnergiesPatternByPatternEqualAllAtOnce) {
  const int n = 6;
  Builtnet b(fnrecord(HOP, 0, {}, n, F));
  std::vector<std::vector<float>> w(n, std::vector<float>(n, 0.0f));
  std::vector<float> th(n);
  for (int i = 0; i < n; i++) {
    th[i] = 0.013f * (float)(i - 2);
    for (int j = 0; j < n; j++)
      if (i != j) w[i][j] = w[j][i] = 0.1f + 0.37f * (float)((i * 7 + j * 3) % 5) / 3.0f - 0.2f;
  }
  fnsetweights(b.net, w, th);
  std::vector<float> in;
  for (int p = 0; p < 5; p++)
    for (int i = 0; i < n; i++) in.push_back((i * (p + 2) + p) % 3 ? 1.0f : -1.0f);
  Recallrecclass all;
  fnrecordtest(b.net, all, in, 5);
  ASSERT_EQ(all.pats.size(), 5u);
  Recallrecclass lazy = all;
  lazy.fnenergyterms(&b.net);
  EXPECT_TRUE(lazy.pats[3].energy.empty());
  for (long32 p : {3, 0, 4, 3, 1}) lazy.fnenergyof(p);
  EXPECT_TRUE(lazy.pats[2].energy.empty()) << "not asked for";
  lazy.fnenergyof(2);
  lazy.fnenergyof(7);  // none such: nothing
  for (size_t p = 0; p < 5; p++) {
    SCOPED_TRACE(p);
    const std::vector<double>& a = all.pats[p].energy;
    const std::vector<double>& l = lazy.pats[p].energy;
    ASSERT_EQ(l.size(), a.size());
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(std::memcmp(l.data(), a.data(), a.size() * sizeof(double)), 0);
  }
}
