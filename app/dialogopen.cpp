// Files opened by name, as a drop on the frame or File Open gives them: a
// net file is loaded, a pattern file opens in a table, a CSV file is
// imported. The path is outside input: only its base name is used, checked
// as a net or pattern name, and a file outside the workspace's folders is
// copied in (after a question) before it is opened there.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/dialog.h"
#include "panels/netcheck.h"
#include "panels/panels.h"
#include "store/failure.h"
#include "wsys/qt/window.h"

namespace fs = std::filesystem;

namespace {

const int MSGREGFULL = 1;    // 100 nets loaded
const int MSGLOADED = 5;     // a net of that name is loaded
const int MSGNOTOPENED = 75; // not a kind of file Talven opens
const int MSGBADNAME = 76;   // the file's name is no net or pattern name
const int MSGNOCOPYIN = 77;  // the copy into the workspace failed
const int QCOPYIN = 20;      // copy an outside file into the workspace
const int QCOPYOVER = 12;    // overwrite a net file with the copy
const int QPATOVER = 11;     // overwrite a pattern file
const int ANSYES = 6;

enum Opentype { OPENNONE, OPENNET, OPENPAT, OPENINP, OPENCSV };

Opentype fnopenkind(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = (char)std::tolower((unsigned char)c);
  return ext == ".net" ? OPENNET : ext == ".pat" ? OPENPAT : ext == ".inp" ? OPENINP
                       : ext == ".csv" ? OPENCSV : OPENNONE;
}

// Copies src to dst through a file beside dst, so that dst is either the
// old file or the whole copy.
Boolean fncopyin(const fs::path& src, const fs::path& dst, std::string* why) {
  std::error_code ec;
  if (!fs::is_regular_file(src, ec)) {
    *why = src.string() + ": not a readable file";
    return F;
  }
  fs::path tmp = dst;
  tmp += ".copy";
  fs::copy_file(src, tmp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(tmp, dst, ec);
  if (ec) {
    fs::remove(tmp);
    *why = dst.string() + ": " + ec.message();
    return F;
  }
  return T;
}

// The file's place in the workspace: T when it is there already or was
// copied there after the questions; F when the user said no or the copy
// failed (with its message).
Boolean fnbringin(const fs::path& src, const fs::path& dst, Opentype kind, const std::string& name) {
  std::error_code ec;
  if (fs::equivalent(src, dst, ec)) return T;
  if (fngetmsg(QCOPYIN, src.string().c_str(), dst.string().c_str()) != ANSYES) return F;
  if (fs::exists(dst, ec)) {
    int ans = kind == OPENNET ? fngetmsg(QCOPYOVER, name.c_str(), "")
                              : fngetmsg(QPATOVER, kind == OPENPAT ? "training" : "test", name.c_str());
    if (ans != ANSYES) return F;
  }
  std::string why;
  if (fncopyin(src, dst, &why)) return T;
  fnprintmsgnote(MSGNOCOPYIN, why.c_str());
  return F;
}

}  // namespace

void Dialogclass::fnopenfile(const char* path) {
  if (!path || !*path) return;
  const fs::path src(path);
  const Opentype kind = fnopenkind(src);
  if (kind == OPENNONE) {
    fnprintmsgnote(MSGNOTOPENED, path);
    return;
  }
  if (kind == OPENCSV) {
    if (std::strlen(path) >= sizeof(Pathdattype::path)) {
      fnprintmsgnote(MSGNOTOPENED, "The path is too long.");
      return;
    }
    fnimportcsv(path);
    return;
  }
  // Names are upper case in the workspace: "xor.net" is the net XOR.
  std::string name = src.stem().string();
  for (char& c : name) c = (char)std::toupper((unsigned char)c);
  const char* why = name.size() > 8 ? "A name has at most 8 characters."
                    : kind == OPENNET ? fnnetnameerror(name.c_str())
                                      : fnpatnameerror(name.c_str());
  if (why) {
    fnprintmsgnote(MSGBADNAME, (src.filename().string() + ": " + why).c_str());
    return;
  }
  if (kind == OPENNET) {
    if (fnmaxnnet()) {
      fnprintmsg(MSGREGFULL);
      return;
    }
    if (fncheckname(name.c_str())) {
      fnprintmsg(MSGLOADED);
      return;
    }
    if (!fnbringin(src, fs::path("NET") / (name + ".NET"), kind, name)) return;
    fnresetnetdat();
    std::snprintf(netdat.netname, sizeof netdat.netname, "%s", name.c_str());
    fnafterload(fnloadnamed());
    return;
  }
  const fs::path dst = kind == OPENPAT ? fs::path("PATTERN") / (name + ".PAT") : fs::path("INPUT") / (name + ".INP");
  if (!fnbringin(src, dst, kind, name)) return;
  std::snprintf(netpat.fname, sizeof netpat.fname, "%s", name.c_str());
  netpat.test = kind == OPENINP ? T : F;
  netpat.view = netpat.output = netpat.asinp = F;
  fnopentable();
}

void Dialogclass::fnopendropped() {
  for (const std::string& p : wsys::fntakedroppedfiles()) {
    if (fnsuspend()) return;  // busy: the rest of the drop is dropped
    fnclearfailure();
    fnopenfile(p.c_str());
  }
}

void Dialogclass::fnopenask() {
  Pathdattype pd;
  pd.title = "Open";
  pd.filter = "Talven files (*.NET *.net *.PAT *.pat *.INP *.inp *.csv);;All files (*)";
  pd.save = F;
  pd.path[0] = 0;
  if (!fnpathdlg(&pd) || !pd.path[0]) return;
  fnopenfile(pd.path);
}
