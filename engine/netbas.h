// The net data model, the per-net block pool and the net object.
#ifndef ENGINE_NETBAS_H
#define ENGINE_NETBAS_H

#include "base/talven.h"
#include "engine/trmethod.h"

// Transfer function of a neuron.
enum Functype : int16 {
  HLIM = 0,   // hard limiter: x>0 -> 1, x<0 -> 0 (uni) / -1 (bi), x=0 -> 0.5 (uni) / 0 (bi)
  THRES = 1,  // threshold (step): x>=0 -> 1, x<0 -> 0 (uni) / -1 (bi); net input reset
  SIGM = 2,   // sigmoid: 1/(1+e^-x) (uni), 2/(1+e^-x)-1 (bi)
  INP = 3     // input neuron: output = net input, which stays clamped
};

// Kind of net.
enum Nettype : int16 {
  HOP = 0,
  HAM = 1,
  BAM = 2,
  CARGROS = 3,
  PER = 4,
  MULPER = 5,
  KOHONEN = 6,
  NOTP = 7
};

const long32 MAXHIDLAY = 999;   // hidden layers per net
const long32 MAXLISTNEL = 100;  // objects in a numbered list
const long32 NETNAMELEN = 8;    // characters of a net name
const int NETDECIMALS = 4;      // decimals of a weight or threshold in a net file
const long32 MEMBLOCKSIZE = 16384;
const long32 MEMMAXBLOCKS = 2048;  // the least the pool limit may be (32 MiB)

// The most pool blocks one net may take: a setting of the process, by
// default a quarter of the machine's memory (never less than
// MEMMAXBLOCKS). fnsetpoolmaxblocks clamps to MEMMAXBLOCKS .. the
// machine's memory; 0 restores the default.
long32 fnpoolmaxblocks();
void fnsetpoolmaxblocks(long32 blocks);
// The machine's memory in pool blocks (0 when it cannot be told).
long32 fnmachineblocks();
const long32 MAXSTABIT = 999999;  // iterations of one stability test

struct Neurontype {
  struct Olisttype {  // outgoing connection
    Neurontype* nextneu;
    Olisttype* next;
  };
  struct Ilisttype {  // incoming connection; the weight lives here
    Neurontype* prevneu;
    float weight;
    Ilisttype* next;
  };
  Olisttype* neuoutlist;
  Ilisttype* neuinlist;
  long32 nr;
  Boolean unipol;
  float outval;
  float inval;  // net input; the error term during backpropagation
  float thres;
  Functype func;
  Boolean updated;
};

struct Neulisttype {  // layer element
  Neurontype* neu;
  Neulisttype* next;
};

// Settings and progress of the competitive kinds (HAM, CARGROS, KOHONEN);
// the other kinds leave them alone. In a record a 0 stands for the default
// (fnkinddefaults in engine/kinds/kindrun.h); a built net holds the values
// in use.
struct Kindpartype {
  float eps;         // HAM: MAXNET inhibition in (0, 1/m); default 1/(2m)
  float rho;         // CARGROS: vigilance in (0, 1]; default 0.7
  float lpar;        // CARGROS: L > 1; default 2
  long32 rows;       // KOHONEN: grid rows
  long32 cols;       // KOHONEN: grid columns
  float alpha0;      // KOHONEN: learning rate of the first epoch; default 0.5
  float alpha1;      //   and of the last; default 0.01
  float sigma0;      // KOHONEN: neighbourhood radius of the first epoch; default half the larger side
  float sigma1;      //   and of the last; default 1
  Boolean expdecay;  // KOHONEN: rate and radius fall exponentially (T) or linearly (F)
  long32 epochs;     // CARGROS: epoch limit of a run; KOHONEN: epochs of the schedule; default 100
  long32 done;       // CARGROS, KOHONEN: epochs trained so far
  long32 nclass;     // KOHONEN: output columns of the training patterns, the classes that
                     //   label the nodes (a node's threshold holds its label, 0 none)
};

struct Netdattype {
  long32 netnr;
  char netname[NETNAMELEN + 1];
  char newname[NETNAMELEN + 1];
  Nettype nettp;
  Boolean saved;
  long32 ninneu;
  long32 nhidlay;
  long32 nhidneu[MAXHIDLAY];
  long32 noutneu;
  Boolean unipol;
  Boolean inbin;
  Boolean outbin;
  Neulisttype* inlist;
  Neulisttype** hidlist;  // the net's own array of hidden-layer heads
  Neulisttype* outlist;
  long32 npat;
  long32 nit;
  float er;
  float* inpat;
  float* outpat;
  Boolean trained;
  float lrnrte;
  float errte;
  long32 seed;  // Build: random seed 0..65535 of the weights, -1 from the clock
  Kindpartype kindpar;  // HAM, CARGROS, KOHONEN: Build in, engine out, net file
  Trmethodtype trmethod;  // perceptron kinds: the learning rule and its parameters
};

struct Listdateltype {
  long32 netnr;
  char netname[NETNAMELEN + 1];
  Nettype nettp;
  Boolean saved;
  Boolean trained;
  long32 ninneu;
  long32 noutneu;
};

struct Listdattype {
  long32 nnet;
  Listdateltype list[MAXLISTNEL];
  long32 chosennr;
  Boolean view;
  char labname[NETNAMELEN + 1];  // Test: a labelled pattern file to test instead, "" none
};

// The block pool: neurons, connections and layer elements are bump-allocated
// from blocks of 16384 bytes (at most fnpoolmaxblocks) and released only as
// a whole. The table of blocks grows as blocks are added.
// Every allocation is rounded up to 8 bytes; the block arithmetic counts the
// rounded sizes.
class Memclass {
 public:
  Memclass();
  ~Memclass();  // releases what fnresetmem has not

  void fninitmem();               // index 0, one block (entry null if refused)
  char* fnalloc(long32 size);     // null: size 0 or > 16384, no block, limit, Suspend
  char* fntempalloc(long32 size); // separate system block; null if refused or size < 1
  void fntempfree(char* p);       // null is ignored
  void fnresetmem();              // releases every block; index -1
  Boolean fnabort();              // F when the user chose Suspend

  // Test seam: the n-th system allocation from now (pool blocks, temporary
  // blocks, scratch vectors of every net) is refused; 0 switches it off.
  static void fnfailalloc(long32 n);
  // Test seam: number of system allocations made by the engine and not yet
  // returned.
  static long32 fnlivealloc();
  // The engine's system allocation and release, counted and failable.
  static char* fnsysalloc(long32 size);
  static void fnsysfree(char* p);

  char** memar;      // the blocks; entries up to memcap, null beyond index
  long32 memcap;     // entries of memar
  long32 index;
  long32 restsize;
  long32 memindex;

 private:
  Boolean fnmemroom(long32 k);  // memar holds entry k (grown if need be)
  Memclass(const Memclass&) = delete;
  Memclass& operator=(const Memclass&) = delete;
};

struct Fastnettype;  // contiguous copy of a perceptron while it trains
struct Gradnettype;  // the same for the rules other than plain online
class Netbasclass;

// An observer of the iteration to stability: called with sweep 0 after the
// single pass that sets the starting state, then after every further sweep
// with its number (1, 2, ...). It may read the neurons' outputs and must
// change nothing in the net.
struct Recordertype {
  void (*fnrecord)(void* ctx, Netbasclass* net, long32 sweep);
  void* ctx;
};

// A net: its description, layers and training state; base class is its pool.
class Netbasclass : public Memclass {
 public:
  Netbasclass();
  ~Netbasclass();  // also releases pattern blocks still attached

  // Pattern blocks handed to a net (inpat, outpat) are allocated with
  // Memclass::fnsysalloc; the net releases them with Memclass::fnsysfree.

  // Construction and queries.
  void fninit(Netdattype* netdat);
  Boolean fnbuild(Netdattype* netdat);
  Boolean fnbuildhop(Netdattype* netdat);
  Boolean fnbuildham(Netdattype* netdat);
  Boolean fnbuildbam(Netdattype* netdat);
  Boolean fnbuildcargros(Netdattype* netdat);
  Boolean fnbuildper(Netdattype* netdat);
  Boolean fnbuildmulper(Netdattype* netdat);
  Boolean fnbuildkohonen(Netdattype* netdat);
  Neurontype* fngetneuron(long32 nr, Boolean neutp, Functype func);
  Neurontype::Olisttype* fngetneuoutlist(Neurontype* neu);
  Neurontype::Ilisttype* fngetneuinlist(Neurontype* neu, float w);
  Neulisttype* fngetnetlist(long32 nr, Boolean neutp, Functype func);
  Boolean fncondirlay(Neulisttype* tlist, Neulisttype* tlist2);
  Boolean fnconlay(Neulisttype* prevlist, Neulisttype* nextlist, Boolean randm);
  Boolean fngetdat(Netdattype* netdat);
  void fngetlistdat(Listdateltype* listel);
  Boolean fncompname(const char* name);
  void fnreset();

  // Evaluation and testing.
  void fnresetnet();
  void fnresetneu(Neurontype* neuron);
  void fnsetinput(const float* input);
  void fnresetinput();
  void fnupdatenet();
  void fnupdatneu(Neurontype* neuron);
  void fncalcnet();
  void fncalcneu(Neurontype* neuron);
  void fngetoutput(float* output);
  Boolean fncomp(const float* oldout, const float* out);
  long32 fneval(const float* input, float* output);
  long32 fnpereval(const float* input, float* output);
  long32 fnstabeval(const float* input, float* output);
  void fngethidval(long32 nhidnr, float* valvec);
  long32 fntest(Netdattype* netdat);
  Boolean fnputtrainpat(Netdattype* netdat);
  Boolean fnputtrainres(Netdattype* netdat);
  void fnputviewpat(Netdattype* netdat);  // while training, inpat keeps the training blocks
  void fnrmviewpat();  // blocks of views still open stay alive
  Boolean fnabort();

  // Hopfield and BAM training.
  int16* fnhopweight();
  Boolean fntrainhop();
  int16* fnbamweight();
  Boolean fntrainbam();

  // Perceptron and backpropagation training.
  Boolean fntrain(Netdattype* netdat);
  Boolean fntrainper(Netdattype* netdat);
  Boolean fntrainmulper(Netdattype* netdat);
  // Online training of PER and MULPER nets in slices, so that events can be
  // handled between them: trains patterns [first, first + count) of an
  // epoch (count clipped to the patterns left). A slice at pattern 0 begins
  // an epoch; any other must begin where the last slice ended, else F and
  // nothing is trained. The slice that ends the epoch sets nit 1 and the
  // epoch's error, in the net and in netdat; before it nit is 0 and er stays
  // that of the last epoch. Epochs in slices of any sizes give the bits of
  // whole epochs. The records hold the current weights after every slice.
  Boolean fntrainslice(Netdattype* netdat, long32 first, long32 count);
  // ART1 and Kohonen nets: up to netdat->nit epochs (ART1 stops after an
  // epoch that changed no weight, Kohonen at the end of its schedule), and
  // the same in slices as fntrainslice. er: ART1 inputs that changed
  // weights, Kohonen quantisation error; er2 the other measure.
  Boolean fnkindepochs(Netdattype* netdat);
  Boolean fnkindslice(Netdattype* netdat, long32 first, long32 count);
  void fnbackprop(const float* dout);
  void fncalcdelta(Neurontype* neuron, float delta);
  void fnupdatweights(Neurontype* neuron);
  void fnseterrte(float rate);
  void fnsetlrnrte(float rate);
  Boolean fnistraining();
  Boolean fnistrained();
  void fnsetsaved(Boolean savstat);

  // The learning rule of the perceptron kinds (kept with the net, and in its
  // file unless it is plain online); the rule's state starts again.
  void fnsetmethod(const Trmethodtype* m);
  // The rule's state (RPROP steps, last slopes and changes, the shuffled
  // order's generator) starts again: a new training run.
  void fnrestartmethod();
  // Threads of the epochs that split their patterns; 0: every core. The
  // weights do not depend on it.
  void fnsetthreads(long32 n);
  // The error sum over npat patterns of the net's shape on its present
  // weights, as an epoch measures it but without learning; F when the net
  // has not the layered shape or memory was refused.
  Boolean fnpatternerror(long32 npat, const float* in, const float* out, float* er);
  // The same pass in parts: patterns [first, last) of npat (first 0 begins
  // it); *er is set when last is npat, the same bits as one whole pass.
  Boolean fnpatternerrorpart(long32 npat, const float* in, const float* out, long32 first,
                             long32 last, float* er);

  // Test seam: F makes training use only the record-based form.
  void fnsetfast(Boolean on);
  // Observes fnstabeval from now on; null ends it. The recorder is not owned.
  void fnsetrecorder(const Recordertype* rec);
  // Every writer of weights, thresholds, functions or connections calls it
  // (the builders and the trainings do), so that training reloads its
  // contiguous layout from the records.
  void fnchanged();

  char netname[NETNAMELEN + 1];
  Nettype nettp;
  Boolean saved;
  Boolean unipol;
  Boolean inbin;
  Boolean outbin;
  long32 ninneu;
  long32 nhidlay;
  long32 nhidneu[MAXHIDLAY];
  long32 noutneu;
  Neulisttype* inlist;
  Neulisttype* hidlist[MAXHIDLAY];
  Neulisttype* outlist;
  Boolean training;
  long32 npat;
  float* inpat;
  float* outpat;
  float* out;
  Boolean trained;
  long32 nit;
  float lrnrte;
  float errte;
  float er;
  uint64_t nchange;  // bumped by fnchanged
  Kindpartype kindpar;  // HAM, CARGROS, KOHONEN: the settings in use
  float er2;  // ART1: inputs not placed in the last epoch; Kohonen: its topographic error
  Trmethodtype trmethod;
  long32 nthreads;   // fnsetthreads

 private:
  Netbasclass(const Netbasclass&) = delete;
  Netbasclass& operator=(const Netbasclass&) = delete;

  long32 fnnneu();                   // neurons in all layers
  Neulisttype* fnlayer(long32 k);    // layer k: 0 input, 1.. hidden, last output
  long32 fnnlayer();                 // number of layers
  Boolean fnallocstack();
  Boolean fnlayered();               // every neuron in every sweep, marks uniform
  Boolean fnreachboth(long32 n, Boolean mark);  // all n neurons on an input-output path
  void fnsweep(Boolean layered);
  void fnresetphase(Boolean layered);
  void fnupdatephase(Boolean layered);
  void fncalcphase(Boolean layered);
  long32 fnevalonce(const float* input, float* output, Boolean layered);
  void fntransfer(Neurontype* neu);
  void fnperrule(const float* target);
  void fnepochs(Netdattype* netdat, Boolean mulper);
  Boolean fntrainbegin(Boolean* onfast, float** scratch);
  void fntrainend(Boolean onfast, float* scratch, Boolean mulper, Boolean ran);
  float fnpatterns(long32 first, long32 last, Boolean mulper, float er, Boolean onfast,
                   float* scratch);
  void fnfreefast();
  Boolean fnisviewblock(const float* p);
  void fnfreeown(float* p);       // releases p unless a view still uses it
  void fnfreetrainblocks();       // inpat, outpat unless they are view blocks
  void fntakeblocks(Netdattype* netdat);

  // Every block handed over for viewing stays alive until the last view is
  // removed: each graph window keeps its own pointers to its blocks, and a
  // net may be viewed while it trains or by several windows at once.
  float* viewblocks[2 * (MAXLISTNEL + 1)];
  long32 nviewblocks;
  long32 nviews;

  Neurontype** stack;   // explicit walk stack, one entry per neuron
  long32 stacksize;
  // fnreachboth's last answer, valid while nchange and stacksize are unchanged
  uint64_t reachstamp = ~uint64_t(0);
  long32 reachsize = -1;
  Boolean reachok = F;
  Fastnettype* fast;    // contiguous layout while training
  Gradnettype* grad;    // the layout of the other rules
  long32 slicenext;     // next pattern of an epoch trained in slices; 0 none
  float sliceer;        // that epoch's error so far
  float sliceer2;       // and its second measure (ART1, Kohonen)
  void fnkindpatterns(long32 first, long32 last);
  void fnkindepochend();
  Boolean usefast;
  const Recordertype* recorder;  // null: fnstabeval is not observed
};

// Layer sizes the builders accept: at least one neuron, and few enough that
// the counts of the whole net stay within 32 bits.
Boolean fnvalidcount(long32 n);
// Creates one layer of n neurons of net numbered from *nr on; null on failure.
Neulisttype* fnmakelayer(Netbasclass* net, long32 n, long32* nr, Boolean neutp, Functype func);

// Pseudo-random numbers of the builders: s = s * 22695477 + 1, bits 16..30.
void randomize();            // seeds with the low 16 bits of the time in seconds
int16 random(int16 num);     // r * num / 32768, 0..num-1 for num 1..32767
void fnseedrandom(uint32_t seed);
// The seed of the builders' next randomize() calls: 0..65535 starts the
// generator exactly where a time with those low 16 bits would; -1 (the
// default, and any other value) takes the time.
void fnsetbuildseed(long32 seed);
// The seed the last randomize() started from; -1 before the first.
long32 fnlastseed();
// Puts back a seed fnlastseed had (a net built from its file has no seed of its own).
void fnsetlastseed(long32 seed);
// Test seam: with fixed T, randomize() seeds with seed instead of the time.
void fnfixrandomize(Boolean fixed, uint32_t seed);

#endif
