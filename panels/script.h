// The scripted dialog library for tests: a queue of answers, and a record
// of every call with its message or question number and strings. Qt-free.
//
//   fnscriptpanels(T);
//   fnscriptdialog<Netdattype>("fnloaddlg", T, [](Netdattype* d) { strcpy(d->netname, "XOR"); });
//   fnscriptbutton(6);                       // the next question: Yes
//   ... run the command ...
//   EXPECT_EQ(fnscriptmessages(), std::vector<int>{5});
//
// A call takes the front answer when it is meant for that function. With
// no answer queued (or one for another function, which is then kept and
// flagged as a mismatch) a dialog returns F, a question 2 (Cancel), and
// fninitpanels and fnaboutdlg return T.
#ifndef PANELS_SCRIPT_H
#define PANELS_SCRIPT_H

#include <functional>
#include <string>
#include <vector>

#include "base/talven.h"
#include "panels/panels.h"

// One call of a library function.
struct Panelscalltype {
  std::string fn;  // "fnloaddlg", "fnprintmsg", "fngetmsg", ...
  int n;           // message or question number; 0 for the dialogs
  std::string s1;  // a question's strings; a message's note
  std::string s2;
};

// T installs the double (emptying answers and records); F puts back the
// implementation that was installed before.
void fnscriptpanels(Boolean on);
// The double's table, for tests that install it themselves.
const Panelsimpltype* fnscripttable();

// Queues the answer of a dialog: its result, and an edit of its record.
void fnscriptdialograw(const char* fn, Boolean result, std::function<void(void*)> edit);
template <class R>
void fnscriptdialog(const char* fn, Boolean result, std::function<void(R*)> edit = nullptr) {
  fnscriptdialograw(fn, result, [edit](void* rec) {
    if (edit) edit(static_cast<R*>(rec));
  });
}
// Queues the button (2 Cancel, 6 Yes, 7 No) of the next question.
void fnscriptbutton(int button);

const std::vector<Panelscalltype>& fnscriptcalls();
std::vector<int> fnscriptmessages();   // numbers of fnprintmsg, in order
std::vector<int> fnscriptquestions();  // numbers of fngetmsg, in order
long32 fnscriptleft();                 // answers not yet taken
Boolean fnscriptmismatch();            // a call found an answer for another function
void fnscriptclear();                  // forgets answers, records and the mismatch

#endif
