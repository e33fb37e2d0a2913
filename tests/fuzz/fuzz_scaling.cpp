// The reader of scaling files (NAME.SCL) on any bytes: what it accepts,
// written again and read back, gives the same scaling.
#include "interchange/csv.h"
#include "tests/fuzz/fuzzws.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fnworkspace();
  std::string text(reinterpret_cast<const char*>(data), size), why;
  Csvscalingtype s;
  if (!fnscalingparse(text, &s, &why)) {
    fncheck(!why.empty(), "a refusal says why");
    return 0;
  }
  fncheck(s.a.size() == s.b.size(), "a pair per input");
  fncheck(fnscalingwrite("S.SCL", s), "it is written");
  Csvscalingtype back;
  fncheck(fnscalingparse(fnslurp("S.SCL"), &back, &why), "its own file is read");
  fncheck(back.method == s.method && back.unipol == s.unipol && back.a == s.a && back.b == s.b &&
              back.classes == s.classes,
          "the same scaling");
  return 0;
}
