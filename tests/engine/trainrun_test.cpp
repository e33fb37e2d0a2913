// The training run shared by the training window and the command-line tool:
// first epoch, steps until the error is met or the limit, hand-back.
#include "engine/trainrun.h"
#include "enginetest.h"
#include "reference.h"

namespace {

class Trainruntest : public Enginetest {};

TEST_F(Trainruntest, StepsUntilTheErrorOrTheLimit) {
  // The AND perceptron of seed 1 at eta 0.1 has the epoch errors
  // 1, 1.5, 1, 1.5, 1, 0.5, 0 (worked by hand, see the training tests).
  struct Case {
    float errte;
    long32 maxit;
    Boolean first;     // the first epoch was enough
    Trainsteptype last;
    long32 nit;
    float er;
  } cases[] = {
      {1.0f, 100, T, TRSTEPIDLE, 1, 1.0f},  {0.0f, 100, F, TRSTEPMET, 7, 0.0f},
      {0.5f, 100, F, TRSTEPMET, 6, 0.5f},   {0.0f, 5, F, TRSTEPLIMIT, 5, 1.0f},
      {0.0f, 1, F, TRSTEPLIMIT, 1, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxit);
    Builtnet b(fnrecord(PER, 2, {}, 1, T, T));
    Netdattype d;
    b.net.fngetdat(&d);
    d.npat = 4;
    d.inpat = fnblock({0, 0, 0, 1, 1, 0, 1, 1});
    d.outpat = fnblock({0, 0, 0, 1});
    ASSERT_EQ(b.net.fnputtrainpat(&d), T);
    Trainruntype run;
    fntrainrunstart(&run, &b.net, c.errte, 0.1f);
    EXPECT_EQ(run.training, c.first ? F : T);
    EXPECT_EQ(b.net.errte, c.errte);
    EXPECT_EQ(b.net.lrnrte, 0.1f);
    Trainsteptype st = TRSTEPIDLE;
    long32 epochs = 0;
    while ((st = fntrainrunstep(&run, &b.net, c.maxit)) == TRSTEPEPOCH) epochs++;
    EXPECT_EQ(st, c.last);
    EXPECT_EQ(epochs + 1, c.nit);
    EXPECT_EQ(run.nit, c.nit);
    EXPECT_EQ(run.er, c.er);
    EXPECT_EQ(run.trained, c.last == TRSTEPLIMIT ? F : T);
    EXPECT_EQ(fntrainrunstep(&run, &b.net, c.maxit), TRSTEPIDLE);
    b.net.fnsetsaved(T);
    fntrainrunend(&run, &b.net);
    EXPECT_EQ(b.net.fnistraining(), F);
    EXPECT_EQ(b.net.trained, run.trained);
    EXPECT_EQ(b.net.nit, c.nit);
    EXPECT_EQ(b.net.er, c.er);
    EXPECT_EQ(b.net.saved, F);
  }
}

}  // namespace

namespace {

// A run in slices of any size ends with the steps, count, error and state of
// the run in whole epochs.
TEST_F(Trainruntest, SlicedRunEqualsTheWholeRun) {
  for (float errte : {1.0f, 0.0f, 0.5f})
  for (long32 maxit : {1L, 5L, 100L})
  for (long32 count : {1L, 3L, 4L, 9L}) {
    SCOPED_TRACE(testing::Message() << errte << " " << maxit << " " << count);
    Builtnet a(fnrecord(PER, 2, {}, 1, T, T)), b(fnrecord(PER, 2, {}, 1, T, T));
    for (Netbasclass* n : {&a.net, &b.net}) {
      Netdattype d;
      n->fngetdat(&d);
      d.npat = 4;
      d.inpat = fnblock({0, 0, 0, 1, 1, 0, 1, 1});
      d.outpat = fnblock({0, 0, 0, 1});
      ASSERT_EQ(n->fnputtrainpat(&d), T);
    }
    Trainruntype ra, rb;
    fntrainrunbegin(&ra, &a.net, errte, 0.1f);
    fntrainrunbegin(&rb, &b.net, errte, 0.1f);
    Trainsteptype sa, sb;
    long32 ea = 0, eb = 0, next = 0, guard = 0;
    while ((sa = fntrainrunstep(&ra, &a.net, maxit)) == TRSTEPEPOCH) ea++;
    while (((sb = fntrainrunslice(&rb, &b.net, maxit, &next, count)) == TRSTEPEPOCH ||
            sb == TRSTEPSLICE) && guard++ < 1000)
      if (sb == TRSTEPEPOCH) eb++;
    EXPECT_EQ(sa, sb);
    EXPECT_EQ(ea, eb);
    EXPECT_EQ(ra.nit, rb.nit);
    EXPECT_EQ(ra.er, rb.er);
    EXPECT_EQ(ra.trained, rb.trained);
    expectsamestate(a.net, b.net);
    fntrainrunend(&ra, &a.net);
    fntrainrunend(&rb, &b.net);
  }
}

}  // namespace
