// JSON text for talven-cli's --json output: one object per command, built
// field by field.
#ifndef CLI_CLJSON_H
#define CLI_CLJSON_H

#include <string>
#include <vector>

// s as a JSON string, quoted and escaped.
std::string fnjsonstr(const std::string& s);
// A number; null when it is not finite (JSON has no NaN).
std::string fnjsonnum(double v);

// One JSON object, its members in the order added.
class Jsonobjclass {
 public:
  Jsonobjclass& fnstr(const char* key, const std::string& v) { return fnraw(key, fnjsonstr(v)); }
  Jsonobjclass& fnnum(const char* key, double v) { return fnraw(key, fnjsonnum(v)); }
  Jsonobjclass& fnbool(const char* key, bool v) { return fnraw(key, v ? "true" : "false"); }
  Jsonobjclass& fnnums(const char* key, const std::vector<double>& v);
  // A member whose value is JSON text already (an object, an array, null).
  Jsonobjclass& fnraw(const char* key, const std::string& json);
  std::string fntext() const { return "{" + body + "}"; }

 private:
  std::string body;
};

#endif
