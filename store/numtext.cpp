// Fixed-point texts by integer arithmetic: a float is m * 2^e with m below
// 2^24, so m * 10^prec fits 64 bits for prec up to 9 with room for a
// left shift of a few places; everything else goes to the library.
#include "store/numtext.h"

#include <charconv>
#include <cstring>

namespace {

const uint64_t POW10[] = {1,      10,      100,      1000,      10000,
                          100000, 1000000, 10000000, 100000000, 1000000000};

int fnlibrary(char* out, float val, int prec) {
  char* end = std::to_chars(out, out + NUMTEXTSIZE - 1, double(val), std::chars_format::fixed, prec).ptr;
  *end = 0;
  return int(end - out);
}

}  // namespace

int fnfixedtext(char* out, float val, int prec) {
  uint32_t bits;
  memcpy(&bits, &val, sizeof bits);
  int biased = int(bits >> 23 & 0xff);
  uint64_t m = bits & 0x7fffff;
  if (biased == 0xff || prec < 0 || prec > 9) return fnlibrary(out, val, prec);
  int e = biased == 0 ? -149 : biased - 150;
  if (biased != 0) m |= 0x800000;
  if (e > 4) return fnlibrary(out, val, prec);  // |val| of 2^28 and more
  uint64_t x = m * POW10[prec];                 // below 2^54
  uint64_t q;
  if (e >= 0) {
    q = x << e;
  } else if (-e >= 64) {
    q = 0;  // less than half the last digit
  } else {
    int s = -e;
    q = x >> s;
    uint64_t rem = x & ((uint64_t(1) << s) - 1), half = uint64_t(1) << (s - 1);
    if (rem > half || (rem == half && (q & 1))) q++;
  }
  // The digits of q from the right, at least prec + 1 of them.
  char digits[24];
  char* d = digits + sizeof digits;
  if (q <= UINT32_MAX) {
    for (uint32_t r = uint32_t(q); r > 0; r /= 10) *--d = char('0' + r % 10);
  } else {
    for (; q > 0; q /= 10) *--d = char('0' + q % 10);
  }
  while (digits + sizeof digits - d < prec + 1) *--d = '0';
  int nd = int(digits + sizeof digits - d);
  int n = 0;
  if (bits >> 31) out[n++] = '-';
  for (int i = 0; i < nd - prec; i++) out[n++] = d[i];
  if (prec > 0) out[n++] = '.';
  for (int i = nd - prec; i < nd; i++) out[n++] = d[i];
  out[n] = 0;
  return n;
}
