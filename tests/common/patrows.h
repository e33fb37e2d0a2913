// The values of a pattern, input or result file's rows, in order, after its
// two heading lines (the info line and the column headings).
#ifndef TESTS_COMMON_PATROWS_H
#define TESTS_COMMON_PATROWS_H

#include <istream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<float> fnpatvalues(std::istream& in) {
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  std::vector<float> v;
  float x;
  while (in >> x) v.push_back(x);
  return v;
}

inline std::vector<float> fnpatvalues(const std::string& text) {
  std::istringstream in(text);
  return fnpatvalues(in);
}

#endif
