/*
 * Does the arithmetic behind the plots without drawing or keeping state between calls. fngrid
 * splits the client area into cells and decides whether texts fit; the geometry functions place a
 * plot area inside a cell, and the pixel functions map values into that area. Error history lives
 * in the caller's Ringtype, which fnringstart must set up before values are put in or read. The
 * rest formats labels, colours region maps and paces turns.
 */
#include "plots/plotcalc.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/netcalc.h"

namespace plotcalc {

// With 8 by 16 characters, a second column needs cx of 208 and a second row needs cy of 272. Only
// cells[1] and cells[2] are asked; cells[3] adds neither.
Gridtype fngrid(int cx, int cy, int chx, int chy, const Celltype cells[4]) {
  Gridtype g;
  g.twocols = (cx >= 26 * chx && cells[1] != NOPL) ? T : F;
  g.plszx = g.twocols ? cx / 2 : cx;
  int h = cy - chy;  // one line at the bottom stays free for the status line
  g.tworows = (h >= 16 * chy && cells[2] != NOPL) ? T : F;
  g.plszy = g.tworows ? h / 2 : h;
  // Texts need 120 by 160 pixels a cell at 8 by 16 characters, so two rows that just fit (128
  // high) go without them.
  if (g.plszx < 15 * chx || g.plszy < 10 * chy) {
    g.pltxt = F;
    g.plszy += g.tworows ? chy / 2 : chy;  // the kept line is given back
  } else {
    g.pltxt = T;
  }
  return g;
}

Boolean fncellcorner(const Gridtype& g, int k, int* x, int* y) {
  Boolean shown;
  switch (k) {
    case 0: shown = T; break;
    case 1: shown = g.twocols; break;
    case 2: shown = g.tworows; break;
    case 3: shown = (g.twocols && g.tworows) ? T : F; break;
    default: shown = F; break;
  }
  *x = (k == 1 || k == 3) ? g.plszx : 0;
  *y = (k == 2 || k == 3) ? g.plszy : 0;
  return shown;
}

// The area is relative to the cell's corner. A small cell can give a size of 0 or less, which
// callers must expect.
Areatype fnergeom(int plszx, int plszy, int chx, int chy, Boolean pltxt) {
  int axdif = fnaxdif(chy);
  Areatype a;
  if (pltxt) {
    a.st.x = 9 * chx;  // room for labels of up to 8 characters ("0.001004")
    a.st.y = (5 * chy) / 4 + axdif;
    a.szx = plszx - 9 * chx - axdif / 2;
    a.szy = plszy - a.st.y - axdif - (3 * chy) / 2;
  } else {
    a.st.x = chx;
    a.st.y = chy / 4;
    a.szx = plszx - chx - axdif / 2;
    a.szy = plszy - a.st.y - axdif;
  }
  return a;
}

Areatype fnlngeom(int plszx, int plszy, int chx, int chy, Boolean pltxt) {
  int axdif = fnaxdif(chy);
  Areatype a;
  if (pltxt) {
    // Room for the range labels: with chx 8, "-1" then starts 2 pixels inside the cell.
    a.st.x = 3 * chx + axdif;
    a.st.y = 2 * axdif;
    a.szx = plszx - a.st.x - 2 * axdif;
    a.szy = plszy - a.st.y - (3 * chy) / 2 - axdif;
  } else {
    a.st.x = axdif / 2;
    a.st.y = axdif / 2;
    a.szx = plszx - a.st.x - axdif / 2;
    a.szy = plszy - a.st.y - axdif / 2;
  }
  return a;
}

// Converting a float outside int's range is undefined in C++, hence the limits before the cast.
int fntrunc(float v) {
  if (!(v == v)) return 0;  // NaN
  if (v > 30000.0f) return 30000;
  if (v < -30000.0f) return -30000;
  return (int)v;
}

int fnery(float v, float biger, float errte, int y0, int erszy) {
  float range = biger - errte;
  if (!(range > 0.0f)) return y0 + erszy;
  return fntrunc(y0 + erszy * (biger - v) / range);
}

float fnclampval(float er, float errte, float biger) {
  float v = er > errte ? er : errte;
  return v < biger ? v : biger;
}

int fnshownmax(int erszx) {
  if (erszx < 2) return 2;
  return erszx > MAXSHOWN ? MAXSHOWN : erszx;
}

// npl is the next place to write and npler counts the values after the first, so npler + 1 values
// are held.
void fnringstart(Ringtype* r, float v) {
  r->val[0] = v;
  r->npl = 1;
  r->npler = 0;
}

void fnringput(Ringtype* r, float v) {
  // Wrapping before the write rather than after it keeps npl at 1 or more, so npl - 1 is the
  // newest value's index.
  if (r->npl >= RINGSZ) r->npl = 0;
  r->val[r->npl] = v;
  r->npl++;
  r->npler++;
}

float fnringshown(const Ringtype* r, int k) {
  return r->val[fnringidx(r->npl - r->npler + k - 1)];
}

float fnringlow(const Ringtype* r) {
  float lo = INFINITY;
  for (int a = 0; a <= r->npler; a++) {
    const float v = fnringage(r, a);
    if (v < lo) lo = v;
  }
  return lo;
}

float fnringage(const Ringtype* r, int a) {
  return r->val[fnringidx(r->npl - 1 - a)];
}

// Keeps every second value, the newest among them: when fnshownmax gives 100, ages 0, 2, ... 100
// become ages 0 to 50. The ring must already hold that many.
void fncompact(Ringtype* r, int erszx) {
  r->npler = fnshownmax(erszx) / 2;
  // Newest first: age d is written only after ages d..2d-1 were read.
  for (int d = 0; d <= r->npler; d++) {
    r->val[fnringidx(r->npl - 1 - d)] = r->val[fnringidx(r->npl - 1 - 2 * d)];
  }
}

Segtype fndeclnseg(float w1, float w2, float th, float min, float max) {
  Segtype s = {0.0f, 0.0f, 0.0f, 0.0f};
  if (w1 == 0.0f && w2 == 0.0f) return s;  // a point: nothing shows
  if (w2 == 0.0f) {
    s.x1 = s.x2 = th / w1;  // vertical
    s.y1 = min;
    s.y2 = max;
  } else if (w1 == 0.0f) {
    s.x1 = min;  // horizontal
    s.x2 = max;
    s.y1 = s.y2 = th / w2;
  } else {
    // Both ends are clamped in y, then x is recomputed so that they stay on the line. w1 = w2 = th
    // = 1 over 0 to 1 gives (0, 1) to (1, 0). A line that misses the range collapses to one point.
    float a = -w1 / w2, b = th / w2, c = -w2 / w1, d = th / w1;
    float y1 = a * min + b, y2 = a * max + b;
    s.y1 = y1 < min ? min : (y1 > max ? max : y1);
    s.y2 = y2 < min ? min : (y2 > max ? max : y2);
    s.x1 = c * s.y1 + d;
    s.x2 = c * s.y2 + d;
  }
  return s;
}

Pointtype fnlnpix(float x, float y, int xdif, int ydif, int lnszx, int lnszy, float min, float max) {
  float range = max - min;
  Pointtype p;
  p.x = fntrunc(xdif + lnszx * (x - min) / range);
  p.y = fntrunc(ydif + lnszy * (max - y) / range);
  return p;
}

Pointtype fnpatoff(float x, float y, int lnszx, int lnszy, float min, float max) {
  float range = max - min;
  Pointtype p;
  p.x = fntrunc((x - min) * lnszx / range);
  p.y = fntrunc((max - y) * lnszy / range);
  return p;
}

static const char* fnvalformat(float v, Boolean witherror) {
  if (v < 10.0f) return witherror ? "Error: %6.4f" : "%6.4f";
  if (v < 100.0f) return witherror ? "Error: %6.3f" : "%6.3f";
  return witherror ? "Error: %6.0f" : "%6.0f";
}

static int fnformat(float v, Boolean witherror, char* buf, int size) {
  int n = std::snprintf(buf, size, fnvalformat(v, witherror), (double)v);
  if (n < 0) n = 0;
  // snprintf returns the length it wanted, so a cut text is reported at its stored length.
  return n < size ? n : size - 1;
}

int fnfmtvalue(float v, char* buf, int size) { return fnformat(v, F, buf, size); }
int fnfmterror(float v, char* buf, int size) { return fnformat(v, T, buf, size); }

// "%.*g" of v with p significant digits, exponents without leading zeros
// or plus sign ("1.2e-05" -> "1.2e-5").
static void fnaxistext(float v, int p, char* out, int size) {
  std::snprintf(out, size, "%.*g", p, (double)v);
  char* e = std::strchr(out, 'e');
  if (e && (e[1] == '-' || e[1] == '+')) {
    char* d = e + 2;
    while (d[0] == '0' && d[1]) std::memmove(d, d + 1, std::strlen(d));
    if (e[1] == '+') std::memmove(e + 1, e + 2, std::strlen(e + 1));
  }
}

int fnfmtaxis(float v, float other, char* buf, int size) {
  if (size <= 0) return 0;
  char mine[40], theirs[40];
  int p = 2;
  for (; p <= 7; p++) {
    fnaxistext(v, p, mine, sizeof mine);
    fnaxistext(other, p, theirs, sizeof theirs);
    // 0.123 against 0.124 stops at p = 3. The break at 7 keeps p valid for the shortening below.
    if (std::strcmp(mine, theirs) != 0 || p == 7) break;
  }
  // A label wider than its room loses digits rather than its first characters.
  while (p > 1 && (int)std::strlen(mine) > size - 1) fnaxistext(v, --p, mine, sizeof mine);
  int n = std::snprintf(buf, size, "%s", mine);
  if (n < 0) n = 0;
  return n < size ? n : size - 1;
}

Scaletype fnerscale(float biger, float errte, Boolean logaxis) {
  Scaletype s;
  s.logaxis = logaxis;
  s.top = biger > errte ? biger : errte;
  s.bottom = biger > errte ? errte : biger;
  // Keeps the range from being empty, as fnerpix divides by it: two errors of 0.5 give 0.5 to 1,
  // two of 0 give 0 to 1.
  if (!(s.top > s.bottom)) s.top = s.bottom > 0.0f ? s.bottom * 2.0f : 1.0f;
  if (logaxis && !(s.bottom > 0.0f)) s.bottom = s.top / 1e6f;
  return s;
}

Scaletype fnshownscale(float biger, float errte, float low, Boolean logaxis) {
  Scaletype s = fnerscale(biger, errte, logaxis);
  if (logaxis && !(low > 0.0f)) low = s.top / 1e6f;
  if (low < s.bottom) s.bottom = low;
  return s;
}

// Needs a scale from fnerscale or fnshownscale. On a log axis from 0.01 to 1, 0.1 lies halfway
// down.
int fnerpix(float v, const Scaletype& s, int y0, int erszy) {
  if (!(v <= s.top)) v = s.top;  // NaN too
  if (v < s.bottom) v = s.bottom;
  if (s.logaxis) {
    double f = std::log((double)s.top / v) / std::log((double)s.top / s.bottom);
    return fntrunc((float)(y0 + erszy * f));
  }
  return fntrunc(y0 + erszy * (s.top - v) / (s.top - s.bottom));
}

int fnmarkhalf(int cx, int cy, Boolean pltxt) {
  if (!pltxt) return 0;
  // A 440 by 330 area gives 3, a marker 7 pixels wide inside its frame.
  int r = (cx < cy ? cx : cy) / 110;
  return r < 1 ? 1 : (r > 6 ? 6 : r);
}

uint32_t fnregioncolour(float out, float min, float max) {
  float t = max > min ? (out - min) / (max - min) : 0.0f;
  if (!(t > 0.0f)) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  uint32_t c = 0;
  for (int sh = 0; sh <= 16; sh += 8) {
    int lo = (int)(REGIONLOW >> sh & 255), hi = (int)(REGIONHIGH >> sh & 255);
    c |= (uint32_t)(int)(lo + (hi - lo) * t + 0.5f) << sh;
  }
  return c;
}

float fnregionout(const Regiontype& r, float x, float y) {
  // s is 0 exactly on the line that fndeclnseg computes.
  float s = r.w1 * x + r.w2 * y - r.th;
  return fnfuncval(r.func, r.unipol, s, r.min, s);
}

void fnregionmap(const Regiontype& r, int lnszx, int lnszy, uint32_t* out) {
  const float range = r.max - r.min;
  for (int j = 0; j < lnszy; j++) {
    // Samples pixel centres: 4 pixels over 0 to 1 are read at 0.125, 0.375, 0.625 and 0.875.
    float y = r.max - (j + 0.5f) * range / lnszy;
    for (int i = 0; i < lnszx; i++) {
      float x = r.min + (i + 0.5f) * range / lnszx;
      out[(size_t)j * lnszx + i] = fnregioncolour(fnregionout(r, x, y), r.min, r.max);
    }
  }
}

long32 fnpaceinterval(int speed) {
  static const long32 ms[NSPEEDS] = {0, 1, 10, 100, 1000};
  return speed >= 0 && speed < NSPEEDS ? ms[speed] : 0;
}

int64_t fnnextdue(int64_t due, int64_t now, long32 interval) {
  // Counting from due keeps the rhythm, but missed turns are not made up: with due 1000 and
  // interval 100, now 1040 gives 1100 and now 1250 gives 1350.
  int64_t next = due + interval;
  return next < now ? now + interval : next;
}

Pointtype fncentretext(int cx, int cy, int chx, int chy, int len) {
  Pointtype p;
  p.x = (cx - len * chx) / 2;
  p.y = (cy - chy) / 2;
  return p;
}

int fnstatusleft(int cx, int chx, int len) {
  // Centred in the left half; -1 tells the caller that the text does not fit.
  int x = (cx / 2 - len * chx) / 2;
  return x > 0 ? x : -1;
}

int fnstatusright(int cx, int chx, int len) {
  int x = cx / 2 + (cx / 2 - len * chx) / 2;
  return x > cx / 2 ? x : -1;
}

}  // namespace plotcalc
