// What a Hopfield or BAM test did, pattern by pattern: the states of the
// net's memory neurons after every sweep (kept up to a limit), their
// energies, and the stored pattern nearest to the state the net ended in.
// Recording only copies states; energies and distances are worked out
// afterwards from the net's weights, which are read and never changed.
#ifndef RECALL_RECALLREC_H
#define RECALL_RECALLREC_H

#include <cstddef>
#include <vector>

#include "base/talven.h"
#include "engine/netbas.h"

// States kept per pattern (sweep 0 included); later sweeps are counted and
// only the last state is kept. Recording stops keeping intermediate states
// when they would leave no room for the input and last state of the
// patterns to come (of the first MAXRECPATS) within MAXRECVALUES values.
const long32 MAXRECSTATES = 40;
const long32 MAXRECVALUES = 4000000;
const long32 MAXRECPATS = 1000;  // patterns kept; the window shows no more

// One connection between memory neurons: weight from state j to state i.
struct Energytermtype {
  long32 i, j;
  float w;
};

// The energy E = -1/2 sum_i sum_j w_ij s_i s_j + sum_i theta_i s_i over
// the connections between the memory neurons (a Hopfield net's neurons;
// the X and Y layers of a BAM net) and their thresholds. The clamp
// connections from the input neurons are not part of it.
struct Energytype {
  std::vector<Energytermtype> terms;
  std::vector<float> thres;  // theta_i per state value
  // Reads the terms from the net; empty for a kind without memory neurons.
  void fnread(Netbasclass* net);
  double fnenergy(const float* state) const;
};

// One input pattern's recall.
struct Recalltype {
  std::vector<float> input;   // the input row
  std::vector<float> states;  // kept states, sweep 0 first, nstate values each
  std::vector<float> last;    // the state after the last sweep
  std::vector<double> energy; // one per kept state, then the last state's
  long32 nkept = 0;           // states in states
  long32 nsweep = 0;          // sweeps after sweep 0, kept or not
  long32 nearest = -1;        // 0-based stored pattern nearest to last; -1 none
  long32 dist = 0;            // its Hamming distance (cells that differ)
};

class Recallrecclass {
 public:
  // Observes the net's next test of npat input rows of ninneu values at
  // inpat (copied as the patterns start). F for a kind that is not HOP or BAM.
  Boolean fnstart(Netbasclass* net, const float* inpat, long32 npat);
  // Ends the observation (the net forgets the recorder).
  void fnstop();
  // Energies of every kept and last state, from the net's weights.
  void fnenergies(Netbasclass* net);
  // The same, pattern by pattern when asked for: fnenergyterms reads the
  // net's weights (a copy kept until every pattern has its energies) and
  // clears the energies; fnenergyof(p) works out those of pattern p unless
  // they are there already. A state's energy of a large net costs about as
  // much as an event may wait, so a window asks only for what it shows.
  void fnenergyterms(Netbasclass* net);
  void fnenergyof(long32 p);
  // Nearest of nstored stored states (rows of nstate values) for each pattern.
  void fnnearest(const float* stored, long32 nstored);

  Nettype nettp = NOTP;
  long32 ninneu = 0;
  long32 nstate = 0;  // HOP: its neurons; BAM: X layer then Y layer
  long32 nsweepstep = 1;  // sweeps per stability iteration (HOP 1, BAM 2)
  std::vector<Recalltype> pats;  // the first patterns of the test, in order
  long32 nseen = 0;              // patterns the test recalled, kept or not
  long32 maxvalues = MAXRECVALUES;  // test seams: the limits of the values
  long32 maxpats = MAXRECPATS;      // and the patterns kept

 private:
  static void fnrecord(void* ctx, Netbasclass* net, long32 sweep);
  void fnreadstate(Netbasclass* net, float* state);
  Netbasclass* net = nullptr;
  const float* inpat = nullptr;
  long32 npat = 0;
  long32 nvalues = 0;
  Boolean current = F;  // the pattern being recalled is kept
  Energytype en;        // the weights while energies are due
  std::vector<char> energydue;  // per pattern: its energies are still to be worked out
  std::size_t ndue = 0;
  Recordertype rec = {nullptr, nullptr};
};

// Cells where two states of n values differ (by more than 1e-6).
long32 fnhamming(const float* a, const float* b, long32 n);
// Index of the row of rows (nrow rows of n values) nearest to state, the
// first of equals; -1 when there are none. *dist gets its distance.
long32 fnnearestrow(const float* state, const float* rows, long32 nrow, long32 n, long32* dist);

#endif
