// The settings lines of the competitive kinds in the net file: after the
// trained line and before "INPUT", one keyword line each:
//   HAM:     EPSILON e
//   CARGROS: VIGILANCE rho / L l / EPOCHS limit done
//   KOHONEN: GRID rows cols / ALPHA first last / SIGMA first last /
//            DECAY LINEAR|EXPONENTIAL / EPOCHS schedule done
// Nets of these kinds without neurons (files of old) have none.
#include <cstring>
#include <string>

#include "store/file.h"

namespace {

const int MAXMSG = 80;
const int SETPREC = 5;  // decimals of the settings

// Cuts line at single spaces into at most n words; gives their count.
int fnsplit(char* line, char** words, int n) {
  int k = 0;
  char* p = line;
  while (*p && k < n) {
    words[k++] = p;
    while (*p && *p != ' ') p++;
    if (*p) *p++ = 0;
  }
  return *p ? n + 1 : k;  // words left over: too many
}

}  // namespace

long32 Fileclass::fnkindlines(const Netdattype* netdat) {
  if (netdat->ninneu == 0 && netdat->noutneu == 0) return 0;
  switch (netdat->nettp) {
    case HAM: return 1;
    case CARGROS: return 3;
    case KOHONEN: return 5;
    default: return 0;
  }
}

Boolean Fileclass::fnputkindhead(const Netdattype* netdat) {
  const Kindpartype* p = &netdat->kindpar;
  auto line2 = [this](const char* key, float a, float b, int n) {
    return fnfwrite(key) && fnfwrite(" ") && fnwritefloat(a, SETPREC) &&
           (n < 2 || (fnfwrite(" ") && fnwritefloat(b, SETPREC))) && fnfwrite("\n");
  };
  auto longs = [this](const char* key, long32 a, long32 b) {
    return fnfwrite(key) && fnfwrite(" ") && fnwritelong(a) && fnfwrite(" ") && fnwritelong(b) &&
           fnfwrite("\n");
  };
  if (fnkindlines(netdat) == 0) return T;
  switch (netdat->nettp) {
    case HAM: return line2("EPSILON", p->eps, 0, 1) ? T : F;
    case CARGROS:
      return line2("VIGILANCE", p->rho, 0, 1) && line2("L", p->lpar, 0, 1) &&
                     longs("EPOCHS", p->epochs, p->done)
                 ? T
                 : F;
    default:
      return longs("GRID", p->rows, p->cols) && line2("ALPHA", p->alpha0, p->alpha1, 2) &&
                     line2("SIGMA", p->sigma0, p->sigma1, 2) &&
                     fnfwrite(p->expdecay ? "DECAY EXPONENTIAL\n" : "DECAY LINEAR\n") &&
                     longs("EPOCHS", p->epochs, p->done)
                 ? T
                 : F;
  }
}

// One settings line: the keyword and n numbers (longs or floats).
Boolean Fileclass::fngetkindline(const char* key, int n, long32* lv, float* fv) {
  char msg[MAXMSG + 1];
  std::string want = std::string(key) + (n == 1 ? " and a number" : " and two numbers");
  if (!fngetlinemust(msg)) return fnframe(key);
  char line[MAXMSG + 1];
  std::strcpy(line, msg);
  char* words[3];
  int k = fnsplit(line, words, 3);
  if (k != n + 1 || std::strcmp(words[0], key) != 0) return fnfailword(want.c_str(), msg);
  for (int i = 0; i < n; i++)
    if (lv ? !fnatoi(&lv[i], words[i + 1]) : !fnatof(&fv[i], words[i + 1])) return fnfailword(want.c_str(), msg);
  return T;
}

Boolean Fileclass::fngetkindhead(Netdattype* netdat) {
  Kindpartype* p = &netdat->kindpar;
  std::memset(p, 0, sizeof *p);
  if (fnkindlines(netdat) == 0) return T;
  char msg[MAXMSG + 1];
  if (!fngetlinemust(msg)) return fnframe("the trained line");  // read again with the body
  float f[2];
  long32 l[2];
  switch (netdat->nettp) {
    case HAM:
      if (!fngetkindline("EPSILON", 1, nullptr, f)) return F;
      p->eps = f[0];
      return T;
    case CARGROS:
      if (netdat->nhidlay != 1 || netdat->nhidneu[0] != netdat->ninneu)
        return fnfailat(7, "an ART1 net has one hidden layer (F1) of as many neurons as inputs");
      if (!fngetkindline("VIGILANCE", 1, nullptr, f)) return F;
      p->rho = f[0];
      if (!fngetkindline("L", 1, nullptr, f)) return F;
      p->lpar = f[0];
      break;
    default: {
      if (!fngetkindline("GRID", 2, l, nullptr)) return F;
      p->rows = l[0];
      p->cols = l[1];
      if (p->rows < 1 || p->cols < 1 || int64_t(p->rows) * p->cols != netdat->noutneu)
        return fnfail(("a grid of " + std::to_string(netdat->noutneu) + " nodes (the output neurons) expected")
                          .c_str());
      if (!fngetkindline("ALPHA", 2, nullptr, f)) return F;
      p->alpha0 = f[0];
      p->alpha1 = f[1];
      if (!fngetkindline("SIGMA", 2, nullptr, f)) return F;
      p->sigma0 = f[0];
      p->sigma1 = f[1];
      if (!fngetlinemust(msg)) return fnframe("DECAY");
      if (std::strcmp(msg, "DECAY EXPONENTIAL") == 0) p->expdecay = T;
      else if (std::strcmp(msg, "DECAY LINEAR") != 0) return fnfailword("DECAY LINEAR or DECAY EXPONENTIAL", msg);
      break;
    }
  }
  if (!fngetkindline("EPOCHS", 2, l, nullptr)) return F;
  p->epochs = l[0];
  p->done = l[1];
  return T;
}
