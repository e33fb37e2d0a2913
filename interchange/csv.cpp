#include "interchange/csv.h"

#include <cstdio>
#include <cstring>

#include "store/failure.h"
#include "wsys/files.h"

namespace {

const int64_t MAXCSVBYTES = int64_t(1) << 28;  // a CSV file of pattern values, at most 256 MiB

std::string fnat(long32 line, long32 col) {
  std::string s = "line " + std::to_string(line);
  if (col > 0) s += ", column " + std::to_string(col);
  return s;
}

// The fields of one line: separators sep, blanks around a field and one pair
// of double quotes dropped.
std::vector<std::string> fnfields(const std::string& line, char sep) {
  std::vector<std::string> f;
  size_t pos = 0;
  for (;;) {
    size_t end = line.find(sep, pos);
    std::string v = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    size_t a = v.find_first_not_of(" \t"), b = v.find_last_not_of(" \t");
    v = a == std::string::npos ? std::string() : v.substr(a, b - a + 1);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    f.push_back(v);
    if (end == std::string::npos) return f;
    pos = end + 1;
  }
}

// The lines of the text, without their ends ("\n" or "\r\n").
std::vector<std::string> fnlines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
    pos = end + 1;
  }
  return lines;
}

// A field as a message shows it: a NUL or other control byte as an escape,
// so that the message is never cut short.
std::string fnshown(const std::string& f) {
  std::string t;
  for (unsigned char c : f) {
    if (c == 0) {
      t += "\\0";
    } else if (c < 0x20 || c == 0x7f) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02x", c);
      t += esc;
    } else {
      t += char(c);
    }
  }
  return t;
}

// The separator of a file: the one given, else a tab, a semicolon or a
// comma, the first of them the line holds.
char fnseparator(const std::string& l, char given) {
  if (given) return given;
  if (l.find('\t') != std::string::npos) return '\t';
  return l.find(';') != std::string::npos ? ';' : ',';
}

// Where the separator is no comma, a comma is the decimal one ("0,5").
std::string fnnumbertext(const std::string& f, char sep) {
  if (sep == ',' || f.find(',') == std::string::npos || f.find('.') != std::string::npos) return f;
  std::string t = f;
  for (char& c : t)
    if (c == ',') c = '.';
  return t;
}

Boolean fnblank(const std::string& l) { return l.find_first_not_of(" \t;,") == std::string::npos ? T : F; }

// The group of value k of a row and whether it is binary.
Boolean fnbinary(const Netpattype* netpat, long32 k) {
  return k < netpat->ninneu * (netpat->asinp ? 2 : 1) ? netpat->inbin : netpat->outbin;
}

// Why a pattern file could not be read: what the store found there (file,
// line, what was wrong) when it recorded it.
std::string fnunreadable(const char* kind, const char* fname) {
  std::string why = std::string("the ") + kind + " file " + fname + " could not be read";
  if (fnhasfailure()) why += ": " + fnfailuretext();
  fnclearfailure();
  return why;
}

int64_t fnwidth(const Netpattype* netpat) {
  return int64_t(netpat->ninneu) * (netpat->asinp ? 2 : 1) + netpat->noutneu;
}

}  // namespace

Boolean fncsvparse(const std::string& text, const Netpattype* netpat, std::vector<float>* table,
                   long32* npat, std::string* why, char given) {
  Fileclass fs;
  table->clear();
  *npat = 0;
  int64_t width = fnwidth(netpat);
  if (netpat->ninneu < 0 || netpat->noutneu < 0 || width < 1 || width > 999999) {
    *why = "the pattern file needs 1 to 999999 values a row";
    return F;
  }
  float min = netpat->unipol ? 0.0f : -1.0f, max = 1.0f;
  // A spreadsheet may start its UTF-8 text with a byte-order mark.
  const char* const BOM = "\xEF\xBB\xBF";
  std::vector<std::string> lines = fnlines(text.compare(0, 3, BOM) == 0 ? text.substr(3) : text);
  char sep = 0;
  Boolean first = T;
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& l = lines[i];
    long32 lineno = long32(i + 1);
    if (fnblank(l)) continue;
    if (!sep) sep = fnseparator(l, given);
    const std::vector<std::string> typed = fnfields(l, sep);
    std::vector<std::string> f = typed;
    for (std::string& v : f) v = fnnumbertext(v, sep);
    std::vector<float> row(f.size());
    Boolean anynumber = F;
    for (size_t k = 0; k < f.size(); k++)
      if (fs.fnatof(&row[k], f[k].c_str())) anynumber = T;
    if (first && !anynumber) {  // the header row: no field is a number
      first = F;
      continue;
    }
    first = F;
    if ((int64_t)f.size() != width) {
      *why = fnat(lineno, 0) + ": " + std::to_string(f.size()) + (f.size() == 1 ? " value, " : " values, ") +
             std::to_string(width) + " expected";
      return F;
    }
    for (int64_t k = 0; k < width; k++) {
      float x = 0;
      long32 col = long32(k + 1);
      // A NUL ends the text a number reader sees: such a field is no number.
      if (f[k].find('\0') != std::string::npos || !fs.fnatof(&x, f[k].c_str())) {
        *why = fnat(lineno, col) + ": \"" + fnshown(typed[k]) + "\" is not a number (digits with a decimal point)";
        return F;
      }
      Boolean bin = fnbinary(netpat, long32(k));
      if (!Fileclass::fnvalueok(x, min, max, bin, netpat->test)) {
        *why = fnat(lineno, col) + ": " + fnshown(typed[k]) +
               (bin ? (netpat->unipol ? " is not a binary value (0 or 1)"
                                      : " is not a binary value (-1 or 1)")
                    : (netpat->unipol ? " is outside 0 to 1" : " is outside -1 to 1"));
        return F;
      }
    }
    if (*npat >= 9999999 || (int64_t(*npat) + 1) * width > INT32_MAX) {
      *why = fnat(lineno, 0) + ": too many patterns";
      return F;
    }
    table->insert(table->end(), row.begin(), row.end());
    (*npat)++;
  }
  // A pattern file of no patterns is refused by every reader.
  if (*npat == 0) {
    *why = "the file holds no patterns";
    return F;
  }
  return T;
}

Boolean fncsvformat(Fileclass* fs, const Netpattype* netpat, std::string* text) {
  text->clear();
  const char* groups[3] = {"I", netpat->asinp ? "AI" : nullptr, "O"};
  long32 counts[3] = {netpat->ninneu, netpat->ninneu, netpat->noutneu};
  Boolean firstcell = T;
  for (int g = 0; g < 3; g++) {
    if (!groups[g]) continue;
    for (long32 k = 1; k <= counts[g]; k++) {
      *text += (firstcell ? "" : ",") + std::string(groups[g]) + std::to_string(k);
      firstcell = F;
    }
  }
  *text += "\n";
  int64_t width = fnwidth(netpat);
  for (long32 i = 0; i < netpat->npat; i++) {
    for (int64_t k = 0; k < width; k++) {
      float v = netpat->table[int64_t(i) * width + k];
      char cell[64];
      // A binary value is whole, but for the mid value (0.5 when unipolar)
      // an input or result file may hold; that one keeps its decimals.
      if (fnbinary(netpat, long32(k)) && !(v > -1.0f && v < 1.0f && v != 0.0f)) {
        if (!(v > -2147483649.0f && v < 2147483648.0f)) return F;
        std::snprintf(cell, sizeof cell, "%ld", static_cast<long>(long32(v)));
      } else if (!fs->fnfmtfloat(cell, v, 3)) {
        return F;
      }
      if (k) *text += ",";
      *text += cell;
    }
    *text += "\n";
  }
  return T;
}

Boolean fnreadtext(const char* path, std::string* text, std::string* why) {
  int16 h = wsys::fnopenstream(path);
  if (h < 0) {
    *why = std::string(path) + " could not be opened: " + wsys::fnlasterror();
    return F;
  }
  // A pipe has no size: it is read to its end.
  int64_t size = wsys::fnfilesize(h);
  if (size < 0 || size > MAXCSVBYTES) {
    wsys::fnclose(h, F);
    *why = std::string(path) + (size < 0 ? " could not be read" : " is larger than 256 MiB");
    return F;
  }
  text->clear();
  text->reserve(size_t(size));
  std::vector<char> block(1 << 20);
  long32 n;
  while ((n = wsys::fnreadblock(h, block.data(), long32(block.size()))) > 0) {
    if (int64_t(text->size()) + n > MAXCSVBYTES) {
      wsys::fnclose(h, F);
      *why = std::string(path) + " is larger than 256 MiB";
      return F;
    }
    text->append(block.data(), size_t(n));
  }
  wsys::fnclose(h, F);
  if (n < 0) {
    *why = std::string(path) + " could not be read: " + wsys::fnlasterror();
    return F;
  }
  return T;
}

Boolean fnwritetext(const char* path, const std::string& text) {
  int16 h = wsys::fncreate(path);
  if (h < 0) return F;
  size_t pos = 0;
  while (pos < text.size()) {
    long32 len = long32(text.size() - pos > (1 << 20) ? (1 << 20) : text.size() - pos);
    if (wsys::fnwriteblock(h, text.data() + pos, len) != len) {
      wsys::fnclose(h, F);
      return F;
    }
    pos += size_t(len);
  }
  return wsys::fnclose(h, T);
}

Boolean fncsvread(const char* path, Netpattype* netpat, std::vector<float>* table, long32* npat,
                  std::string* why, char sep) {
  std::string text;
  if (!fnreadtext(path, &text, why)) return F;
  netpat->asinp = F;
  netpat->output = F;
  if (!fncsvparse(text, netpat, table, npat, why, sep)) {
    *why = std::string(path) + ", " + *why;
    return F;
  }
  return T;
}

Boolean fncsvimport(Fileclass* fs, const char* path, Netpattype* netpat, long32* npat,
                    std::string* why) {
  std::vector<float> table;
  return fncsvread(path, netpat, &table, npat, why) && fncsvwrite(fs, netpat, table, *npat, why) ? T : F;
}

Boolean fncsvwrite(Fileclass* fs, Netpattype* netpat, std::vector<float>& table, long32 npat,
                   std::string* why) {
  netpat->npat = npat;
  netpat->table = table.empty() ? nullptr : table.data();
  Boolean ok = fs->fnfputpat(netpat);
  netpat->table = nullptr;
  if (!ok) *why = std::string("the pattern file ") + netpat->fname + " could not be written";
  return ok;
}

void fncsvrounded(Fileclass* fs, const Netpattype* netpat, const std::vector<float>& table,
                  long32* count, float* maxchange) {
  *count = 0;
  *maxchange = 0;
  int64_t width = fnwidth(netpat);
  for (size_t i = 0; width > 0 && i < table.size(); i++) {
    float stored = table[i];
    if (!fs->fnpatstored(&stored, fnbinary(netpat, long32(int64_t(i) % width)), netpat->test)) continue;
    float change = stored > table[i] ? stored - table[i] : table[i] - stored;
    if (change > 0) {
      (*count)++;
      if (change > *maxchange) *maxchange = change;
    }
  }
}

std::string fncsvroundedtext(long32 count, float maxchange) {
  char change[32];
  std::snprintf(change, sizeof change, "%.6g", double(maxchange));
  return std::to_string(count) + (count == 1 ? " value" : " values") +
         " rounded to three decimals, the largest change " + change;
}

Boolean fncsvexport(Fileclass* fs, Netpattype* netpat, const char* path, long32* npat,
                    std::string* why) {
  const char* kind = netpat->output ? "result" : netpat->test ? "input" : "training";
  // A result file may hold the mid value (an output of exactly the threshold).
  if (netpat->output) netpat->test = T;
  if (!fs->fnfgetpatdim(netpat)) {
    *why = fnunreadable(kind, netpat->fname);
    return F;
  }
  std::vector<float> table(size_t(fnwidth(netpat) * netpat->npat));
  netpat->table = table.empty() ? nullptr : table.data();
  Boolean ok = fs->fnfgetpat(netpat);
  std::string text;
  if (ok) ok = fncsvformat(fs, netpat, &text);
  netpat->table = nullptr;
  if (!ok) {
    *why = fnunreadable(kind, netpat->fname);
    return F;
  }
  if (!fnwritetext(path, text)) {
    *why = std::string(path) + " could not be written: " + wsys::fnlasterror();
    return F;
  }
  *npat = netpat->npat;
  return T;
}

Boolean fncsvwritecurve(const char* path, const std::vector<float>& errors) {
  return fncsvwritecurves(path, errors, {});
}

Boolean fncsvwritecurves(const char* path, const std::vector<float>& errors,
                         const std::vector<float>& validation) {
  const bool val = !validation.empty();
  std::string text = val ? "epoch,error,validation\n" : "epoch,error\n";
  for (size_t k = 0; k < errors.size(); k++) {
    char cell[96];
    if (val)
      std::snprintf(cell, sizeof cell, "%ld,%.9g,%.9g\n", static_cast<long>(k + 1), double(errors[k]),
                    double(k < validation.size() ? validation[k] : 0.0f));
    else
      std::snprintf(cell, sizeof cell, "%ld,%.9g\n", static_cast<long>(k + 1), double(errors[k]));
    text += cell;
  }
  return fnwritetext(path, text);
}
