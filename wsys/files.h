// The file services of the windowing layer. Qt-free. Paths are relative to
// the current directory; a backslash separator is taken as '/'.
//
// A file opened for reading holds a shared advisory lock: writers (create,
// delete) are denied while it is open. Writers only test for that lock, so
// they never make a reader fail. A created file is written to a
// temporary file beside its target; the target is replaced, by rename, only
// when the file is closed with commit and everything reached the disk. A
// write that fails or is abandoned leaves the old target untouched and no
// partial file behind.
#ifndef WSYS_FILES_H
#define WSYS_FILES_H

#include "base/talven.h"

namespace wsys {

// Opens an existing regular file for reading. -1 on failure (missing, not a
// regular file, held by a writer).
int16 fnopenread(const char* path);
// Starts writing path (an existing regular file is replaced on commit). A
// pipe, character device (a terminal) or socket is written directly, with
// no temporary file; so is an open descriptor named as /dev/stdout,
// /dev/stderr, /dev/fd/N or /proc/self/fd/N, whatever it is open on. -1 on failure (directory missing, a reader holds the
// target, the target is a symbolic link or a folder, no handle free).
int16 fncreate(const char* path);
// Opens path for reading as fnopenread does, or a pipe or character device
// too (read to its end; it has no size).
int16 fnopenstream(const char* path);
// T when fncreate(path) would succeed and, for a regular file, size bytes
// could be had for it now (checked by reserving them in a temporary file
// beside it, which is removed again); F with the reason.
Boolean fncancreate(const char* path, int64_t size);
// With on T, the path "-" names the standard output for fncreate and
// fncancreate and the standard input for fnopenstream (the command-line
// tool); off by default.
void fnsetdashstdio(Boolean on);
// Reads up to len characters into data: the count read, 0 at the end of the
// file, -1 on an error.
long32 fnreadblock(int16 h, void* data, long32 len);
// Writes len characters of data: the count written (less than len only on an
// error), -1 on an error.
long32 fnwriteblock(int16 h, const void* data, long32 len);

enum Seektype : int16 { SEEKSET = 0, SEEKCUR = 1, SEEKEND = 2 };
// Moves the position of a file open for reading: the new position, or -1.
int64_t fnseek(int16 h, int64_t offset, Seektype origin);
// Size in characters of the open file, -1 on an error.
int64_t fnfilesize(int16 h);

// Closes the file. A written file is committed (synced, renamed over its
// target, its folder synced) when commit is T, else its temporary file is
// removed. F when the commit failed (the old target then stays; if only the
// folder sync failed, the new file is in place but may not survive a power
// cut) or h is not open.
Boolean fnclose(int16 h, Boolean commit);
// Deletes a file. F if it does not exist, cannot be removed or is held open
// for reading.
Boolean fndelete(const char* path);

// What a file was when it was last read or written: a writer that changes
// it (another program, a save by rename) changes one of these.
struct Filestamptype {
  Boolean exists;
  int64_t size, mtimens;
  uint64_t dev, ino;
};
// The stamp of path now (exists F when there is no such file).
Filestamptype fnfilestamp(const char* path);
// T when both stamps describe the same state of the file.
Boolean fnsamestamp(const Filestamptype& a, const Filestamptype& b);

// Removes from folder dir the temporary files of writes that never ended
// (the writer was killed): names "." + stem + ext + "." and six letters or
// digits, with a stem of no dots, that no running writer holds. Returns
// how many were removed.
long32 fnremovestale(const char* dir, const char* ext);

// Why the last failed call of these services failed, in a few words ("no
// such file or directory", "the file is open for reading"); kept until the
// next failure.
const char* fnlasterror();

// Test seams: the n-th block write (or read) from now fails; 0 turns it off.
void fnsetwritefault(long32 n);
void fnsetreadfault(long32 n);
// The n-th sync (of a written file or of its folder) from now fails.
void fnsetsyncfault(long32 n);
// Runs hook(path) while a writer checks path for readers (null: none).
void fnsetprobehook(void (*hook)(const char* path));
// Number of files open through this layer (tests).
long32 fnopenfiles();

}  // namespace wsys

#endif
