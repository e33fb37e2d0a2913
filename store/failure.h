// The reason of the store's last failure: which file, which line and what
// was wrong there, kept for the caller to show beneath its numbered message.
// One reason for the whole process (one thread); every store operation
// clears it when it starts and a failure sets it. Qt-free.
#ifndef STORE_FAILURE_H
#define STORE_FAILURE_H

#include <string>

#include "base/talven.h"

struct Failuretype {
  char path[81];   // the file, '/' as separator; empty when none applies
  long32 line;     // 1 for the first line; 0 when no line applies
  char what[160];  // what was found or expected there
};

// Forgets the last reason.
void fnclearfailure();
// Records a reason, replacing any earlier one (line 0: none).
void fnsetfailure(const char* path, long32 line, const char* what);
// Records a reason only when none is recorded yet: the first, most specific
// finding of an operation is the one kept.
void fnnotefailure(const char* path, long32 line, const char* what);
// Puts the context of the finding before the recorded reason, outermost
// last: "pattern 2, value 3: ..." (nothing when no reason is recorded).
void fnframefailure(const char* context);
// T when a reason is recorded.
Boolean fnhasfailure();
const Failuretype* fngetfailure();
// The reason as one text: "PATTERN/XOR.PAT, line 1: 3 inputs, the net has
// 2", "NET/A.NET: no such file", or only what when there is no path. Empty
// when nothing is recorded.
std::string fnfailuretext();

#endif
