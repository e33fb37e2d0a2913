// Evaluation, stability iteration and testing.
#include <pthread.h>

#include <cmath>
#include <memory>

#include "enginetest.h"
#include "reference.h"

namespace {

class Evaltest : public Enginetest {};

// A one-input net whose output neuron sees x = input - threshold.
struct Single {
  Builtnet b;
  Single(Nettype tp, Boolean unipol, Boolean outbin, float w, float th)
      : b(fnrecord(tp, 1, {}, 1, unipol, outbin)) {
    Neurontype* o = b.net.outlist->neu;
    o->thres = th;
    o->neuinlist->weight = w;
  }
  float eval(float x) {
    float out = -7;
    EXPECT_EQ(b.net.fneval(&x, &out), 1);
    return out;
  }
};

TEST_F(Evaltest, TransferFunctions) {
  struct Case {
    Boolean unipol, outbin;
    float input, thres, want;
  } cases[] = {
      {T, T, 0.25f, 0.25f, 0.5f}, {F, T, 0.25f, 0.25f, 0.0f},   // HLIM at x = 0
      {T, T, 1.0f, 0.5f, 1.0f},   {T, T, 0.0f, 0.5f, 0.0f},     {F, T, 0.0f, 0.5f, -1.0f},
      {T, F, 0.3f, 0.3f, 0.5f},   {F, F, 0.3f, 0.3f, 0.0f},     // SIGM at x = 0
      {T, F, 1.0f, 0.0f, (float)(1.0 / (1.0 + std::exp(-1.0)))},
      {F, F, 1.0f, 0.0f, (float)(2.0 / (1.0 + std::exp(-1.0)) - 1.0)},
  };
  for (const Case& c : cases) {
    Single s(PER, c.unipol, c.outbin, 1.0f, c.thres);
    EXPECT_EQ(fnbits(s.eval(c.input)), fnbits(c.want)) << c.unipol << c.outbin << c.input;
  }
}

TEST_F(Evaltest, ThresNeuronIsAStepAndConsumesItsInput) {
  Single s(PER, T, T, 1.0f, 0.5f);
  s.b.net.outlist->neu->func = THRES;
  EXPECT_EQ(s.eval(0.5f), 1.0f);
  EXPECT_EQ(s.eval(0.4f), 0.0f);
  EXPECT_EQ(s.b.net.outlist->neu->inval, 0.0f);
  s.b.net.outlist->neu->unipol = F;
  EXPECT_EQ(s.eval(0.4f), -1.0f);
}

// The engine's sweeps equal the recursive walks, also on nets whose
// connections were redirected as a net file may do.
TEST_F(Evaltest, SweepsEqualTheRecursiveWalks) {
  struct Case {
    Netdattype d;
    int redirect;  // 0 none; 1 a hidden neuron loses its sender; 2 a cycle
  } cases[] = {
      {fnrecord(MULPER, 3, {4, 3}, 2, T), 0}, {fnrecord(MULPER, 3, {4, 3}, 2, F), 0},
      {fnrecord(PER, 4, {}, 3, T, T), 0},     {fnrecord(HOP, 0, {}, 5), 0},
      {fnrecord(BAM, 3, {}, 2), 0},           {fnrecord(MULPER, 3, {4, 3}, 2, T), 1},
      {fnrecord(MULPER, 3, {4, 3}, 2, T), 2},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.d.nettp << " redirect " << c.redirect);
    fnseedrandom(1);
    Builtnet a(c.d), b(c.d);
    ASSERT_TRUE(a.built && b.built);
    for (Netbasclass* n : {&a.net, &b.net}) {
      // Weights that make HOP and BAM states move.
      long32 v = 0;
      for (Neulisttype* l : fnlayers(*n))
        for (Neurontype* neu : fnneurons(l)) {
          neu->thres = (float)((v * 7) % 5 - 2) / 8.0f;
          for (auto* i : fninlist(neu)) i->weight = (float)((v++ * 13) % 9 - 4) / 4.0f;
        }
      if (c.redirect == 1) {
        // Hidden 2's first neuron gets no sender from hidden 1's first neuron
        // in the forward walk: that one then only feeds the others.
        n->hidlist[0]->neu->neuoutlist->nextneu = n->outlist->neu;
      } else if (c.redirect == 2) {
        n->hidlist[0]->neu->neuinlist->prevneu = n->outlist->neu;
        n->outlist->neu->neuoutlist = n->hidlist[0]->neu->neuoutlist;
      }
    }
    std::vector<float> in{1.0f, -0.5f, 0.25f, 0.75f, -1.0f};
    std::vector<float> oa(5), ob(5);
    for (int round = 0; round < 3; round++) {
      ref::eval(a.net, in.data(), oa.data());
      EXPECT_EQ(b.net.fnpereval(in.data(), ob.data()), 1);
      expectsamestate(a.net, b.net);
      // Extra sweeps move recurrent states on.
      ref::sweep(a.net);
      b.net.fnupdatenet();
      b.net.fncalcnet();
      expectsamestate(a.net, b.net);
      in[0] = -in[0];
    }
  }
}

// The shape answer is kept between evaluations: a net whose connections
// change after the first one is evaluated by its new shape. Here the inputs
// stop sending to the first hidden neuron, which the walks then no longer
// recompute, so the next input shows a stale answer.
TEST_F(Evaltest, ShapeChangeAfterAnEvaluationIsSeen) {
  fnseedrandom(1);
  Netdattype d = fnrecord(MULPER, 3, {4, 3}, 2, T);
  Builtnet a(d), b(d);
  ASSERT_TRUE(a.built && b.built);
  std::vector<float> in{1.0f, -0.5f, 0.25f};
  std::vector<float> oa(2), ob(2);
  ref::eval(a.net, in.data(), oa.data());
  EXPECT_EQ(b.net.fnpereval(in.data(), ob.data()), 1);
  expectsamestate(a.net, b.net);
  for (Netbasclass* n : {&a.net, &b.net}) {
    for (Neulisttype* e = n->inlist; e; e = e->next) {
      ASSERT_EQ(e->neu->neuoutlist->nextneu, n->hidlist[0]->neu);
      e->neu->neuoutlist = e->neu->neuoutlist->next;
    }
    n->fnchanged();
  }
  for (int round = 0; round < 2; round++) {
    in[round] = -2.0f * in[round];
    ref::eval(a.net, in.data(), oa.data());
    EXPECT_EQ(b.net.fnpereval(in.data(), ob.data()), 1);
    expectsamestate(a.net, b.net);
  }
}

// The stability test against the plain form: the same count and the same
// state, for states that move for a few iterations before they settle.
TEST_F(Evaltest, StabilityIterationEqualsThePlainForm) {
  struct Case {
    Netdattype d;
    std::vector<float> in;
    long32 mul, off;  // out-to-out weights ((v++ * mul) % 7 - 3) from v = off
  } cases[] = {
      {fnrecord(HOP, 0, {}, 4), {1, -1, -1, 1}, 5, 1},
      {fnrecord(HOP, 0, {}, 4), {1, -1, -1, 1}, 2, 5},
      {fnrecord(BAM, 3, {}, 2), {1, -1, 1}, 1, 2},
      {fnrecord(BAM, 3, {}, 2), {1, -1, 1}, 4, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d.nettp << " " << c.mul << " " << c.off);
    Builtnet a(c.d), b(c.d);
    for (Netbasclass* n : {&a.net, &b.net}) {
      long32 v = c.off;
      for (Neulisttype* l : fnlayers(*n))
        for (Neurontype* neu : fnneurons(l))
          for (auto* i : fninlist(neu))
            if (i->prevneu->func != INP) i->weight = (float)((v++ * c.mul) % 7 - 3);
    }
    std::vector<float> oa(c.d.noutneu), ob(c.d.noutneu);
    long32 want = ref::stabeval(a.net, c.in.data(), oa.data());
    EXPECT_EQ(b.net.fnstabeval(c.in.data(), ob.data()), want);
    EXPECT_GT(want, 1);
    EXPECT_EQ(oa, ob);
    expectsamestate(a.net, b.net);
  }
}

TEST_F(Evaltest, FeedForwardTestFillsEveryRow) {
  Builtnet b(fnrecord(MULPER, 2, {3}, 2));
  Netdattype d;
  b.net.fngetdat(&d);
  std::vector<float> in{0, 0, 0, 1, 1, 0, 1, 1};
  std::vector<float> out(8, -9.0f);
  d.npat = 4;
  d.inpat = in.data();
  d.outpat = out.data();
  EXPECT_EQ(b.net.fntest(&d), 1);
  for (int p = 0; p < 4; p++) {
    float want[2];
    b.net.fnpereval(&in[p * 2], want);
    EXPECT_EQ(out[p * 2], want[0]);
    EXPECT_EQ(out[p * 2 + 1], want[1]);
  }
  std::vector<float> none(2, -9.0f);
  d.npat = 0;
  d.outpat = none.data();
  EXPECT_EQ(b.net.fntest(&d), 1);
  EXPECT_EQ(none[0], -9.0f);
  // A record whose rows do not match the net is refused.
  d.npat = 1;
  d.ninneu = 1;
  EXPECT_EQ(b.net.fntest(&d), 0);
}

TEST_F(Evaltest, EmptyKindTestsSucceed) {
  Builtnet b(fnrecord(HAM, 0, {}, 0));
  Netdattype d;
  b.net.fngetdat(&d);
  float dummy = 0;
  d.npat = 3;
  d.inpat = &dummy;
  d.outpat = &dummy;
  EXPECT_EQ(b.net.fntest(&d), 1);
}

// Trains a HOP net on rows of x (via the attached target block).
void fntrainhop(Netbasclass& net, const std::vector<float>& x, long32 npat) {
  EXPECT_EQ(fntrainon(net, nullptr, fnblock(x), npat, T), T);
}

TEST_F(Evaltest, HopfieldRecallsItsPatternInOneIteration) {
  Builtnet b(fnrecord(HOP, 0, {}, 6));
  std::vector<float> x{1, -1, 1, 1, -1, -1};
  fntrainhop(b.net, x, 1);
  std::vector<float> out(6);
  EXPECT_EQ(b.net.fnstabeval(x.data(), out.data()), 1);
  EXPECT_EQ(out, x);
}

TEST_F(Evaltest, AlternatingStateRunsToTheLimit) {
  // One neuron that negates itself: x = -o + 0.5 flips 1 and -1.
  Builtnet b(fnrecord(HOP, 0, {}, 1));
  Neurontype* o = b.net.outlist->neu;
  o->neuinlist->weight = -1.0f;
  o->thres = -0.5f;
  std::vector<float> in{-1}, res(1);
  EXPECT_EQ(b.net.fnstabeval(in.data(), res.data()), 999999);
}

TEST_F(Evaltest, CompareIsSymmetricAtTheThreshold) {
  Builtnet b(fnrecord(PER, 1, {}, 2));
  float zero_one[2] = {0.0f, 1.0f}, one_zero[2] = {1.0f, 0.0f};
  EXPECT_EQ(b.net.fncomp(zero_one, one_zero), F);
  EXPECT_EQ(b.net.fncomp(one_zero, zero_one), F);
  float a[2] = {0.5f, 0.25f}, c[2] = {0.5f + 5e-7f, 0.25f};
  EXPECT_EQ(b.net.fncomp(a, c), T);
  float e[2] = {0.5f + 2e-6f, 0.25f};
  EXPECT_EQ(b.net.fncomp(a, e), F);
}

TEST_F(Evaltest, BamTestStoresTheXLayer) {
  Builtnet b(fnrecord(BAM, 2, {}, 1));
  fntrainon(b.net, fnblock({1, -1}), fnblock({-1}), 1, F);
  Netdattype d;
  std::vector<float> in{1, -1, 9, 9, -1, 1, 9, 9}, out(2, 9.0f);
  b.net.fngetdat(&d);
  d.npat = 2;
  d.inpat = in.data();
  d.outpat = out.data();
  // Block layout: two input rows, then room for the two X states.
  std::vector<float> block{1, -1, -1, 1, 9, 9, 9, 9};
  d.inpat = block.data();
  EXPECT_GE(b.net.fntest(&d), 1);
  EXPECT_EQ(out[0], -1.0f);
  EXPECT_EQ(out[1], 1.0f);
  EXPECT_EQ(block[4], 1.0f);
  EXPECT_EQ(block[5], -1.0f);
  EXPECT_EQ(block[6], -1.0f);
  EXPECT_EQ(block[7], 1.0f);
}

TEST_F(Evaltest, SuspendStopsATestForEveryKind) {
  for (Netdattype d0 : {fnrecord(HOP, 0, {}, 3), fnrecord(BAM, 2, {}, 2),
                        fnrecord(PER, 2, {}, 2), fnrecord(MULPER, 2, {2}, 2),
                        fnrecord(KOHONEN, 0, {}, 0)}) {
    Builtnet b(d0);
    ASSERT_EQ(b.built, T);
    Netdattype d;
    b.net.fngetdat(&d);
    std::vector<float> in(64, 1.0f), out(64, 5.0f);
    d.npat = 3;
    d.inpat = in.data();
    d.outpat = out.data();
    wsys::fnpost(0, wsys::WMCOMMAND, wsys::SUSPENDCOMMAND, 0);
    EXPECT_EQ(b.net.fntest(&d), 0) << d0.nettp;
    EXPECT_EQ(wsys::fnqueued(), 0);
    if (d.noutneu > 0) {
      EXPECT_EQ(out[0], 5.0f);  // stopped at the first pattern
    }
  }
  expectnoleak();
}

TEST_F(Evaltest, RefusedTemporaryVectorFailsTheStabilityTest) {
  {
    Builtnet b(fnrecord(HOP, 0, {}, 3));
    std::vector<float> in{1, 1, 1}, out(3);
    Memclass::fnfailalloc(1);
    EXPECT_EQ(b.net.fnstabeval(in.data(), out.data()), 0);
  }
  expectnoleak();
}

TEST_F(Evaltest, HiddenValues) {
  Builtnet b(fnrecord(MULPER, 2, {3, 2}, 1));
  float in[2] = {1, 0}, out[1];
  b.net.fnpereval(in, out);
  float v[3] = {7, 7, 7};
  b.net.fngethidval(2, v);
  auto h = fnneurons(b.net.hidlist[1]);
  EXPECT_EQ(v[0], h[0]->outval);
  EXPECT_EQ(v[1], h[1]->outval);
  EXPECT_EQ(v[2], 7.0f);
  b.net.fngethidval(3, v);  // no such layer: nothing written
  b.net.fngethidval(0, v);
  EXPECT_EQ(v[2], 7.0f);
}

// Runs fn on a thread with a small stack: a walk that recursed along the
// net would overflow it.
void fnsmallstack(void (*fn)()) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
#if defined(__SANITIZE_ADDRESS__)
  const size_t size = 256 * 1024;  // the sanitizer's guard zones need room
#elif !defined(__OPTIMIZE__)
  const size_t size = 64 * 1024;  // unoptimised frames of the test itself are larger
#else
  const size_t size = 16 * 1024;
#endif
  pthread_attr_setstacksize(&attr, size);
  pthread_t th;
  ASSERT_EQ(pthread_create(&th, &attr, [](void* f) -> void* {
    reinterpret_cast<void (*)()>(f)();
    return nullptr;
  }, reinterpret_cast<void*>(fn)), 0);
  pthread_join(th, nullptr);
  pthread_attr_destroy(&attr);
}

// No recursion: a HOP net near the pool's limit (1800 neurons, 810 900
// connections; at 40 bytes a connection on a 64-bit system the pool holds no
// HOP net above 1828 neurons), a BAM net of 2000 neurons and a perceptron 999
// hidden layers deep, all on a 16 KiB stack, where the recursive walks
// overflow.
// A net built on the heap; its record (4 KiB) lives in this frame only, not
// in the small stack's caller.
__attribute__((noinline)) std::unique_ptr<Builtnet> fnheapnet(Nettype tp, long32 nin,
                                                              std::vector<long32> hid, long32 nout) {
  auto d = std::make_unique<Netdattype>(fnrecord(tp, nin, hid, nout));
  return std::make_unique<Builtnet>(*d);
}

void fnlargenets() {
  // The net objects are large (their pool table alone is 16 KiB): on the heap.
  auto hopp = fnheapnet(HOP, 0, {}, 900);
  Builtnet& hop = *hopp;
  auto dp = std::make_unique<Netdattype>();
  Netdattype& d = *dp;
  ASSERT_EQ(hop.built, T);
  std::vector<float> x(900);
  for (int i = 0; i < 900; i++) x[i] = (i % 3) ? 1.0f : -1.0f;
  hop.net.fngetdat(&d);
  std::vector<float> out(900);
  d.npat = 1;
  d.inpat = x.data();
  d.outpat = out.data();
  EXPECT_EQ(hop.net.fntest(&d), 1);  // zero weights: stable at once
  EXPECT_EQ(out, x);
  // A redirected connection forces the walks off the layer loops.
  hop.net.outlist->neu->neuoutlist->nextneu = hop.net.inlist->neu;
  EXPECT_GE(hop.net.fnstabeval(x.data(), out.data()), 1);

  auto bamp = fnheapnet(BAM, 800, {}, 400);
  Builtnet& bam = *bamp;
  ASSERT_EQ(bam.built, T);
  bam.net.fngetdat(&d);
  std::vector<float> bx(1600, 1.0f), by(400);
  d.npat = 1;
  d.inpat = bx.data();
  d.outpat = by.data();
  EXPECT_EQ(bam.net.fntest(&d), 1);

  auto mp = fnheapnet(MULPER, 1, std::vector<long32>(999, 1), 1);
  Builtnet& m = *mp;
  ASSERT_EQ(m.built, T);
  float in = 1, o = 0;
  EXPECT_EQ(m.net.fnpereval(&in, &o), 1);
  EXPECT_GT(o, 0.0f);
  m.net.fnsetfast(F);
  std::vector<float> t{1.0f};
  Netdattype& td = d;
  m.net.fngetdat(&td);
  td.npat = 1;
  td.inpat = fnblock({1.0f});
  td.outpat = fnblock(t);
  m.net.fnputtrainpat(&td);
  td.nit = 2;
  EXPECT_EQ(m.net.fntrain(&td), T);  // the record form, also without recursion
  m.net.fnputtrainres(&td);
}

TEST_F(Evaltest, LargeAndDeepNetsNeedNoRecursion) { fnsmallstack(fnlargenets); }

TEST_F(Evaltest, PatternBlocksAreReleased) {
  {
    Builtnet b(fnrecord(PER, 2, {}, 1));
    Netdattype d;
    b.net.fngetdat(&d);
    d.npat = 1;
    d.inpat = fnblock({1, 0});
    d.outpat = fnblock({1});
    b.net.fnputviewpat(&d);
    b.net.fnrmviewpat();
    EXPECT_EQ(b.net.inpat, nullptr);
    d.inpat = fnblock({1, 0});
    d.outpat = fnblock({1});
    Memclass::fnfailalloc(1);  // the scratch vector is refused
    EXPECT_EQ(b.net.fnputtrainpat(&d), F);
    EXPECT_EQ(b.net.training, T);
    EXPECT_EQ(b.net.inpat, d.inpat);
    b.net.fnputtrainres(&d);
    EXPECT_EQ(b.net.training, F);
    EXPECT_EQ(b.net.inpat, nullptr);
  }
  expectnoleak();
}

// Each graph window keeps pointers to the blocks it handed over: they stay
// alive until the last view of the net is removed, and a view of a training
// net leaves the training blocks to the training.
TEST_F(Evaltest, ViewBlocksLiveUntilTheLastViewCloses) {
  {
    Builtnet a(fnrecord(PER, 2, {}, 1, T, T)), b(fnrecord(PER, 2, {}, 1, T, T));
    auto fnrec = [](Netbasclass& n, std::vector<float> in, std::vector<float> out) {
      Netdattype d;
      n.fngetdat(&d);
      d.npat = (long32)out.size();
      d.inpat = fnblock(in);
      d.outpat = fnblock(out);
      return d;
    };
    long32 base = Memclass::fnlivealloc();
    Netdattype v1 = fnrec(a.net, {1, 0}, {1}), v2 = fnrec(a.net, {0, 1}, {0});
    a.net.fnputviewpat(&v1);
    a.net.fnputviewpat(&v2);
    EXPECT_EQ(a.net.inpat, v2.inpat);
    a.net.fnrmviewpat();  // the first window closes: the second's blocks stay
    EXPECT_EQ(Memclass::fnlivealloc(), base + 4);
    a.net.fnrmviewpat();
    EXPECT_EQ(Memclass::fnlivealloc(), base);
    EXPECT_EQ(a.net.inpat, nullptr);

    // Viewed while it trains: the same epochs as a net nobody looks at.
    Netdattype ta = fnrec(a.net, {0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 1});
    Netdattype tb = fnrec(b.net, {0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 1});
    a.net.fnputtrainpat(&ta);
    b.net.fnputtrainpat(&tb);
    Netdattype v3 = fnrec(a.net, {5, 5}, {1});
    a.net.fnputviewpat(&v3);
    EXPECT_EQ(a.net.inpat, ta.inpat);
    for (int call = 0; call < 3; call++) {
      ta.nit = tb.nit = 1;
      a.net.fntrain(&ta);
      b.net.fntrain(&tb);
      if (call == 1) a.net.fnrmviewpat();  // the graph window closes
    }
    expectsamestate(a.net, b.net);
    Netdattype v4 = fnrec(a.net, {7, 7}, {0});
    a.net.fnputviewpat(&v4);
    a.net.fnputtrainres(&ta);  // the training window closes first
    b.net.fnputtrainres(&tb);
    EXPECT_EQ(Memclass::fnlivealloc(), base + 2);
    a.net.fnrmviewpat();
    EXPECT_EQ(Memclass::fnlivealloc(), base);
    // A net deleted with a view still open returns its blocks too.
    Netdattype v5 = fnrec(b.net, {1, 1}, {1});
    b.net.fnputviewpat(&v5);
  }
  expectnoleak();
}

}  // namespace
