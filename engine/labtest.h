// A test against labelled patterns: the error, the accuracy and the
// confusion matrix. A net of several outputs answers with the class of its
// largest output (the target's largest value is the true class); a net of
// one output answers class 2 above the middle of its value range (0.5
// unipolar, 0 bipolar), class 1 otherwise.
#ifndef ENGINE_LABTEST_H
#define ENGINE_LABTEST_H

#include <string>
#include <vector>

#include "engine/netbas.h"

struct Labsumtype {
  long32 npat = 0;
  long32 nclass = 0;
  float er = 0.0f;                // sum over patterns and outputs of 1/2 (t - o)^2
  long32 correct = 0;
  std::vector<long32> confusion;  // [target class * nclass + answered class]
};

// F when the net has no outputs.
Boolean fnlabelledtest(Netbasclass* net, long32 npat, const float* in, const float* out,
                       Labsumtype* sum);
// The summary as lines of text: error, accuracy, the matrix.
std::string fnlabelledtext(const Labsumtype& sum);

#endif
