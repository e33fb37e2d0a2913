/*
 * Holds a single reason in static, fixed-size buffers that cut longer text short, with two flags
 * telling whether one is recorded and whether it already carries a context.
 */
#include "store/failure.h"

#include <cstdio>
#include <cstring>

namespace {

Failuretype failure = {{0}, 0, {0}};
bool recorded = false;
bool framed = false;  // what already begins with a context

void fncopy(char* dst, size_t size, const char* src) {
  std::snprintf(dst, size, "%s", src ? src : "");
}

}  // namespace

void fnclearfailure() {
  failure = Failuretype{{0}, 0, {0}};
  recorded = framed = false;
}

void fnsetfailure(const char* path, long32 line, const char* what) {
  fncopy(failure.path, sizeof failure.path, path);
  for (char* c = failure.path; *c; c++)
    if (*c == '\\') *c = '/';
  failure.line = line > 0 ? line : 0;
  fncopy(failure.what, sizeof failure.what, what);
  recorded = true;
  framed = false;
}

void fnnotefailure(const char* path, long32 line, const char* what) {
  if (!recorded) fnsetfailure(path, line, what);
}

void fnframefailure(const char* context) {
  if (!recorded || !context) return;
  // Framing "bad" with "value 3" and then "pattern 2" gives "pattern 2, value 3: bad". The text is
  // built apart because snprintf must not read from the buffer it writes.
  std::string what = context + std::string(framed ? ", " : ": ") + failure.what;
  fncopy(failure.what, sizeof failure.what, what.c_str());
  framed = true;
}

Boolean fnhasfailure() { return recorded ? T : F; }

const Failuretype* fngetfailure() { return &failure; }

std::string fnfailuretext() {
  if (!recorded) return "";
  std::string s = failure.path;
  // A line number appears only together with a path.
  if (!s.empty() && failure.line > 0) s += ", line " + std::to_string(failure.line);
  if (!s.empty()) s += ": ";
  return s + failure.what;
}
