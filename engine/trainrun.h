// The training run of a perceptron or multilayer perceptron: the first epoch,
// one epoch per step until the error is not above the required error or the
// iteration limit is reached, and the hand-back of the outcome to the net.
// The training window draws around these steps; the command-line tool runs
// them bare, so both give the same weights, error and count.
#ifndef ENGINE_TRAINRUN_H
#define ENGINE_TRAINRUN_H

#include <vector>

#include "base/talven.h"
#include "engine/netbas.h"

const long32 TRAINRUNMAXIT = 9999999;  // iteration limit of a training run

struct Trainruntype {
  Boolean training;  // more steps to come
  Boolean trained;   // the required error was met
  long32 nit;        // epochs run, the first included
  float er;          // error of the last epoch
  float errte;       // required error
  float lrnrte;      // learning rate
};

// What one step did.
enum Trainsteptype : int16 {
  TRSTEPEPOCH = 0,  // one more epoch was run
  TRSTEPMET = 1,    // the error was met: training ended, trained
  TRSTEPLIMIT = 2,  // the limit was reached first: training ended, not trained
  TRSTEPIDLE = 3,   // the run had ended already: nothing was done
  TRSTEPSLICE = 4,  // part of an epoch was run; the epoch goes on
  TRSTEPFAIL = 5    // the net's rule could not train it (not layered, no memory): ended, not trained
};

// Sets the net's rates and readies a run of no epochs yet (the net must
// hold its training patterns). The first step or slices run the first epoch
// without checks; after it run->training is F when that epoch already met
// the required error (run->trained T).
void fntrainrunbegin(Trainruntype* run, Netbasclass* net, float errte, float lrnrte);
// fntrainrunbegin and the first epoch, whole.
void fntrainrunstart(Trainruntype* run, Netbasclass* net, float errte, float lrnrte);
// One step: the check of the error and of maxit (the limit on run->nit),
// then one epoch (the first epoch: no checks).
Trainsteptype fntrainrunstep(Trainruntype* run, Netbasclass* net, long32 maxit);
// One step in slices of patterns, so that events can be handled between
// them: with *next 0 the checks of fntrainrunstep begin a new epoch; then
// patterns [*next, *next + count) are trained. TRSTEPEPOCH (and *next 0)
// when that ended the epoch, TRSTEPSLICE (and *next where the next slice
// begins) otherwise. The weights and errors equal those of whole epochs.
Trainsteptype fntrainrunslice(Trainruntype* run, Netbasclass* net, long32 maxit, long32* next,
                              long32 count);
// Stores trained, error and count in the net, which leaves training and
// releases its patterns, and marks it changed: every run changed its weights.
void fntrainrunend(const Trainruntype* run, Netbasclass* net);

// A trained net as it stood before it is trained again, so that a stopped
// retraining can give it back unchanged: every threshold and weight, the
// rates, the error, the epochs and the trained and saved states.
struct Trainsnaptype {
  Boolean valid;
  std::vector<float> values;  // thresholds and weights, layer by layer
  Boolean trained, saved;
  long32 nit;
  float er, errte, lrnrte;
};
// Keeps the net's thresholds and weights and the states of was (the net's
// record before it took its training patterns) in snap (valid T).
void fntrainsnap(Netbasclass* net, const Netdattype* was, Trainsnaptype* snap);
// Ends the net's training as fntrainrunend does, then puts back what snap
// kept. F, and the weights reached kept, when snap is not valid or the net
// no longer has its shape.
Boolean fntrainrestore(const Trainsnaptype* snap, const Trainruntype* run, Netbasclass* net);

#endif
