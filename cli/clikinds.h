// talven-cli's words for the Hamming net, ART1 and the Kohonen map: their
// settings as options of build and train, and what info and train say.
#ifndef CLI_CLIKINDS_H
#define CLI_CLIKINDS_H

#include <cstdio>
#include <string>

#include "cli/clargs.h"
#include "cli/cljson.h"
#include "engine/kinds/kindrun.h"

// T for HAM, CARGROS and KOHONEN.
Boolean fnkindcompetitive(Nettype tp);
// The settings options given (--epsilon, --vigilance, --l, --rows, --cols,
// --alpha, --alpha-end, --sigma, --sigma-end, --linear|--exponential,
// --epochs) into par; F with the reason for a malformed number or an
// option another kind takes.
Boolean fnkindoptions(const Clargstype& args, Nettype tp, Kindpartype* par, std::string* why);
// The settings lines of info, and the same into a JSON object.
void fnkindinfo(const Netdattype& d, std::FILE* out);
void fnkindinfojson(const Netdattype& d, Jsonobjclass* j);

#endif
