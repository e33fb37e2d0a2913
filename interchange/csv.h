// CSV import and export of pattern files. A CSV file has one pattern a row,
// its values separated by commas, semicolons or tabs (the first line
// decides), an optional header row, numbers written with a decimal point
// (or a decimal comma where commas do not separate). Values are
// checked as the pattern files check them (binary values, range by
// polarity); a refused file names the line and column. Qt-free.
#ifndef INTERCHANGE_CSV_H
#define INTERCHANGE_CSV_H

#include <string>
#include <vector>

#include "base/talven.h"
#include "store/file.h"

// Reads CSV text into rows of netpat's width (ninneu inputs, noutneu
// outputs) with netpat's flags; *npat rows. F with the reason. sep: the
// separator, or 0 for the first line to tell (a tab, else a semicolon, else
// a comma); with a tab or semicolon a decimal comma ("0,5") is read too.
Boolean fncsvparse(const std::string& text, const Netpattype* netpat, std::vector<float>* table,
                   long32* npat, std::string* why, char sep = 0);
// Writes the table of netpat (npat rows) as CSV text with the header
// I1,...,AI1,...,O1,...; values as the pattern files write them.
Boolean fncsvformat(Fileclass* fs, const Netpattype* netpat, std::string* text);

// Imports the CSV file at path into the training file (netpat->test F) or
// input file (T) netpat->fname, of netpat's counts and flags; the old file
// stays unless the whole file was written. *npat: rows written.
Boolean fncsvimport(Fileclass* fs, const char* path, Netpattype* netpat, long32* npat,
                    std::string* why);
// The two halves of fncsvimport: the CSV file at path read into table
// (*npat rows), then the table written as the pattern file.
Boolean fncsvread(const char* path, Netpattype* netpat, std::vector<float>* table, long32* npat,
                  std::string* why, char sep = 0);
Boolean fncsvwrite(Fileclass* fs, Netpattype* netpat, std::vector<float>& table, long32 npat,
                   std::string* why);
// The values of table (npat rows of netpat's width) that the pattern file
// would store changed (continuous values keep three decimals): *count, and
// the largest change in *maxchange (0 when none).
void fncsvrounded(Fileclass* fs, const Netpattype* netpat, const std::vector<float>& table,
                  long32* count, float* maxchange);
// What the import says of them: "2 values rounded to three decimals, the
// largest change 0.00045".
std::string fncsvroundedtext(long32 count, float maxchange);
// Exports the training, input (netpat->test) or result (netpat->output)
// file netpat->fname as CSV to path. *npat: rows written.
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
