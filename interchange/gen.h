// Generated data sets: two spirals, two circles, Gaussian blobs of k classes,
// XOR with noise, N-bit parity, the n-m-n encoder and a sine to fit, made
// from a seed (the same file on every machine), and their split into a
// training, a validation and a test part. Coordinates are made in -1..1 and
// brought into the file's value range (0..1 when unipolar). Qt-free.
#ifndef INTERCHANGE_GEN_H
#define INTERCHANGE_GEN_H

#include <string>
#include <vector>

#include "base/talven.h"
#include "store/file.h"

enum Genkindtype : int16 {
  GENSPIRALS, GENCIRCLES, GENBLOBS, GENXOR, GENPARITY, GENENCODER, GENSINE, GENKINDS
};

// What to generate.
struct Gendattype {
  Genkindtype kind;
  long32 count;     // patterns; 0 for parity and encoder: each pattern once
  float noise;      // standard deviation of the Gaussian added, in -1..1 units (0 .. 1)
  uint32_t seed;
  long32 classes;   // blobs: classes (2 .. 10), one output each
  long32 size;      // parity: bits (1 .. 16); encoder: n (2 .. 64)
  Boolean unipol;   // values 0..1 (T) or -1..1
  // The file's columns marked binary (for nets of binary inputs or
  // outputs): only where every value is a level. Continuous by default, as
  // the nets are built.
  Boolean inbin, outbin;
};

// The kind's word on the command line ("spirals", ...), its name in the
// dialog ("Two spirals", ...); the kind of a word, F for none.
const char* fngenword(Genkindtype kind);
const char* fngenname(Genkindtype kind);
Boolean fngenkind(const std::string& word, Genkindtype* kind);
// The defaults of a kind (count, noise, classes, size; unipolar, seed 1).
void fngendefaults(Genkindtype kind, Gendattype* g);
// Why the record cannot be generated; null when it can.
const char* fngenerror(const Gendattype* g);

// The patterns: *shape gets the counts and flags of the file (fname, test,
// table untouched), *rows npat rows of its width. F with the reason.
Boolean fngenerate(const Gendattype* g, Netpattype* shape, std::vector<float>* rows, long32* npat,
                   std::string* why);

// The split "0.6,0.2,0.2" (two or three parts, each 0..1, the first above
// 0, together 1) into part[3]; F with the reason.
Boolean fnparsesplit(const std::string& text, double part[3], std::string* why);
// Rows of each part: the first two rounded, the last the rest.
void fnsplitcounts(long32 npat, const double part[3], long32 counts[3]);
// The rows in an order drawn from seed, so that each part mixes all classes.
void fnshufflerows(std::vector<float>* rows, long32 npat, long32 width, uint32_t seed);

// One file of a generated set: its kind and name, which rows it takes and
// whether it keeps their outputs (an input file has none).
struct Genfiletype {
  Filetype ftp;  // FPAT or FINP
  char name[9];
  long32 first, n;
};
// The files of name: all rows as the training file name, or with part (not
// null) the split: the training part as name (PATTERN), the validation part
// as name + "V" (PATTERN), the test part as the input file name (INPUT) and,
// with its outputs, as the labelled file name + "T" (PATTERN). A part of no
// rows makes no file. F with the reason when name leaves no room for the
// suffixes.
Boolean fngenplan(const char* name, long32 npat, const double* part, std::vector<Genfiletype>* files,
                  std::string* why);
// The set as a command makes it: generated, shuffled when split, planned.
Boolean fngenprepare(const Gendattype* g, const char* name, const double* part, Netpattype* shape,
                     std::vector<float>* rows, long32* npat, std::vector<Genfiletype>* files,
                     std::string* why);
// "PATTERN/X.PAT" or "INPUT/X.INP".
std::string fngenpath(const Genfiletype& f);

// Writes the files of the plan from the rows (of shape's width): each is
// replaced only when written whole. *said gets one line per file ("PATTERN/
// X.PAT: 120 patterns"); F with the reason (files written before stay).
Boolean fngenwrite(Fileclass* fs, const Netpattype& shape, const std::vector<float>& rows,
                   const std::vector<Genfiletype>& files, std::string* said, std::string* why);

#endif
