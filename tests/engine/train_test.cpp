// Training: HOP and BAM outer products, the perceptron rule, backpropagation
// (contiguous layout against the recursive form), the epoch loop.
#include <algorithm>
#include <cmath>

#include "engine/netfast.h"
#include "enginetest.h"
#include "reference.h"

namespace {

class Traintest : public Enginetest {};

// Attaches copies of the pattern rows as the pattern loader does.
void fnattach(Netbasclass& net, const std::vector<float>& in, const std::vector<float>& out,
              long32 npat, float lrnrte = 0.5f, float errte = 0.1f) {
  Netdattype d;
  net.fngetdat(&d);
  d.npat = npat;
  d.inpat = in.empty() ? nullptr : fnblock(in);
  d.outpat = out.empty() ? nullptr : fnblock(out);
  d.lrnrte = lrnrte;
  d.errte = errte;
  ASSERT_EQ(net.fnputtrainpat(&d), T);
}

Boolean fntrainonce(Netbasclass& net, long32 nit, Netdattype* d) {
  net.fngetdat(d);
  d->nit = nit;
  return net.fntrain(d);
}

// One training call of nit epochs on both nets: they end with the same error
// and the same bits in every neuron and weight.
void fnexpectsamecall(Netbasclass& a, Netbasclass& b, long32 nit) {
  Netdattype da, db;
  fntrainonce(a, nit, &da);
  fntrainonce(b, nit, &db);
  EXPECT_EQ(fnbits(da.er), fnbits(db.er));
  expectsamestate(a, b);
}

void fndetach(Netbasclass& net) {
  Netdattype d;
  net.fngetdat(&d);
  net.fnputtrainres(&d);
}

std::vector<std::vector<float>> fnhopweights(Netbasclass& net) {
  std::vector<std::vector<float>> w;
  for (Neurontype* n : fnneurons(net.outlist)) {
    std::vector<float> row;
    for (auto* i : fninlist(n)) row.push_back(i->weight);
    w.push_back(row);
  }
  return w;
}

TEST_F(Traintest, HopfieldOuterProduct) {
  Builtnet b(fnrecord(HOP, 0, {}, 3));
  fnattach(b.net, {9, 9, 9}, {1, -1, 1}, 1);
  Netdattype d;
  EXPECT_EQ(fntrainonce(b.net, 1, &d), T);
  EXPECT_EQ(d.trained, T);
  std::vector<std::vector<float>> want{{1, -1, 1, 1}, {-1, 1, -1, 1}, {1, -1, 1, 1}};
  EXPECT_EQ(fnhopweights(b.net), want);
  // Again on the same pattern: the out-to-out weights double.
  EXPECT_EQ(fntrainonce(b.net, 1, &d), T);
  std::vector<std::vector<float>> twice{{2, -2, 2, 1}, {-2, 2, -2, 1}, {2, -2, 2, 1}};
  EXPECT_EQ(fnhopweights(b.net), twice);
  EXPECT_EQ(b.net.nit, 0);  // not changed by this training
  fndetach(b.net);
}

TEST_F(Traintest, HopfieldTruncatesEveryStepAndReadsOnlyTargets) {
  Builtnet b(fnrecord(HOP, 0, {}, 2));
  // 0.5 * 0.5 is lost at each step; 1.5 * 1.5 = 2.25 -> 2, then 2.25 + 2 -> 4.
  fnattach(b.net, {}, {0.5f, 1.5f, 0.5f, 1.5f}, 2);
  Netdattype d;
  fntrainonce(b.net, 1, &d);
  auto w = fnhopweights(b.net);
  EXPECT_EQ(w[0][0], 0.0f);  // trunc(0.25), then trunc(0.25 + 0)
  EXPECT_EQ(w[0][1], 0.0f);  // trunc(0.75), then trunc(0.75 + 0)
  EXPECT_EQ(w[1][0], 0.0f);
  EXPECT_EQ(w[1][1], 4.0f);  // trunc(2.25) = 2, then trunc(2.25 + 2)
  fndetach(b.net);
}

// BAM weights: Y neuron i gets sum of y_i x_j from X neuron j, and X neuron j
// the same from Y neuron i; the input connections keep 1.0.
TEST_F(Traintest, BamPairs) {
  struct Case {
    long32 nx, ny, npat;
    std::vector<float> x, y;
    std::vector<std::vector<float>> w;  // w[i][j], i a Y index, j an X index
  } cases[] = {
      {2, 1, 1, {1, -1}, {-1}, {{-1, 1}}},
      {3, 2, 2, {1, -1, 1, 1, 1, -1}, {1, -1, 1, 1}, {{2, 0, 0}, {0, 2, -2}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.nx);
    Builtnet b(fnrecord(BAM, c.nx, {}, c.ny));
    fnattach(b.net, c.x, c.y, c.npat);
    Netdattype d;
    EXPECT_EQ(fntrainonce(b.net, 1, &d), T);
    auto y = fnneurons(b.net.outlist), x = fnneurons(b.net.hidlist[0]);
    for (long32 i = 0; i < c.ny; i++)
      for (long32 j = 0; j < c.nx; j++) {
        EXPECT_EQ(fninlist(y[i])[j]->weight, c.w[i][j]) << i << j;
        EXPECT_EQ(fninlist(x[j])[i]->weight, c.w[i][j]) << i << j;
      }
    for (long32 j = 0; j < c.nx; j++) EXPECT_EQ(fninlist(x[j])[c.ny]->weight, 1.0f);
    fndetach(b.net);
  }
}

// A sum that leaves the 16-bit range fails the training and leaves every
// weight as it was.
TEST_F(Traintest, SixteenBitOverflowFailsWithoutChange) {
  struct Case {
    std::vector<float> rows;
    long32 npat;
    Boolean ok;
  } cases[] = {
      {{181, 181}, 1, T},         // 32761 fits
      {{182, 1}, 1, F},           // 33124 on the diagonal
      {{-200, 200}, 1, F},        // -40000 off the diagonal
      {{100, 100, 100, 100, 100, 100, 100, 100}, 4, F},  // 10000 x 4
      {{100, 100, 100, 100, 100, 100}, 3, T},             // 30000
      {{std::nanf(""), 1}, 1, F},
  };
  for (Case& c : cases) {
    Builtnet b(fnrecord(HOP, 0, {}, 2));
    fnattach(b.net, {}, c.rows, c.npat);
    Netdattype d;
    EXPECT_EQ(fntrainonce(b.net, 1, &d), c.ok) << c.rows[0] << " x" << c.npat;
    EXPECT_EQ(d.trained, c.ok);
    if (!c.ok) {
      for (auto& row : fnhopweights(b.net)) {
        EXPECT_EQ(row[0], 0.0f);
        EXPECT_EQ(row[1], 0.0f);
      }
    }
    fndetach(b.net);
  }
  {
    Builtnet b(fnrecord(HOP, 0, {}, 2));
    fnattach(b.net, {}, {1, 1}, 1);
    Memclass::fnfailalloc(1);  // the matrix is refused
    Netdattype d;
    EXPECT_EQ(fntrainonce(b.net, 1, &d), F);
    fndetach(b.net);
  }
  expectnoleak();
}

TEST_F(Traintest, EmptyKindsDoNotTrain) {
  Builtnet b(fnrecord(HAM, 0, {}, 0));
  Netdattype d;
  d.trained = T;
  EXPECT_EQ(fntrainonce(b.net, 1, &d), F);
  EXPECT_EQ(d.trained, F);
}

TEST_F(Traintest, EpochLoopLimits) {
  Builtnet b(fnrecord(PER, 2, {}, 1, T, T));
  fnattach(b.net, {0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 1}, 4, 0.5f, 0.1f);
  Netdattype d;
  EXPECT_EQ(fntrainonce(b.net, 0, &d), T);
  EXPECT_EQ(d.nit, 0);
  EXPECT_EQ(d.er, 0.1f + 1.0f);
  // Every call with nit >= 1 runs at least one epoch.
  EXPECT_EQ(fntrainonce(b.net, 1, &d), T);
  EXPECT_EQ(d.nit, 1);
  EXPECT_EQ(fntrainonce(b.net, 1000, &d), T);
  EXPECT_LT(d.nit, 1000);
  EXPECT_LE(d.er, 0.1f);
  EXPECT_EQ(fntrainonce(b.net, 5, &d), T);
  EXPECT_EQ(d.nit, 1);
  fndetach(b.net);
}

TEST_F(Traintest, StopsInTheEpochThatMeetsTheTarget) {
  // Worked by hand in float from the seed-1 weights (-0.099, -0.032,
  // threshold -0.097), AND patterns, eta 0.1: the epoch errors are 1, 1.5, 1,
  // 1.5, 1, 0.5, 0.
  struct Case {
    float errte;
    long32 limit, nit;
    float er;
  } cases[] = {{0.0f, 10, 7, 0.0f}, {0.0f, 5, 5, 1.0f}, {1.0f, 5, 1, 1.0f}, {0.5f, 9, 6, 0.5f}};
  for (const Case& c : cases) {
    Builtnet b(fnrecord(PER, 2, {}, 1, T, T));
    fnattach(b.net, {0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 1}, 4, 0.1f, c.errte);
    Netdattype d;
    EXPECT_EQ(fntrainonce(b.net, c.limit, &d), T);
    EXPECT_EQ(d.nit, c.nit);
    EXPECT_EQ(d.er, c.er);
    if (c.nit == 7) {
      auto il = fninlist(b.net.outlist->neu);
      EXPECT_EQ(il[0]->weight, (float)0.20100000500679016);
      EXPECT_EQ(il[1]->weight, (float)0.06800001114606857);
      EXPECT_EQ(b.net.outlist->neu->thres, (float)0.203000009059906);
    }
    fndetach(b.net);
  }
}

TEST_F(Traintest, PerceptronSteps) {
  // Unipolar HLIM already right: nothing changes, error 0.
  {
    Builtnet b(fnrecord(PER, 2, {}, 1, T, T));
    Neurontype* o = b.net.outlist->neu;
    o->thres = 0.5f;
    fnattach(b.net, {1, 0, 0, 1}, {0, 0}, 2);
    Netdattype d;
    float w0 = fninlist(o)[0]->weight;
    fntrainonce(b.net, 1, &d);
    EXPECT_EQ(d.er, 0.0f);
    EXPECT_EQ(o->thres, 0.5f);
    EXPECT_EQ(fninlist(o)[0]->weight, w0);
    fndetach(b.net);
  }
  // Bipolar HLIM, target 1, output -1: s = eta, weights grow by eta x input,
  // the threshold falls by eta.
  {
    Builtnet b(fnrecord(PER, 2, {}, 1, F, T));
    Neurontype* o = b.net.outlist->neu;
    o->thres = 1.0f;
    auto il = fninlist(o);
    il[0]->weight = 0.25f;
    il[1]->weight = -0.5f;
    fnattach(b.net, {0.5f, -1.0f}, {1}, 1, 0.125f, 0.0f);
    Netdattype d;
    fntrainonce(b.net, 1, &d);
    EXPECT_EQ(d.er, 2.0f);
    EXPECT_EQ(il[0]->weight, 0.25f + 0.125f * 0.5f);
    EXPECT_EQ(il[1]->weight, -0.5f - 0.125f);
    EXPECT_EQ(o->thres, 1.0f - 0.125f);
    fndetach(b.net);
  }
}

TEST_F(Traintest, HandWorkedBackpropStep) {
  // 1-1-1 unipolar, weights 0.5 (hidden) and -0.25 (output), thresholds 0,
  // input 1, target 1, eta 0.5:
  //   oh = s(0.5), oo = s(-0.25 oh); do = (1 - oo)(1 - oo) oo;
  //   dh = oh(1 - oh)(-0.25) do; w2 += 0.5 do oh; w1 += 0.5 dh; th -= 0.5 d.
  Builtnet b(fnrecord(MULPER, 1, {1}, 1));
  Neurontype* h = b.net.hidlist[0]->neu;
  Neurontype* o = b.net.outlist->neu;
  h->thres = 0;
  o->thres = 0;
  h->neuinlist->weight = 0.5f;
  o->neuinlist->weight = -0.25f;
  fnattach(b.net, {1}, {1}, 1, 0.5f, 0.0f);
  Netdattype d;
  fntrainonce(b.net, 1, &d);
  float oh = (float)(1.0 / (1.0 + std::exp(-0.5)));
  float xo = -0.25f * oh;
  float oo = (float)(1.0 / (1.0 + std::exp(-(double)xo)));
  float dout = (1.0f - oo) * (1.0f - oo) * oo;
  float dh = oh * (1.0f - oh) * -0.25f * dout;
  EXPECT_EQ(fnbits(d.er), fnbits(0.5f * (1 - oo) * (1 - oo)));
  EXPECT_EQ(fnbits(o->neuinlist->weight), fnbits(-0.25f + 0.5f * dout * oh));
  EXPECT_EQ(fnbits(h->neuinlist->weight), fnbits(0.5f + 0.5f * dh * 1.0f));
  EXPECT_EQ(fnbits(o->thres), fnbits(0.0f - 0.5f * dout));
  EXPECT_EQ(fnbits(h->thres), fnbits(0.0f - 0.5f * dh));
  EXPECT_EQ(fnbits(h->inval), fnbits(dh));  // the error term stays in inval
  fndetach(b.net);
}

// A pattern set for n inputs and m outputs.
void fnpatterns(long32 npat, long32 n, long32 m, Boolean unipol, std::vector<float>* in,
                std::vector<float>* out) {
  uint32_t s = 12345;
  auto next = [&s]() {
    s = s * 1103515245u + 12345u;
    return (float)((s >> 16) & 0x7fff) / 32768.0f;
  };
  for (long32 k = 0; k < npat * n; k++) in->push_back(unipol ? next() : 2 * next() - 1);
  for (long32 k = 0; k < npat * m; k++) out->push_back(next() > 0.5f ? 1.0f : (unipol ? 0.0f : -1.0f));
}

// Contiguous training and the record walk give the bits of the plain
// recursive forms, epoch by epoch.
TEST_F(Traintest, FastTrainingEqualsTheRecordForms) {
  struct Case {
    Nettype tp;
    long32 nin;
    std::vector<long32> hid;
    long32 nout;
    Boolean unipol, outbin;
  } cases[] = {
      {MULPER, 2, {2}, 1, T, F},   {MULPER, 9, {7}, 3, F, F},  {MULPER, 5, {}, 4, T, F},
      {MULPER, 6, {5, 4}, 3, T, F}, {MULPER, 4, {3, 5, 2}, 2, F, F},
      {PER, 7, {}, 3, T, F},       {PER, 7, {}, 3, F, F},      {PER, 5, {}, 2, T, T},
      {PER, 5, {}, 2, F, T},
      // Layers of 16 and more, not multiples of 8 or 4, where the vector
      // loops run with partial tails; 2 to 8 hidden layers.
      {MULPER, 19, {17}, 11, T, F}, {MULPER, 37, {23, 19}, 17, F, F},
      {MULPER, 21, {33, 17, 18}, 16, T, F}, {MULPER, 18, {25, 16, 41, 19}, 9, F, F},
      {MULPER, 22, {17, 19, 21, 23, 18, 26, 17, 31}, 17, T, F},
      {MULPER, 16, {24, 32, 40, 17, 16}, 24, T, F},
      {PER, 35, {}, 17, T, F}, {PER, 41, {}, 19, F, T},
      // Small layers fed by many senders take the vector loops too.
      {MULPER, 70, {5}, 3, T, F}, {PER, 70, {}, 4, F, F},
      // Layers wider than 32 fed by 1 to 3 senders past a multiple of 4;
      // error terms of 8 senders for many receivers.
      {MULPER, 18, {45}, 34, T, F}, {MULPER, 23, {57}, 9, F, F}, {MULPER, 12, {8}, 20, T, F},
  };
  for (Boolean vector : {T, F})
  for (const Case& c : cases) {
    // Both kernel sets: AVX2 (where the machine has it) and the baseline.
    Boolean avx2 = fnfastvector(vector);
    SCOPED_TRACE(testing::Message() << c.tp << " " << c.nin << "-" << c.hid.size() << "-"
                                    << c.nout << " uni " << c.unipol << " avx2 " << avx2);
    std::vector<float> in, out;
    fnpatterns(13, c.nin, c.nout, c.unipol, &in, &out);
    Netdattype rd = fnrecord(c.tp, c.nin, c.hid, c.nout, c.unipol, c.outbin);
    Builtnet fast(rd), rec(rd), lit(rd);
    rec.net.fnsetfast(F);
    for (Netbasclass* n : {&fast.net, &rec.net, &lit.net}) fnattach(*n, in, out, 13, 0.7f, -1.0f);
    for (int call = 0; call < 4; call++) {
      Netdattype df, dr;
      fntrainonce(fast.net, 2, &df);
      fntrainonce(rec.net, 2, &dr);
      EXPECT_EQ(df.nit, 2);
      EXPECT_EQ(fnbits(df.er), fnbits(dr.er));
      expectsamestate(fast.net, rec.net);
      // Up to one hidden layer the path-by-path form; deeper, layer by layer.
      float er = 0;
      for (int e = 0; e < 2; e++) er = ref::epoch(lit.net, c.tp == MULPER, c.hid.size() > 1);
      EXPECT_EQ(fnbits(df.er), fnbits(er));
      expectsamestate(fast.net, lit.net);
    }
    for (Netbasclass* n : {&fast.net, &rec.net, &lit.net}) fndetach(*n);
  }
  fnfastvector(T);
  expectnoleak();
}

// A net whose connections were redirected trains on the records and stays
// finite; the walks terminate even on a cycle.
TEST_F(Traintest, RedirectedNetTrainsOnTheRecords) {
  Builtnet b(fnrecord(MULPER, 2, {3, 2}, 1));
  // A cycle: hidden 1's first neuron is fed by the output neuron.
  b.net.hidlist[0]->neu->neuinlist->prevneu = b.net.outlist->neu;
  fnattach(b.net, {0, 1, 1, 0}, {1, 0}, 2);
  Netdattype d;
  EXPECT_EQ(fntrainonce(b.net, 20, &d), T);
  EXPECT_TRUE(std::isfinite(d.er));
  fndetach(b.net);
}

TEST_F(Traintest, DeepNetTrainsLinearly) {
  Builtnet b(fnrecord(MULPER, 4, std::vector<long32>(50, 8), 2));
  ASSERT_EQ(b.built, T);
  std::vector<float> in, out;
  fnpatterns(4, 4, 2, T, &in, &out);
  fnattach(b.net, in, out, 4);
  Netdattype d;
  EXPECT_EQ(fntrainonce(b.net, 3, &d), T);
  EXPECT_EQ(d.nit, 3);
  fndetach(b.net);
}

TEST_F(Traintest, RecordsHoldTheWeightsAfterEveryCall) {
  Builtnet b(fnrecord(MULPER, 3, {4}, 2));
  std::vector<float> in, out;
  fnpatterns(5, 3, 2, T, &in, &out);
  fnattach(b.net, in, out, 5);
  Neurontype::Ilisttype* w = b.net.outlist->neu->neuinlist;
  float before = w->weight;
  Netdattype d;
  fntrainonce(b.net, 1, &d);
  EXPECT_NE(w->weight, before);
  // A change made between calls (a file, a test) and announced is what the
  // next call uses.
  w->weight = 0.0f;
  b.net.fnchanged();
  Builtnet c(fnrecord(MULPER, 3, {4}, 2));
  c.net.fnsetfast(F);
  fnattach(c.net, in, out, 5);
  fntrainonce(c.net, 1, &d);
  c.net.outlist->neu->neuinlist->weight = 0.0f;
  fntrainonce(b.net, 1, &d);
  fntrainonce(c.net, 1, &d);
  expectsamestate(b.net, c.net);
  fndetach(b.net);
  fndetach(c.net);
}

TEST_F(Traintest, RefusedLayoutFallsBackToTheRecords) {
  {
    Builtnet a(fnrecord(MULPER, 3, {4}, 2)), b(fnrecord(MULPER, 3, {4}, 2));
    std::vector<float> in, out;
    fnpatterns(5, 3, 2, F, &in, &out);
    fnattach(a.net, in, out, 5);
    fnattach(b.net, in, out, 5);
    Netdattype d;
    Memclass::fnfailalloc(1);
    fntrainonce(a.net, 3, &d);
    fntrainonce(b.net, 3, &d);
    expectsamestate(a.net, b.net);
    fndetach(a.net);
    fndetach(b.net);
  }
  expectnoleak();
}

}  // namespace

namespace {

// Output functions the builders never make: THRES learns as a hard limiter;
// any other value leaves the neuron unchanged. Both training forms agree.
TEST_F(Traintest, PerceptronStepForOtherFunctions) {
  for (Boolean fast : {T, F}) {
    Builtnet b(fnrecord(PER, 2, {}, 2, T, T));
    b.net.fnsetfast(fast);
    auto out = fnneurons(b.net.outlist);
    out[0]->func = THRES;
    out[1]->func = static_cast<Functype>(9);
    for (Neurontype* n : out) {
      n->thres = 0.5f;
      for (auto* i : fninlist(n)) i->weight = 0.0f;
    }
    fnattach(b.net, {1, 1}, {1, 1}, 1, 0.25f, -1.0f);
    Netdattype d;
    fntrainonce(b.net, 1, &d);
    // THRES: x = -0.5 gives 0; s = (1 - 0) * 0.25.
    EXPECT_EQ(out[0]->thres, 0.25f);
    EXPECT_EQ(fninlist(out[0])[0]->weight, 0.25f);
    EXPECT_EQ(out[1]->thres, 0.5f);
    EXPECT_EQ(fninlist(out[1])[0]->weight, 0.0f);
    fndetach(b.net);
  }
}

}  // namespace

namespace {

// Redirected outgoing lists: the fast layout is used only while every neuron
// still takes part in every sweep; either way both forms agree.
TEST_F(Traintest, RedirectedOutgoingListsKeepBothFormsEqual) {
  for (int variant = 0; variant < 2; variant++) {
    SCOPED_TRACE(variant);
    std::vector<float> in, out;
    fnpatterns(6, 3, 2, T, &in, &out);
    Netdattype rd = fnrecord(MULPER, 3, {4}, 2);
    Builtnet a(rd), b(rd);
    b.net.fnsetfast(F);
    for (Netbasclass* n : {&a.net, &b.net}) {
      Neurontype* in0 = n->inlist->neu;
      if (variant == 0)  // still reaches everything: input 0 feeds hidden 1 twice
        in0->neuoutlist->nextneu = in0->neuoutlist->next->nextneu;
      else  // the second hidden neuron is no longer reached forward
        for (Neulisttype* e = n->inlist; e; e = e->next) e->neu->neuoutlist->next->nextneu = n->hidlist[0]->neu;
      fnattach(*n, in, out, 6, 0.5f, -1.0f);
    }
    for (int call = 0; call < 3; call++) fnexpectsamecall(a.net, b.net, 2);
    fndetach(a.net);
    fndetach(b.net);
  }
}

}  // namespace

namespace {

// Epochs trained in slices of any sizes give the weights, neuron state and
// error of whole epochs, bit for bit, on the layout and on the records.
TEST_F(Traintest, EpochInSlicesEqualsWholeEpochs) {
  struct Case {
    Nettype tp;
    long32 nin;
    std::vector<long32> hid;
    long32 nout;
    Boolean fast;
  } nets[] = {{MULPER, 5, {6, 4}, 3, T}, {MULPER, 5, {6, 4}, 3, F}, {MULPER, 3, {}, 2, T},
              {PER, 6, {}, 3, T}, {PER, 6, {}, 3, F}};
  const std::vector<std::vector<long32>> slicings = {
      {1}, {2}, {3}, {4}, {11}, {50}, {1, 5, 2}, {10, 1}, {0, 4, 0, 7}};
  const long32 npat = 11;
  for (const Case& c : nets) {
    for (const auto& sizes : slicings) {
      SCOPED_TRACE(testing::Message() << c.tp << " " << c.hid.size() << " fast " << c.fast
                                      << " first slice " << sizes[0]);
      std::vector<float> in, out;
      fnpatterns(npat, c.nin, c.nout, T, &in, &out);
      Netdattype rd = fnrecord(c.tp, c.nin, c.hid, c.nout);
      Builtnet whole(rd), sliced(rd);
      for (Netbasclass* n : {&whole.net, &sliced.net}) {
        n->fnsetfast(c.fast);
        fnattach(*n, in, out, npat, 0.6f, -1.0f);
      }
      for (int epoch = 0; epoch < 3; epoch++) {
        Netdattype dw, ds;
        fntrainonce(whole.net, 1, &dw);
        long32 first = 0;
        size_t k = 0;
        float erbefore = sliced.net.er;
        do {
          long32 count = sizes[k++ % sizes.size()];
          sliced.net.fngetdat(&ds);
          ASSERT_EQ(sliced.net.fntrainslice(&ds, first, count), T);
          first = std::min(first + count, npat);
          if (first < npat) {
            EXPECT_EQ(ds.nit, 0);
            EXPECT_EQ(fnbits(ds.er), fnbits(erbefore));
          }
        } while (first < npat);
        EXPECT_EQ(ds.nit, 1);
        EXPECT_EQ(fnbits(ds.er), fnbits(dw.er));
        EXPECT_EQ(fnbits(sliced.net.er), fnbits(dw.er));
        expectsamestate(whole.net, sliced.net);
      }
      fndetach(whole.net);
      fndetach(sliced.net);
    }
  }
  expectnoleak();
}

// A slice must begin an epoch or go on where the last one ended; a refused
// slice trains nothing. A whole-epoch call ends an epoch in slices.
TEST_F(Traintest, SlicesOutOfOrderAreRefused) {
  std::vector<float> in, out;
  fnpatterns(6, 3, 2, T, &in, &out);
  Netdattype rd = fnrecord(MULPER, 3, {4}, 2);
  Builtnet a(rd), b(rd);
  fnattach(a.net, in, out, 6, 0.5f, -1.0f);
  fnattach(b.net, in, out, 6, 0.5f, -1.0f);
  Netdattype d;
  a.net.fngetdat(&d);
  EXPECT_EQ(a.net.fntrainslice(&d, 2, 1), F);  // no epoch in progress
  EXPECT_EQ(a.net.fntrainslice(&d, -1, 1), F);
  EXPECT_EQ(a.net.fntrainslice(&d, 0, -1), F);
  EXPECT_EQ(a.net.fntrainslice(&d, 7, 1), F);
  expectsamestate(a.net, b.net);
  EXPECT_EQ(a.net.fntrainslice(&d, 0, 2), T);
  EXPECT_EQ(a.net.fntrainslice(&d, 3, 1), F);  // skips pattern 2
  EXPECT_EQ(a.net.fntrainslice(&d, 2, 4), T);
  EXPECT_EQ(d.nit, 1);
  fntrainonce(b.net, 1, &d);
  expectsamestate(a.net, b.net);
  a.net.fngetdat(&d);
  a.net.fntrainslice(&d, 0, 3);
  fntrainonce(a.net, 1, &d);
  a.net.fngetdat(&d);
  EXPECT_EQ(a.net.fntrainslice(&d, 3, 3), F);
  // HOP and BAM nets learn in one step, not in slices.
  Builtnet h(fnrecord(HOP, 0, {}, 3));
  fnattach(h.net, {}, {1, -1, 1}, 1);
  h.net.fngetdat(&d);
  EXPECT_EQ(h.net.fntrainslice(&d, 0, 1), F);
  for (Netbasclass* n : {&a.net, &b.net, &h.net}) fndetach(*n);
}

}  // namespace

namespace {

// The layout kept between calls is used only while every neuron carries the
// same mark; a net whose marks disagree trains on the records, as the walks
// over the records do.
TEST_F(Traintest, MarksChangedBetweenCallsAreHonoured) {
  std::vector<float> in, out;
  fnpatterns(7, 4, 3, T, &in, &out);
  Netdattype rd = fnrecord(MULPER, 4, {5}, 3);
  Builtnet a(rd), b(rd);
  b.net.fnsetfast(F);
  for (Netbasclass* n : {&a.net, &b.net}) fnattach(*n, in, out, 7, 0.5f, -1.0f);
  for (int call = 0; call < 4; call++) {
    SCOPED_TRACE(call);
    if (call == 2)
      for (Netbasclass* n : {&a.net, &b.net}) n->outlist->neu->updated = T;
    fnexpectsamecall(a.net, b.net, 1);
  }
  fndetach(a.net);
  fndetach(b.net);
}

}  // namespace

namespace {

// Calls on the layout and on the records may alternate: each starts from
// what the one before left in the records.
TEST_F(Traintest, LayoutAndRecordCallsAlternate) {
  std::vector<float> in, out;
  fnpatterns(9, 19, 11, F, &in, &out);
  Netdattype rd = fnrecord(MULPER, 19, {17, 21}, 11, F);
  Builtnet a(rd), b(rd);
  b.net.fnsetfast(F);
  for (Netbasclass* n : {&a.net, &b.net}) fnattach(*n, in, out, 9, 0.5f, -1.0f);
  for (int call = 0; call < 6; call++) {
    SCOPED_TRACE(call);
    a.net.fnsetfast(call % 3 != 1 ? T : F);
    fnexpectsamecall(a.net, b.net, 2);
  }
  fndetach(a.net);
  fndetach(b.net);
}

}  // namespace

namespace {

// A required error so large that errte + 1 rounds to it: the first epoch
// still runs, and only that one, exactly as under a small required error.
TEST_F(Traintest, AHugeRequiredErrorStillRunsTheFirstEpoch) {
  std::vector<float> in, out;
  fnpatterns(5, 3, 2, T, &in, &out);
  Netdattype rd = fnrecord(MULPER, 3, {4}, 2);
  Builtnet a(rd), b(rd);
  fnattach(a.net, in, out, 5, 0.5f, 1e30f);
  fnattach(b.net, in, out, 5, 0.5f, 0.0f);
  Netdattype da, db;
  EXPECT_EQ(fntrainonce(a.net, 3, &da), T);
  EXPECT_EQ(fntrainonce(b.net, 1, &db), T);
  EXPECT_EQ(da.nit, 1);
  EXPECT_EQ(fnbits(da.er), fnbits(db.er));
  expectsamestate(a.net, b.net);
  fndetach(a.net);
  fndetach(b.net);
}

}  // namespace

namespace {

// Random nets, pattern counts and call sequences (whole epochs, slices,
// evaluations, changed marks, rates and training forms, both kernel sets):
// the layout and the records stay equal bit for bit.
TEST_F(Traintest, RandomCallSequencesKeepBothFormsEqual) {
  uint32_t s = 12345;
  auto rnd = [&s](int n) {
    s = s * 1103515245u + 12345u;
    return (int)((s >> 8) % (uint32_t)n);
  };
  for (int trial = 0; trial < 400; trial++) {
    Boolean vec = rnd(2) ? T : F;
    fnfastvector(vec);
    Nettype tp = rnd(3) ? MULPER : PER;
    long32 nin = 1 + rnd(80), nout = 1 + rnd(40);
    std::vector<long32> hid;
    if (tp == MULPER)
      for (int k = rnd(4); k > 0; k--) hid.push_back(1 + rnd(45));
    Boolean uni = rnd(2) ? T : F, outbin = tp == PER && rnd(2) ? T : F;
    long32 npat = rnd(6);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " kind " << tp << " " << nin << "-"
                                    << hid.size() << "-" << nout << " npat " << npat);
    std::vector<float> in, out;
    fnpatterns(npat, nin, nout, uni, &in, &out);
    Netdattype rd = fnrecord(tp, nin, hid, nout, uni, outbin);
    Builtnet a(rd), b(rd);
    b.net.fnsetfast(F);
    float lr = 0.3f + 0.1f * rnd(5);
    for (Netbasclass* n : {&a.net, &b.net}) fnattach(*n, in, out, npat, lr, -1.0f);
    for (int call = 0; call < 5; call++) {
      int what = rnd(5);
      SCOPED_TRACE(testing::Message() << "call " << call << " kind " << what);
      if (what == 0) {
        fnexpectsamecall(a.net, b.net, 1 + rnd(3));
      } else if (what == 1) {
        long32 first = 0;
        do {
          long32 c = rnd(4);
          Netdattype da, db;
          a.net.fngetdat(&da);
          b.net.fngetdat(&db);
          ASSERT_EQ(a.net.fntrainslice(&da, first, c), T);
          ASSERT_EQ(b.net.fntrainslice(&db, first, c), T);
          first = std::min(first + c, npat);
          EXPECT_EQ(fnbits(da.er), fnbits(db.er));
        } while (first < npat);
        expectsamestate(a.net, b.net);
      } else if (what == 2) {
        std::vector<float> oa(nout), ob(nout), x(nin, 0.25f);
        a.net.fnpereval(x.data(), oa.data());
        b.net.fnpereval(x.data(), ob.data());
        expectsamestate(a.net, b.net);
      } else if (what == 4) {
        int li = rnd(3), ni = rnd(3);
        Boolean m = rnd(2) ? T : F;
        for (Netbasclass* n : {&a.net, &b.net}) {
          auto ls = fnlayers(*n);
          auto ns = fnneurons(ls[li % ls.size()]);
          ns[ni % ns.size()]->updated = m;
        }
      } else {
        a.net.fnsetfast(rnd(2) ? T : F);
        for (Netbasclass* n : {&a.net, &b.net}) n->fnsetlrnrte(0.2f + 0.1f * call);
      }
      if (HasFailure()) break;
    }
    fndetach(a.net);
    fndetach(b.net);
    if (HasFailure()) break;
  }
  fnfastvector(T);
}

}  // namespace
