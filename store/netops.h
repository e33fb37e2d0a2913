// The steps of the net commands that follow their dialogs, shared by the
// desktop program and the command-line tool: load, build, save, train (the
// one-step kinds; perceptrons train through engine/trainrun) and test. Each
// reports a failure by the numbered messages it shows through msg, and
// brackets its long steps by the busy window through busy (1..8 a busy
// text, 0 off). Both hooks may be null.
#ifndef STORE_NETOPS_H
#define STORE_NETOPS_H

#include <vector>
#include <string>

#include "base/talven.h"
#include "engine/net.h"
#include "store/file.h"

struct Netopstype {
  Netclass* reg;
  Fileclass* fs;
  void (*msg)(int n);
  void (*busy)(long32 state);
};

// Loads net netdat->netname from its file into a new net of the registry
// (netdat->netnr), saved; a net that fails half-way is removed again.
Boolean fnopload(Netopstype* ops, Netdattype* netdat);
// Builds the defined net netdat->netnr from the record's sizes and flags,
// its random weights from netdat->seed (-1: the clock); unsaved. A net that
// cannot be built is removed from the registry.
Boolean fnopbuild(Netopstype* ops, Netdattype* netdat);
// Writes net netdat->netnr to its file (overwriting it) and marks it saved.
Boolean fnopsave(Netopstype* ops, Netdattype* netdat);
// Hands net netdat->netnr its training file: the record describes the net
// (rates included) and the net is in training. On failure it is not.
Boolean fnoptrainpat(Netopstype* ops, Netdattype* netdat);
// Reads the pattern file PATTERN/name.PAT, which must have the inputs and
// outputs of the net netdat describes (a validation or labelled file):
// *npat rows into blocks of Memclass::fnsysalloc that the caller owns. F
// with the store's reason (file, line, what) and no blocks.
Boolean fnoppatfile(Fileclass* fs, const Netdattype* netdat, const char* name, long32* npat,
                    float** inpat, float** outpat);
// The net leaves training with the record's trained flag, count and error.
Boolean fnopgiveback(Netopstype* ops, Netdattype* netdat);
// Trains a Hopfield or BAM net that holds its patterns, in one step, gives
// it back and marks it unsaved.
Boolean fnoptrainonce(Netopstype* ops, Netdattype* netdat);
// Trains an ART1 or Kohonen net that holds its patterns by a whole run of
// engine/kinds/kindrun (epochs 0: the net's own), gives it back and marks
// it unsaved; errors (may be null) gets the measure of every epoch.
struct Kindruntype;
Boolean fnoptrainepochs(Netopstype* ops, Netdattype* netdat, long32 epochs, Kindruntype* run,
                        std::vector<float>* errors);
// What a Hopfield or BAM net's training says: "NAME learned 3 patterns".
std::string fnlearnedtext(const char* name, long32 npat);
// Recalls every input of the net's input file and writes the result file.
Boolean fnoptest(Netopstype* ops, Netdattype* netdat);
// Watches a test between its steps: fnbefore once the inputs are loaded,
// fnafter once the test succeeded, while the record still holds the
// inputs and results (before the result file releases them). Either may be null.
struct Testwatchtype {
  void (*fnbefore)(void* ctx, Netdattype* netdat);
  void (*fnafter)(void* ctx, Netdattype* netdat);
  void* ctx;
};
// fnoptest, watched (watch may be null).
Boolean fnoptestwatched(Netopstype* ops, Netdattype* netdat, const Testwatchtype* watch);
// fnoptest on npat given inputs (copied) instead of the input file: the
// result file as fnoptest writes it.
Boolean fnoptestinputs(Netopstype* ops, Netdattype* netdat, long32 npat, const float* in);

#endif
