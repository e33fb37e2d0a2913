// What the three competitive kinds (Hamming, ART1, Kohonen) share: their
// settings' defaults and ranges, the check of a training file's values, the
// prototypes a weight view shows, and the training run of the two kinds that
// learn by epochs. The desktop program and the command-line tool both run
// these; the training windows draw around the same steps.
#ifndef ENGINE_KINDS_KINDRUN_H
#define ENGINE_KINDS_KINDRUN_H

#include <string>

#include "base/talven.h"
#include "engine/netbas.h"
#include "engine/trainrun.h"

// Largest grid side and exemplar/category count a dialog offers; what the
// pool holds is checked apart (panels/netcheck).
const long32 KINDMAXNEU = 100000;
const long32 MAXNETSTEPS = 1000;  // MAXNET steps of one Hamming recall

// The documented defaults (sizes and progress 0).
void fnkinddefaults(Kindpartype* par);
// The record's settings with every 0 replaced by its default for a net of
// kind tp with m outputs on a rows x cols grid (HAM: eps 1/(2m); KOHONEN:
// sigma0 half the larger side).
void fnkindresolve(Kindpartype* par, Nettype tp, long32 m);
// Null when the record can build a net of its kind, else the reason (the
// sizes of the competitive kinds and their settings, a 0 taken as the
// default); null for the other kinds.
const char* fnkindparerror(const Netdattype* netdat);
// The same for settings as the user typed them: a 0 is no default but an
// error (the Build dialog and the command-line tool), but for eps and sigma0,
// whose 0 stands for 1/(2m) and half the larger side (an empty field, an
// option not given; the dialog and the tool refuse a 0 typed there).
const char* fnkindsettingerror(const Netdattype* netdat);
// Null when the training patterns held by net suit it, else the reason
// (count of Hamming exemplars, binary values of ART1).
const char* fnkindpaterror(Netbasclass* net);

// Prototypes, one per output neuron (k from 0): the Hamming exemplar e_k
// (unipolar nets: 0 and 1), the ART1 top-down pattern t_k, the Kohonen node
// weights w_k; ninneu values into values. F for another kind or k.
long32 fnkindnprototypes(Netbasclass* net);
Boolean fnkindprototype(Netbasclass* net, long32 k, float* values);

// A training run of an ART1 or Kohonen net holding its patterns. ART1: until
// an epoch changes no weight (trained) or the epoch limit; Kohonen: the
// epochs of its schedule left (a trained map starts it again), trained when
// it ran out.
struct Kindruntype {
  Boolean training;  // more steps to come
  Boolean trained;   // the run reached its end
  Boolean stable;    // ART1: the last epoch changed nothing
  long32 nit;        // epochs run in this run
  long32 limit;      // epochs this run may take
  float er;          // ART1: inputs that changed weights; Kohonen: quantisation error
  float er2;         // ART1: inputs not placed; Kohonen: topographic error
};
// Readies a run of at most epochs epochs (ART1; 0: the net's limit). For a
// Kohonen map epochs > 0 sets the schedule's length.
void fnkindrunbegin(Kindruntype* run, Netbasclass* net, long32 epochs);
// One whole epoch (TRSTEPEPOCH), or the run's end (TRSTEPMET, TRSTEPLIMIT),
// or TRSTEPIDLE after it.
Trainsteptype fnkindrunstep(Kindruntype* run, Netbasclass* net);
// Patterns [*next, *next + count) of the epoch; TRSTEPSLICE while it goes on.
// The weights equal those of whole epochs.
Trainsteptype fnkindrunslice(Kindruntype* run, Netbasclass* net, long32* next, long32 count);
// Stores the outcome in the net, which leaves training and releases its
// patterns, and marks it changed.
void fnkindrunend(const Kindruntype* run, Netbasclass* net);
// What a run did, in a line: "stable after 2 epochs, 0 inputs not placed",
// "trained 50 epochs, quantisation error 0.05, topographic error 0.1".
std::string fnkindruntext(Nettype tp, const Kindruntype& run);

#endif
