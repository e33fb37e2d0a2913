// The view dialogs' Qt-free parts: the graph settings' defaults and checks,
// and the rows of the structure view.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/netbas.h"
#include "panels/viewdlgs.h"
#include "plots/plottypes.h"

namespace {

// Makes a settings record for one net shape. Zeroing it first means that what fngraphdatoffer
// leaves untouched reads as 0. The sizes in hid must fit into nhidneu, since they are copied
// without a check.
std::unique_ptr<Trcntrltype> fntrc(long32 nin, std::vector<long32> hid, long32 nout) {
  auto t = std::make_unique<Trcntrltype>();
  std::memset(t.get(), 0, sizeof *t);
  t->ninneu = nin;
  t->noutneu = nout;
  t->nhidlay = (long32)hid.size();
  for (size_t k = 0; k < hid.size(); k++) t->nhidneu[k] = hid[k];
  return t;
}

TEST(Viewdlgs, DefaultsAreLinePlotsOfTheInputAndFirstHiddenLayerAndPass) {
  // Accepted cells outlive a record, so what another test kept has to be dropped before the
  // defaults can be seen.
  fngraphdatforget();
  auto t = fntrc(2, {3}, 1);
  t->errte = -5.0f;  // the rates of a graph window are not checked
  t->lrnrte = 0.0f;
  fngraphdatoffer(t.get());
  EXPECT_EQ(t->celldat[0].cell, LNPL);
  EXPECT_EQ(t->celldat[0].nlay, 0);
  // Cell 1 runs from the 2 inputs to the 3 hidden neurons, hence 3 lines; cell 2 runs from the
  // hidden layer to the single output, hence 1.
  EXPECT_EQ(t->celldat[0].nln, 3) << "one line per hidden neuron";
  EXPECT_EQ(t->celldat[0].pat, T);
  EXPECT_EQ(t->celldat[1].cell, LNPL);
  EXPECT_EQ(t->celldat[1].nlay, 1);
  EXPECT_EQ(t->celldat[1].nln, 1);
  EXPECT_EQ(t->celldat[2].cell, NOPL);
  // Starts at -1 so that the 0 expected below shows that the check itself wrote the cell number.
  int cell = -1;
  EXPECT_EQ(fngraphdaterror(t.get(), &cell), "");
  EXPECT_EQ(cell, 0);
  // A perceptron: one plot.
  auto p = fntrc(4, {}, 2);
  fngraphdatoffer(p.get());
  EXPECT_EQ(p->celldat[0].nln, 2);
  EXPECT_EQ(p->celldat[1].cell, NOPL);
  EXPECT_EQ(fngraphdaterror(p.get(), &cell), "");
}

TEST(Viewdlgs, AcceptedCellsAreOfferedAgainForANetOfTheSameShapeOnly) {
  fngraphdatforget();
  auto t = fntrc(2, {3}, 1);
  fngraphdatoffer(t.get());
  t->celldat[0].nln = 1;
  // Cell 4 has no plot by default, so a line plot there marks a record filled from the kept cells.
  t->celldat[3] = t->celldat[1];
  fngraphdatkeep(t.get());
  auto same = fntrc(2, {3}, 1);
  fngraphdatoffer(same.get());
  EXPECT_EQ(same->celldat[0].nln, 1);
  EXPECT_EQ(same->celldat[3].cell, LNPL);
  struct Shape {
    long32 nin;
    std::vector<long32> hid;
    long32 nout;
  };
  // Each shape departs from 2-3-1 in one respect: the hidden layer's size, the number of hidden
  // layers, the inputs, the outputs. A comparison that left one of them out would offer the kept
  // cells here.
  for (const Shape& sh : {Shape{2, {4}, 1}, Shape{2, {3, 3}, 1}, Shape{3, {3}, 1}, Shape{2, {3}, 2}}) {
    auto other = fntrc(sh.nin, sh.hid, sh.nout);
    fngraphdatoffer(other.get());
    EXPECT_EQ(other->celldat[3].cell, NOPL) << "defaults for another shape";
  }
  fngraphdatforget();
}

TEST(Viewdlgs, SettingsAGraphWindowCannotShowAreRefusedWithTheirCell) {
  fngraphdatforget();
  // One edit to an otherwise accepted record. Cells are numbered from 1, so celldat[2] is cell 3;
  // -1 stands for a refusal whose cell number is not checked.
  struct Case {
    const char* what;
    void (*edit)(Trcntrltype*);
    int cell;  // 0: accepted
  };
  // The limits follow from the 2-3-1 net built below. Cell 1 joins 2 inputs to 3 hidden neurons,
  // so inout[1] = 3 and inout[2] = 4 are each one too many, and with one hidden layer nlay may
  // reach 1 but not 2.
  const Case cases[] = {
      {"error plot", [](Trcntrltype* t) { t->celldat[2].cell = ERPL1; }, 3},
      {"no line plot", [](Trcntrltype* t) { for (auto& c : t->celldat) c.cell = NOPL; }, -1},
      {"layer past the hidden layers", [](Trcntrltype* t) { t->celldat[1].nlay = 2; }, 2},
      {"neuron past the next layer", [](Trcntrltype* t) { t->celldat[0].inout[2] = 4; }, 1},
      {"input past the layer", [](Trcntrltype* t) { t->celldat[0].inout[1] = 3; }, 1},
      {"pattern component", [](Trcntrltype* t) { t->celldat[0].in2 = 3; }, 1},
      {"colour component", [](Trcntrltype* t) { t->celldat[0].out = 2; }, 1},
      {"too many lines", [](Trcntrltype* t) { t->celldat[0].nln = MAXDECLN + 1; }, 1},
      {"update rate is not a graph setting", [](Trcntrltype* t) { t->celldat[0].updtrate = 0; }, 0},
      {"patterns off: components not checked", [](Trcntrltype* t) {
         t->celldat[0].pat = F;
         t->celldat[0].out = 9;
       }, 0},
  };
  for (const Case& c : cases) {
    auto t = fntrc(2, {3}, 1);
    // A fresh record with the accepted defaults for each case, so a refusal comes from that case's
    // edit alone.
    fngraphdatoffer(t.get());
    c.edit(t.get());
    int cell = -1;
    std::string why = fngraphdaterror(t.get(), &cell);
    if (c.cell == 0) {
      EXPECT_EQ(why, "") << c.what;
    } else {
      EXPECT_NE(why, "") << c.what;
      if (c.cell > 0) {
        EXPECT_EQ(cell, c.cell) << c.what;
      }
    }
  }
}

// A 2-1 perceptron's record with hand-made lists.
struct Smallnettype {
  // The lists point at members of the same object, so a copied or moved Smallnettype would still
  // refer to the first one. Use it where it was made.
  Neurontype in[2], out;
  Neurontype::Ilisttype con[2];
  Neulisttype inl[2], outl;
  Netdattype rec;
  Smallnettype() {
    // The zeroes also end both lists with a null next and give the input neurons the threshold 0
    // that the rows print.
    std::memset(this, 0, sizeof *this);
    for (int i = 0; i < 2; i++) {
      in[i].nr = i + 1;
      in[i].func = INP;
      inl[i].neu = &in[i];
      con[i].prevneu = &in[i];
      con[i].weight = i == 0 ? 0.25f : -1.5f;
    }
    inl[0].next = &inl[1];
    con[0].next = &con[1];
    out.nr = 3;
    out.func = HLIM;
    out.thres = 0.75f;
    out.neuinlist = &con[0];
    outl.neu = &out;
    std::strcpy(rec.netname, "P");
    rec.nettp = PER;
    rec.ninneu = 2;
    rec.noutneu = 1;
    rec.inlist = &inl[0];
    rec.outlist = &outl;
  }
};

// Collects the rows in a vector. The callback captures nothing and gets the vector through the
// context pointer; each row is copied, so it outlives the call.
std::vector<Structrowtype> fnrows(const Netdattype* d, long32 maxrows) {
  std::vector<Structrowtype> rows;
  fnstructrows(d, maxrows, [](void* c, const Structrowtype& r) {
    static_cast<std::vector<Structrowtype>*>(c)->push_back(r);
  }, &rows);
  return rows;
}

TEST(Viewdlgs, StructureRowsListLayersNeuronsThresholdsAndWeights) {
  Smallnettype n;
  std::vector<Structrowtype> rows = fnrows(&n.rec, 1000);
  std::vector<std::string> texts;
  std::vector<int> depths;
  for (const auto& r : rows) {
    texts.push_back(r.text);
    depths.push_back(r.depth);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Input layer: 2 neurons",
                       "Neuron 1 (net number 1): input, threshold 0",
                       "Neuron 2 (net number 2): input, threshold 0",
                       "Output layer: 1 neuron",
                       "Neuron 1 (net number 3): hard limiter, threshold 0.75",
                       "Input 1 from neuron 1: weight 0.25",
                       "Input 2 from neuron 2: weight -1.5",
                   }));
  // The depth is 0 for a layer, 1 for a neuron and 2 for a weight.
  EXPECT_EQ(depths, (std::vector<int>{0, 1, 1, 0, 1, 2, 2}));
  // A cut list says how much it left out.
  rows = fnrows(&n.rec, 3);
  // The whole list has 7 rows. Cut at 3 it gives those 3 and one note, and the note counts the
  // other 7 - 3 = 4.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows.back().text, "... 4 more rows not shown");
  // A net without neurons.
  Netdattype empty;
  std::memset(&empty, 0, sizeof empty);
  rows = fnrows(&empty, 1000);
  // Both layer headings appear even when the neuron lists are null.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, "Input layer: 0 neurons");
}

}  // namespace
