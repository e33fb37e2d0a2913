// Fixed-point texts by integer arithmetic: a float is m * 2^e with m below
// 2^24, so m * 10^prec fits 64 bits for prec up to 9 with room for a
// left shift of a few places; everything else goes to the library.
#include "store/numtext.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// 10^k for k up to 19.
uint64_t fnpow10(int k) {
  static const uint64_t p[] = {1ull,
                               10ull,
                               100ull,
                               1000ull,
                               10000ull,
                               100000ull,
                               1000000ull,
                               10000000ull,
                               100000000ull,
                               1000000000ull,
                               10000000000ull,
                               100000000000ull,
                               1000000000000ull,
                               10000000000000ull,
                               100000000000000ull,
                               1000000000000000ull,
                               10000000000000000ull,
                               100000000000000000ull,
                               1000000000000000000ull,
                               10000000000000000000ull};
  return p[k];
}

int fnlibrary(char* out, float val, int prec) {
  char* end = std::to_chars(out, out + NUMTEXTSIZE - 1, double(val), std::chars_format::fixed, prec).ptr;
  *end = 0;
  return int(end - out);
}

}  // namespace

int fnfixedtext(char* out, float val, int prec) {
  // The usual value of a pattern file, three decimals below 10: val * 1000
  // is exact in double (24 + 10 bits), and adding 2^52 rounds it to the
  // nearest integer, a tie to the even one, as the text's rounding does.
  double a = std::fabs(double(val)) * 1000.0;
  if (prec == 3 && a < 9999.5) {
    uint32_t r = uint32_t(uint64_t(a + 4503599627370496.0) - 4503599627370496ull);
    char* p = out;
    if (std::signbit(val)) *p++ = '-';
    p[0] = char('0' + r / 1000);
    p[1] = '.';
    r %= 1000;
    p[2] = char('0' + r / 100);
    p[3] = char('0' + r / 10 % 10);
    p[4] = char('0' + r % 10);
    p[5] = 0;
    return int(p - out) + 5;
  }
  uint32_t bits;
  memcpy(&bits, &val, sizeof bits);
  int biased = int(bits >> 23 & 0xff);
  uint64_t m = bits & 0x7fffff;
  if (biased == 0xff || prec < 0 || prec > 9) return fnlibrary(out, val, prec);
  int e = biased == 0 ? -149 : biased - 150;
  if (biased != 0) m |= 0x800000;
  if (e > 4) return fnlibrary(out, val, prec);  // |val| of 2^28 and more
  uint64_t x = m * fnpow10(prec);                 // below 2^54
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
  // Written in place from its right end (prec decimals, the point, at
  // least one digit), one character at a time, so that a copy of it read
  // at once right after finds the characters where they were stored.
  int nd = prec + 1;
  while (nd < 20 && q >= fnpow10(nd)) nd++;
  int n = (bits >> 31 ? 1 : 0) + nd + (prec > 0 ? 1 : 0);
  char* p = out + n;
  if (q <= UINT32_MAX) {  // the usual value: cheaper divisions
    uint32_t r = uint32_t(q);
    for (int k = 0; k < prec; k++, r /= 10) *--p = char('0' + r % 10);
    if (prec > 0) *--p = '.';
    for (int k = prec; k < nd; k++, r /= 10) *--p = char('0' + r % 10);
  } else {
    for (int k = 0; k < prec; k++, q /= 10) *--p = char('0' + q % 10);
    if (prec > 0) *--p = '.';
    for (int k = prec; k < nd; k++, q /= 10) *--p = char('0' + q % 10);
  }
  if (bits >> 31) *--p = '-';
  out[n] = 0;
  return n;
}
