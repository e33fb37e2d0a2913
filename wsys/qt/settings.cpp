// Settings kept between runs, on QSettings in INI format.
#include "wsys/qt/settings.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace wsys {
namespace {

QSettings* settings = nullptr;

// "group/name" of letters, digits and '_', each part non-empty.
Boolean fngoodkey(const char* key) {
  if (!key || !*key || !settings) return F;
  Boolean partempty = T;
  for (const char* p = key; *p; ++p) {
    char c = *p;
    if (c == '/') {
      if (partempty) return F;
      partempty = T;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_') {
      partempty = F;
    } else {
      return F;
    }
  }
  return partempty ? F : T;
}

QString fndefaultpath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/talven/talven.conf";
}

}  // namespace

Boolean fnloadsettings(const char* path) {
  fnclosesettings();
  QString file = path ? QString::fromLocal8Bit(path) : fndefaultpath();
  settings = new QSettings(file, QSettings::IniFormat);
  (void)settings->allKeys();  // reads the file: its status is known only then
  QSettings::Status status = settings->status();
  if (status == QSettings::NoError) return T;
  if (status == QSettings::FormatError) {
    // QSettings would never write over a damaged file: it is put aside
    // (for the curious) and the settings start anew.
    delete settings;
    QFile::remove(file + ".damaged");
    QFile::rename(file, file + ".damaged");
    settings = new QSettings(file, QSettings::IniFormat);
  }
  settings->clear();  // nothing of a file that could not be read is used
  return F;
}

Boolean fnsavesettings() {
  if (!settings) return F;
  settings->sync();
  return settings->status() == QSettings::NoError ? T : F;
}

void fnclosesettings() {
  if (!settings) return;
  settings->sync();  // a file that cannot be written keeps what it had
  delete settings;
  settings = nullptr;
}

std::string fnsettingspath() {
  return settings ? settings->fileName().toStdString() : std::string();
}

long32 fngetsettingnum(const char* key, long32 def, long32 lo, long32 hi) {
  if (!fngoodkey(key)) return def;
  QVariant v = settings->value(key);
  if (!v.isValid()) return def;
  bool ok = false;
  qlonglong n = v.toString().trimmed().toLongLong(&ok);
  return ok && n >= lo && n <= hi ? (long32)n : def;
}

void fnsetsettingnum(const char* key, long32 value) {
  if (fngoodkey(key)) settings->setValue(key, (qlonglong)value);
}

std::string fngetsettingtext(const char* key, const char* def, int maxlen) {
  std::string d = def ? def : "";
  if (!fngoodkey(key)) return d;
  QVariant v = settings->value(key);
  if (!v.isValid() || v.typeId() == QMetaType::QStringList) return d;
  std::string s = v.toString().toStdString();
  return (int)s.size() <= maxlen ? s : d;
}

void fnsetsettingtext(const char* key, const char* value) {
  if (fngoodkey(key)) settings->setValue(key, QString::fromUtf8(value ? value : ""));
}

std::vector<std::string> fngetsettinglist(const char* key, int maxlen, int maxn) {
  std::vector<std::string> out;
  if (!fngoodkey(key)) return out;
  QVariant v = settings->value(key);
  if (!v.isValid()) return out;
  for (const QString& q : v.toStringList()) {
    if ((int)out.size() >= maxn) break;
    std::string s = q.toStdString();
    if (!s.empty() && (int)s.size() <= maxlen) out.push_back(s);
  }
  return out;
}

void fnsetsettinglist(const char* key, const std::vector<std::string>& values) {
  if (!fngoodkey(key)) return;
  QStringList l;
  for (const std::string& s : values) l << QString::fromStdString(s);
  settings->setValue(key, l);
}

void fnremovesetting(const char* key) {
  if (fngoodkey(key)) settings->remove(key);
}

}  // namespace wsys
