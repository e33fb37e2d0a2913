// Construction: shapes, numbering, list orders, random weights, failures.
#include <cmath>
#include <ctime>

#include "enginetest.h"

namespace {

// Builds nets from records made by fnrecord and walks their neuron and connection lists to check
// numbering, order, functions and starting weights. Further tests refuse allocations, post
// messages or choose the seed while a build runs, and then look at its result and at the live
// allocation count. Builtnet does the init, the build and the final reset; tests that need the
// steps apart call fninit, fnbuild and fnreset themselves. The message queue, the injected faults
// and the random seed are shared by the whole program, so a test that changes them relies on the
// fixture or on its own last lines to restore them.
class Buildtest : public Enginetest {};

TEST_F(Buildtest, InitDefaultsAndEightCharacterName) {
  Netdattype d = fnrecord(PER, 2, {}, 1, T, F, "ABCDEFGH");
  Netbasclass net;
  net.fninit(&d);
  EXPECT_STREQ(net.netname, "ABCDEFGH");
  EXPECT_EQ(net.saved, F);
  EXPECT_EQ(net.lrnrte, 0.5f);
  EXPECT_EQ(net.errte, 0.1f);
  EXPECT_EQ(net.er, 1.1f);
  EXPECT_EQ(net.nit, 0);
  EXPECT_EQ(net.inlist, nullptr);
  Netdattype got;
  // The record is cleared and given its own netnr and newname first, to show that fngetdat fills
  // in the net's data but leaves these two fields alone.
  std::memset(&got, 0, sizeof got);
  got.netnr = 42;
  std::strcpy(got.newname, "COPY");
  EXPECT_EQ(net.fngetdat(&got), T);
  EXPECT_STREQ(got.netname, "ABCDEFGH");
  EXPECT_EQ(got.netnr, 42);
  EXPECT_STREQ(got.newname, "COPY");
  net.fnreset();
}

TEST_F(Buildtest, HopfieldShape) {
  // The input size 99 is there to be ignored: a HOP net takes both layer sizes from the output
  // count, here 4.
  Netdattype d = fnrecord(HOP, 99, {}, 4);
  Builtnet b(d);
  ASSERT_EQ(b.built, T);
  Netbasclass& n = b.net;
  EXPECT_EQ(n.ninneu, 4);
  EXPECT_EQ(n.noutneu, 4);
  EXPECT_EQ(n.unipol, F);
  EXPECT_EQ(n.inbin, T);
  EXPECT_EQ(n.outbin, T);
  auto in = fnneurons(n.inlist), out = fnneurons(n.outlist);
  ASSERT_EQ(in.size(), 4u);
  ASSERT_EQ(out.size(), 4u);
  int total = 0;
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(in[i]->nr, i + 1);
    EXPECT_EQ(out[i]->nr, i + 5);
    EXPECT_EQ(in[i]->func, INP);
    EXPECT_EQ(out[i]->func, HLIM);
    EXPECT_EQ(out[i]->thres, 0.0f);
    EXPECT_EQ(fnoutlist(in[i]), std::vector<Neurontype*>{out[i]});
    // Each output neuron sends to the whole output layer, itself included.
    EXPECT_EQ(fnoutlist(out[i]), out);
    auto il = fninlist(out[i]);
    // Four connections from the output layer come first, with weight 0, then the one from the
    // neuron's own input, with weight 1. Over the four neurons that makes 20.
    ASSERT_EQ(il.size(), 5u);
    total += (int)il.size();
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(il[j]->prevneu, out[j]);
      EXPECT_EQ(il[j]->weight, 0.0f);
    }
    EXPECT_EQ(il[4]->prevneu, in[i]);
    EXPECT_EQ(il[4]->weight, 1.0f);
  }
  EXPECT_EQ(total, 20);
}

TEST_F(Buildtest, BamShape) {
  // The record names no hidden layer; the build adds one as large as the input. Numbers run on
  // through the layers: inputs 1 to 3, hidden 4 to 6, outputs 7 and 8.
  Builtnet b(fnrecord(BAM, 3, {}, 2));
  ASSERT_EQ(b.built, T);
  Netbasclass& n = b.net;
  EXPECT_EQ(n.nhidlay, 1);
  EXPECT_EQ(n.nhidneu[0], 3);
  auto in = fnneurons(n.inlist), x = fnneurons(n.hidlist[0]), y = fnneurons(n.outlist);
  ASSERT_EQ(x.size(), 3u);
  ASSERT_EQ(y.size(), 2u);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(in[k]->nr, k + 1);
    EXPECT_EQ(x[k]->nr, k + 4);
    auto il = fninlist(x[k]);
    // Two senders from the output layer, then the neuron's own input as the last one. The output
    // neurons have no such extra connection: their three senders are all hidden neurons.
    ASSERT_EQ(il.size(), 3u);
    EXPECT_EQ(il[0]->prevneu, y[0]);
    EXPECT_EQ(il[1]->prevneu, y[1]);
    EXPECT_EQ(il[2]->prevneu, in[k]);
    EXPECT_EQ(il[2]->weight, 1.0f);
    EXPECT_EQ(fnoutlist(x[k]), y);
    EXPECT_EQ(fnoutlist(in[k]), std::vector<Neurontype*>{x[k]});
  }
  for (int k = 0; k < 2; k++) {
    EXPECT_EQ(y[k]->nr, k + 7);
    auto il = fninlist(y[k]);
    ASSERT_EQ(il.size(), 3u);
    for (int j = 0; j < 3; j++) EXPECT_EQ(il[j]->prevneu, x[j]);
    EXPECT_EQ(fnoutlist(y[k]), x);
  }
}

TEST_F(Buildtest, PerceptronFunctionsAndRandomWeightsForSeed1) {
  // Seed 1 draws r = 346, 130, 10982, 1090, 11656, 7117: random(200) gives
  // 2, 0, 67, 6, 71, 43, so the values are -0.097, -0.099, -0.032, -0.093,
  // -0.028, -0.056: per output neuron its threshold, then one weight per input.
  Netdattype d = fnrecord(PER, 2, {}, 2, T, T);
  // Binary input is asked for in the record, yet the built perceptron must report F.
  d.inbin = T;
  Builtnet b(d);
  ASSERT_EQ(b.built, T);
  EXPECT_EQ(b.net.inbin, F);
  auto out = fnneurons(b.net.outlist);
  EXPECT_EQ(out[0]->func, HLIM);
  const float want[2][3] = {{-0.097f, -0.099f, -0.032f}, {-0.093f, -0.028f, -0.056f}};
  for (int k = 0; k < 2; k++) {
    EXPECT_EQ(out[k]->thres, want[k][0]);
    auto il = fninlist(out[k]);
    EXPECT_EQ(il[0]->weight, want[k][1]);
    EXPECT_EQ(il[1]->weight, want[k][2]);
  }
  Builtnet s(fnrecord(PER, 2, {}, 2, F, F));
  EXPECT_EQ(fnneurons(s.net.outlist)[0]->func, SIGM);
  EXPECT_EQ(fnneurons(s.net.outlist)[0]->unipol, F);
  // A MULPER net draws on through its layers, input side first: each
  // receiving neuron its threshold, then its weights in sender order.
  Builtnet m(fnrecord(MULPER, 2, {2}, 1));
  // Collects 9 values: two hidden neurons and one output neuron, each with a threshold and two
  // weights. Index 6 is therefore the output neuron's threshold, (107 - 99) / 1000 = 0.008.
  std::vector<float> got;
  for (Neulisttype* l : {m.net.hidlist[0], m.net.outlist})
    for (Neurontype* n : fnneurons(l)) {
      got.push_back(n->thres);
      for (auto* i : fninlist(n)) got.push_back(i->weight);
    }
  // The build started from seed 1, set by the fixture, so the generator is put back there to draw
  // the same sequence again.
  fnseedrandom(1);
  std::vector<float> want2;
  for (size_t k = 0; k < got.size(); k++) want2.push_back((float)(random(200) - 99) / 1000.0f);
  EXPECT_EQ(got, want2);
  EXPECT_EQ(want2[6], 0.008f);  // the seventh draw, 107
}

TEST_F(Buildtest, RandomValuesAreThousandthsInRange) {
  // Turns the fixed seed off, so the values differ from run to run and only their range and step
  // can be checked.
  fnfixrandomize(F, 0);
  Builtnet b(fnrecord(MULPER, 20, {15, 10}, 5));
  ASSERT_EQ(b.built, T);
  for (Neulisttype* l : {b.net.hidlist[0], b.net.hidlist[1], b.net.outlist})
    for (Neurontype* n : fnneurons(l)) {
      std::vector<float> vals{n->thres};
      for (auto* i : fninlist(n)) vals.push_back(i->weight);
      for (float v : vals) {
        // random(200) gives 0 to 199; less 99 and divided by 1000 that is -0.099 to 0.100, so the
        // range is not symmetric.
        EXPECT_GE(v, -0.099f);
        EXPECT_LE(v, 0.100f);
        float k = v * 1000.0f;
        EXPECT_NEAR(k, std::round(k), 1e-3);
        EXPECT_EQ(v, (float)std::lround(k) / 1000.0f);
      }
    }
}

TEST_F(Buildtest, MultilayerShapeAndNumbering) {
  Builtnet b(fnrecord(MULPER, 3, {4, 2}, 2, F));
  ASSERT_EQ(b.built, T);
  Netbasclass& n = b.net;
  EXPECT_EQ(n.outbin, F);
  std::vector<Neulisttype*> layers{n.inlist, n.hidlist[0], n.hidlist[1], n.outlist};
  // Runs on across the layers without starting again: inputs 1 to 3, hidden 4 to 7 and 8 to 9,
  // outputs 10 and 11.
  long32 nr = 1;
  for (size_t k = 0; k < layers.size(); k++) {
    auto v = fnneurons(layers[k]);
    for (Neurontype* neu : v) {
      EXPECT_EQ(neu->nr, nr++);
      EXPECT_EQ(neu->func, k == 0 ? INP : SIGM);
      EXPECT_EQ(neu->unipol, F);
      if (k > 0) {
        auto il = fninlist(neu);
        auto prev = fnneurons(layers[k - 1]);
        ASSERT_EQ(il.size(), prev.size());
        for (size_t j = 0; j < il.size(); j++) EXPECT_EQ(il[j]->prevneu, prev[j]);
      }
      if (k + 1 < layers.size())
        EXPECT_EQ(fnoutlist(neu), fnneurons(layers[k + 1]));
      else
        EXPECT_TRUE(fnoutlist(neu).empty());
    }
  }
  // Without hidden layers the output neuron is fed by the two inputs directly.
  Builtnet z(fnrecord(MULPER, 2, {}, 1));
  ASSERT_EQ(z.built, T);
  EXPECT_EQ(fninlist(fnneurons(z.net.outlist)[0]).size(), 2u);
  EXPECT_EQ(fnneurons(z.net.outlist)[0]->func, SIGM);
}

TEST_F(Buildtest, EmptyKindsAndRefusedRecords) {
  // The competitive kinds without sizes (as old files have them) build empty.
  for (Nettype tp : {HAM, CARGROS, KOHONEN}) {
    Builtnet b(fnrecord(tp, 0, {}, 0));
    EXPECT_EQ(b.built, T);
    // Filled with sizes of 1 beforehand, so the zeros expected below must have been written by
    // fngetdat.
    Netdattype got = fnrecord(NOTP, 1, {1}, 1);
    EXPECT_EQ(b.net.fngetdat(&got), T);
    EXPECT_EQ(got.ninneu, 0);
    EXPECT_EQ(got.nhidlay, 0);
    EXPECT_EQ(got.noutneu, 0);
    EXPECT_EQ(got.inlist, nullptr);
    EXPECT_EQ(got.outlist, nullptr);
  }
  struct Case {
    Netdattype d;
  } bad[] = {{fnrecord(NOTP, 2, {}, 2)},      {fnrecord(HOP, 2, {}, 0)},
             {fnrecord(BAM, 0, {}, 2)},       {fnrecord(PER, 2, {}, -1)},
             {fnrecord(MULPER, 2, {0}, 1)},   {fnrecord(MULPER, 0, {2}, 1)}};
  for (Case& c : bad) {
    Builtnet b(c.d);
    EXPECT_EQ(b.built, F) << c.d.nettp;
  }
  {
    Netdattype d = fnrecord(MULPER, 2, {}, 1);
    // Set after fnrecord, which copies one size per hidden layer; the sizes themselves stay 0.
    d.nhidlay = 1000;
    Builtnet big(d);
    EXPECT_EQ(big.built, F);
  }
  // The nets above live in inner scopes, so their destructors have already called fnreset when the
  // allocations are counted.
  expectnoleak();
}

TEST_F(Buildtest, NamesCompareExactly) {
  Netdattype d = fnrecord(HAM, 0, {}, 0, F, F, "Net1");
  Netbasclass net;
  net.fninit(&d);
  // Upper and lower case differ, and a mere beginning of the name does not match.
  EXPECT_EQ(net.fncompname("Net1"), T);
  EXPECT_EQ(net.fncompname("NET1"), F);
  EXPECT_EQ(net.fncompname("Net"), F);
  net.fnreset();
}

// Every failing allocation during a build makes it fail, and deleting the
// half-built net returns all memory.
TEST_F(Buildtest, EveryRefusedAllocationFailsCleanly) {
  // Refuses the first allocation, then the second, up to the eighth. The net, with 60 * 50 + 50 *
  // 40 = 5000 connections, must be large enough to need all eight; a smaller one could finish
  // before the refusal and return T.
  for (long32 n = 1; n <= 8; n++) {
    Memclass::fnfailalloc(n);
    {
      Netdattype d = fnrecord(MULPER, 60, {50}, 40);
      Netbasclass net;
      net.fninit(&d);
      Boolean ok = net.fnbuild(&d);
      EXPECT_EQ(ok, F) << n;
      net.fnreset();
    }
    // Ends the fault injection before the count, so that nothing later meets a refusal still
    // pending.
    Memclass::fnfailalloc(0);
    expectnoleak();
  }
}

TEST_F(Buildtest, SuspendInterruptsABuild) {
  // Posted before the build starts; the build finds it when it looks at the queue, takes it out
  // and gives up.
  wsys::fnpost(0, wsys::WMCOMMAND, wsys::SUSPENDCOMMAND, 0);
  {
    Builtnet b(fnrecord(PER, 3, {}, 2));  // the first wiring check sees it
    EXPECT_EQ(b.built, F);
    EXPECT_EQ(wsys::fnqueued(), 0);
  }
  wsys::fnpost(0, wsys::WMCOMMAND, wsys::SUSPENDCOMMAND, 0);
  {
    // 300 neurons with 301 incoming connections each make 90300 connections, so the pool has to
    // grow many times over.
    Builtnet b(fnrecord(HOP, 0, {}, 300));  // while the pool grows
    EXPECT_EQ(b.built, F);
  }
  expectnoleak();
}

TEST_F(Buildtest, RandomNumbers) {
  // Worked by hand: s = s * 22695477 + 1, r = bits 16..30, r * num / 32768.
  fnseedrandom(1);
  const int16 want[] = {2, 0, 67, 6, 71, 43, 107, 39, 140, 189, 54, 88};
  for (int16 w : want) EXPECT_EQ(random(200), w);
  fnseedrandom(1);
  EXPECT_EQ(random(32767), 345);  // 346 * 32767 / 32768
  fnseedrandom(0xffffffffu);
  // The largest draw gives 32767 * 7 / 32768, which is cut to 6, so 7 itself never comes out.
  // random(1) is 0 for every draw but still moves the generator on.
  for (int k = 0; k < 1000; k++) {
    int16 r = random(7);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 7);
    EXPECT_EQ(random(1), 0);
  }
  // Without the seam the seed is the low 16 bits of the time in seconds.
  fnfixrandomize(F, 0);
  // If the second changes between the two clock readings, the seed that randomize took is
  // uncertain, so the attempt is dropped and repeated, at most five times.
  for (int tries = 0; tries < 5; tries++) {
    time_t t0 = std::time(nullptr);
    randomize();
    int16 a = random(32767), b = random(32767);
    if (std::time(nullptr) != t0) continue;  // the second turned over
    fnseedrandom((uint32_t)t0 & 0xffffu);
    EXPECT_EQ(random(32767), a);
    EXPECT_EQ(random(32767), b);
    break;
  }
}

TEST_F(Buildtest, MessagesDuringABuildAreDispatched) {
  // The counter is shared by all tests of the program, so it starts again from 0 here.
  dispatched = 0;
  wsys::fnsetwndproc(3, fncountproc);
  for (int k = 0; k < 5; k++) wsys::fnpost(3, wsys::WMPAINT, 0, 0);
  Builtnet b(fnrecord(MULPER, 30, {20}, 5));
  EXPECT_EQ(b.built, T);
  // All five messages were handed to the window procedure while the net was being built, and the
  // build still succeeded.
  EXPECT_EQ(dispatched, 5);
}

TEST_F(Buildtest, ListSummary) {
  Netdattype d = fnrecord(BAM, 3, {}, 2, F, F, "B1");
  Netbasclass net;
  net.fninit(&d);
  net.fnbuild(&d);
  Listdateltype el;
  std::memset(&el, 0, sizeof el);
  // The caller's net number must survive: fngetlistdat fills in the name, kind and sizes around
  // it.
  el.netnr = 9;
  net.fngetlistdat(&el);
  EXPECT_STREQ(el.netname, "B1");
  EXPECT_EQ(el.nettp, BAM);
  EXPECT_EQ(el.ninneu, 3);
  EXPECT_EQ(el.noutneu, 2);
  EXPECT_EQ(el.netnr, 9);
  net.fnreset();
}

// The weights and thresholds of a built net, layer after layer.
std::vector<float> fnweights(Netbasclass& net) {
  // Input neurons are left out. Each neuron adds its threshold and then its weights in list order,
  // so two nets of the same shape can be compared as plain vectors.
  std::vector<float> w;
  std::vector<Neulisttype*> layers;
  for (long32 k = 0; k < net.nhidlay; k++) layers.push_back(net.hidlist[k]);
  layers.push_back(net.outlist);
  for (Neulisttype* l : layers)
    for (Neurontype* n : fnneurons(l)) {
      w.push_back(n->thres);
      for (auto* i : fninlist(n)) w.push_back(i->weight);
    }
  return w;
}

TEST_F(Buildtest, AGivenSeedStartsWhereThatTimeWould) {
  // 0 and 65535 are the two ends of the valid range.
  for (long32 seed : {0L, 1L, 40313L, 65535L}) {
    SCOPED_TRACE(seed);
    fnfixrandomize(T, (uint32_t)seed);
    Builtnet bytime(fnrecord(MULPER, 3, {4}, 2));
    // With the fixed time switched off, only the seed given next can make the second net equal the
    // first.
    fnfixrandomize(F, 0);
    fnsetbuildseed(seed);
    Builtnet byseed(fnrecord(MULPER, 3, {4}, 2));
    EXPECT_EQ(fnlastseed(), seed);
    // Withdrawn at once, otherwise the next pass would build its first net from this seed instead
    // of the fixed time.
    fnsetbuildseed(-1);
    EXPECT_EQ(fnweights(bytime.net), fnweights(byseed.net));
  }
  // Out of range or -1: the time's low 16 bits, reported as the seed used.
  for (long32 seed : {-1L, 65536L}) {
    fnfixrandomize(F, 0);
    fnsetbuildseed(seed);
    // The clock is read before and after the build, because the second may change in between;
    // either value is accepted.
    long32 before = (long32)(std::time(nullptr) & 0xffff);
    Builtnet b(fnrecord(PER, 2, {}, 1));
    long32 after = (long32)(std::time(nullptr) & 0xffff);
    EXPECT_TRUE(fnlastseed() == before || fnlastseed() == after) << fnlastseed();
  }
  // The fixture does not reset the build seed, so the test has to do it for those that follow.
  fnsetbuildseed(-1);
}

}  // namespace
