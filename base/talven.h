// Shared types of every module: the truth type and the fixed widths.
#ifndef TALVEN_H
#define TALVEN_H

#include <cstdint>

typedef int16_t Boolean;   // F or T; the success type of every interface
const Boolean F = 0;
const Boolean T = 1;

typedef int16_t int16;     // the 16-bit "int" of the records
typedef int32_t long32;    // the 32-bit "long" of the records: counts, numbers, indices
typedef uint16_t Handle;   // window-system handle; 0 = none

#endif
