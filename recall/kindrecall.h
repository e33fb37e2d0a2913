// What a Hamming or ART1 net did with one input of a test, as the lines of
// its recall view: the Hamming scores and the MAXNET steps until one is
// left; the ART1 categories tried with their match |x|/|s| against the
// vigilance, reset or resonance. Worked out again from the net, which a
// test does not change.
#ifndef RECALL_KINDRECALL_H
#define RECALL_KINDRECALL_H

#include <string>
#include <vector>

#include "base/talven.h"

class Netbasclass;

const long32 KINDRECALLSTEPS = 12;  // MAXNET steps shown; the count of the rest is given

struct Kindrecalltype {
  std::vector<float> input;
  std::vector<std::string> lines;
  long32 winner = 0;  // 1..m, 0 none
};

// F for a kind that is not HAM or CARGROS.
Boolean fnkindrecall(Netbasclass* net, const float* input, Kindrecalltype* r);

#endif
