/*
 * Turns the options typed for a competitive net into its parameter record, and prints such a
 * record back as text or JSON. Option handling runs in a fixed order: options that belong to
 * another kind are refused first, then values are parsed straight into the record, and only then
 * is a typed zero looked for. The printing half reads the same record from a net and picks the
 * fields by net type.
 */
#include "cli/clikinds.h"

#include <cstring>

namespace {

// Which kinds take an option.
struct Kindopttype {
  const char* name;
  Nettype tp;
};
// One kind per row, so epochs, which two kinds accept, is absent here and tested separately in
// fnkindoptions.
const Kindopttype kindopts[] = {
    {"epsilon", HAM},      {"vigilance", CARGROS}, {"l", CARGROS},         {"rows", KOHONEN},
    {"cols", KOHONEN},     {"alpha", KOHONEN},     {"alpha-end", KOHONEN}, {"sigma", KOHONEN},
    {"sigma-end", KOHONEN}, {"linear", KOHONEN},   {"exponential", KOHONEN}};

const char* fnkindword(Nettype tp) { return tp == HAM ? "hamming" : tp == CARGROS ? "art1" : "kohonen"; }

}  // namespace

Boolean fnkindcompetitive(Nettype tp) { return tp == HAM || tp == CARGROS || tp == KOHONEN ? T : F; }

// Options not given leave their fields in par as the caller set them. On F, why holds the reason,
// and par may already hold values parsed before the failing one.
Boolean fnkindoptions(const Clargstype& args, Nettype tp, Kindpartype* par, std::string* why) {
  // Runs before any parsing, so a misplaced option leaves par untouched: --rows with a CARGROS net
  // stops here with "--rows is for kohonen nets".
  for (const Kindopttype& k : kindopts)
    if (fnoption(args, k.name) && k.tp != tp) {
      *why = std::string("--") + k.name + " is for " + fnkindword(k.tp) + " nets";
      return F;
    }
  if (fnoption(args, "epochs") && tp == HAM) {
    *why = "--epochs is for art1 and kohonen nets";
    return F;
  }
  struct Floattype {
    const char* name;
    float* val;
  } floats[] = {{"epsilon", &par->eps},       {"vigilance", &par->rho},   {"l", &par->lpar},
                {"alpha", &par->alpha0},      {"alpha-end", &par->alpha1}, {"sigma", &par->sigma0},
                {"sigma-end", &par->sigma1}};
  for (const Floattype& f : floats)
    if (const std::string* v = fnoption(args, f.name))
      if (!fnparsefloat(*v, f.val)) {
        *why = std::string("--") + f.name + " needs a number";
        return F;
      }
  // The record's 0 stands for the default; one typed is out of range.
  struct Zerotype {
    const char* name;
    float val;
    const char* dflt;
  } zeros[] = {{"epsilon", par->eps, "1/(2 outputs)"}, {"sigma", par->sigma0, "half the larger side"}};
  // zeros holds copies of the par fields, so it must be built after the float loop has stored the
  // parsed values; --sigma 0 parses there and is refused here.
  for (const Zerotype& z : zeros)
    if (fnoption(args, z.name) && z.val == 0.0f) {
      *why = std::string("--") + z.name + " needs a number above 0 (without it: " + z.dflt + ")";
      return F;
    }
  struct Longtype {
    const char* name;
    long32* val;
    long32 max;
  } longs[] = {{"rows", &par->rows, KINDMAXNEU}, {"cols", &par->cols, KINDMAXNEU}, {"epochs", &par->epochs, TRAINRUNMAXIT}};
  for (const Longtype& l : longs)
    if (const std::string* v = fnoption(args, l.name))
      if (!fnparselong(*v, 1, l.max, l.val)) {
        *why = std::string("--") + l.name + " needs a number from 1 to " + std::to_string(l.max);
        return F;
      }
  // Two separate tests, so expdecay keeps the caller's value when neither holds.
  if (fnlastof(args, "exponential", "linear")) par->expdecay = T;
  if (fnlastof(args, "linear", "exponential")) par->expdecay = F;
  return T;
}

void fnkindinfo(const Netdattype& d, std::FILE* out) {
  const Kindpartype& p = d.kindpar;
  if (d.ninneu == 0 && d.noutneu == 0) return;  // an empty net of old
  switch (d.nettp) {
    case HAM:
      std::fprintf(out, "epsilon %g\n", double(p.eps));
      break;
    case CARGROS:
      // The casts to long match %ld whatever type long32 is on the platform.
      std::fprintf(out, "vigilance %g\nL %g\nepochs %ld\nepochs-trained %ld\n", double(p.rho), double(p.lpar),
                   long(p.epochs), long(p.done));
      break;
    case KOHONEN:
      std::fprintf(out, "grid %ldx%ld\nalpha %g to %g\nsigma %g to %g\ndecay %s\nepochs %ld\nepochs-trained %ld\n",
                   long(p.rows), long(p.cols), double(p.alpha0), double(p.alpha1), double(p.sigma0),
                   double(p.sigma1), p.expdecay ? "exponential" : "linear", long(p.epochs), long(p.done));
      break;
    default:
      break;
  }
}

void fnkindinfojson(const Netdattype& d, Jsonobjclass* j) {
  const Kindpartype& p = d.kindpar;
  if (d.ninneu == 0 && d.noutneu == 0) return;
  if (d.nettp == HAM) j->fnnum("epsilon", p.eps);
  if (d.nettp == CARGROS) j->fnnum("vigilance", p.rho).fnnum("l", p.lpar);
  if (d.nettp == KOHONEN) {
    // The text form joins these as "grid 8x6"; here they are two numbers, rows 8 and cols 6.
    j->fnnum("rows", p.rows).fnnum("cols", p.cols).fnnum("alpha", p.alpha0).fnnum("alpha_end", p.alpha1);
    j->fnnum("sigma", p.sigma0).fnnum("sigma_end", p.sigma1).fnstr("decay", p.expdecay ? "exponential" : "linear");
  }
  if (d.nettp == CARGROS || d.nettp == KOHONEN) j->fnnum("epochs", p.epochs).fnnum("epochs_trained", p.done);
}
