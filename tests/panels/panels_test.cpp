// The library's forwarding, its scripted double and its texts.
#include <gtest/gtest.h>

#include <cstring>

#include "panels/msgtexts.h"
#include "panels/panels.h"
#include "panels/script.h"

namespace {

// Stand-ins for the records: the library only passes their addresses on.
struct Recordtype {
  // Eight characters and the terminator fit, so the short names the tests copy in, such as "XOR"
  // and "OLD", stay within bounds.
  char name[9];
};

// The message and question numbers the controller uses.
const int MESSAGES[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30, 32,
                        33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};
// The questions run from 1 to 16 without a gap, so 0 and 17 are the nearest numbers outside the
// range.
const int QUESTIONS[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

}  // namespace

TEST(Panelsforward, WithoutAnImplementationDialogsCancelAndQuestionsAnswerCancel) {
  // The installed implementation is shared by the whole test program, so the previous one is kept
  // and put back at the end.
  const Panelsimpltype* prev = fnsetpanels(nullptr);
  Recordtype r = {"X"};
  EXPECT_FALSE(fninitpanels(1));
  EXPECT_FALSE(fnloaddlg(reinterpret_cast<Netdattype*>(&r)));
  EXPECT_FALSE(fndelnetfiledlg(r.name));
  float rate = 0.5f;
  EXPECT_FALSE(fnerrte(1, &rate));
  EXPECT_EQ(fngetmsg(7, "A", ""), 2);
  fnprintmsg(3);  // dropped
  // A cancelled dialog must leave the caller's record and rate as they were.
  EXPECT_STREQ(r.name, "X");
  EXPECT_EQ(rate, 0.5f);
  // An implementation with empty entries behaves the same for those.
  Panelsimpltype empty = {};
  fnsetpanels(&empty);
  EXPECT_FALSE(fnsavedlg(nullptr));
  EXPECT_EQ(fngetmsg(1, nullptr, nullptr), 2);
  // Restored before the local table goes out of scope, so later tests don't call through it.
  fnsetpanels(prev);
}

TEST(Panelsforward, EveryFunctionReachesItsEntryWithItsArguments) {
  fnscriptpanels(T);
  Recordtype r = {""};
  auto* nd = reinterpret_cast<Netdattype*>(&r);
  auto* ld = reinterpret_cast<Listdattype*>(&r);
  auto* np = reinterpret_cast<Netpattype*>(&r);
  auto* tc = reinterpret_cast<Trcntrltype*>(&r);
  float rate = 0;
  // These two succeed with no answer queued, while fnloaddlg returns false in that state.
  EXPECT_TRUE(fninitpanels(7));
  EXPECT_TRUE(fnaboutdlg());
  fnloaddlg(nd);
  fncopydlg(nd);
  fndelnetfiledlg(r.name);
  fnsavedlg(ld);
  fntraindlg(ld);
  fntestdlg(ld);
  fndelnetdlg(ld);
  fnpatnetdlg(ld);
  fnviewdlg(ld);
  fnnetinfdlg(nd);
  fnnetheaddatdlg(nd);
  fnvwstructdlg(nd);
  fntrainperdat(tc);
  fntrgraphdatdlg(tc);
  fnpattypedlg(np);
  fnpatdatdlg(np);
  fnpatcopydlg(np);
  fnpateditdlg(np);
  fnpatviewdlg(np);
  fnpatdeldlg(np);
  fnerrte(1, &rate);
  fnlrnrte(1, &rate);
  fnprintmsg(17);
  fngetmsg(8, "Train", "XOR");
  const char* names[] = {"fninitpanels", "fnaboutdlg",    "fnloaddlg",      "fncopydlg",
                         "fndelnetfiledlg", "fnsavedlg",  "fntraindlg",     "fntestdlg",
                         "fndelnetdlg",  "fnpatnetdlg",   "fnviewdlg",      "fnnetinfdlg",
                         "fnnetheaddatdlg", "fnvwstructdlg", "fntrainperdat", "fntrgraphdatdlg",
                         "fnpattypedlg", "fnpatdatdlg",   "fnpatcopydlg",   "fnpateditdlg",
                         "fnpatviewdlg", "fnpatdeldlg",   "fnerrte",        "fnlrnrte",
                         "fnprintmsg",   "fngetmsg"};
  const std::vector<Panelscalltype>& calls = fnscriptcalls();
  // An assertion that stops the test, because the loop below indexes 26 entries and would read
  // past the end of a shorter list.
  ASSERT_EQ(calls.size(), 26u);
  for (size_t i = 0; i < 26; i++) EXPECT_EQ(calls[i].fn, names[i]);
  // Entries 24 and 25 are the last two calls, fnprintmsg(17) and fngetmsg(8, ...), so the message
  // or question number is recorded in n.
  EXPECT_EQ(calls[24].n, 17);
  EXPECT_EQ(calls[25].n, 8);
  EXPECT_EQ(calls[25].s1, "Train");
  EXPECT_EQ(calls[25].s2, "XOR");
  fnscriptpanels(F);
}

TEST(Panelsscript, AnswersAreTakenInOrderByTheFunctionTheyAreMeantFor) {
  fnscriptpanels(T);
  Recordtype r = {""};
  auto* nd = reinterpret_cast<Netdattype*>(&r);
  fnscriptdialograw("fnloaddlg", T, [](void* rec) { std::strcpy(static_cast<Recordtype*>(rec)->name, "XOR"); });
  fnscriptbutton(6);
  fnscriptbutton(7);
  fnscriptdialog<char>("fndelnetfiledlg", T, [](char* name) { std::strcpy(name, "OLD"); });

  EXPECT_TRUE(fnloaddlg(nd));
  EXPECT_STREQ(r.name, "XOR");
  EXPECT_EQ(fngetmsg(4, "XOR", ""), 6);
  // A dialog called while a question's answer waits gets nothing.
  EXPECT_FALSE(fncopydlg(nd));
  // The wrong call raises the mismatch flag but doesn't use up the waiting answer: the next
  // question still gets 7.
  EXPECT_TRUE(fnscriptmismatch());
  EXPECT_EQ(fngetmsg(4, "XOR", ""), 7);
  EXPECT_TRUE(fndelnetfiledlg(r.name));
  EXPECT_STREQ(r.name, "OLD");
  EXPECT_EQ(fnscriptleft(), 0);
  // With nothing queued: dialogs cancel, questions answer Cancel.
  EXPECT_FALSE(fnloaddlg(nd));
  EXPECT_EQ(fngetmsg(1, "A", ""), 2);
  fnprintmsg(5);
  fnprintmsg(18);
  EXPECT_EQ(fnscriptmessages(), (std::vector<int>{5, 18}));
  // Questions are recorded whether or not an answer was queued: two were answered with 6 and 7,
  // and the last fell back to 2.
  EXPECT_EQ(fnscriptquestions(), (std::vector<int>{4, 4, 1}));
  // Clearing empties the call record and resets the mismatch flag while the script stays switched
  // on.
  fnscriptclear();
  EXPECT_TRUE(fnscriptcalls().empty());
  EXPECT_FALSE(fnscriptmismatch());
  fnscriptpanels(F);
}

TEST(Panelsscript, SwitchingOffPutsBackTheImplementationBefore) {
  Panelsimpltype mine = {};
  // The answer 6 differs from the script's default of 2, so the result shows which implementation
  // replied.
  mine.getmsg = [](int, const char*, const char*) { return 6; };
  const Panelsimpltype* prev = fnsetpanels(&mine);
  fnscriptpanels(T);
  // If the second call saved the script itself as the earlier implementation, one switch-off would
  // leave the script active and the last question would give 2.
  fnscriptpanels(T);  // twice: still one layer
  EXPECT_EQ(fngetmsg(1, "", ""), 2);
  fnscriptpanels(F);
  EXPECT_EQ(fngetmsg(1, "", ""), 6);
  fnsetpanels(prev);
}

TEST(Panelstexts, EveryNumberOfTheControllerHasItsOwnText) {
  std::vector<std::string> seen;
  for (int n : MESSAGES) {
    EXPECT_TRUE(fnismsg(n)) << n;
    std::string t = fnmsgtext(n);
    EXPECT_EQ(t.find("(message"), std::string::npos) << n;
    // Each text is compared only with those before it and added afterwards, so it never meets
    // itself and every pair is checked once.
    for (const std::string& s : seen) EXPECT_NE(s, t) << n;
    seen.push_back(t);
  }
  // 28 and 31 are the gaps in MESSAGES, 49 lies just past its end, and 0 and -1 lie below its
  // start.
  for (int n : {0, 28, 31, 49, -1}) {
    EXPECT_FALSE(fnismsg(n)) << n;
    // An unknown number still gives a text, and that text names the number.
    EXPECT_NE(fnmsgtext(n).find(std::to_string(n)), std::string::npos) << n;
  }
  for (int n : QUESTIONS) EXPECT_TRUE(fnisquestion(n)) << n;
  for (int n : {0, 17}) EXPECT_FALSE(fnisquestion(n)) << n;
}

TEST(Panelstexts, QuestionsCarryTheirStringsAsTheyAre) {
  struct Casetype {
    int n;
    const char* s1;
    const char* s2;
    std::vector<std::string> parts;
  };
  const Casetype cases[] = {
      {1, "XOR", "", {"\"XOR\"", "Delete"}},
      {2, "XOR", "", {"\"XOR\"", "Build"}},
      {4, "A%1b", "", {"\"A%1b\""}},  // a string is never read as a pattern
      {6, "XOR", "", {"\"XOR\"", "could not be saved", "anyway"}},
      {7, "XOR", "", {"\"XOR\"", "Save"}},
      {8, "Train", "XOR", {"Train pattern file \"XOR\"", "delete"}},
      {9, "test", "IN1", {"test pattern file \"IN1\""}},
      {10, "Result", "R", {"Result pattern file \"R\""}},
      {11, "result", "T2", {"result pattern file \"T2\"", "Overwrite"}},
      {12, "NEWNET", "", {"\"NEWNET\"", "Overwrite"}},
      {13, "OLD", "", {"Delete the net file \"OLD\""}},
      {14, "", "", {"not been trained"}},
      {5, nullptr, nullptr, {"trained already"}},
  };
  for (const Casetype& c : cases) {
    std::string t = fnquestiontext(c.n, c.s1, c.s2);
    // Only fragments are required, so the wording around them can change; for question 8 the
    // fragment also fixes the order, kind first and then the quoted name.
    for (const std::string& p : c.parts) EXPECT_NE(t.find(p), std::string::npos) << c.n << ": " << t;
    // A remaining "%2" would be an unfilled place for the second string. "%1" can't be checked
    // this way, since the name "A%1b" rightly carries it into the text.
    EXPECT_EQ(t.find("%2"), std::string::npos) << c.n;
  }
  EXPECT_NE(fnquestiontext(99, "a", "b").find("99"), std::string::npos);
}
