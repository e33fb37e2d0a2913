// Fixed-point texts against the library's fixed format, bit pattern by bit
// pattern: every exponent, the ties, the edges of the integer path.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

#include "store/numtext.h"

namespace {

std::string fnlibrarytext(float v, int prec) {
  char s[NUMTEXTSIZE];
  *std::to_chars(s, s + sizeof s - 1, double(v), std::chars_format::fixed, prec).ptr = 0;
  return s;
}

float fnfrombits(uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void fnexpectsame(float v, int prec) {
  char s[NUMTEXTSIZE];
  int n = fnfixedtext(s, v, prec);
  ASSERT_EQ(std::string(s), fnlibrarytext(v, prec)) << "bits " << std::hex << [&] {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  }() << " prec " << std::dec << prec;
  ASSERT_EQ(n, int(std::strlen(s)));
}

TEST(Numtext, FixedTextIsTheLibrarysForEveryKindOfFloat) {
  // A stride through all bit patterns of both signs (denormals, every
  // exponent, infinities and NaN through the library).
  for (uint64_t bits = 0; bits <= 0xffffffffu; bits += 40503)
    for (int prec : {0, 1, 3, 4, 5, 9}) fnexpectsame(fnfrombits(uint32_t(bits)), prec);
  // Every float near the values the files hold, about 10 (where three
  // decimals need a fifth digit), and around 2^28 where the
  // library takes over.
  for (float start : {0.0f, 1.0f, -1.0f, 9.9995f, -9.9995f, 4096.0f, 268435456.0f, -268435456.0f})
    for (uint32_t k = 0, b = [&] {
           uint32_t x;
           std::memcpy(&x, &start, sizeof x);
           return x;
         }();
         k < 20000; k++)
      for (int prec : {3, 4, 5}) {
        fnexpectsame(fnfrombits(b + k), prec);
        if (b >= k) fnexpectsame(fnfrombits(b - k), prec);
      }
}

TEST(Numtext, TiesGoToTheEvenDigit) {
  // Odd multiples of 2^-(prec+1) lie exactly halfway between two texts.
  for (int prec : {1, 2, 3, 4, 5})
    for (int j = 1; j < 40000; j += 2) {
      float v = float(j) / float(1 << (prec + 1));
      fnexpectsame(v, prec);
      fnexpectsame(-v, prec);
    }
  char s[NUMTEXTSIZE];
  fnfixedtext(s, 0.0625f, 3);
  EXPECT_STREQ(s, "0.062");
  fnfixedtext(s, 0.1875f, 3);
  EXPECT_STREQ(s, "0.188");
  fnfixedtext(s, -0.0f, 3);
  EXPECT_STREQ(s, "-0.000");
  fnfixedtext(s, -0.0001f, 3);
  EXPECT_STREQ(s, "-0.000");
  fnfixedtext(s, 123456.5f, 0);
  EXPECT_STREQ(s, "123456");
}

}  // namespace
