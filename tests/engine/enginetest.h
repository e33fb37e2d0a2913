// Shared helpers of the engine tests.
#ifndef TESTS_ENGINE_ENGINETEST_H
#define TESTS_ENGINE_ENGINETEST_H

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/netbas.h"
#include "wsys/queue.h"

// A window procedure that counts the messages dispatched to it.
inline int dispatched = 0;
inline long32 fncountproc(Handle, uint16_t, uint16_t, int32_t) {
  dispatched++;
  return 0;
}

// Every test starts with an empty queue, no injected faults and a fixed seed.
class Enginetest : public ::testing::Test {
 protected:
  void SetUp() override {
    wsys::fnresetqueue();
    Memclass::fnfailalloc(0);
    fnfixrandomize(T, 1);
    live = Memclass::fnlivealloc();
  }
  void TearDown() override {
    Memclass::fnfailalloc(0);
    fnfixrandomize(F, 0);
    wsys::fnresetqueue();
  }
  // All engine allocations made since SetUp have been returned.
  void expectnoleak() { EXPECT_EQ(Memclass::fnlivealloc(), live); }
  long32 live = 0;
};

inline Netdattype fnrecord(Nettype tp, long32 nin, std::vector<long32> hid, long32 nout,
                           Boolean unipol = T, Boolean outbin = F, const char* name = "NET") {
  Netdattype d;
  std::memset(&d, 0, sizeof d);
  std::memcpy(d.netname, name, strnlen(name, NETNAMELEN));
  d.nettp = tp;
  d.ninneu = nin;
  d.noutneu = nout;
  d.nhidlay = (long32)hid.size();
  for (size_t k = 0; k < hid.size(); k++) d.nhidneu[k] = hid[k];
  d.unipol = unipol;
  d.outbin = outbin;
  return d;
}

// A net initialised and built from the record; built tells whether it worked.
struct Builtnet {
  Netbasclass net;
  Boolean built = F;
  explicit Builtnet(Netdattype d) {
    net.fninit(&d);
    built = net.fnbuild(&d);
  }
  ~Builtnet() { net.fnreset(); }
};

inline std::vector<Neurontype*> fnneurons(Neulisttype* l) {
  std::vector<Neurontype*> v;
  for (; l; l = l->next) v.push_back(l->neu);
  return v;
}

inline std::vector<Neurontype::Ilisttype*> fninlist(Neurontype* n) {
  std::vector<Neurontype::Ilisttype*> v;
  for (auto* i = n->neuinlist; i; i = i->next) v.push_back(i);
  return v;
}

inline std::vector<Neurontype*> fnoutlist(Neurontype* n) {
  std::vector<Neurontype*> v;
  for (auto* o = n->neuoutlist; o; o = o->next) v.push_back(o->nextneu);
  return v;
}

// Pattern blocks as the pattern loader hands them over.
inline float* fnblock(const std::vector<float>& v) {
  float* p = reinterpret_cast<float*>(Memclass::fnsysalloc((long32)(v.size() * sizeof(float))));
  std::memcpy(p, v.data(), v.size() * sizeof(float));
  return p;
}

// One training call on the pattern blocks in (null for a HOP net) and out of
// npat rows; the results are handed back to the net, marked trained when
// asked. Gives the training call's result.
inline Boolean fntrainon(Netbasclass& net, float* in, float* out, long32 npat, Boolean marktrained) {
  Netdattype d;
  net.fngetdat(&d);
  d.npat = npat;
  d.inpat = in;
  d.outpat = out;
  net.fnputtrainpat(&d);
  Boolean res = net.fntrain(&d);
  if (marktrained) d.trained = T;
  net.fnputtrainres(&d);
  return res;
}

inline uint32_t fnbits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

#endif

#ifndef TESTS_ENGINE_SAMESTATE
#define TESTS_ENGINE_SAMESTATE
inline std::vector<Neulisttype*> fnlayers(Netbasclass& n) {
  std::vector<Neulisttype*> v{n.inlist};
  for (long32 k = 0; k < n.nhidlay; k++) v.push_back(n.hidlist[k]);
  v.push_back(n.outlist);
  return v;
}

// Both nets (of the same shape) hold the same bits in every neuron and weight.
inline void expectsamestate(Netbasclass& a, Netbasclass& b) {
  auto la = fnlayers(a), lb = fnlayers(b);
  ASSERT_EQ(la.size(), lb.size());
  for (size_t k = 0; k < la.size(); k++) {
    auto na = fnneurons(la[k]), nb = fnneurons(lb[k]);
    ASSERT_EQ(na.size(), nb.size());
    for (size_t i = 0; i < na.size(); i++) {
      SCOPED_TRACE(testing::Message() << "layer " << k << " neuron " << i);
      EXPECT_EQ(fnbits(na[i]->outval), fnbits(nb[i]->outval));
      EXPECT_EQ(fnbits(na[i]->inval), fnbits(nb[i]->inval));
      EXPECT_EQ(fnbits(na[i]->thres), fnbits(nb[i]->thres));
      EXPECT_EQ(na[i]->updated, nb[i]->updated);
      auto ia = fninlist(na[i]), ib = fninlist(nb[i]);
      ASSERT_EQ(ia.size(), ib.size());
      for (size_t j = 0; j < ia.size(); j++) {
        EXPECT_EQ(fnbits(ia[j]->weight), fnbits(ib[j]->weight)) << "weight " << j;
        EXPECT_EQ(ia[j]->prevneu->nr, ib[j]->prevneu->nr);
      }
    }
  }
}
#endif
