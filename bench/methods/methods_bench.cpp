// The training methods, side by side with FANN in one run.
//
//   methods_bench speed [--patterns N] [--reps R]   784-100-10 epochs: RPROP and batch over
//                                                   1, 2, 4, 8 and all threads; FANN's RPROP epoch
//   methods_bench xor [--seeds N]                   XOR 2-3-1 to MSE < 0.001: RPROP, online 0.7, FANN RPROP
//   methods_bench data DIR [--epochs E] [--hidden H] [--quickprop-rate X]
//                                                   FANN's diabetes, thyroid, mushroom (DIR/NAME.train,
//                                                   DIR/NAME.test): test accuracy of RPROP and Quickprop
//                                                   (Talven's Quickprop at rate X, default 4: FANN's
//                                                   tanh error function makes its slopes larger; FANN at its 0.7)
//
// Every figure is the median of R repetitions with the lowest and highest in
// brackets.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/labtest.h"
#include "engine/netbas.h"
#include "engine/trainrun.h"
#include "engine/workpool.h"

#ifdef HAVE_FANN
#include <floatfann.h>
#endif

namespace {

// Runs one of three comparisons picked by main and prints its results as a Markdown table.
// Talvennettype wraps the engine's net: the constructor builds it from a seed and hands it the
// patterns, fnmethod then sets the rule, and fnepoch trains one epoch per call. The XOR runs leave
// out the last two and drive the same net through a Trainruntype instead. FANN's half is compiled
// only with HAVE_FANN and gets the same patterns and layer sizes. Repeated figures go through
// fnspread, which needs at least one value.
double fnnow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Spreadtype {
  double med, lo, hi;
};

// Takes its vector by value, so the sort leaves the caller's order alone. For an even count the
// median is the upper of the two middle values: 1, 2, 3, 4 gives v[2] = 3. An empty vector is not
// allowed, since front and back would have nothing to return.
Spreadtype fnspread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

// A MULPER net of the sizes, its weights from seed, holding the patterns.
struct Talvennettype {
  Netbasclass net;
  Talvennettype(long32 nin, std::vector<long32> hid, long32 nout, long32 seed, const std::vector<float>& in,
                const std::vector<float>& out) {
    Netdattype d;
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.netname, "BENCH");
    d.nettp = MULPER;
    d.ninneu = nin;
    d.noutneu = nout;
    d.nhidlay = (long32)hid.size();
    for (size_t k = 0; k < hid.size(); k++) d.nhidneu[k] = hid[k];
    d.unipol = T;
    // The seed has to be set before fnbuild, because the weights are drawn from it; equal seeds
    // and sizes give equal starting weights.
    fnsetbuildseed(seed);
    net.fninit(&d);
    if (!net.fnbuild(&d)) {
      std::fprintf(stderr, "the net could not be built\n");
      std::exit(1);
    }
    // Reads the record back from the built net, so that the patterns are added to the net's own
    // data and not to the bare request above.
    net.fngetdat(&d);
    // The pattern count follows from the outputs alone: 600,000 target values at 10 outputs are
    // 60,000 patterns. in must hold nin values for each of them.
    d.npat = (long32)(out.size() / nout);
    // The patterns are copied into buffers from fnsysalloc, so the caller's vectors can serve for
    // the next net. The size is worked out in size_t and then narrowed to long32: 60,000 x 784
    // floats are 188,160,000 bytes, which fits.
    d.inpat = (float*)Memclass::fnsysalloc((long32)(in.size() * sizeof(float)));
    d.outpat = (float*)Memclass::fnsysalloc((long32)(out.size() * sizeof(float)));
    std::memcpy(d.inpat, in.data(), in.size() * sizeof(float));
    std::memcpy(d.outpat, out.data(), out.size() * sizeof(float));
    net.fnputtrainpat(&d);
  }
  // Starts from the rule's defaults and then sets threads and rate. The error target of 0 keeps a
  // reached target from ending the training, so the number of epochs is the caller's choice. Call
  // it before the first fnepoch.
  void fnmethod(Learntype rule, float rate, long32 threads) {
    Trmethodtype m;
    fnmethoddefaults(rule, &m);
    net.fnsetmethod(&m);
    net.fnsetthreads(threads);
    net.fnsetlrnrte(rate);
    net.fnseterrte(0.0f);
  }
  // Fetches a fresh record on each call and asks for a single epoch. The weights stay in the net,
  // so successive calls continue one training.
  float fnepoch() {
    Netdattype d;
    net.fngetdat(&d);
    d.nit = 1;
    net.fntrain(&d);
    return d.er;
  }
  ~Talvennettype() { net.fnreset(); }
};

// The generator's seed is fixed, so each run works on the same patterns. All inputs are drawn
// first, then one class per pattern, whose output alone is set to 1.
void fnrandomdata(long32 n, long32 nin, long32 nout, std::vector<float>* in, std::vector<float>* out) {
  std::mt19937 g(1);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  in->resize((size_t)n * nin);
  out->assign((size_t)n * nout, 0.0f);
  for (float& v : *in) v = u(g);
  for (long32 p = 0; p < n; p++) (*out)[(size_t)p * nout + g() % nout] = 1.0f;
}

// Returns the argument after the first match of name. The loop stops one short of the end, so an
// option given last without a value yields def and argv is not read past its end.
const char* fnarg(int argc, char** argv, const char* name, const char* def) {
  for (int i = 1; i + 1 < argc; i++)
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  return def;
}

// ---- epoch speed ------------------------------------------------------------

int fnspeed(long32 npat, int reps) {
  std::vector<float> in, out;
  fnrandomdata(npat, 784, 10, &in, &out);
  std::printf("784-100-10, %ld random patterns, %d epochs each (after one to warm up); %ld cores\n",
              (long)npat, reps, (long)fnworkcores());
  std::vector<long32> threads = {1, 2, 4, 8};
  // Adds a row for all cores unless the list already ends with that number: 16 cores give 1, 2, 4,
  // 8, 16.
  if (fnworkcores() != 8) threads.push_back(fnworkcores());
  // Medians at one thread, RPROP in [0] and batch in [1]. Thread count 1 must stay first in the
  // list, because every later row divides into this value; FANN's row uses one[0] too.
  double one[2] = {0, 0};
  std::printf("| method | threads | epoch s | speed-up | per thread |\n|---|---|---|---|---|\n");
  for (int r = 0; r < 2; r++) {
    Learntype rule = r == 0 ? LRPROP : LBATCH;
    for (long32 t : threads) {
      // A new net from the same seed for each thread count, so all rows start from the same
      // weights.
      Talvennettype tn(784, {100}, 10, 1, in, out);
      tn.fnmethod(rule, 1e-4f, t);
      // Runs outside the clock, so the one-time costs of a first epoch stay out of the median.
      tn.fnepoch();
      std::vector<double> secs;
      for (int k = 0; k < reps; k++) {
        double t0 = fnnow();
        tn.fnepoch();
        secs.push_back(fnnow() - t0);
      }
      Spreadtype s = fnspread(secs);
      if (t == 1) one[r] = s.med;
      // With 2.0 s at one thread and 0.5 s at four, this prints a speed-up of 4.00x and 1.00 per
      // thread.
      std::printf("| %s | %ld | %.3f (%.3f-%.3f) | %.2fx | %.2f |\n", fnlearnword(rule), (long)t, s.med, s.lo,
                  s.hi, one[r] / s.med, one[r] / s.med / t);
      std::fflush(stdout);
    }
  }
#ifdef HAVE_FANN
  struct fann* ann = fann_create_standard(3, 784, 100, 10);
  fann_set_activation_function_hidden(ann, FANN_SIGMOID);
  fann_set_activation_function_output(ann, FANN_SIGMOID);
  fann_set_training_algorithm(ann, FANN_TRAIN_RPROP);
  struct fann_train_data* data = fann_create_train(npat, 784, 10);
  for (long32 p = 0; p < npat; p++) {
    // FANN reaches each pattern through its own row pointer, so the flat vectors are copied row by
    // row.
    std::memcpy(data->input[p], &in[(size_t)p * 784], 784 * sizeof(float));
    std::memcpy(data->output[p], &out[(size_t)p * 10], 10 * sizeof(float));
  }
  fann_train_epoch(ann, data);
  std::vector<double> secs;
  // At most three timed epochs for FANN, whatever --reps asks for.
  int freps = reps < 3 ? reps : 3;
  for (int k = 0; k < freps; k++) {
    double t0 = fnnow();
    fann_train_epoch(ann, data);
    secs.push_back(fnnow() - t0);
  }
  Spreadtype s = fnspread(secs);
  std::printf("| FANN rprop (fann_train_epoch) | 1 | %.3f (%.3f-%.3f) | | Talven rprop, 1 thread: %.1fx faster |\n",
              s.med, s.lo, s.hi, s.med / one[0]);
  fann_destroy_train(data);
  fann_destroy(ann);
#endif
  return 0;
}

// ---- XOR from many seeds ----------------------------------------------------------

const std::vector<float> XORIN = {0, 0, 0, 1, 1, 0, 1, 1};
// Entry p is the target of XORIN[2p] and XORIN[2p + 1]: p = 2 has inputs 1, 0 and target 1.
const std::vector<float> XOROUT = {0, 1, 1, 0};
// A seed that needs more epochs than this counts as unsolved.
const long32 XORMAX = 100000;

// Epochs until MSE < 0.001 (E = 1/2 sum (t - o)^2 < 0.002), 0 when never.
long32 fntalvenxor(long32 seed, Learntype rule, float rate) {
  Talvennettype tn(2, {3}, 1, seed, XORIN, XOROUT);
  Trmethodtype m;
  fnmethoddefaults(rule, &m);
  tn.net.fnsetmethod(&m);
  Trainruntype run;
  // With four patterns and one output the MSE is sum / 4 and E is sum / 2, so MSE 0.001
  // corresponds to E = 0.002. The factor puts the target a hair lower, so that an error of exactly
  // 0.002 does not pass.
  fntrainrunstart(&run, &tn.net, 0.002f * (1.0f - 1e-6f), rate);
  // The steps do all the work, hence the empty body. The loop also ends at XORMAX, so run.trained
  // is needed to tell success from giving up.
  while (fntrainrunstep(&run, &tn.net, XORMAX) == TRSTEPEPOCH) {
  }
  return run.trained ? run.nit : 0;
}

#ifdef HAVE_FANN
// Gives a FANN net of the same sizes the weights of a Talven one (a bias
// weight is minus the threshold: the net input falls by the threshold).
void fncopyweights(Netbasclass* net, struct fann* ann) {
  std::vector<Neulisttype*> lists = {net->inlist};
  for (long32 k = 0; k < net->nhidlay; k++) lists.push_back(net->hidlist[k]);
  lists.push_back(net->outlist);
  std::vector<Neurontype*> byindex;  // FANN's numbering: each layer, then its bias neuron
  for (Neulisttype* l : lists) {
    for (Neulisttype* e = l; e; e = e->next) byindex.push_back(e->neu);
    // The null entry stands for the bias neuron. For 2-3-1 the inputs are 0 and 1, their bias 2,
    // the hidden units 3 to 5, their bias 6 and the output 7. The null after the output layer is
    // never looked up, as FANN has no bias there.
    byindex.push_back(nullptr);
  }
  unsigned n = fann_get_total_connections(ann);
  std::vector<struct fann_connection> con(n);
  fann_get_connection_array(ann, con.data());
  for (struct fann_connection& c : con) {
    Neurontype* to = byindex[c.to_neuron];
    Neurontype* from = byindex[c.from_neuron];
    if (!from) {
      c.weight = -to->thres;
      continue;
    }
    // Finds the weight by the identity of the sending neuron, so the order of the input list does
    // not matter.
    for (Neurontype::Ilisttype* i = to->neuinlist; i; i = i->next)
      if (i->prevneu == from) c.weight = i->weight;
  }
  fann_set_weight_array(ann, con.data(), n);
}

// Epochs of FANN's RPROP until MSE < 0.001, 0 when never: from the weights
// of a Talven net of the seed (same) or from FANN's own draw in -0.1..0.1.
long32 fnfannxor(unsigned seed, bool same) {
  struct fann* ann = fann_create_standard(3, 2, 3, 1);
  std::srand(seed);  // after the create, which seeds from the clock or /dev/urandom
  fann_set_activation_function_hidden(ann, FANN_SIGMOID);
  fann_set_activation_function_output(ann, FANN_SIGMOID);
  fann_set_training_algorithm(ann, FANN_TRAIN_RPROP);
  if (same) {
    // This net only lends its starting weights. They are copied before the block ends, so its
    // destruction does not affect ann.
    Talvennettype tn(2, {3}, 1, seed, XORIN, XOROUT);
    fncopyweights(&tn.net, ann);
  } else {
    fann_randomize_weights(ann, -0.1f, 0.1f);
  }
  struct fann_train_data* data = fann_create_train(4, 2, 1);
  for (int p = 0; p < 4; p++) {
    data->input[p][0] = XORIN[2 * p];
    data->input[p][1] = XORIN[2 * p + 1];
    data->output[p][0] = XOROUT[p];
  }
  long32 done = 0;
  for (long32 e = 1; e <= XORMAX; e++) {
    float mse = fann_train_epoch(ann, data);
    if (mse < 0.001f) {
      done = e;
      break;
    }
  }
  fann_destroy_train(data);
  fann_destroy(ann);
  return done;
}
#endif

// Zeros mark unsolved seeds: they count in the total but not in the median, so 120, 0, 80 prints
// 2/3 and 120. The check for an empty list keeps fnspread from getting no values. The time covers
// the unsolved seeds as well.
void fnxorrow(const char* what, const std::vector<long32>& epochs, double secs) {
  std::vector<double> ok;
  for (long32 e : epochs)
    if (e > 0) ok.push_back((double)e);
  std::printf("| %s | %zu/%zu | %s | %.2f s |\n", what, ok.size(), epochs.size(),
              ok.empty() ? "-" : std::to_string((long)fnspread(ok).med).c_str(), secs);
}

int fnxor(long32 seeds) {
  std::printf("XOR 2-3-1, 0/1 data, logistic units, MSE < 0.001 within %ld epochs, %ld seeds\n", (long)XORMAX,
              (long)seeds);
  std::printf("| method | seeds solved | median epochs | time |\n|---|---|---|---|\n");
  struct Ruletype {
    const char* what;
    Learntype rule;
    float rate;
  } rules[] = {{"Talven RPROP", LRPROP, 0.7f}, {"Talven online, rate 0.7", LONLINE, 0.7f}};
  for (const Ruletype& r : rules) {
    std::vector<long32> ep;
    double t0 = fnnow();
    for (long32 s = 1; s <= seeds; s++) ep.push_back(fntalvenxor(s, r.rule, r.rate));
    fnxorrow(r.what, ep, fnnow() - t0);
  }
#ifdef HAVE_FANN
  std::vector<long32> ep;
  double t0 = fnnow();
  for (long32 s = 1; s <= seeds; s++) ep.push_back(fnfannxor((unsigned)s, false));
  fnxorrow("FANN RPROP", ep, fnnow() - t0);
  ep.clear();
  t0 = fnnow();
  // The time of this row includes building a Talven net and copying its weights for each seed.
  for (long32 s = 1; s <= seeds; s++) ep.push_back(fnfannxor((unsigned)s, true));
  fnxorrow("FANN RPROP from Talven's starting weights", ep, fnnow() - t0);
#endif
  return 0;
}

// ---- FANN's benchmark data ----------------------------------------------------------

// A FANN data file: "count inputs outputs", then an input line and an output
// line per pattern. F when it is not one.
bool fnreadfann(const std::string& path, long32* nin, long32* nout, std::vector<float>* in,
                std::vector<float>* out) {
  std::ifstream f(path);
  long n;
  // A file that cannot be opened fails here too, at the first read. Counts below 1 are refused, so
  // callers may divide by nout.
  if (!(f >> n >> *nin >> *nout) || n < 1 || *nin < 1 || *nout < 1) return false;
  in->resize((size_t)n * *nin);
  out->resize((size_t)n * *nout);
  for (long p = 0; p < n; p++) {
    for (long32 k = 0; k < *nin; k++)
      if (!(f >> (*in)[(size_t)p * *nin + k])) return false;
    for (long32 k = 0; k < *nout; k++)
      if (!(f >> (*out)[(size_t)p * *nout + k])) return false;
  }
  return true;
}

// The share of test patterns answered right: the largest output's class
// (one output: above 0.5).
double fnaccuracyof(const std::vector<float>& got, const std::vector<float>& want, long32 nout) {
  long32 n = (long32)(want.size() / nout), right = 0;
  for (long32 p = 0; p < n; p++) {
    const float* g = &got[(size_t)p * nout];
    const float* w = &want[(size_t)p * nout];
    long32 gc = 0, wc = 0;
    // With a single output the largest one would always be number 0 and every answer would count
    // as right, hence the threshold.
    if (nout == 1) {
      gc = g[0] > 0.5f;
      wc = w[0] > 0.5f;
    } else {
      // The strict comparison keeps the lowest index on a tie: 0.2, 0.7, 0.7 gives class 1.
      for (long32 k = 1; k < nout; k++) {
        if (g[k] > g[gc]) gc = k;
        if (w[k] > w[wc]) wc = k;
      }
    }
    right += gc == wc;
  }
  return n > 0 ? (double)right / n : 0.0;
}

int fndata(const std::string& dir, long32 epochs, long32 hidden, int reps, float qrate) {
  std::printf("FANN's benchmark data (train/test files as given), one hidden layer of %ld logistic units, "
              "%ld epochs, test accuracy in %% over %d seeds; Talven's Quickprop at rate %g\n", (long)hidden,
              (long)epochs, reps, (double)qrate);
  std::printf("| data | Talven RPROP | FANN RPROP | Talven Quickprop | FANN Quickprop |\n|---|---|---|---|---|\n");
  for (const char* name : {"diabetes", "thyroid", "mushroom"}) {
    long32 nin, nout, tin, tout;
    std::vector<float> in, out, testin, testout;
    // The test patterns run through a net built to the training file's sizes, so both files must
    // agree. A data set that fails gets its own row and the others still run.
    if (!fnreadfann(dir + "/" + name + ".train", &nin, &nout, &in, &out) ||
        !fnreadfann(dir + "/" + name + ".test", &tin, &tout, &testin, &testout) || tin != nin || tout != nout) {
      std::printf("| %s | not readable in %s | | | |\n", name, dir.c_str());
      continue;
    }
    // Indexed as 2 * q for Talven and 2 * q + 1 for FANN, with q = 0 for RPROP and 1 for
    // Quickprop, which is the column order of the header.
    std::vector<double> acc[4];
    for (int s = 1; s <= reps; s++) {
      for (int q = 0; q < 2; q++) {
        Learntype rule = q == 0 ? LRPROP : LQUICKPROP;
        Talvennettype tn(nin, {hidden}, nout, s, in, out);
        tn.fnmethod(rule, q == 0 ? 0.7f : qrate, 0);
        for (long32 e = 0; e < epochs; e++) tn.fnepoch();
        std::vector<float> got(testout.size());
        for (size_t p = 0; p < testout.size() / nout; p++)
          tn.net.fnpereval(&testin[p * nin], &got[p * nout]);
        acc[2 * q].push_back(100.0 * fnaccuracyof(got, testout, nout));
#ifdef HAVE_FANN
        struct fann* ann = fann_create_standard(3, nin, hidden, nout);
        std::srand((unsigned)s);  // after the create, which seeds itself
        fann_set_activation_function_hidden(ann, FANN_SIGMOID);
        fann_set_activation_function_output(ann, FANN_SIGMOID);
        fann_set_training_algorithm(ann, q == 0 ? FANN_TRAIN_RPROP : FANN_TRAIN_QUICKPROP);
        fann_randomize_weights(ann, -0.1f, 0.1f);
        struct fann_train_data* data = fann_create_train((unsigned)(out.size() / nout), nin, nout);
        for (size_t p = 0; p < out.size() / nout; p++) {
          std::memcpy(data->input[p], &in[p * nin], nin * sizeof(float));
          std::memcpy(data->output[p], &out[p * nout], nout * sizeof(float));
        }
        for (long32 e = 0; e < epochs; e++) fann_train_epoch(ann, data);
        for (size_t p = 0; p < testout.size() / nout; p++) {
          // fann_run returns a pointer to the net's own output array, which the next call
          // overwrites, so each result is copied at once.
          float* o = fann_run(ann, &testin[p * nin]);
          std::memcpy(&got[p * nout], o, nout * sizeof(float));
        }
        acc[2 * q + 1].push_back(100.0 * fnaccuracyof(got, testout, nout));
        fann_destroy_train(data);
        fann_destroy(ann);
#else
        // Fills the column without FANN, so that fnspread below never gets an empty list.
        acc[2 * q + 1].push_back(0.0);
#endif
      }
    }
    std::printf("| %s (%ld-%ld-%ld) |", name, (long)nin, (long)hidden, (long)nout);
    for (int k : {0, 1, 2, 3}) {
      Spreadtype s = fnspread(acc[k]);
      std::printf(" %.2f (%.2f-%.2f) |", s.med, s.lo, s.hi);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  int reps = std::atoi(fnarg(argc, argv, "--reps", "5"));
  // atoi gives 0 for text that is no number; at least one repetition is needed for fnspread to
  // have a value.
  if (reps < 1) reps = 1;
  if (what == "speed") return fnspeed(std::atol(fnarg(argc, argv, "--patterns", "60000")), reps);
  if (what == "xor") return fnxor(std::atol(fnarg(argc, argv, "--seeds", "100")));
  // Without DIR this falls through to the usage line and exit code 2.
  if (what == "data" && argc > 2)
    return fndata(argv[2], std::atol(fnarg(argc, argv, "--epochs", "200")),
                  std::atol(fnarg(argc, argv, "--hidden", "16")), reps,
                  (float)std::atof(fnarg(argc, argv, "--quickprop-rate", "4")));
  std::fprintf(stderr, "usage: methods_bench speed|xor|data DIR [options]\n");
  return 2;
}
