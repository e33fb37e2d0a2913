// Files dropped on the frame and File Open: what opens, what is asked
// before a file is copied into the workspace, and what is refused.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "appfixture.h"
#include "wsys/qt/qtbridge.h"

using namespace wsys;
namespace fs = std::filesystem;

namespace {

class Opentest : public Workspacetest {
 protected:
  // Drops the files on the frame as a file manager does, and pumps.
  void fndrop(const std::vector<std::string>& paths) {
    QWidget* fw = fnqwidget(frame);
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data->setUrls(urls);
    QPointF at(fw->width() / 2, fw->height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fw, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fw, &drop);
    delete data;
    fnpump();
  }
  static std::string fnread(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static void fnwrite(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
  }
  fs::path fnexample(const char* path) { return fs::path(TALVEN_SOURCE_DIR) / "examples" / path; }
  // A folder beside the workspace, for files that lie elsewhere.
  fs::path fnelsewhere() {
    fs::path d = fs::path(dir).parent_path() / (fs::path(dir).filename().string() + "-elsewhere");
    fs::create_directories(d);
    return d;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(fs::path(dir).parent_path() / (fs::path(dir).filename().string() + "-elsewhere"), ec);
    maindialog.fncloseallMDI();
    Workspacetest::TearDown();
  }
};

}  // namespace

TEST_F(Opentest, DroppedFilesOpenByTheirKindAndOutsideOnesAreCopiedInAfterAsking) {
  const fs::path out = fnelsewhere();
  fs::copy_file(fnexample("NET/XOR.NET"), out / "xor.net");
  fs::copy_file(fnexample("NET/AND.NET"), "NET/AND.NET");
  fs::copy_file(fnexample("PATTERN/XOR.PAT"), "PATTERN/XOR.PAT");
  fs::copy_file(fnexample("INPUT/LETTERS.INP"), out / "LETTERS.INP");
  fnwrite(out / "notes.txt", "x");
  fnwrite(out / "a name.net", "x");
  fnwrite(out / "TOOLONGNAME.NET", "x");
  struct Casetype {
    const char* what;
    fs::path path;
    std::vector<int> answers;    // to the questions, in order
    std::vector<int> questions;  // asked
    std::vector<int> messages;   // shown
    const char* loaded;          // a net loaded now ("" none)
    const char* copied;          // a file in the workspace now ("" none)
    size_t tables;               // tables open afterwards
  } cases[] = {
      {"a net file of the workspace loads at once", fs::absolute("NET/AND.NET"), {}, {}, {}, "AND", "", 0},
      {"one elsewhere is copied in only after Yes", out / "xor.net", {7}, {20}, {}, "", "", 0},
      {"Yes copies it to NET/XOR.NET and loads it", out / "xor.net", {6}, {20}, {}, "XOR", "NET/XOR.NET", 0},
      {"a loaded name is refused before any question", out / "xor.net", {}, {}, {5}, "", "", 0},
      {"a pattern file of the workspace opens in a table", fs::absolute("PATTERN/XOR.PAT"), {}, {}, {}, "", "", 1},
      {"an input file elsewhere: copied to INPUT, then a table", out / "LETTERS.INP", {6}, {20}, {}, "", "INPUT/LETTERS.INP", 2},
      {"any other file: message 75", out / "notes.txt", {}, {}, {75}, "", "", 2},
      {"a name with a space: message 76, nothing copied", out / "a name.net", {}, {}, {76}, "", "", 2},
      {"a name over 8 characters: message 76", out / "TOOLONGNAME.NET", {}, {}, {76}, "", "", 2},
  };
  for (const Casetype& c : cases) {
    fnscriptclear();
    for (int a : c.answers) fnscriptbutton(a);
    long32 nets = maindialog.fnnumnet();
    fndrop({c.path.string()});
    EXPECT_EQ(fnscriptquestions(), c.questions) << c.what;
    EXPECT_EQ(fnscriptmessages(), c.messages) << c.what;
    EXPECT_EQ(fnscriptleft(), 0) << c.what;
    if (*c.loaded) {
      EXPECT_NE(maindialog.fncheckname(c.loaded), 0) << c.what;
    } else {
      EXPECT_EQ(maindialog.fnnumnet(), nets) << c.what;
    }
    if (*c.copied) {
      EXPECT_EQ(fnread(c.copied), fnread(c.path)) << c.what;
    }
    EXPECT_EQ(fnchildren("Table").size(), c.tables) << c.what;
  }
  EXPECT_FALSE(fs::exists("NET/A NAME.NET"));
  EXPECT_FALSE(fs::exists("NET/TOOLONGNAME.NET"));
}

TEST_F(Opentest, ACopyOverAnExistingFileAsksAgainAndNoKeepsIt) {
  const fs::path out = fnelsewhere();
  fs::copy_file(fnexample("NET/XOR.NET"), out / "XOR.NET");
  fnwrite("NET/XOR.NET", "mine\n");
  fnscriptbutton(6);  // copy in: Yes
  fnscriptbutton(7);  // overwrite NET/XOR.NET: No
  fndrop({(out / "XOR.NET").string()});
  EXPECT_EQ(fnscriptquestions(), (std::vector<int>{20, 12}));
  EXPECT_EQ(fnread("NET/XOR.NET"), "mine\n");
  EXPECT_EQ(maindialog.fncheckname("XOR"), 0);
}

TEST_F(Opentest, ACsvFileStartsImportCsvWithThatFileAndFileOpenDoesTheSame) {
  const fs::path out = fnelsewhere();
  fnwrite(out / "data.csv", "1,0\n");
  // The import asks the kind of the new file first (cancelled here), and
  // never for the CSV file.
  fnscriptdialog<Netpattype>("fnpattypedlg", F);
  fndrop({(out / "data.csv").string()});
  EXPECT_FALSE(fnscriptmismatch());
  EXPECT_EQ(fnscriptleft(), 0);
  // File Open: the path dialog, then the same as a drop.
  fs::copy_file(fnexample("PATTERN/XOR.PAT"), "PATTERN/XOR.PAT");
  fnscriptdialog<Pathdattype>("fnpathdlg", T, [](Pathdattype* p) {
    std::snprintf(p->path, sizeof p->path, "%s", fs::absolute("PATTERN/XOR.PAT").c_str());
  });
  fncommand(CMOPEN);
  EXPECT_FALSE(fnscriptmismatch());
  EXPECT_EQ(fnchildren("Table").size(), 1u);
}
