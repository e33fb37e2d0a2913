// The registry of nets.
#include "enginetest.h"
#include "engine/net.h"

namespace {

// Checks the registry that owns the nets and hands out their numbers. A net is defined, then
// built, and from then on reached by the netnr in the record passed to each call. Training
// attaches patterns with fnputtrainpat, runs fntrainnet and ends with fnputtrainres. The tests
// compare the registry's lists, flags and return values along that path, and also for missing nets
// and a full registry.
class Registrytest : public Enginetest {};

long32 fndefine(Netclass& reg, const char* name, Nettype tp = PER) {
  Netdattype d = fnrecord(tp, 2, {}, 1, T, F, name);
  EXPECT_EQ(reg.fndefnet(&d), T);
  EXPECT_EQ(reg.fnbuildnet(&d), T);
  return d.netnr;
}

TEST_F(Registrytest, SummaryListsNewestFirst) {
  {
    // The inner scope destroys the registry before the leak check at the end.
    Netclass reg;
    Listdattype l;
    // A stale count, to show that an empty registry writes 0 even though it returns F.
    l.nnet = 7;
    EXPECT_EQ(reg.fnnetlistdat(&l), F);
    EXPECT_EQ(l.nnet, 0);
    long32 a = fndefine(reg, "A"), b = fndefine(reg, "B"), c = fndefine(reg, "C", HOP);
    EXPECT_EQ(reg.fnnetlistdat(&l), T);
    EXPECT_EQ(l.nnet, 3);
    EXPECT_STREQ(l.list[0].netname, "C");
    EXPECT_EQ(l.list[0].netnr, c);
    EXPECT_EQ(l.list[0].nettp, HOP);
    EXPECT_STREQ(l.list[1].netname, "B");
    EXPECT_EQ(l.list[1].netnr, b);
    EXPECT_STREQ(l.list[2].netname, "A");
    EXPECT_EQ(l.list[2].netnr, a);
    reg.fnemptynetlist();
    EXPECT_EQ(reg.fnnumnet(), 0);
  }
  expectnoleak();
}

TEST_F(Registrytest, NamesNumbersAndMissingNets) {
  Netclass reg;
  fndefine(reg, "net");
  fndefine(reg, "NET");
  long32 three = fndefine(reg, "x3");
  EXPECT_EQ(reg.fncheckname("net"), 1);
  EXPECT_EQ(reg.fncheckname("NET"), 2);
  EXPECT_EQ(reg.fncheckname("Net"), 0);
  EXPECT_EQ(reg.fndelnet(2), T);
  EXPECT_EQ(reg.fndelnet(2), F);
  // Number 2 is free again but is not reused: the new net gets 4, so an old number cannot reach a
  // different net.
  EXPECT_EQ(fndefine(reg, "four"), 4);
  EXPECT_EQ(reg.fngetnet(three)->nettp, PER);
  EXPECT_EQ(reg.fngetnet(2), nullptr);

  Netdattype d = fnrecord(PER, 2, {}, 1);
  d.netnr = 2;
  float marker = 3.5f;
  // Points at a local variable, so a call that freed or wrote through outpat for the missing net
  // would show up in the two marker checks below.
  d.outpat = &marker;
  EXPECT_EQ(reg.fntestnet(&d), 0);
  EXPECT_EQ(reg.fngetnetdat(&d), F);
  EXPECT_EQ(reg.fnsetsave(&d), F);
  EXPECT_EQ(reg.fnbuildnet(&d), F);
  EXPECT_EQ(reg.fntrainnet(&d), F);
  EXPECT_EQ(reg.fnputtrainpat(&d), F);
  EXPECT_EQ(reg.fnputtrainres(&d), F);
  EXPECT_EQ(reg.fnistraining(2), F);
  EXPECT_EQ(reg.fnistrained(2), F);
  EXPECT_EQ(d.outpat, &marker);
  EXPECT_EQ(marker, 3.5f);

  d.netnr = 1;
  d.saved = T;
  EXPECT_EQ(reg.fnsetsave(&d), T);
  EXPECT_EQ(reg.fngetnet(1)->saved, T);
  reg.fnemptynetlist();
}

TEST_F(Registrytest, FullRegistryRefusesANewNet) {
  Netclass reg;
  // Nets that are defined but never built count towards the limit of 100 too.
  for (int k = 0; k < 100; k++) {
    Netdattype d = fnrecord(HAM, 0, {}, 0);
    ASSERT_EQ(reg.fndefnet(&d), T);
  }
  EXPECT_EQ(reg.fnmaxnnet(), T);
  Netdattype d = fnrecord(HAM, 0, {}, 0);
  // Preset so that the 0 below proves the refused definition clears the number.
  d.netnr = 55;
  EXPECT_EQ(reg.fndefnet(&d), F);
  EXPECT_EQ(d.netnr, 0);
  reg.fnemptynetlist();
}

TEST_F(Registrytest, TrainingThroughTheRegistry) {
  Netclass reg;
  Netdattype d = fnrecord(HOP, 0, {}, 3, F, F, "H");
  reg.fndefnet(&d);
  reg.fnbuildnet(&d);
  reg.fngetnetdat(&d);
  d.npat = 1;
  d.inpat = nullptr;
  // Nothing in this test frees the block, yet the leak check passes: the registry's side takes
  // over the patterns.
  d.outpat = fnblock({1, -1, 1});
  EXPECT_EQ(reg.fnputtrainpat(&d), T);
  EXPECT_EQ(reg.fnistraining(d.netnr), T);
  EXPECT_EQ(reg.fntrainnet(&d), T);
  EXPECT_EQ(reg.fnputtrainres(&d), T);
  EXPECT_EQ(reg.fnistrained(d.netnr), T);
  EXPECT_EQ(reg.fnistraining(d.netnr), F);
  reg.fnemptynetlist();
  expectnoleak();
}

// The list the net dialogs and the exit show: a net in training counts as
// changed, though its own flag and file are as they were.
TEST_F(Registrytest, ANetInTrainingIsListedAsChanged) {
  Netclass reg;
  Listdattype l;
  EXPECT_EQ(reg.fnnetlistchanged(&l), F);
  Netdattype d = fnrecord(HOP, 0, {}, 3, F, F, "H");
  reg.fndefnet(&d);
  reg.fnbuildnet(&d);
  reg.fngetnetdat(&d);
  // The flag is set before training starts, so an F in the list below can only come from the
  // training.
  d.saved = T;
  ASSERT_EQ(reg.fnsetsave(&d), T);
  ASSERT_EQ(reg.fnnetlistchanged(&l), T);
  EXPECT_EQ(l.list[0].saved, T);
  d.npat = 1;
  d.inpat = nullptr;
  d.outpat = fnblock({1, -1, 1});
  ASSERT_EQ(reg.fnputtrainpat(&d), T);
  ASSERT_EQ(reg.fnnetlistchanged(&l), T);
  EXPECT_EQ(l.list[0].saved, F) << "in training";
  // Read after fnnetlistchanged, this shows that the F was put into the list only and not into the
  // net.
  ASSERT_EQ(reg.fnnetlistdat(&l), T);
  EXPECT_EQ(l.list[0].saved, T) << "the net's own flag (File Save stays gray)";
  // Emptied without fnputtrainres: a net still in training must release its patterns as well, or
  // the leak check fails.
  reg.fnemptynetlist();
  expectnoleak();
}

}  // namespace
