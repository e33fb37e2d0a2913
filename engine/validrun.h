// The validation patterns of a training run: their error after every epoch
// on that epoch's weights, the lowest one and its epoch, and early
// stopping: after patience epochs without a new lowest error the net gets
// the weights of the best epoch back and the run ends. The training window
// and the command-line tool call it after every epoch of their runs.
#ifndef ENGINE_VALIDRUN_H
#define ENGINE_VALIDRUN_H

#include <vector>

#include "engine/trainrun.h"

const long32 VALIDPATIENCE = 20;  // the default patience

struct Validruntype;
// Releases the pattern blocks.
void fnvalidend(Validruntype* val);

struct Validruntype {
  Validruntype() = default;
  Validruntype(const Validruntype&) = delete;
  Validruntype& operator=(const Validruntype&) = delete;
  ~Validruntype() { fnvalidend(this); }
  long32 npat = 0;
  float* inpat = nullptr;   // owned (Memclass::fnsysalloc), null: no validation
  float* outpat = nullptr;
  long32 patience = VALIDPATIENCE;
  float er = 0.0f;          // error of the last epoch
  float best = 0.0f;        // lowest error so far
  long32 bestepoch = 0;     // its epoch, 0: none yet
  float besttrain = 0.0f;   // the training error of that epoch
  Boolean stopped = F;      // the patience ran out: the net has the best epoch's weights
  std::vector<float> bestw; // thresholds and weights of that epoch, layer by layer
  long32 next = 0;          // a pass in parts: the pattern its next part begins with (0: none)
  Boolean byrecords = F;    // that pass walks the records (the net has not the layered shape)
  float partsum = 0.0f;     // its error so far, by records
};

// Takes over the pattern blocks (npat rows of the net's inputs and outputs).
void fnvalidbegin(Validruntype* val, long32 npat, float* inpat, float* outpat, long32 patience);
// After an epoch of run: the validation error of the net's weights now, the
// best epoch, and when the patience has run out the best epoch's weights
// back in the net, run->er that epoch's training error and the run ended
// (trained: the stop the user asked for). T when it ended the run. F and
// nothing done without validation patterns or when the error could not be
// measured.
Boolean fnvalidepoch(Validruntype* val, Netbasclass* net, Trainruntype* run);
// The validation error in parts, so that a large file does not hold up the
// program's events: the next count patterns of the pass on the net's
// present weights (count < 1: all the rest). *done T when the pass is
// complete, *e then its error, the same bits as one whole pass. F when it
// could not be measured (the pass is dropped).
Boolean fnvalidpart(Validruntype* val, Netbasclass* net, long32 count, Boolean* done, float* e);
// The rest of fnvalidepoch once the pass gave the error e.
Boolean fnvalidjudge(Validruntype* val, Netbasclass* net, Trainruntype* run, float e);
// The net's thresholds and weights, layer by layer, neuron by neuron, each
// threshold before its incoming weights; and back (F: another count).
void fnnetweights(Netbasclass* net, std::vector<float>* w);
Boolean fnputnetweights(Netbasclass* net, const std::vector<float>& w);

#endif
