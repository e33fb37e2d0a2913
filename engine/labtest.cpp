/*
 * Runs a net over labelled patterns and turns the result into a printable report. fnlabelledtest
 * evaluates each pattern, adds up the squared error and reduces target and answer to class indices
 * by the same rule, so that the two can be compared and counted. fnlabelledtext only reads the
 * filled summary. Classes are counted from 0 in the summary and from 1 in the text.
 */
#include "engine/labtest.h"

#include <cstdio>

namespace {

// On equal largest values the lowest index wins. A single output exactly on the middle counts as
// index 0.
long32 fnclassof(const float* v, long32 n, float mid) {
  if (n == 1) return v[0] > mid ? 1 : 0;
  long32 best = 0;
  for (long32 k = 1; k < n; k++)
    if (v[k] > v[best]) best = k;
  return best;
}

}  // namespace

Boolean fnlabelledtest(Netbasclass* net, long32 npat, const float* in, const float* out,
                       Labsumtype* sum) {
  const long32 nout = net->noutneu;
  if (nout < 1) return F;
  sum->npat = npat;
  // One output still separates two classes, so the matrix is 2 x 2 then.
  sum->nclass = nout == 1 ? 2 : nout;
  sum->er = 0.0f;
  sum->correct = 0;
  sum->confusion.assign((size_t)sum->nclass * sum->nclass, 0);
  const float mid = net->unipol ? 0.5f : 0.0f;
  std::vector<float> o(nout);
  for (long32 p = 0; p < npat; p++) {
    net->fnpereval(in + (size_t)p * net->ninneu, o.data());
    const float* t = out + (size_t)p * nout;
    for (long32 k = 0; k < nout; k++) {
      float d = t[k] - o[k];
      sum->er = sum->er + 0.5f * d * d;
    }
    long32 want = fnclassof(t, nout, mid), got = fnclassof(o.data(), nout, mid);
    // Rows are targets: with 3 classes, target 2 answered as 0 is counted in cell 2 * 3 + 0 = 6.
    sum->confusion[(size_t)want * sum->nclass + got]++;
    if (want == got) sum->correct++;
  }
  return T;
}

std::string fnlabelledtext(const Labsumtype& s) {
  char line[160];
  std::string text;
  std::snprintf(line, sizeof line, "error %.5f over %ld patterns\n", double(s.er), long(s.npat));
  text += line;
  std::snprintf(line, sizeof line, "accuracy %.2f%% (%ld of %ld)\n",
                s.npat > 0 ? 100.0 * s.correct / s.npat : 0.0, long(s.correct), long(s.npat));
  text += line;
  // The six blanks at the end are as wide as the row numbers below, which keeps the columns
  // aligned.
  text += "confusion matrix (rows: the target's class, columns: the net's answer)\n      ";
  for (long32 c = 0; c < s.nclass; c++) {
    std::snprintf(line, sizeof line, " %6ld", long(c + 1));
    text += line;
  }
  text += "\n";
  for (long32 r = 0; r < s.nclass; r++) {
    std::snprintf(line, sizeof line, "%6ld", long(r + 1));
    text += line;
    for (long32 c = 0; c < s.nclass; c++) {
      std::snprintf(line, sizeof line, " %6ld", long(s.confusion[(size_t)r * s.nclass + c]));
      text += line;
    }
    text += "\n";
  }
  return text;
}
