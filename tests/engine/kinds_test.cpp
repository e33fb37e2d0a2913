// The Hamming net, ART1 and the Kohonen map on hand-worked cases.
#include <cmath>

#include "engine/kinds/art1.h"
#include "engine/kinds/hamming.h"
#include "engine/kinds/kindrun.h"
#include "engine/kinds/kohonen.h"
#include "tests/engine/enginetest.h"

namespace {

using Kindstest = Enginetest;

// Builds the record these tests start from: no hidden layers, and kindpar filled with the
// defaults. A test then overwrites the kindpar fields it needs before it hands the record to
// Builtnet.
Netdattype fnkindrecord(Nettype tp, long32 nin, long32 nout, Boolean unipol) {
  Netdattype d = fnrecord(tp, nin, {}, nout, unipol);
  fnkinddefaults(&d.kindpar);
  return d;
}

// Hands the rows of in (no outputs) to the net for training.
void fnattach(Netbasclass& net, const std::vector<float>& in, long32 npat) {
  // The record is first filled from the net, so only the pattern count and blocks differ when it
  // is put back. A failing ASSERT leaves only this helper; the calling test runs on.
  Netdattype d;
  net.fngetdat(&d);
  d.npat = npat;
  d.inpat = fnblock(in);
  d.outpat = nullptr;
  ASSERT_EQ(net.fnputtrainpat(&d), T);
}

std::vector<float> fneval(Netbasclass& net, const std::vector<float>& x) {
  // No expected output holds 9, so an entry that fneval leaves unwritten shows up as a mismatch.
  std::vector<float> out(size_t(net.noutneu), 9.0f);
  EXPECT_EQ(net.fneval(x.data(), out.data()), 1);
  return out;
}

}  // namespace

TEST_F(Kindstest, HammingTwoExemplarsScoresAndWinners) {
  Builtnet b(fnkindrecord(HAM, 4, 2, F));
  ASSERT_EQ(b.built, T);
  EXPECT_FLOAT_EQ(b.net.kindpar.eps, 0.25f);  // 1/(2m)
  // Two exemplars of four components: (1, -1, -1, -1) for neuron 1 and (-1, -1, -1, 1) for neuron
  // 2.
  fnattach(b.net, {1, -1, -1, -1, -1, -1, -1, 1}, 2);
  Netdattype d;
  b.net.fngetdat(&d);
  ASSERT_EQ(b.net.fntrain(&d), T);
  // w_kj = e_kj / 2, threshold -n/2.
  auto w = fninlist(b.net.outlist->neu);
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0]->weight, 0.5f);
  EXPECT_EQ(w[1]->weight, -0.5f);
  EXPECT_EQ(b.net.outlist->neu->thres, -2.0f);
  // A score is the number of components that agree with the exemplar. For x = (1, 1, -1, -1) and
  // exemplar 1 the weighted sum is 0.5 - 0.5 + 0.5 + 0.5 = 1, and taking off the threshold -2
  // gives 3. The winner counts from 1, with 0 for a tie, and steps is the number of MAXNET rounds
  // until one score is left above zero. From (2, 4) these are (1, 3.5), (0.125, 3.25) and (0,
  // 3.21875), so three.
  struct Case {
    std::vector<float> x;
    float s1, s2;
    long32 winner;
    size_t steps;
    std::vector<float> out;
  } cases[] = {
      {{1, 1, -1, -1}, 3, 1, 1, 2, {1, -1}},
      {{1, -1, -1, 1}, 3, 3, 0, 0, {-1, -1}},  // equal scores: no winner, no MAXNET
      {{-1, -1, -1, 1}, 2, 4, 2, 3, {-1, 1}},
      {{-1, -1, 1, 1}, 1, 3, 2, 2, {-1, 1}},
  };
  for (const Case& c : cases) {
    Hamtracetype tr;
    EXPECT_EQ(fnhamrecall(&b.net, c.x.data(), &tr), c.winner);
    ASSERT_EQ(tr.score.size(), 2u);
    EXPECT_EQ(tr.score[0], c.s1);
    EXPECT_EQ(tr.score[1], c.s2);
    EXPECT_EQ(tr.tie, c.winner == 0 ? T : F);
    EXPECT_EQ(tr.steps.size(), c.steps);
    EXPECT_EQ(fneval(b.net, c.x), c.out);
  }
  // MAXNET on (3, 1), eps 1/4: (2.75, 0.25), then (2.6875, 0).
  Hamtracetype tr;
  fnhamrecall(&b.net, cases[0].x.data(), &tr);
  EXPECT_FLOAT_EQ(tr.steps[0][0], 2.75f);
  EXPECT_FLOAT_EQ(tr.steps[0][1], 0.25f);
  EXPECT_FLOAT_EQ(tr.steps[1][0], 2.6875f);
  EXPECT_EQ(tr.steps[1][1], 0.0f);
  b.net.fnputtrainres(&d);
}

TEST_F(Kindstest, HammingUnipolarZeroCountsAsMinusOneAndPrototypes) {
  Builtnet b(fnkindrecord(HAM, 3, 2, T));
  ASSERT_EQ(b.built, T);
  fnattach(b.net, {1, 0, 0, 0, 1, 1}, 2);
  EXPECT_EQ(fnkindpaterror(&b.net), nullptr);
  ASSERT_EQ(fnhamtrain(&b.net), T);
  // The second component of exemplar 1 is stored as 0 but learned as -1, hence -1/2 and not 0.
  EXPECT_EQ(fninlist(b.net.outlist->neu)[1]->weight, -0.5f);
  EXPECT_EQ(fneval(b.net, {1, 0, 0}), (std::vector<float>{1, 0}));
  EXPECT_EQ(fneval(b.net, {0, 1, 1}), (std::vector<float>{0, 1}));
  float proto[3];
  ASSERT_EQ(fnkindnprototypes(&b.net), 2);
  // Prototypes are indexed from 0, so 1 is the second exemplar and 2 is already out of range. The
  // values come back in the net's own coding, 0 and 1 here.
  ASSERT_EQ(fnkindprototype(&b.net, 1, proto), T);
  EXPECT_EQ(std::vector<float>(proto, proto + 3), (std::vector<float>{0, 1, 1}));
  EXPECT_EQ(fnkindprototype(&b.net, 2, proto), F);
  Netdattype d;
  b.net.fngetdat(&d);
  b.net.fnputtrainres(&d);
}

TEST_F(Kindstest, Art1ExampleCategoriesAndWeightsAfterEachStep) {
  Netdattype rec = fnkindrecord(CARGROS, 4, 3, T);
  rec.kindpar.rho = 0.4f;
  Builtnet b(rec);
  ASSERT_EQ(b.built, T);
  float proto[4];
  // An unused category has all its top-down weights at 1, so every input matches it completely and
  // it can always take a new input.
  ASSERT_EQ(fnkindprototype(&b.net, 2, proto), T);
  EXPECT_EQ(std::vector<float>(proto, proto + 4), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(fninlist(b.net.outlist->neu)[0]->weight, 0.2f);  // 1/(1+n)
  // A category whose prototype has k ones gets the bottom-up weight 2 / (1 + k) at each of them:
  // 2/3 for two ones, 1 for a single one.
  const float tw = 2.0f / 3.0f;
  // Each step builds on the weights the previous one left. Input 1 scores 0.4 on all three unused
  // categories, and the first takes it. Input 2 scores 0 on category 1 and 0.2 on the unused ones,
  // so it opens category 2. Input 3 scores 2/3 on category 1 and cuts its prototype down to (1, 0,
  // 0, 0). Input 4 scores 1 on category 2 against 0.4 on category 3, and the common part (0, 0, 0,
  // 1) leaves the prototype as it was.
  struct Step {
    std::vector<float> s;
    long32 cat;
    std::vector<float> b, t;  // b_iJ and t_Ji after the step
    size_t tried;
  } steps[] = {
      {{1, 1, 0, 0}, 1, {tw, tw, 0, 0}, {1, 1, 0, 0}, 1},
      {{0, 0, 0, 1}, 2, {0, 0, 0, 1}, {0, 0, 0, 1}, 1},
      {{1, 0, 0, 0}, 1, {1, 0, 0, 0}, {1, 0, 0, 0}, 1},
      {{0, 0, 1, 1}, 2, {0, 0, 0, 1}, {0, 0, 0, 1}, 1},
  };
  for (const Step& st : steps) {
    Art1tracetype tr;
    Boolean changed = F;
    EXPECT_EQ(fnart1search(&b.net, st.s.data(), T, &changed, &tr), st.cat);
    EXPECT_EQ(tr.tried.size(), st.tried);
    Neulisttype* e = b.net.outlist;
    // Categories count from 1, the prototypes below from 0, hence st.cat - 1 there.
    for (long32 j = 1; j < st.cat; j++) e = e->next;
    auto in = fninlist(e->neu);
    for (size_t i = 0; i < 4; i++) EXPECT_FLOAT_EQ(in[i]->weight, st.b[i]) << "b " << i << " cat " << st.cat;
    ASSERT_EQ(fnkindprototype(&b.net, st.cat - 1, proto), T);
    EXPECT_EQ(std::vector<float>(proto, proto + 4), st.t);
  }
  // (0,0,1,1) matched category 2 by 1/2 >= 0.4; with rho 0.6 it is reset
  // and goes to the unused category 3.
  b.net.kindpar.rho = 0.6f;
  Art1tracetype tr;
  std::vector<float> s4 = {0, 0, 1, 1};
  EXPECT_EQ(fnart1search(&b.net, s4.data(), F, nullptr, &tr), 3);
  // Category 2 scores 1 and is tried first; after its reset the unused category 3 follows with
  // 0.4. Category 1 scores 0 and is not tried.
  ASSERT_EQ(tr.tried.size(), 2u);
  EXPECT_EQ(tr.tried[0].cat, 2);
  EXPECT_FLOAT_EQ(tr.tried[0].match, 0.5f);
  EXPECT_EQ(tr.tried[0].resonance, F);
  EXPECT_EQ(tr.tried[1].resonance, T);
  // No 1s: not placed.
  std::vector<float> zero = {0, 0, 0, 0};
  EXPECT_EQ(fneval(b.net, zero), (std::vector<float>{0, 0, 0}));
}

TEST_F(Kindstest, Art1EpochsStopWhenNothingChanges) {
  Netdattype rec = fnkindrecord(CARGROS, 4, 3, F);
  rec.kindpar.rho = 0.4f;
  Builtnet b(rec);
  ASSERT_EQ(b.built, T);
  // The same four inputs as in the step-by-step test, in bipolar coding.
  fnattach(b.net, {1, 1, -1, -1, -1, -1, -1, 1, 1, -1, -1, -1, -1, -1, 1, 1}, 4);
  Kindruntype run;
  fnkindrunbegin(&run, &b.net, 0);
  EXPECT_EQ(fnkindrunstep(&run, &b.net), TRSTEPEPOCH);
  // For ART1, er counts the inputs of the epoch that changed a category.
  EXPECT_EQ(run.er, 3.0f);  // the fourth input left its category as it was
  EXPECT_EQ(fnkindrunstep(&run, &b.net), TRSTEPEPOCH);
  EXPECT_EQ(run.er, 0.0f);
  // The stop is reported by a call of its own that runs no epoch, so nit stays at 2.
  EXPECT_EQ(fnkindrunstep(&run, &b.net), TRSTEPMET);
  EXPECT_EQ(run.nit, 2);
  EXPECT_EQ(b.net.kindpar.done, 2);
  long32 members[3];
  fnart1members(&b.net, b.net.inpat, b.net.npat, members);
  // Inputs 1 and 3 are in category 1, inputs 2 and 4 in category 2, and category 3 is still
  // unused.
  EXPECT_EQ(std::vector<long32>(members, members + 3), (std::vector<long32>{2, 2, 0}));
  fnkindrunend(&run, &b.net);
  EXPECT_EQ(b.net.trained, T);
  // Bipolar output of category 2.
  EXPECT_EQ(fneval(b.net, {-1, -1, 1, 1}), (std::vector<float>{-1, 1, -1}));
}

TEST_F(Kindstest, KohonenScheduleHandWorked) {
  Kindpartype p;
  fnkinddefaults(&p);
  p.epochs = 5;
  // With 5 epochs t runs from 0 to 4 and the rate from 0.5 to 0.01. Linear at t = 2: 0.5 - 0.49 *
  // 2/4 = 0.255. Exponential: 0.5 * (0.01/0.5)^(2/4) = 0.0707107. Past the last epoch the rate
  // stays at its end value.
  struct Case {
    Boolean expdecay;
    long32 t;
    float alpha;
  } cases[] = {{F, 0, 0.5f}, {F, 2, 0.255f}, {F, 4, 0.01f}, {F, 9, 0.01f},
               {T, 0, 0.5f}, {T, 2, 0.0707107f}, {T, 4, 0.01f}};
  for (const Case& c : cases) {
    p.expdecay = c.expdecay;
    EXPECT_NEAR(fnsomalpha(&p, c.t), c.alpha, 1e-6) << c.t;
  }
  Kindpartype grid;
  fnkinddefaults(&grid);
  grid.rows = 2;
  grid.cols = 3;
  // Nodes are numbered row by row, 0 to 2 and then 3 to 5, so node 3 lies directly below node 0.
  EXPECT_EQ(fnsomneighbours(&grid, 0, 1), T);
  EXPECT_EQ(fnsomneighbours(&grid, 0, 3), T);
  EXPECT_EQ(fnsomneighbours(&grid, 2, 3), F);  // end of row 1, start of row 2
  EXPECT_EQ(fnsomneighbours(&grid, 0, 4), F);  // diagonal
}

TEST_F(Kindstest, KohonenChainOrdersItselfAndItsErrorFalls) {
  Netdattype rec = fnkindrecord(KOHONEN, 2, 0, T);
  rec.kindpar.rows = 1;
  rec.kindpar.cols = 8;
  rec.kindpar.epochs = 60;
  Builtnet b(rec);
  ASSERT_EQ(b.built, T);
  // The number of nodes comes from rows times cols; the record was made with 0 outputs.
  ASSERT_EQ(b.net.noutneu, 8);
  // The test sets no sigma0; the built net has half the chain's length, 8 / 2.
  EXPECT_FLOAT_EQ(b.net.kindpar.sigma0, 4.0f);
  std::vector<float> in;
  // The inputs lie evenly on a line from (0, 0.5) to (1, 0.5), three for each node on average.
  for (int k = 0; k < 24; k++) {
    in.push_back(float(k) / 23.0f);
    in.push_back(0.5f);
  }
  fnattach(b.net, in, 24);
  Kindruntype run;
  fnkindrunbegin(&run, &b.net, 0);
  ASSERT_EQ(fnkindrunstep(&run, &b.net), TRSTEPEPOCH);
  const float firstqe = run.er;
  Trainsteptype st;
  while ((st = fnkindrunstep(&run, &b.net)) == TRSTEPEPOCH) {
  }
  EXPECT_EQ(st, TRSTEPLIMIT);
  EXPECT_EQ(run.nit, 60);
  EXPECT_LT(run.er, firstqe / 2);
  EXPECT_EQ(run.er2, 0.0f);  // no topographic fault left
  // Neighbouring inputs win neighbouring nodes: the winners run monotonically.
  std::vector<long32> winners;
  for (int k = 0; k < 24; k++) winners.push_back(fnsomwinner(&b.net, &in[size_t(2 * k)], nullptr, nullptr));
  // The random start weights decide which end of the chain settles at which end of the line, so
  // either direction is accepted.
  bool up = winners.back() > winners.front();
  for (size_t k = 1; k < winners.size(); k++) {
    EXPECT_LE(std::labs(winners[k] - winners[k - 1]), 1);
    EXPECT_TRUE(up ? winners[k] >= winners[k - 1] : winners[k] <= winners[k - 1]);
  }
  fnkindrunend(&run, &b.net);
  EXPECT_EQ(b.net.trained, T);
  // The output is the winner's one-hot.
  auto out = fneval(b.net, {in[0], in[1]});
  // fnsomwinner counts nodes from 0, unlike fnhamrecall and fnart1search, which count from 1.
  for (long32 j = 0; j < 8; j++) EXPECT_EQ(out[size_t(j)], j == winners[0] ? 1.0f : 0.0f);
}

// An epoch in slices of any sizes gives the bits of a whole one.
TEST_F(Kindstest, SlicedEpochEqualsWholeEpoch) {
  std::vector<float> in = {1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1};
  for (Nettype tp : {CARGROS, KOHONEN}) {
    Netdattype rec = fnkindrecord(tp, 4, 3, T);
    rec.kindpar.rows = 2;
    rec.kindpar.cols = 2;
    rec.kindpar.rho = 0.6f;
    rec.seed = 7;
    fnfixrandomize(T, 7);
    Builtnet whole(rec);
    // Seeded again so that the second net draws the same start weights as the first; otherwise the
    // two would differ before any training.
    fnfixrandomize(T, 7);
    Builtnet sliced(rec);
    ASSERT_EQ(whole.built && sliced.built, T);
    fnattach(whole.net, in, 5);
    fnattach(sliced.net, in, 5);
    Kindruntype r1, r2;
    fnkindrunbegin(&r1, &whole.net, 3);
    fnkindrunbegin(&r2, &sliced.net, 3);
    for (int e = 0; e < 4; e++) {
      Trainsteptype st1 = fnkindrunstep(&r1, &whole.net);
      long32 next = 0;
      Trainsteptype st;
      // Five patterns in slices of 2 make a short last slice of one. The call that completes the
      // epoch returns what a whole step would, and that is compared too, so both runs must also
      // end at the same step.
      while ((st = fnkindrunslice(&r2, &sliced.net, &next, 2)) == TRSTEPSLICE) {
      }
      EXPECT_EQ(st, st1) << tp;
      EXPECT_EQ(fnbits(r1.er), fnbits(r2.er)) << tp;
      EXPECT_EQ(fnbits(r1.er2), fnbits(r2.er2)) << tp;
    }
    for (long32 k = 0; k < whole.net.noutneu; k++) {
      float a[4], c[4];
      ASSERT_EQ(fnkindprototype(&whole.net, k, a), T);
      ASSERT_EQ(fnkindprototype(&sliced.net, k, c), T);
      for (int i = 0; i < 4; i++) EXPECT_EQ(fnbits(a[i]), fnbits(c[i])) << tp;
    }
    EXPECT_EQ(whole.net.kindpar.done, sliced.net.kindpar.done);
    fnkindrunend(&r1, &whole.net);
    fnkindrunend(&r2, &sliced.net);
  }
}

TEST_F(Kindstest, BadSettingsAndPatternsAreRefused) {
  // The rows sit on the limits. For two Hamming neurons eps must be positive and below 1/2. For
  // ART1 rho may be 1 but not 0, and lpar must be above 1. A map needs at least one row, and a
  // million nodes are too many.
  struct Case {
    Nettype tp;
    long32 nin, nout, rows, cols;
    float eps, rho, lpar;
    bool ok;
  } cases[] = {
      {HAM, 4, 2, 0, 0, 0.25f, 0.7f, 2, true},   {HAM, 4, 2, 0, 0, 0.5f, 0.7f, 2, false},
      {HAM, 4, 2, 0, 0, -0.1f, 0.7f, 2, false},   {HAM, 0, 2, 0, 0, 0.25f, 0.7f, 2, false},
      {CARGROS, 4, 3, 0, 0, 0, 1.0f, 2, true},   {CARGROS, 4, 3, 0, 0, 0, 1.01f, 2, false},
      {CARGROS, 4, 3, 0, 0, 0, 0.0f, 2, false},  {CARGROS, 4, 3, 0, 0, 0, 0.7f, 1.0f, false},
      {KOHONEN, 2, 0, 3, 4, 0, 0.7f, 2, true},   {KOHONEN, 2, 0, 0, 4, 0, 0.7f, 2, false},
      {KOHONEN, 2, 0, 1000, 1000, 0, 0.7f, 2, false},
  };
  for (const Case& c : cases) {
    Netdattype d = fnkindrecord(c.tp, c.nin, c.nout, T);
    d.kindpar.eps = c.eps;
    d.kindpar.rho = c.rho;
    d.kindpar.lpar = c.lpar;
    d.kindpar.rows = c.rows;
    d.kindpar.cols = c.cols;
    EXPECT_EQ(fnkindsettingerror(&d) == nullptr, c.ok) << c.tp << " " << c.nin << " " << c.rows;
    Builtnet b(d);
    // Only the Hamming rows have a nonzero eps, so the build result is compared for those; the
    // ART1 and Kohonen rows are judged by fnkindsettingerror alone.
    if (c.eps != 0.0f && c.rho != 0.0f) {
      EXPECT_EQ(b.built, c.ok ? T : F);
    }
  }
  // Hamming: exemplars as many as its neurons; ART1: binary values only.
  Builtnet h(fnkindrecord(HAM, 2, 2, T));
  // fnputtrainpat accepts these patterns, as fnattach asserts; refusing them is left to
  // fnkindpaterror, which returns a message or null.
  fnattach(h.net, {1, 0, 0, 1, 1, 1}, 3);
  EXPECT_NE(fnkindpaterror(&h.net), nullptr);
  Netdattype hd;
  h.net.fngetdat(&hd);
  h.net.fnputtrainres(&hd);
  Builtnet a(fnkindrecord(CARGROS, 2, 2, T));
  fnattach(a.net, {1, 0, 0.5f, 1}, 2);
  EXPECT_NE(fnkindpaterror(&a.net), nullptr);
  a.net.fngetdat(&hd);
  a.net.fnputtrainres(&hd);
}

// Node labels: the class most of a node's inputs have; none without classes.
TEST_F(Kindstest, KohonenNodesTakeTheClassOfMostOfTheirInputs) {
  Netdattype rec = fnkindrecord(KOHONEN, 2, 0, T);
  rec.kindpar.rows = 1;
  rec.kindpar.cols = 3;
  Builtnet b(rec);
  ASSERT_EQ(b.built, T);
  // Weights set by hand fix which node wins each input: the first three inputs go to node 0, the
  // fourth to node 1, and none comes near node 2.
  const float w[3][2] = {{0, 0}, {1, 1}, {5, 5}};
  long32 j = 0;
  for (Neulisttype* e = b.net.outlist; e; e = e->next, j++) {
    e->neu->neuinlist->weight = w[j][0];
    e->neu->neuinlist->next->weight = w[j][1];
  }
  Netdattype d;
  b.net.fngetdat(&d);
  d.npat = 4;
  d.inpat = fnblock({0.1f, 0.1f, 0.2f, 0.1f, 0.15f, 0.1f, 0.9f, 0.9f});
  // Each pattern has one value per class, not per node: classes 1, 2, 1, 2. Node 0 therefore gets
  // two votes for class 1 and one for class 2.
  d.outpat = fnblock({1, 0, 0, 1, 1, 0, 0, 1});
  ASSERT_EQ(b.net.fnputtrainpat(&d), T);
  b.net.kindpar.nclass = 2;
  fnsomlabels(&b.net);
  std::vector<float> near0 = {0.05f, 0}, near1 = {1, 1.1f}, far = {5, 5};
  EXPECT_EQ(fnsomlabel(&b.net, near0.data()), 1);  // votes 2 to 1
  EXPECT_EQ(fnsomlabel(&b.net, near1.data()), 2);
  EXPECT_EQ(fnsomlabel(&b.net, far.data()), 0);  // wins no input
  b.net.kindpar.nclass = 0;
  // Labelling again with no classes must also clear the labels set above.
  fnsomlabels(&b.net);
  EXPECT_EQ(fnsomlabelled(&b.net), F);
  b.net.fnputtrainres(&d);
}
