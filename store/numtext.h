// Texts of numbers, independent of the locale.
#ifndef STORE_NUMTEXT_H
#define STORE_NUMTEXT_H

#include "base/talven.h"

const int NUMTEXTSIZE = 64;  // room any text below needs, terminator included

// val with prec decimals (0 to 9), as std::to_chars(double(val), fixed,
// prec) writes it: the exact binary value rounded to the nearest text, a tie
// to the even last digit; "-" before a negative value, also one that rounds
// to zero. Gives the length; out holds NUMTEXTSIZE characters.
int fnfixedtext(char* out, float val, int prec);

#endif
