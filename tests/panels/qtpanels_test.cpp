// The Qt library's own functions: numbered messages and questions as
// message boxes of the windowing layer, answered here by script.
#include <gtest/gtest.h>

#include "panels/msgtexts.h"
#include "panels/panels.h"
#include "panels/qtpanels.h"
#include "wsys/qt/msgbox.h"
#include "panels/netdlgs.h"
#include "panels/patdlgs.h"
#include "panels/traindlgs.h"
#include "panels/viewdlgs.h"

using namespace wsys;

namespace {

// Drives the Qt panel functions through the installed panel table and checks the message boxes
// they ask for, with scripted answers in place of a user. A fixture test calls a function such as
// fnprintmsg or fngetmsg, then reads the recorded boxes back through fnboxes. The installed table
// and the script switch outlast a single test, so teardown resets both. The last test needs no
// fixture: it compares the table's entries with the Qt functions themselves.
class Qtpanelstest : public ::testing::Test {
 protected:
  void SetUp() override {
    // fnsetpanels hands back the table it replaces, which TearDown needs to reinstall.
    prev = fnsetpanels(fnqtpanels());
    fnmsgboxscript(T);
    // A failed assertion here skips the test body, but gtest still runs TearDown. The 5 is the
    // owner window that the first test expects on its box.
    ASSERT_TRUE(fninitpanels(5));
  }
  void TearDown() override {
    fnmsgboxscript(F);
    fnsetpanels(prev);
  }
  // The boxes shown (beeps left out).
  std::vector<Msgboxrecordtype> fnboxes() {
    std::vector<Msgboxrecordtype> out;
    for (const Msgboxrecordtype& r : fnmsgboxrecords())
      if (!r.beep) out.push_back(r);
    return out;
  }
  const Panelsimpltype* prev = nullptr;
};

}  // namespace

TEST_F(Qtpanelstest, AMessageIsAnOkBoxWithItsTextOwnedByTheFrame) {
  fnprintmsg(37);
  std::vector<Msgboxrecordtype> boxes = fnboxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].hwnd, 5);
  EXPECT_EQ(boxes[0].text, fnmsgtext(37));
  EXPECT_EQ(boxes[0].caption, "Talven Message!");
  // The style word holds button and icon bits together, so each group is masked out before it is
  // compared.
  EXPECT_EQ(boxes[0].style & MBBUTTONMASK, (unsigned)MBOK);
  EXPECT_EQ(boxes[0].style & MBICONMASK, (unsigned)MBICONEXCLAMATION);
  EXPECT_EQ(fnqtpanelsowner(), 5);
}

TEST_F(Qtpanelstest, ANoteStandsBeneathTheMessageTextOnce) {
  fnprintmsgnote(4, "NET/A.NET: neuron 3: value 1e+35 cannot be written with 4 decimals");
  // An empty note must add no blank lines, and the plain fnprintmsg after it must not pick up the
  // earlier note.
  fnprintmsgnote(4, "");
  fnprintmsg(4);
  std::vector<Msgboxrecordtype> boxes = fnboxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text,
            fnmsgtext(4) + "\n\nNET/A.NET: neuron 3: value 1e+35 cannot be written with 4 decimals");
  EXPECT_EQ(boxes[1].text, fnmsgtext(4));
  EXPECT_EQ(boxes[2].text, fnmsgtext(4));
}

TEST_F(Qtpanelstest, QuestionsAnswerYesNoCancelAsSixSevenTwo) {
  const int answers[] = {IDYES, IDNO, IDCANCEL, IDOK};
  // The fourth pair shows the fallback: IDOK, which is neither Yes nor No, comes back as 2, the
  // same as Cancel.
  const int results[] = {6, 7, 2, 2};
  for (int i = 0; i < 4; i++) {
    fnmsgboxclear();
    // The answer has to be set before fngetmsg, which returns the result of the box in the same
    // call.
    fnmsgboxanswer(answers[i]);
    EXPECT_EQ(fngetmsg(9, "train", "XOR"), results[i]) << answers[i];
    std::vector<Msgboxrecordtype> boxes = fnboxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, fnquestiontext(9, "train", "XOR"));
    EXPECT_EQ(boxes[0].caption, "Talven Question!");
    EXPECT_EQ(boxes[0].style & MBBUTTONMASK, (unsigned)MBYESNOCANCEL);
    EXPECT_EQ(boxes[0].style & MBICONMASK, (unsigned)MBICONQUESTION);
  }
}

// Questions whose Yes deletes a file or drops unsaved work take Return as No.
TEST_F(Qtpanelstest, QuestionsThatDestroyDefaultToNo) {
  for (int n = 1; n <= 14; n++) {
    if (!fnisquestion(n)) continue;
    fnmsgboxclear();
    fngetmsg(n, "X", "Y");
    std::vector<Msgboxrecordtype> boxes = fnboxes();
    ASSERT_EQ(boxes.size(), 1u) << n;
    bool destroys = n == 1 || n == 6 || n == 8 || n == 9 || n == 13;
    // Checked both ways: a harmless question that defaults to its second button fails too.
    EXPECT_EQ((boxes[0].style & MBDEFBUTTON2) != 0, destroys) << n;
  }
}

TEST_F(Qtpanelstest, AboutNamesTheProgramAndItsVersion) {
  EXPECT_TRUE(fnaboutdlg());
  std::vector<Msgboxrecordtype> boxes = fnboxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("Talven 1.0"), std::string::npos);
}

TEST(Qtpanelstable, TheDialogFilesBesideItFillTheirEntries) {
  const Panelsimpltype* t = fnqtpanels();
  EXPECT_EQ(t->initpanels, &fnqtinitpanels);
  EXPECT_EQ(t->aboutdlg, &fnqtaboutdlg);
  EXPECT_EQ(t->printmsg, &fnqtprintmsg);
  EXPECT_EQ(t->getmsg, &fnqtgetmsg);
  EXPECT_EQ(t->loaddlg, &fnqtloaddlg);
  EXPECT_EQ(t->netheaddatdlg, &fnqtnetheaddatdlg);
  EXPECT_EQ(t->delnetdlg, &fnqtdelnetdlg);
  EXPECT_EQ(t->trainperdat, &fnqttrainperdat);
  EXPECT_EQ(t->errte, &fnqterrte);
  EXPECT_EQ(t->lrnrte, &fnqtlrnrte);
  EXPECT_EQ(t->patdeldlg, &fnqtpatdeldlg);
  EXPECT_EQ(t->viewdlg, &fnqtviewdlg);
  EXPECT_EQ(t->trgraphdatdlg, &fnqttrgraphdatdlg);
  // Every entry is filled.
  const void* const* entry = reinterpret_cast<const void* const*>(t);
  // Reads the table as an array of pointers, so Panelsimpltype may hold only pointer-sized pointer
  // members. A printed index i is the position of the empty entry.
  for (size_t i = 0; i < sizeof(Panelsimpltype) / sizeof(void*); i++) EXPECT_NE(entry[i], nullptr) << i;
}

