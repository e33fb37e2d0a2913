// CSV import and export of pattern files. A CSV file has one pattern a row,
// its values separated by commas, semicolons or tabs (the first line
// decides), an optional header row, numbers written with a decimal point
// (or a decimal comma where commas do not separate). Values are
// checked as the pattern files check them (binary values, range by
// polarity); a refused file names the line and column. A column of class
// names may become one-hot outputs, and the inputs may be scaled into the
// value range. Files are read and written a block at a time, so their size
// is not bounded by memory. Qt-free.
#ifndef INTERCHANGE_CSV_H
#define INTERCHANGE_CSV_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/talven.h"
#include "store/file.h"

enum Csvscaletype : int16 {
  CSVNOSCALE,  // the values as they are
  CSVMINMAX,   // each input's minimum to maximum onto the value range
  CSVZSCORE    // (value - mean) / standard deviation / 3, clipped to -1..1, onto the range
};

// How the inputs of a file were scaled, one pair per input (minimum and
// maximum, or mean and standard deviation over the rows), and the classes of
// its class column in the order of the outputs. Kept beside the pattern file
// ("PATTERN/NAME.SCL") so that later files can be made the same way.
struct Csvscalingtype {
  Csvscaletype method = CSVNOSCALE;
  Boolean unipol = T;
  std::vector<double> a, b;
  std::vector<std::string> classes;
};

// What to make of the CSV columns.
struct Csvopttype {
  long32 classcol = 0;                 // 1-based column of class names; 0: none
  Csvscaletype scale = CSVNOSCALE;     // scaling found from this file's inputs
  const Csvscalingtype* like = nullptr;  // or the scaling (and classes) of another file
  // T: the scan checks every value (for a question asked before the file
  // is written); F: without a class column or scaling it only counts the
  // rows, and the conversion checks them.
  Boolean check = T;
  char sep = 0;           // the separator; 0: the first line tells (a tab, ';' or ',')
  Boolean exact = F;      // T: a value three decimals would change refuses the file
  // T: a FANN data file instead, its first line the counts of patterns,
  // inputs and outputs, then for each pattern a line of its inputs and a
  // line of its outputs (numbers as C writes them); the counts are the file's.
  Boolean fann = F;
};

// An import in its two passes. fncsvscan reads the file once and checks
// every row; with a class column it finds the classes (sorted: numerically
// when all are numbers) and, unless netpat gives them, the counts (inputs:
// the other columns; outputs: one per class); with scaling it finds the
// scaling. fncsvconvert reads the file again and writes the pattern file
// netpat describes (replaced only when written whole). Memory: a block and
// the longest line.
struct Csvimporttype {
  Csvopttype opt;
  long32 npat = 0;
  Csvscalingtype scaling;  // as found, or the one given (opt.like)
  long32 clipped = 0;      // input values the scaling clipped
  long32 rounded = 0;      // values of the file three decimals change (scaled inputs apart)
  float maxchange = 0;     // the largest such change
  Boolean refused = F;     // the conversion refused them (opt.exact): nothing written
  Fileclass fs;            // the number texts
  std::shared_ptr<std::FILE> spool;  // a piped file, kept for the second pass
};
Boolean fncsvscan(const char* path, Netpattype* netpat, Csvimporttype* imp, std::string* why);
// The fields of the file's first data row (the separator as the first line
// tells); 0 when it cannot be read or has no row.
long32 fncsvcolumns(const char* path);
// The inputs proposed for a file of ncol columns with nout outputs: the
// other columns, at least 1.
long32 fncsvproposedinputs(long32 ncol, long32 nout);
Boolean fncsvconvert(Fileclass* fs, const char* path, Netpattype* netpat, Csvimporttype* imp,
                     std::string* why);
// Both passes, and the scaling file written when the import scaled or had
// classes. *npat: rows written.
Boolean fncsvimport(Fileclass* fs, const char* path, Netpattype* netpat, long32* npat,
                    std::string* why);
// The same with options (the scan only counts unless opt.check); on a
// refusal of opt.exact, imp->refused.
Boolean fncsvimportwith(Fileclass* fs, const char* path, Netpattype* netpat, Csvimporttype* imp,
                        std::string* why);

// The scaling file of the training (netpat->test F) or input file name:
// "PATTERN/NAME.SCL" or "INPUT/NAME.SCL". Written whole or not at all; read
// back with the reason of a refusal. fnscalingfind reads the one of name,
// looked for in PATTERN, then INPUT.
std::string fnscalingpath(const char* name, Boolean test);
// Writes the scaling file of netpat's file when the import scaled or had
// classes (T when it had neither); F with the reason.
Boolean fncsvkeepscaling(const Netpattype* netpat, const Csvimporttype& imp, std::string* why);
Boolean fnscalingwrite(const std::string& path, const Csvscalingtype& s);
Boolean fnscalingparse(const std::string& text, Csvscalingtype* s, std::string* why);
Boolean fnscalingfind(const char* name, Csvscalingtype* s, std::string* why);
// What the import did, for its report: the classes and their outputs, the
// scaling of the first inputs, the count of clipped values; one line each.
std::string fncsvsaid(const Csvimporttype& imp);

// What an import says of the values three decimals changed: "2 values
// rounded to three decimals, the largest change 0.00045".
std::string fncsvroundedtext(long32 count, float maxchange);

// The same rows in memory: CSV text into rows of netpat's width (ninneu
// inputs, noutneu outputs) with netpat's flags; *npat rows. F with the
// reason. sep: the separator, or 0 for the first line to tell (a tab, else a
// semicolon, else a comma); with a tab or semicolon a decimal comma ("0,5")
// is read too.
Boolean fncsvparse(const std::string& text, const Netpattype* netpat, std::vector<float>* table,
                   long32* npat, std::string* why, char sep = 0);
Boolean fncsvparsewith(const std::string& text, Netpattype* netpat, Csvimporttype* imp,
                       std::vector<float>* table, std::string* why);
// Writes the table of netpat (npat rows) as CSV text with the header
// I1,...,AI1,...,O1,...; values as the pattern files write them.
Boolean fncsvformat(Fileclass* fs, const Netpattype* netpat, std::string* text);

// Exports the training, input (netpat->test) or result (netpat->output)
// file netpat->fname as CSV to path, row by row. *npat: rows written.
Boolean fncsvexport(Fileclass* fs, Netpattype* netpat, const char* path, long32* npat,
                    std::string* why);
// The error of every epoch: "epoch,error" and one row per epoch.
Boolean fncsvwritecurve(const char* path, const std::vector<float>& errors);
// The same with a column of validation errors beside (as many values).
Boolean fncsvwritecurves(const char* path, const std::vector<float>& errors,
                         const std::vector<float>& validation);

// Whole files through the windowing layer's file services (a written file
// replaces its target only when complete).
Boolean fnreadtext(const char* path, std::string* text, std::string* why);
Boolean fnwritetext(const char* path, const std::string& text);

#endif
