// The workspace: the folder whose NET, PATTERN, INPUT and OUTPUT folders
// hold the user's files; it is the current directory while Talven runs.
// Qt-free but for the two functions at the end, which use wsys.
#ifndef APP_WORKSPACE_H
#define APP_WORKSPACE_H

#include <string>

#include "base/talven.h"

// Where the user's workspace is looked for and what was done to open one.
struct Workspacetype {
  std::string home;      // $HOME; "" when unset
  std::string docs;      // the documents folder when one is set, else ""
  std::string examples;  // the example workspace copied on first start; "" = none
  std::string path;      // the workspace opened (absolute)
  std::string shown;     // path with the home folder written "~"
  Boolean created;       // the user's workspace was made now
};

// The folders a workspace holds, in this order.
extern const char* const WORKSPACEFOLDERS[4];

// The documents folder of the XDG user directories: XDG_DOCUMENTS_DIR of
// configfile (user-dirs.dirs), else of the environment; "" when neither
// sets one or it is the home folder itself.
std::string fndocumentsdir(const std::string& home, const std::string& configfile);
// The user's workspace: Talven in the documents folder, else ~/Talven.
std::string fnuserworkspace(const Workspacetype* ws);
// How many of the four folders dir holds.
int fnworkspacefolders(const std::string& dir);
// dir with the home folder written "~" (e.g. "~/Talven").
std::string fnshownpath(const std::string& dir, const std::string& home);

// Opens the workspace and makes it the current directory. dir non-null:
// that folder (it must exist). Else the current folder when it holds any
// of the four folders, else the user's workspace, made with a copy of the
// examples when it does not exist. The four folders are made where
// missing; example files never replace files there. F with err (one line)
// when the folder cannot be opened or made.
Boolean fnopenworkspace(const char* dir, Workspacetype* ws, std::string* err);
// Fills home, docs and examples from the environment and from where the
// program lies (share/talven/examples beside its bin folder).
void fnfindworkspaces(Workspacetype* ws);

// The folder a second copy was started with, as it hands it to the running
// copy: absolute, links resolved as far as it exists; "" for none.
std::string fncallerdir(const char* dir);
// What the running copy says (one line) when a second copy was started with
// the folder dir ("" none, as fncallerdir gives it) while it works in the
// workspace ws: it stays there. Characters that cannot be shown become "?".
std::string fncalledtext(const std::string& dir, const std::string& ws, const std::string& home);

// The program's use of the above: opens the workspace for the folder dir
// of the command line (null: none). F when there is none; the reason goes
// to the standard error and, started without a folder (from a launcher),
// also to a box unless scripted.
Boolean fnenterworkspace(const char* dir, Boolean scripted, Workspacetype* ws);
// Names the workspace in the frame's title ("Talven 1.0 - ~/Talven") and,
// when it was made now, says so in a box (scripted: on the standard
// output, as no one is there to close a box).
void fnshowworkspace(const Workspacetype* ws, Boolean scripted);
// The calls of second copies (command CMCALLED): each one's text in the
// status line; the frame came forward already.
void fnanswercalls();

#endif
