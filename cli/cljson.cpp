/*
 * Builds JSON as plain text: the typed adders turn a value into JSON and pass it to fnraw, which
 * alone writes the comma, the escaped key and the colon.
 */
#include "cli/cljson.h"

#include <cmath>
#include <cstdio>

std::string fnjsonstr(const std::string& s) {
  std::string q = "\"";
  // Unsigned, so that a byte of 0x80 or more (UTF-8) is not negative and taken for a control
  // character.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      q += '\\';
      q += char(c);
    } else if (c == '\n') {
      q += "\\n";
    } else if (c == '\t') {
      q += "\\t";
    } else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      q += esc;
    } else {
      q += char(c);
    }
  }
  return q + "\"";
}

std::string fnjsonnum(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

Jsonobjclass& Jsonobjclass::fnnums(const char* key, const std::vector<double>& v) {
  std::string a = "[";
  for (size_t k = 0; k < v.size(); k++) a += (k ? "," : "") + fnjsonnum(v[k]);
  return fnraw(key, a + "]");
}

Jsonobjclass& Jsonobjclass::fnraw(const char* key, const std::string& json) {
  if (!body.empty()) body += ",";
  body += fnjsonstr(key) + ":" + json;
  return *this;
}
