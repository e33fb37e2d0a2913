// The file store: one buffered text file at a time, the paths of the four
// kinds of file, the tokenizer and strict number readers, and the net,
// pattern and result file formats.
#ifndef STORE_FILE_H
#define STORE_FILE_H

#include <cstring>
#include <string>
#include <vector>

#include "base/talven.h"
#include "engine/netbas.h"
#include "store/fileblock.h"

// Kind of file: selects the directory and the extension.
enum Filetype : int16 {
  FNET = 0,  // "NET\" name ".NET"
  FPAT = 1,  // "PATTERN\" name ".PAT"
  FINP = 2,  // "INPUT\" name ".INP"
  FOUT = 3   // "OUTPUT\" name ".OUT"
};

// One pattern file's description and, in a table window, its values.
// Row width: ninneu + (asinp ? ninneu : 0) + noutneu; value k of pattern i
// is table[i * width + k].
struct Netpattype {
  Boolean owned;     // the new file is made for a loaded net
  char fname[9];     // file name
  char fnewname[9];  // target name of a copy
  long32 ninneu;     // input values per pattern
  long32 noutneu;    // output values per pattern
  long32 npat;       // rows
  Boolean inbin;     // input (and associated-input) values binary
  Boolean outbin;    // output values binary
  Boolean unipol;    // values in 0..1 (T) or -1..1 (F)
  Boolean test;      // input file in INPUT (T) or training file in PATTERN (F)
  Boolean output;    // result file in OUTPUT (read only through this record)
  Boolean asinp;     // rows carry associated inputs after the inputs
  Boolean view;      // shown without editing
  float* table;      // npat rows, owned by the table window
};

class Fileclass {
 public:
  Fileclass();
  ~Fileclass();  // closes an open file without flushing (a write is abandoned)
  Fileclass(const Fileclass&) = delete;
  Fileclass& operator=(const Fileclass&) = delete;

  // ---- Text file access ----
  // Path of file name of kind ftp into path (char[81]); empty for an
  // unknown kind or a name that is not a plain name (1 to 8 characters, no
  // separator, dot or control character).
  void fnfgetpath(char* path, Filetype ftp, const char* name);
  // Removes the temporary files that writes killed midway left in the four
  // folders (none that a running writer holds); how many were removed.
  long32 fnfclean();
  // T if the file can be opened for reading; closed again at once.
  Boolean fnfileexists(Filetype ftp, const char* name);
  // Deletes the file; F if that fails (also when it does not exist).
  Boolean fnfdel(Filetype ftp, const char* name);
  // Copies file name to newname, both of kind ftp; replaces newname only
  // when the whole copy succeeded.
  Boolean fnfcopy(Filetype ftp, const char* newname, const char* name);
  // create T: creates name (a complete path) for writing; F: opens it for
  // reading, shared with readers, writers denied. Empties the buffer.
  Boolean fnfopen(const char* name, Boolean create);
  // flush T: writes waiting characters first (F if that fails) and commits a
  // written file; flush F abandons a written file. Always closes.
  Boolean fnfclose(Boolean flush);
  // Next len characters of the open file into data; F (file closed) at the
  // end of the file, on an error or on Suspend.
  Boolean fnfread(char* data, long32 len);
  // Appends the text (without terminator); F (file abandoned) on failure.
  Boolean fnfwrite(const char* data);
  // Steps the reading position back by dec characters still in the buffer.
  Boolean fnfdec(long32 dec);
  // Lets the windowing system run; F when the user asked to suspend.
  Boolean fnabort();

  // ---- Tokens and numbers ----
  Boolean fnfgetline(char* msg);  // msg char[81]
  // T: a blank followed the word (more may follow on the line).
  Boolean fnfgetword(char* msg);  // msg char[81]
  Boolean fnfgetfloat(float* flval, float min, float max, Boolean bin, Boolean test, Boolean last);
  Boolean fnatoi(long32* val, const char* str);
  Boolean fnatof(float* val, const char* str);
  Boolean fnatofn(float* val, const char* str, long len);  // str of len characters, no terminator needed
  // The check of one pattern value in [min, max]: binary values are min or
  // max, in input files also the middle.
  static Boolean fnvalueok(float v, float min, float max, Boolean bin, Boolean test);
  // val as the files write it with prec decimals (1..5) into out (char[64]);
  // F for a value that is not finite.
  Boolean fnfmtfloat(char* out, float val, int prec);
  Boolean fnfmttext(char* out, float val, int prec, int* len);  // fnfmtfloat, with the text's length

  // ---- Net file ("NET\" netname ".NET") ----
  // Writes the net the record describes (valid layer heads); replaces the
  // old file only when the whole file was written.
  Boolean fnsavenet(Netdattype* netdat);
  // Kind, flags and layer sizes into the record; F for a head no net of
  // that kind can be built from.
  Boolean fnloadnethead(Netdattype* netdat);
  // Fills the net built from the head (the record as the built net gives
  // it): training state and rates, every neuron's settings and weights.
  Boolean fnloadnet(Netdattype* netdat);
  Boolean fnwriteneu(Neurontype* tneu);
  Boolean fnfgetinlist(Netdattype* netdat);
  Boolean fnfgethidlists(Netdattype* netdat);
  Boolean fnfgetoutlist(Netdattype* netdat);
  // The neuron numbered neunr, counted through the layers; null if none.
  Neurontype* getneuadr(Netdattype* netdat, long32 neunr);

  // ---- Pattern files ----
  // The net's training patterns ("PATTERN\" netname ".PAT") into inpat and
  // outpat, allocated with Memclass::fnsysalloc for the net to release.
  Boolean fnloadtrainpat(Netdattype* netdat);
  // The net's test inputs ("INPUT\" netname ".INP"), and room for its outputs.
  Boolean fnloadinppat(Netdattype* netdat);
  // The info line of the file netpat chooses; counts a table can be made of.
  Boolean fnfgetpatdim(Netpattype* netpat);
  // The values into netpat's table (npat rows).
  Boolean fnfgetpat(Netpattype* netpat);
  // Writes the table as training or input file.
  Boolean fnfputpat(Netpattype* netpat);
  // A table's values parked in its own temporary file tmppath (a name in
  // the workspace folder, chosen by the table) while it grows; the read
  // deletes the file (F also when that fails).
  Boolean fnfputtmppat(Netpattype* netpat, const char* tmppath);
  Boolean fnfgettmppat(Netpattype* netpat, const char* tmppath);
  // Row by row, for files of any size: fnfopenpatrows opens the file netpat
  // chooses (its counts and flags read by fnfgetpatdim) past its info and
  // heading lines, fnfgetpatrow reads its row i (0-based, in order) into
  // row, checked as fnfgetpat checks it. fnfcreatepatrows starts the
  // training or input file netpat chooses with the info line of its npat
  // rows and the heading, fnfputpatrow writes row i. fnfendpatrows closes
  // either: a written file replaces its target only with commit T; F when
  // that fails or a read failed.
  Boolean fnfopenpatrows(Netpattype* netpat);
  Boolean fnfgetpatrow(const Netpattype* netpat, float* row, long32 i);
  Boolean fnfcreatepatrows(Netpattype* netpat);
  Boolean fnfputpatrow(const Netpattype* netpat, const float* row, long32 i);
  Boolean fnfendpatrows(Boolean commit);
  Boolean fnfget(const char* name, long32 ninneu, long32 noutneu, Boolean test, Netdattype* netdat);
  Boolean fnfgetsize(long32 ninneu, long32 noutneu, Netdattype* netdat);
  Boolean fnalcpat(long32 ninneu, long32 noutneu, Boolean test, Netdattype* netdat);
  // The value a pattern file gives back for *val once written (continuous
  // values keep three decimals; mid as for the file's binary columns); F
  // when no text of it can be written.
  Boolean fnpatstored(float* val, Boolean bin, Boolean mid);
  Boolean fnfputpatinf(long32 ninneu, long32 noutneu, Boolean asinp, Boolean inbin, Boolean outbin,
                       Boolean unipol, long32 npat);

  // ---- Result file ("OUTPUT\" netname ".OUT") ----
  // Writes a test run's results; releases inpat and outpat, npat 0, always.
  Boolean fnsaveoutpat(Netdattype* netdat);

  // A number in its plain form: the digits as one integer, the count right
  // of the point, the sign.
  struct Plainnumtype {
    uint64_t val;
    int ndec;
    bool neg;
  };

  // ---- Members ----
  int16 hfile;      // open file; -1 when none
  char fbuf[256];   // transfer buffer
  long32 fbufpos;   // reading: valid characters; writing: characters waiting
  long32 fnowpos;   // reading: next character to deliver

 private:
  Boolean fwriting;                   // the open file is being written
  Boolean freaderr;                   // a read failed by an error or Suspend, not the end
  std::vector<Neurontype*> neuindex;  // while fnloadnet runs: neuron by number
  char fpath[81];                     // the file last opened, for failure reasons
  // Where in the file, for failure reasons; lines are counted only then.
  int64_t fbufstart;                  // reading: the file offset of fbuf[0]
  long32 ftokpos;                     // fbuf index where the last word or line began; -1: see ftokoff
  int64_t ftokoff;                    // its file offset, once its buffer was used up
  Boolean fiofail;                    // the reason is the file's own (error, Suspend), no context
  Fileblockclass fblock;              // the platform is read and written through it

  // The next character read: fnfread(c, 1) without a call while the buffer lasts.
  Boolean fngetc(char* c) {
    if (fwriting || fnowpos >= fbufpos) return fnfread(c, 1);
    *c = fbuf[fnowpos++];
    return T;
  }
  void fnmarktoken() { ftokpos = fnowpos; }
  int64_t fntokoff() { return ftokpos >= 0 ? fbufstart + ftokpos : ftokoff; }
  long32 fnlineof(int64_t off);  // the line of file offset off, read again; 0 if unknown
  void fnbufferdone();           // moves the offsets on before the buffer is refilled
  Boolean fngetpatat(Netpattype* netpat, const char* path);
  Boolean fnputpatat(Netpattype* netpat, const char* path);
  Boolean fnopenrowsat(Netpattype* netpat, const char* path);
  Boolean fncreaterowsat(Netpattype* netpat, const char* path);
  // Failure reasons (store/failure.h), for the file last opened: fnfail at
  // the line of the last word read (none while writing), fnfailat at a
  // line given (0: none). Both return F; the first reason of an operation
  // is kept.
  Boolean fnfail(const char* what);
  Boolean fnfailat(long32 line, const char* what);
  Boolean fnfailopen(const char* path);
  Boolean fnfailname(const char* name);  // why a name gives no path
  Boolean fnfailnumber(const char* msg, const char* kind);
  Boolean fnfailio(long32 line, const std::string& what);
  // A word and its place on the line (see fngetplaced), the failure not yet
  // recorded: 0 in place, 1 no word, 2 the line ends after it, 3 more follow
  // (the next word in rest).
  int fnplace(char* msg, char* rest, Boolean last);
  Boolean fnfailplace(int place, const char* msg, const char* rest);
  Boolean fnframe(const std::string& context);
  Boolean fngetlinemust(char* msg);
  Boolean fnfailword(const char* expected, const char* msg);
  Boolean fnfailvalue(float val, int prec);
  Boolean fnfwriteblock(const char* data, long32 len);
  // fnfwriteblock for a short text in an array of at least PUTSPAN
  // characters: while the buffer has room for the whole span it is copied
  // at once (what lies past len is overwritten later).
  static const long32 PUTSPAN = 32;
  Boolean fnputshort(const char* text, long32 len) {
    if (hfile < 0 || !fwriting || len > PUTSPAN || long32(sizeof fbuf) - fbufpos < PUTSPAN)
      return fnfwriteblock(text, len);
    memcpy(fbuf + fbufpos, text, PUTSPAN);
    fbufpos += len;
    return T;
  }
  Boolean fngetword(char* msg, int* len);
  Boolean fnslowword(char* msg);
  int fnplaceafter(Boolean more, const char* msg, char* rest, Boolean last);
  int fnquicknum(Boolean point, Plainnumtype* num, char* msg, int* len, Boolean* more);
  long32 fnquickend(Boolean point, Plainnumtype* num);
  void fnquicktake(long32 end) {
    fnmarktoken();
    fnowpos = end + 1;
  }
  // The weight of a connection, a number followed by a blank, in one pass:
  // F when it is not so (nothing consumed but blanks).
  Boolean fnquickweight(float* val);
  int fnplacenum(Boolean point, Boolean last, char* msg, int* len, char* rest, Plainnumtype* num,
                 Boolean* quick);
  // A number word: its place (as fnplace) and, unless no word was there,
  // its value into val, conv F when the word is no number of the kind.
  int fnplacereal(float* val, Boolean* conv, Boolean last, char* msg, char* rest);
  int fnplacelong(long32* val, Boolean* conv, Boolean last, char* msg, char* rest);
  Boolean fnatoin(long32* val, const char* str, long len);
  Boolean fnwritelink(long32 nr, const float* weight);
  Boolean fnskiplineends();
  Boolean fnskipline();
  Boolean fngetplaced(char* msg, Boolean last);
  Boolean fngetlong(long32* val, Boolean last);
  Boolean fngetflag(Boolean* flag);
  Boolean fngetlongof(long32* val, long32 lo, long32 hi, const char* expected);
  Boolean fnwritelong(long32 val);
  Boolean fnwritefloat(float val, int prec);
  // Net file.
  Boolean fnreadhead(Netdattype* netdat);
  Boolean fngetsizes(Netdattype* netdat);
  Boolean fnreadbody(Netdattype* netdat);
  Boolean fngettrained(Netdattype* netdat);
  Boolean fnputmethod(const Trmethodtype* m);
  Boolean fngetmethod(Netdattype* netdat, char* msg);
  Boolean fngetlayer(Netdattype* netdat, Neulisttype* list, long32 n, long32 offset, Boolean input);
  Boolean fngetneu(Netdattype* netdat, Neurontype* neu, long32 nr, Boolean input);
  Boolean fngetlink(Netdattype* netdat, Neurontype** neu, Boolean last);
  Boolean fnputlayer(Neulisttype* list, long32 n, long32 first);
  void fnbuildindex(Netdattype* netdat);
  // The settings lines of the competitive kinds (store/filekind.cpp).
  long32 fnkindlines(const Netdattype* netdat);
  Boolean fnputkindhead(const Netdattype* netdat);
  Boolean fngetkindhead(Netdattype* netdat);
  Boolean fngetkindline(const char* key, int n, long32* lv, float* fv);
  // Pattern files.
  // n values of a row, the first being value first + 1 of the row.
  Boolean fngetvals(float* vals, long32 n, float min, float max, Boolean bin, Boolean test,
                    Boolean endsrow, long32 first);
  Boolean fngetnpat(long32* npat);
  Boolean fngetflags(Boolean* asinp, Boolean* inbin, Boolean* outbin, Boolean* unipol,
                     const Boolean* checked);
  // mid T: the mid value 0.5 of a binary column is written as "0.5".
  Boolean fnputcells(const float* vals, long32 n, int width, Boolean bin, Boolean mid = F);
  Boolean fnpatvaltext(char* text, float v, Boolean bin, Boolean mid, int* len);  // text: NUMTEXTSIZE
  Boolean fnputheads(const char* prefix, long32 n, int width);
  Boolean fnplausible(int64_t nvalues);
  Boolean fnskiphead(Boolean novalues);
};

#endif
