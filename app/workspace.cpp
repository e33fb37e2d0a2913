// The workspace: finding, making and entering it.
#include "app/workspace.h"

#include "app/dialog.h"
#include "wsys/qt/instance.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

// Settles on one folder, completes it with the four subfolders and makes it the process's current
// directory. fnenterworkspace first has fnfindworkspaces fill home, docs and examples, because
// fnopenworkspace takes the default folder and the source of the examples from them.
// fnopenworkspace then sets created, path and shown, from which fnshowworkspace builds the title
// and the message. fnanswercalls keeps no such record: it takes the current directory for the
// workspace, so that must still be the folder entered at the start.
const char* const WORKSPACEFOLDERS[4] = {"NET", "PATTERN", "INPUT", "OUTPUT"};

namespace {

const char* const WARNCAPTION = "Talven Warning!";
const char* const MSGCAPTION = "Talven Message!";

// The value of a line NAME="value" of user-dirs.dirs, "$HOME" expanded;
// "" when the line is not there or not of that form.
std::string fnuserdirline(const std::string& configfile, const std::string& name,
                          const std::string& home) {
  std::ifstream f(configfile);
  std::string line, value;
  while (std::getline(f, line)) {
    // The name must start the line, so indented or commented lines do not match. The loop runs to
    // the end of the file: of several matching lines the last well-formed one counts.
    if (line.compare(0, name.size() + 2, name + "=\"") != 0) continue;
    size_t end = line.rfind('"');
    // With the 17 characters of XDG_DOCUMENTS_DIR the opening quote is at 18 and the value starts
    // at 19. A last quote at 18 is the opening one itself, so the value is not closed and the line
    // is passed over.
    if (end <= name.size() + 1) continue;
    value = line.substr(name.size() + 2, end - name.size() - 2);
  }
  if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
  return value;
}

// Gives each folder one spelling, so that the callers can compare paths as plain strings: "/a/b/"
// and "/a/./b" both become "/a/b", while "/" keeps its slash.
std::string fnnormal(const std::string& dir) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Stops at the first folder that cannot be made; those made before it stay.
Boolean fnmakefolders(const std::string& dir, std::string* err) {
  for (const char* sub : WORKSPACEFOLDERS) {
    std::error_code ec;
    fs::path p = fs::path(dir) / sub;
    if (fs::is_directory(p, ec)) continue;
    if (!fs::create_directory(p, ec)) {
      *err = "cannot make the folder " + p.string() + ": " + ec.message();
      return F;
    }
  }
  return T;
}

// Copies the regular files of each of the four folders of from; a file
// that exists already is kept. Copies that fail are left out (the
// workspace is usable without examples).
void fncopyexamples(const std::string& from, const std::string& to) {
  for (const char* sub : WORKSPACEFOLDERS) {
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(from) / sub, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // A separate code for the copy: the loop ends when ec is set, so a failed copy must not be
      // reported there.
      std::error_code cec;
      fs::copy_file(it->path(), fs::path(to) / sub / it->path().filename(),
                    fs::copy_options::skip_existing, cec);
    }
  }
}

}  // namespace

std::string fndocumentsdir(const std::string& home, const std::string& configfile) {
  std::string d = fnuserdirline(configfile, "XDG_DOCUMENTS_DIR", home);
  if (d.empty()) {
    const char* env = std::getenv("XDG_DOCUMENTS_DIR");
    if (env) d = env;
  }
  // A relative path from the file is refused here too, without a second look at the environment.
  if (d.empty() || d[0] != '/') return "";
  d = fnnormal(d);
  return d == fnnormal(home) ? "" : d;
}

std::string fnuserworkspace(const Workspacetype* ws) {
  return (ws->docs.empty() ? ws->home : ws->docs) + "/Talven";
}

int fnworkspacefolders(const std::string& dir) {
  int n = 0;
  for (const char* sub : WORKSPACEFOLDERS) {
    std::error_code ec;
    if (fs::is_directory(fs::path(dir) / sub, ec)) n++;
  }
  return n;
}

std::string fnshownpath(const std::string& dir, const std::string& home) {
  std::string h = home.empty() ? "" : fnnormal(home);
  if (h.empty() || h == "/") return dir;
  if (dir == h) return "~";
  // The slash belongs to the comparison: with the home /home/u, "/home/u/Talven" becomes
  // "~/Talven" but "/home/u2/Talven" stays whole.
  if (dir.compare(0, h.size() + 1, h + "/") == 0) return "~" + dir.substr(h.size());
  return dir;
}

void fnfindworkspaces(Workspacetype* ws) {
  const char* home = std::getenv("HOME");
  ws->home = home && *home == '/' ? fnnormal(home) : "";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Without a home this becomes "/.config", which is not read, as docs is then left empty.
  std::string configdir = config && *config == '/' ? config : ws->home + "/.config";
  ws->docs = ws->home.empty() ? "" : fndocumentsdir(ws->home, configdir + "/user-dirs.dirs");
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Two steps up from the program file: /usr/bin/talven gives /usr/share/talven/examples.
  ws->examples = ec ? "" : (exe.parent_path().parent_path() / "share/talven/examples").string();
}

Boolean fnopenworkspace(const char* dir, Workspacetype* ws, std::string* err) {
  ws->created = F;
  err->clear();
  std::error_code ec;
  std::string path;
  if (dir) {
    if (!fs::is_directory(dir, ec)) {
      *err = std::string("the workspace ") + dir + " is not a folder";
      return F;
    }
    path = fnnormal(dir);
  } else if (fnworkspacefolders(".") > 0) {
    path = fnnormal(".");
  } else {
    if (ws->home.empty()) {
      *err = "no home folder (HOME is not set) for the workspace";
      return F;
    }
    path = fnuserworkspace(ws);
    if (!fs::exists(path, ec)) {
      fs::create_directories(path, ec);
      if (ec) {
        *err = "cannot make the workspace " + path + ": " + ec.message();
        return F;
      }
      // Set in this branch alone, so the examples go neither into a folder named by the caller nor
      // into one that was there before.
      ws->created = T;
    } else if (!fs::is_directory(path, ec)) {
      *err = "the workspace " + path + " is not a folder";
      return F;
    }
  }
  // Has to come before the copying, which does not make the target folders itself.
  if (!fnmakefolders(path, err)) return F;
  if (ws->created && !ws->examples.empty()) fncopyexamples(ws->examples, path);
  // path and shown are filled only after this succeeds; folders already made stay when it fails.
  if (chdir(path.c_str()) != 0) {
    *err = "cannot enter the workspace " + path;
    return F;
  }
  ws->path = path;
  ws->shown = fnshownpath(path, ws->home);
  return T;
}

std::string fncallerdir(const char* dir) { return dir && *dir ? fnnormal(dir) : ""; }

namespace {

// A path for the status line: printable, and not longer than a line.
std::string fnshowable(const std::string& path, const std::string& home) {
  std::string s = fnshownpath(path, home);
  // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and turning
  // into "?".
  for (char& c : s)
    if ((unsigned char)c < 0x20 || c == 0x7f) c = '?';
  // 80 + 3 + 77 makes 160 again; the end is kept because it names the folder itself.
  if (s.size() > 160) s = s.substr(0, 80) + "..." + s.substr(s.size() - 77);
  return s;
}

}  // namespace

std::string fncalledtext(const std::string& dir, const std::string& ws, const std::string& home) {
  std::string here = fnshowable(ws, home);
  if (dir.empty() || dir == ws) return "Talven is already opened, in the workspace " + here + ".";
  return "Talven stays in its workspace " + here + " and did not open " + fnshowable(dir, home) +
         ": end Talven and start it there to work in it.";
}

void fnanswercalls() {
  Workspacetype ws;
  fnfindworkspaces(&ws);
  // Spelled by fnnormal like the folder a second copy hands over, so that the equality test in
  // fncalledtext works.
  std::string here = fnnormal("."), dir;
  while (wsys::fntakeinstancetext(&dir))
    wsys::fnsetstatustext(maindialog.fngethappwnd(), fncalledtext(dir, here, ws.home).c_str());
}

Boolean fnenterworkspace(const char* dir, Boolean scripted, Workspacetype* ws) {
  fnfindworkspaces(ws);
  std::string err;
  if (fnopenworkspace(dir, ws, &err)) return T;
  std::fprintf(stderr, "talven: %s\n", err.c_str());
  if (!dir && !scripted) {
    std::string text = "Talven cannot open its workspace:\n" + err;
    wsys::fnmessagebox(0, text.c_str(), WARNCAPTION, wsys::MBOK | wsys::MBICONERROR);
  }
  return F;
}

void fnshowworkspace(const Workspacetype* ws, Boolean scripted) {
  Handle hframe = maindialog.fngethappwnd();
  char title[64];
  // The workspace is appended to whatever title stands now, so a second call would name it twice.
  wsys::fngetwindowtext(hframe, title, sizeof title);
  std::string shown = std::string(title) + " - " + ws->shown;
  wsys::fnsetwindowtext(hframe, shown.c_str());
  if (!ws->created) return;
  std::string text = "Talven made the workspace " + ws->shown +
                     " with the folders NET, PATTERN, INPUT and OUTPUT" +
                     (ws->examples.empty() ? "." : " and a copy of the example nets.");
  if (scripted) std::printf("%s\n", text.c_str());
  else wsys::fnmessagebox(hframe, text.c_str(), MSGCAPTION, wsys::MBOK | wsys::MBICONINFORMATION);
}
