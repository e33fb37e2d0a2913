// Resource text built into the program (Qt resources under :/wsys and
// :/help) and the tokenizer of the resource formats.
#include <QFile>

#include "wsys/qt/wsysint.h"

namespace wsys {
namespace impl {

Boolean fnreadresource(const char* path, std::string* text) {
  QFile f(QString::fromUtf8(path));
  if (!f.open(QIODevice::ReadOnly)) return F;
  // Our resources are small text files; refuse anything implausible.
  if (f.size() > 4 * 1024 * 1024) return F;
  QByteArray data = f.readAll();
  text->assign(data.constData(), (size_t)data.size());
  return T;
}

namespace {

// Reads a quoted token starting after the opening quote; i ends after the
// closing quote.
std::string fnquoted(const std::string& line, size_t* i) {
  std::string out;
  while (*i < line.size() && line[*i] != '"') {
    char c = line[(*i)++];
    if (c == '\\' && *i < line.size()) {
      char e = line[(*i)++];
      c = e == 't' ? '\t' : e == 'b' ? '\b' : e == 'n' ? '\n' : e;
    }
    out += c;
  }
  if (*i < line.size()) ++*i;
  return out;
}

}  // namespace

std::vector<std::vector<std::string>> fntokenize(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      if (c == '#' && tokens.empty()) break;
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '"') {
        ++i;
        tokens.push_back(fnquoted(line, &i));
      } else {
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        tokens.push_back(line.substr(i, j - i));
        i = j;
      }
    }
    if (!tokens.empty()) lines.push_back(tokens);
  }
  return lines;
}

}  // namespace impl
}  // namespace wsys
