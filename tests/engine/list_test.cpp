// The numbered list, on a small element class that counts its objects.
#include "enginetest.h"
#include "engine/numlist.h"

namespace {

int alive = 0;
struct Itemclass {
  Itemclass() { alive++; }
  ~Itemclass() { alive--; }
};
class Itemlistclass : public Numlistclass<Itemclass> {};

std::vector<long32> fnwalk(Itemlistclass& l) {
  std::vector<long32> nrs;
  long32 n = l.fnnel();
  Itemclass* el;
  for (long32 k = 0; k < n; k++) nrs.push_back(l.fngetnext(&el));
  return nrs;
}

TEST(Listtest, NumbersInOrderUpToTheLimit) {
  Itemlistclass l;
  for (long32 k = 1; k <= 100; k++) {
    EXPECT_EQ(l.fnmaxnel(), F);
    EXPECT_EQ(l.fnnew(), k);
  }
  EXPECT_EQ(l.fnmaxnel(), T);
  EXPECT_EQ(l.fnnew(), 0);
  EXPECT_EQ(alive, 100);
  l.fnempty();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(l.fnnew(), 1);  // numbering restarts
}

TEST(Listtest, FreedNumbersComeBackLast) {
  Itemlistclass l;
  for (int k = 0; k < 5; k++) l.fnnew();
  EXPECT_EQ(l.fndel(2), T);
  EXPECT_EQ(l.fndel(4), T);
  EXPECT_EQ(l.fndel(4), F);
  EXPECT_EQ(l.fnnrget(4), nullptr);
  EXPECT_EQ(fnwalk(l), (std::vector<long32>{1, 3, 5}));
  EXPECT_EQ(l.fnnew(), 6);
  EXPECT_EQ(l.fnnew(), 7);
  EXPECT_EQ(l.fnnew(), 8);
  for (long32 k = 9; k <= 100; k++) EXPECT_EQ(l.fnnew(), k);
  EXPECT_EQ(l.fnnew(), 2);
  EXPECT_EQ(l.fnnew(), 4);
  EXPECT_EQ(l.fnnew(), 0);
  // The invariant: live and free numbers are 1..100, each once.
  std::vector<int> seen(101, 0);
  for (long32 k = 0; k < 100; k++) seen[l.numlist[k]]++;
  for (int k = 1; k <= 100; k++) EXPECT_EQ(seen[k], 1);
  EXPECT_EQ(l.numlist[1], 3);  // entry k names the k-th node
}

TEST(Listtest, WalksAndTheCursor) {
  Itemlistclass l;
  Itemclass* el = reinterpret_cast<Itemclass*>(1);
  EXPECT_EQ(l.fnnel(), 0);
  EXPECT_EQ(l.fngetnext(&el), 0);
  EXPECT_EQ(el, nullptr);
  l.fnnew();
  l.fnnew();
  l.fnnew();
  l.fnnel();
  EXPECT_EQ(l.fngetnext(&el), 1);
  // Without fnnel the walk goes on where it was.
  EXPECT_EQ(l.fngetnext(&el), 2);
  // Deleting the element just returned leaves the cursor on the next one.
  l.fndel(2);
  EXPECT_EQ(l.fngetnext(&el), 3);
  EXPECT_EQ(el, l.fnnrget(3));
  EXPECT_EQ(l.fngetnext(&el), 0);
}

}  // namespace
