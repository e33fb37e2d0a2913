// The learning rules other than plain online backpropagation: hand-worked
// steps of each, and the same bits for every thread count, slicing and
// vector width.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/netcalc.h"
#include "engine/netgrad.h"
#include "engine/trainrun.h"
#include "engine/trmethod.h"
#include "engine/validrun.h"
#include "enginetest.h"

namespace {

class Methodtest : public Enginetest {};

Trmethodtype fnrule(Learntype rule) {
  Trmethodtype m;
  fnmethoddefaults(rule, &m);
  return m;
}

// A 1-1 sigmoid net with weight 0.5 and threshold 0, patterns (1 -> 1) and
// (0 -> 0), trained for epochs epochs at rate 0.5 with method m.
struct Tinycase {
  Builtnet b{fnrecord(MULPER, 1, {}, 1)};
  Netdattype d;
  void fnrun(const Trmethodtype& m, long32 epochs, float w0 = 0.5f, float t1 = 1.0f) {
    Neurontype* o = b.net.outlist->neu;
    o->thres = 0.0f;
    o->neuinlist->weight = w0;
    b.net.fnchanged();
    b.net.fnsetmethod(&m);
    b.net.fngetdat(&d);
    d.npat = 2;
    d.inpat = fnblock({1, 0});
    d.outpat = fnblock({t1, 0});
    b.net.fnputtrainpat(&d);
    b.net.fnseterrte(0.0f);
    b.net.fnsetlrnrte(0.5f);
    d.nit = epochs;
    b.net.fntrain(&d);
  }
  float w() { return b.net.outlist->neu->neuinlist->weight; }
  float th() { return b.net.outlist->neu->thres; }
};

TEST_F(Methodtest, EachRuleMakesItsHandWorkedSteps) {
  // Epoch 1 has the slopes 0.0887231 (weight) and 0.0362769 (threshold) and
  // the error 0.196268; worked out beside the formulas of trmethod.h.
  Trmethodtype rprop = fnrule(LRPROP);
  rprop.delta0 = 2.0f;  // large enough to overshoot: the threshold's slope flips
  Trmethodtype online = fnrule(LONLINE);
  online.momentum = 0.5f;
  Trmethodtype decay = fnrule(LONLINE);
  decay.decay = 0.1f;
  struct Case {
    const char* what;
    Trmethodtype m;
    long32 epochs;
    float w, th, er;
  } cases[] = {
      {"batch", fnrule(LBATCH), 1, 0.5443617f, 0.0181383f, 0.1962685f},
      // +2 each; then the weight's step grows to 2.4, the threshold's slope
      // flips: its step halves to 1 and it stays; then it moves by 1.
      {"rprop 1", rprop, 1, 2.5f, 2.0f, 0.1962685f},
      {"rprop 2", rprop, 2, 4.9f, 2.0f, 0.0783731f},
      {"rprop 3", rprop, 3, 7.78f, 3.0f, 0.0084647f},
      // eps = 0.5 / 2 patterns; slopes less 0.0001 w
      {"quickprop 1", fnrule(LQUICKPROP), 1, 0.5221684f, 0.0090691f, 0.1962685f},
      {"quickprop 3", fnrule(LQUICKPROP), 3, 0.7103523f, 0.0874178f, 0.1878056f},
      // a step after each pattern
      {"online, momentum 0.5", online, 1, 0.5665426f, -0.0026879f, 0.1962685f},
      {"online, decay 0.1", decay, 1, 0.4933936f, 0.0217110f, 0.1962685f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tinycase t;
    t.fnrun(c.m, c.epochs);
    EXPECT_NEAR(t.w(), c.w, 2e-6);
    EXPECT_NEAR(t.th(), c.th, 2e-6);
    if (c.m.rule != LONLINE) {
      EXPECT_NEAR(t.d.er, c.er, 2e-6);
    }
    EXPECT_EQ(t.d.nit, c.epochs);
  }
}

TEST_F(Methodtest, BatchRulesTakeTheDerivativeOffTheFlatEnds) {
  struct Clip {
    Boolean unipol;
    float o, od;
  } clips[] = {
      {T, 0.5f, 0.5f}, {T, 0.995f, 0.99f}, {T, 0.001f, 0.01f}, {T, 0.99f, 0.99f},
      {F, 0.0f, 0.0f}, {F, 0.999f, 0.98f}, {F, -1.0f, -0.98f},
  };
  for (const Clip& c : clips) EXPECT_EQ(fnflatclip(c.unipol, c.o), c.od) << c.o;
  // (t - o) stays the true error; only the derivative factor is clipped.
  EXPECT_NEAR(fnoutdeltaat(T, 0.0f, 0.9975274f, 0.99f), -0.0098755f, 1e-7);
  EXPECT_NEAR(fnoutdeltaat(F, 1.0f, -1.0f, -0.98f), 2.0f * 0.5f * (1.0f - 0.9604f), 1e-6);

  // Weight 6: the output for input 1 is 0.9975274, on the flat end, its
  // target 0. Batch: derivative 0.99 x 0.01 gives the slope -0.0098755 for
  // the weight; pattern (0 -> 0) adds 0.125 to the threshold's. Online keeps
  // the exact derivative 0.0024665 (and steps after each pattern).
  struct Case {
    const char* what;
    Learntype rule;
    float w, th;
  } cases[] = {
      {"batch", LBATCH, 5.9950622f, 0.0674378f},
      {"online", LONLINE, 5.9987698f, 0.0636917f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tinycase t;
    t.fnrun(fnrule(c.rule), 1, 6.0f, 0.0f);
    EXPECT_NEAR(t.w(), c.w, 2e-6);
    EXPECT_NEAR(t.th(), c.th, 2e-6);
  }
  EXPECT_EQ(fnmethodflatclip(LRPROP), T);
  EXPECT_EQ(fnmethodflatclip(LQUICKPROP), T);
}

// Random patterns of a 20-30-5 net: enough work to use several threads.
struct Bignet {
  Builtnet b{fnrecord(MULPER, 20, {30}, 5)};
  std::vector<float> in, out;
  explicit Bignet(long32 npat) {
    std::srand(7);
    for (long32 i = 0; i < npat * 20; i++) in.push_back((std::rand() % 1000) / 1000.0f);
    for (long32 i = 0; i < npat * 5; i++) out.push_back((std::rand() % 2) ? 1.0f : 0.0f);
  }
  // The weights after epochs epochs trained with threads threads, in slices
  // of slice patterns (0: whole epochs).
  std::vector<uint32_t> fntrain(const Trmethodtype& m, long32 threads, long32 epochs,
                                long32 slice) {
    Builtnet fresh{fnrecord(MULPER, 20, {30}, 5)};
    Netbasclass& net = fresh.net;
    net.fnsetmethod(&m);
    net.fnsetthreads(threads);
    Netdattype d;
    net.fngetdat(&d);
    long32 npat = (long32)out.size() / 5;
    d.npat = npat;
    d.inpat = fnblock(in);
    d.outpat = fnblock(out);
    net.fnputtrainpat(&d);
    net.fnseterrte(0.0f);
    net.fnsetlrnrte(0.05f);
    std::vector<uint32_t> bits;
    for (long32 e = 0; e < epochs; e++) {
      if (slice == 0) {
        d.nit = 1;
        net.fntrain(&d);
      } else {
        for (long32 first = 0; first < npat; first += slice) net.fntrainslice(&d, first, slice);
      }
      bits.push_back(fnbits(d.er));
    }
    for (Neulisttype* l : {net.hidlist[0], net.outlist})
      for (; l; l = l->next) {
        bits.push_back(fnbits(l->neu->thres));
        for (auto* i = l->neu->neuinlist; i; i = i->next) bits.push_back(fnbits(i->weight));
      }
    return bits;
  }
};

TEST_F(Methodtest, SameBitsForEveryThreadCountSliceAndVectorWidth) {
  Trmethodtype online = fnrule(LONLINE);
  online.momentum = 0.3f;
  online.shuffle = T;
  Trmethodtype batch = fnrule(LBATCH);
  batch.momentum = 0.5f;
  batch.decay = 0.001f;
  for (long32 npat : {301L, 77L, 5L}) {
    Bignet big(npat);
    for (const Trmethodtype& m : {batch, fnrule(LRPROP), fnrule(LQUICKPROP), online}) {
      SCOPED_TRACE(testing::Message() << fnlearnword(m.rule) << ", " << npat << " patterns");
      std::vector<uint32_t> one = big.fntrain(m, 1, 4, 0);
      for (long32 threads : {2L, 3L, 8L}) EXPECT_EQ(big.fntrain(m, threads, 4, 0), one) << threads;
      EXPECT_EQ(big.fntrain(m, 3, 4, 7), one) << "slices of 7";
      fngradvector(F);
      EXPECT_EQ(big.fntrain(m, 2, 4, 0), one) << "baseline kernels";
      fngradvector(T);
    }
  }
}

TEST_F(Methodtest, ParametersOutOfRangeAreNamed) {
  struct Case {
    Learntype rule;
    float momentum, decay, delta0, deltamin, deltamax;
    long32 seed;
    const char* want;  // start of the message, null: accepted
  } cases[] = {
      {LONLINE, 0.9f, 0.0f, 0.1f, 1e-6f, 50.0f, 1, nullptr},
      {LONLINE, -0.1f, 0.0f, 0.1f, 1e-6f, 50.0f, 1, "momentum"},
      {LBATCH, 1.0f, 0.0f, 0.1f, 1e-6f, 50.0f, 1, "momentum"},
      {LBATCH, 0.0f, -0.001f, 0.1f, 1e-6f, 50.0f, 1, "weight decay"},
      {LRPROP, 0.0f, 0.0f, 0.1f, 60.0f, 50.0f, 1, "smallest step"},
      {LRPROP, 0.0f, 0.0f, 0.1f, -1.0f, 50.0f, 1, "smallest step"},
      {LRPROP, 0.0f, 0.0f, 70.0f, 1e-6f, 50.0f, 1, "first step"},
      {LRPROP, 0.0f, 0.0f, 0.1f, 0.0f, 50.0f, 1, nullptr},
      {LQUICKPROP, 0.0f, 0.0001f, 0.1f, 1e-6f, 50.0f, 1, "quickprop"},
      {LQUICKPROP, 1.75f, NAN, 0.1f, 1e-6f, 50.0f, 1, "weight decay"},
      {LONLINE, 0.0f, 0.0f, 0.1f, 1e-6f, 50.0f, 65536, "seed"},
  };
  for (const Case& c : cases) {
    Trmethodtype m = fnrule(c.rule);
    m.momentum = c.momentum;
    m.decay = c.decay;
    m.delta0 = c.delta0;
    m.deltamin = c.deltamin;
    m.deltamax = c.deltamax;
    m.seed = c.seed;
    const char* why = fnmethodcheck(&m);
    if (!c.want) {
      EXPECT_EQ(why, nullptr) << why;
    } else {
      EXPECT_TRUE(why && std::string(why).rfind(c.want, 0) == 0) << (why ? why : "accepted");
    }
  }
}

TEST_F(Methodtest, RpropLearnsXorFromMostSeeds) {
  // MSE below 0.001 is an epoch error E = 1/2 sum (t - o)^2 below 0.002.
  long32 solved = 0;
  for (uint32_t seed = 1; seed <= 20; seed++) {
    fnfixrandomize(T, seed);
    Builtnet b(fnrecord(MULPER, 2, {3}, 1));
    Trmethodtype m = fnrule(LRPROP);
    b.net.fnsetmethod(&m);
    Netdattype d;
    b.net.fngetdat(&d);
    d.npat = 4;
    d.inpat = fnblock({0, 0, 0, 1, 1, 0, 1, 1});
    d.outpat = fnblock({0, 1, 1, 0});
    b.net.fnputtrainpat(&d);
    Trainruntype run;
    fntrainrunstart(&run, &b.net, 0.002f, 0.7f);
    while (fntrainrunstep(&run, &b.net, 2000) == TRSTEPEPOCH) {
    }
    if (run.trained) solved++;
    fntrainrunend(&run, &b.net);
  }
  EXPECT_GE(solved, 16);
}

TEST_F(Methodtest, ANetOfAnotherShapeRunsNoEpoch) {
  // A connection from the input straight to the output: not layered.
  Builtnet b(fnrecord(MULPER, 2, {2}, 1));
  b.net.outlist->neu->neuinlist->prevneu = b.net.inlist->neu;
  b.net.fnchanged();
  EXPECT_EQ(fngradfits(&b.net), F);
  Trmethodtype m = fnrule(LBATCH);
  b.net.fnsetmethod(&m);
  Netdattype d;
  b.net.fngetdat(&d);
  d.npat = 1;
  d.inpat = fnblock({1, 0});
  d.outpat = fnblock({1});
  b.net.fnputtrainpat(&d);
  d.nit = 3;
  b.net.fntrain(&d);
  EXPECT_EQ(d.nit, 0);
  float er;
  EXPECT_EQ(b.net.fnpatternerror(1, d.inpat, d.outpat, &er), F);
}

TEST_F(Methodtest, PatternErrorIsTheEpochsError) {
  // Batch measures each epoch's error before its step: on the weights the
  // error of the patterns gives.
  Bignet big(41);
  Netbasclass& net = big.b.net;
  Trmethodtype m = fnrule(LBATCH);
  net.fnsetmethod(&m);
  float er;
  ASSERT_EQ(net.fnpatternerror(41, big.in.data(), big.out.data(), &er), T);
  Netdattype d;
  net.fngetdat(&d);
  d.npat = 41;
  d.inpat = fnblock(big.in);
  d.outpat = fnblock(big.out);
  net.fnputtrainpat(&d);
  d.nit = 1;
  net.fntrain(&d);
  EXPECT_EQ(fnbits(d.er), fnbits(er));
}

TEST_F(Methodtest, ValidationInSlicesHasTheBitsOfOnePass) {
  // The pass in parts, on the layout over 1 and 3 threads, and on the
  // records for a net of another shape, against one whole pass.
  Bignet big(301);
  Builtnet other(fnrecord(MULPER, 20, {30}, 5));
  other.net.outlist->neu->neuinlist->prevneu = other.net.inlist->neu;  // not layered
  other.net.fnchanged();
  for (Netbasclass* net : {&big.b.net, &other.net}) {
    for (long32 threads : {1L, 3L}) {
      net->fnsetthreads(threads);
      Validruntype val;
      fnvalidbegin(&val, 301, fnblock(big.in), fnblock(big.out), 5);
      float whole;
      Boolean done;
      ASSERT_EQ(fnvalidpart(&val, net, 0, &done, &whole), T);
      ASSERT_EQ(done, T);
      for (long32 count : {1L, 7L, 64L, 300L, 301L}) {
        SCOPED_TRACE(testing::Message() << threads << " threads, parts of " << count);
        float e = -1.0f;
        long32 parts = 0;
        done = F;
        while (!done && parts < 400) {
          ASSERT_EQ(fnvalidpart(&val, net, count, &done, &e), T);
          parts++;
        }
        EXPECT_EQ(parts, (301 + count - 1) / count);
        EXPECT_EQ(fnbits(e), fnbits(whole));
        EXPECT_EQ(val.next, 0);
      }
    }
  }
  EXPECT_EQ(fngradfits(&other.net), F);
}

}  // namespace

// A chunk fills a few whole tiles of patterns: a small file is not spread
// over many chunks of one or two patterns each (most of their lanes empty).
TEST(Gradchunks, ChunksOfAFewWholeTilesAtMostSixtyFourAndWithinTheSlopeMemory) {
  const struct {
    long32 npat;
    int64_t nparam;
    long32 want;
  } cases[] = {{0, 13, 1},        {4, 13, 1},         {31, 13, 1},          {64, 13, 2},
               {112, 703, 3},     {400, 65, 12},      {60000, 79510, 64},   {60000, int64_t(1) << 20, 32},
               {60000, int64_t(1) << 26, 1}};
  for (const auto& c : cases) EXPECT_EQ(fngradchunks(c.npat, c.nparam), c.want) << c.npat << " " << c.nparam;
}
