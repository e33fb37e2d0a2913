// talven-cli against the desktop program in one process: build with a seed
// equals the Build dialog's net byte for byte, train equals the training
// window's result bit for bit, test equals Net Test's result file, and the
// desktop's CSV and ONNX commands write what the tool writes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/dialog.h"
#include "panels/panels.h"
#include "panels/datarec.h"
#include "panels/script.h"
#include "plots/trainwnd.h"
#include "tests/cli/clirun.h"
#include "tests/netcmds/deskfixture.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

namespace {

class Clidesk : public Deskfixture {
 protected:
  void TearDown() override {
    fnexpectscriptdone();
    maindialog.fnemptynetlist();
    wsys::fnresetqueue();
    fnunscript();
    fnfixrandomize(F, 0);
    Deskfixture::TearDown();
  }
  static void fncommand(uint16_t cmd) { maindialog.fnhandlecom(cmd, 0); }
  static void fnchoose(const char* fn, const char* name) {
    fnscriptdialog<Listdattype>(fn, T, [=](Listdattype* l) { l->chosennr = maindialog.fncheckname(name); });
  }
  // File Save of net name over its file.
  static void fnsave(const char* name) {
    fnchoose("fnsavedlg", name);
    if (std::filesystem::exists(std::string("NET/") + name + ".NET")) fnscriptbutton(6);
    fncommand(CMSAVE);
  }
  // The result of one tool run in a second workspace that starts as this one.
  std::string fnclielsewhere(std::vector<std::string> words, const std::string& file, int status = 0) {
    std::filesystem::path other = dir.string() + "-cli";
    std::filesystem::remove_all(other);
    std::filesystem::copy(dir, other, std::filesystem::copy_options::recursive);
    std::filesystem::current_path(other);
    Clirestype r = fncli(words);
    EXPECT_EQ(r.status, status) << r.err;
    std::string text = fnreadfile(file);
    std::filesystem::current_path(dir);
    std::filesystem::remove_all(other);
    return text;
  }
};

TEST_F(Clidesk, BuildWithASeedEqualsTheBuildDialogsNet) {
  struct Casetype {
    Nettype tp;
    long32 nin, nout;
    std::vector<long32> hid;
    Boolean unipol, outbin;
    std::vector<std::string> words;
  } cases[] = {
      {MULPER, 2, 1, {3}, T, F, {"mlp", "--inputs", "2", "--hidden", "3", "--outputs", "1"}},
      {MULPER, 3, 2, {4, 2}, F, F, {"mlp", "--inputs", "3", "--hidden", "4,2", "--outputs", "2", "--bipolar"}},
      {PER, 2, 1, {}, T, T, {"perceptron", "--binary-outputs"}},
  };
  for (const Casetype& c : cases) {
    for (long32 seed : {0L, 40313L, 65535L}) {
      SCOPED_TRACE(c.words[0] + " " + std::to_string(seed));
      // Two desktop builds: the seed field, and an empty field at a time
      // whose low 16 bits are the seed.
      for (int way = 0; way < 2; way++) {
        fnfixrandomize(way == 1 ? T : F, (uint32_t)seed);
        fnscriptdialog<Netdattype>("fnnetinfdlg", T, [=](Netdattype* d) {
          std::strcpy(d->netname, "N");
          d->nettp = c.tp;
        });
        if (std::filesystem::exists("NET/N.NET")) fnscriptbutton(6);  // overwrite at Build
        fnscriptdialog<Netdattype>("fnnetheaddatdlg", T, [=](Netdattype* d) {
          EXPECT_EQ(d->seed, -1) << "the field starts empty";
          d->ninneu = c.nin;
          d->noutneu = c.nout;
          d->nhidlay = (long32)c.hid.size();
          for (size_t k = 0; k < c.hid.size(); k++) d->nhidneu[k] = c.hid[k];
          d->unipol = c.unipol;
          d->outbin = c.outbin;
          d->seed = way == 0 ? seed : -1;
        });
        fncommand(CMBUILD);
        EXPECT_EQ(fnlastseed(), seed);
        fnsave("N");
        fnfixrandomize(F, 0);
        std::string desk = fnreadfile("NET/N.NET");
        std::vector<std::string> words{"build", "N", c.words[0], "--seed", std::to_string(seed), "--force"};
        words.insert(words.end(), c.words.begin() + 1, c.words.end());
        EXPECT_EQ(fnclielsewhere(words, "NET/N.NET"), desk);
        fnchoose("fndelnetdlg", "N");
        fncommand(CMDELNET);
        EXPECT_EQ(maindialog.fnnumnet(), 0);
      }
    }
  }
}

TEST_F(Clidesk, TheSeedOfTheLastBuildOutlivesALoad) {
  // The Build dialog names the seed of the last built net: loading another
  // net (built from its file) leaves it.
  fncopyexample("XOR");
  fnscriptdialog<Netdattype>("fnnetinfdlg", T, [](Netdattype* d) {
    std::strcpy(d->netname, "N");
    d->nettp = MULPER;
  });
  fnscriptdialog<Netdattype>("fnnetheaddatdlg", T, [](Netdattype* d) {
    d->ninneu = 2;
    d->noutneu = 1;
    d->nhidlay = 1;
    d->nhidneu[0] = 3;
    d->unipol = T;
    d->seed = 40313;
  });
  fncommand(CMBUILD);
  ASSERT_EQ(fnlastseed(), 40313);
  fnscriptdialog<Netdattype>("fnloaddlg", T, [](Netdattype* d) { std::strcpy(d->netname, "XOR"); });
  fncommand(CMLOAD);
  EXPECT_EQ(maindialog.fnnumnet(), 2);
  EXPECT_EQ(fnlastseed(), 40313);
}

TEST_F(Clidesk, TrainEqualsTheTrainingWindowAndTestEqualsNetTest) {
  fncopyexample("XOR");
  fncopyexample("AND");
  struct Casetype {
    const char* name;
    float errte, lrnrte;
    long32 steps;  // training-window steps at most before Stop (0: to the end)
  } cases[] = {{"XOR", 0.01f, 0.5f, 0}, {"XOR", 0.001f, 0.9f, 40}, {"AND", 0.0f, 0.25f, 0},
               {"AND", 0.5f, 0.1f, 0}};
  for (const Casetype& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.errte));
    std::string before = fnreadfile(std::string("NET/") + c.name + ".NET");
    fnscriptdialog<Netdattype>("fnloaddlg", T, [=](Netdattype* d) { std::strcpy(d->netname, c.name); });
    fncommand(CMLOAD);
    fnchoose("fntraindlg", c.name);
    fnscriptbutton(6);  // train again
    fnscriptdialog<Trcntrltype>("fntrainperdat", T, [=](Trcntrltype* t) {
      t->errte = c.errte;
      t->lrnrte = c.lrnrte;
      t->graphics = F;
    });
    fncommand(CMTRAIN);
    // A first epoch that meets the error opens no window ("completed" at once).
    long32 nit = 1;
    if (maindialog.trainwndlist.fnnel() == 1) {
      Trainwndclass* wnd = nullptr;
      long32 nr = maindialog.trainwndlist.fngetnext(&wnd);
      ASSERT_TRUE(wnd);
      long32 steps = 0;
      while (wnd->training && (c.steps == 0 || steps < c.steps)) {
        wnd->fntrainses();
        steps++;
      }
      nit = wnd->nit;
      ASSERT_TRUE(wnd->fnsavecsv("window.csv"));
      wnd->fnclose(T);
      maindialog.trainwndlist.fndel(nr);
      wsys::fnresetqueue();  // the scheduler's command: the steps were taken here
    }
    fnsave(c.name);
    std::string desk = fnreadfile(std::string("NET/") + c.name + ".NET");
    EXPECT_NE(desk, before);
    fnchoose("fntestdlg", c.name);
    if (c.steps) fnscriptbutton(6);  // test an untrained net
    fncommand(CMTEST);
    std::string out = fnreadfile(std::string("OUTPUT/") + c.name + ".OUT");
    ASSERT_FALSE(out.empty());
    fnchoose("fndelnetdlg", c.name);
    fncommand(CMDELNET);

    // The tool from the same files: the same net, bit for bit, and the same result file.
    std::string desknet = fnreadfile(std::string("NET/") + c.name + ".NET");
    fnwritefile(std::string("NET/") + c.name + ".NET", before);
    char err[32], lr[32];
    std::snprintf(err, sizeof err, "%.9g", (double)c.errte);
    std::snprintf(lr, sizeof lr, "%.9g", (double)c.lrnrte);
    std::vector<std::string> train{"train", c.name, "--error", err, "--learning-rate", lr};
    if (c.steps) {  // stopped untrained, and saved as File Save saves it
      train.push_back("--max-epochs");
      train.push_back(std::to_string(nit));
      train.push_back("--save-untrained");
    }
    std::string curve = (dir / "cli.csv").string();
    train.push_back("--curve");
    train.push_back(curve);
    EXPECT_EQ(fnclielsewhere(train, std::string("NET/") + c.name + ".NET", c.steps ? 3 : 0), desknet);
    // The window's error history is the tool's curve, every epoch of it.
    if (std::filesystem::exists("window.csv")) {
      EXPECT_EQ(fnreadfile("window.csv"), fnreadfile(curve));
    }
    std::filesystem::remove("window.csv");
    fnwritefile(std::string("NET/") + c.name + ".NET", desknet);
    std::filesystem::remove(std::string("OUTPUT/") + c.name + ".OUT");
    EXPECT_EQ(fnclielsewhere({"test", c.name}, std::string("OUTPUT/") + c.name + ".OUT"), out);
  }
}

// The path dialog's answer.
void fnscriptpath(const std::string& path) {
  fnscriptdialog<Pathdattype>("fnpathdlg", T, [=](Pathdattype* p) {
    std::snprintf(p->path, sizeof p->path, "%s", path.c_str());
  });
}

TEST_F(Clidesk, TheDesktopsCsvAndOnnxCommandsWriteWhatTheToolWrites) {
  fncopyexample("XOR");
  // Export CSV of the training file XOR.
  fnscriptdialog<Netpattype>("fnpatexportdlg", T, [](Netpattype* p) { std::strcpy(p->fname, "XOR"); });
  fnscriptpath("desk.csv");
  fncommand(CMEXPORTCSV);
  EXPECT_EQ(fnreadfile("desk.csv"), fnclielsewhere({"patterns", "export", "XOR", "x.csv"}, "x.csv"));
  // Import it again as the training file X2 (no net loaded: the counts are typed).
  fnscriptpath("desk.csv");
  fnscriptdialog<Netpattype>("fnpattypedlg", T, [](Netpattype* p) { p->test = F; });
  long32 proposed = -1;
  fnscriptdialog<Netpattype>("fnpatdatdlg", T, [&proposed](Netpattype* p) {
    proposed = p->ninneu;  // the columns but the one output
    std::strcpy(p->fname, "X2");
    p->ninneu = 2;
    p->noutneu = 1;
    p->inbin = p->outbin = F;
    p->unipol = T;
  });
  fnscriptdialog<Dataimpdlgtype>("fndataimpdlg", T);
  fncommand(CMIMPORTCSV);
  EXPECT_EQ(fnreadfile("PATTERN/X2.PAT"), fnreadfile("PATTERN/XOR.PAT"));
  EXPECT_EQ(proposed, 2);
  // Values that three decimals change: the status line says how many and by how much.
  fnwritefile("rounded.csv", "0.12345,0.5,1\n0.25,0.1,0\n");
  fnscriptpath("rounded.csv");
  fnscriptdialog<Netpattype>("fnpattypedlg", T, [](Netpattype* p) { p->test = F; });
  fnscriptdialog<Netpattype>("fnpatdatdlg", T, [](Netpattype* p) {
    std::strcpy(p->fname, "X4");
    p->ninneu = 2;
    p->noutneu = 1;
    p->inbin = p->outbin = F;
    p->unipol = T;
  });
  fnscriptdialog<Dataimpdlgtype>("fndataimpdlg", T);
  fncommand(CMIMPORTCSV);
  char status[200];
  wsys::fngetstatustext(maindialog.fngethappwnd(), status, sizeof status);
  EXPECT_STREQ(status, "X4: 1 value rounded to three decimals, the largest change 0.00045");
  // A bad CSV: message 45 with the line and column beneath it; nothing written.
  fnwritefile("bad.csv", "0,0,0\n0,7,1\n");
  fnscriptpath("bad.csv");
  fnscriptdialog<Netpattype>("fnpattypedlg", T, [](Netpattype* p) { p->test = F; });
  fnscriptdialog<Netpattype>("fnpatdatdlg", T, [](Netpattype* p) {
    std::strcpy(p->fname, "X3");
    p->ninneu = 2;
    p->noutneu = 1;
    p->unipol = T;
  });
  fnscriptdialog<Dataimpdlgtype>("fndataimpdlg", T);
  fncommand(CMIMPORTCSV);
  ASSERT_FALSE(fnscriptcalls().empty());
  const Panelscalltype& last = fnscriptcalls().back();
  EXPECT_EQ(last.fn, "fnprintmsg");
  EXPECT_EQ(last.n, 45);
  EXPECT_EQ(last.s1, "bad.csv, line 2, column 2: 7 is outside 0 to 1");
  EXPECT_FALSE(fnexists("PATTERN/X3.PAT"));
  // Over an existing file the CSV file is read first: a bad one asks
  // nothing; a good one asks (3), and only Yes replaces the file.
  fnwritefile("PATTERN/X3.PAT", "old");
  const struct {
    const char* csv;
    int button;  // the answer: 6 Yes, 2 Cancel; -1 no question
    const char* after;
  } overs[] = {{"bad.csv", -1, "old"}, {"desk.csv", 2, "old"}, {"desk.csv", 6, nullptr}};
  for (const auto& o : overs) {
    const size_t asked = fnscriptquestions().size();
    fnscriptpath(o.csv);
    fnscriptdialog<Netpattype>("fnpattypedlg", T, [](Netpattype* p) { p->test = F; });
    fnscriptdialog<Netpattype>("fnpatdatdlg", T, [](Netpattype* p) {
      std::strcpy(p->fname, "X3");
      p->ninneu = 2;
      p->noutneu = 1;
      p->inbin = p->outbin = F;
      p->unipol = T;
    });
    fnscriptdialog<Dataimpdlgtype>("fndataimpdlg", T);
    if (o.button >= 0) fnscriptbutton(o.button);
    fncommand(CMIMPORTCSV);
    std::vector<int> q = fnscriptquestions();
    q.erase(q.begin(), q.begin() + (long)asked);
    EXPECT_EQ(q, o.button >= 0 ? std::vector<int>{3} : std::vector<int>{}) << o.csv;
    EXPECT_EQ(fnreadfile("PATTERN/X3.PAT"), o.after ? o.after : fnreadfile("PATTERN/XOR.PAT")) << o.csv;
  }
  fnscriptclear();
  // Export ONNX of the loaded XOR; over an existing file only after Yes.
  fnscriptdialog<Netdattype>("fnloaddlg", T, [](Netdattype* d) { std::strcpy(d->netname, "XOR"); });
  fncommand(CMLOAD);
  fnchoose("fnexportnetdlg", "XOR");
  fnscriptpath("xor.onnx");
  fncommand(CMEXPORTONNX);
  std::string model = fnreadfile("xor.onnx");
  EXPECT_EQ(model, fnclielsewhere({"export", "XOR", "y.onnx"}, "y.onnx"));
  fnwritefile("xor.onnx", "old");
  fnchoose("fnexportnetdlg", "XOR");
  fnscriptpath("xor.onnx");
  fnscriptbutton(2);  // Cancel at the question
  fncommand(CMEXPORTONNX);
  EXPECT_EQ(fnscriptquestions(), std::vector<int>{15});
  EXPECT_EQ(fnreadfile("xor.onnx"), "old");
  // A Hopfield net has no model: message 47 before any file is asked for.
  fnscriptclear();
  fncopyexample("LETTERS");
  fnscriptdialog<Netdattype>("fnloaddlg", T, [](Netdattype* d) { std::strcpy(d->netname, "LETTERS"); });
  fncommand(CMLOAD);
  fnchoose("fnexportnetdlg", "LETTERS");
  fncommand(CMEXPORTONNX);
  EXPECT_EQ(fnscriptmessages(), std::vector<int>{47});
}

}  // namespace

namespace {

class Deskdata : public Clidesk {};

TEST_F(Deskdata, GenerateAndTheDataImportsWriteWhatTheToolWrites) {
  // Pattern Generate: the split of blobs, as the tool makes it.
  fnscriptdialog<Gendlgtype>("fngendlg", T, [](Gendlgtype* g) {
    fngendefaults(GENBLOBS, &g->gen);
    g->gen.count = 40;
    std::strcpy(g->name, "BL");
    g->split = T;
    g->part[0] = 0.5;
    g->part[1] = 0.25;
    g->part[2] = 0.25;
  });
  fncommand(CMPATGENERATE);
  for (const char* f : {"PATTERN/BL.PAT", "PATTERN/BLV.PAT", "INPUT/BL.INP", "PATTERN/BLT.PAT"})
    EXPECT_EQ(fnreadfile(f), fnclielsewhere({"patterns", "generate", "blobs", "BL", "--count", "40", "--split",
                                             "0.5,0.25,0.25", "--force"}, f))
        << f;
  // Once more over the files: No at the question keeps them.
  std::string before = fnreadfile("PATTERN/BL.PAT");
  fnscriptdialog<Gendlgtype>("fngendlg", T, [](Gendlgtype* g) {
    fngendefaults(GENXOR, &g->gen);
    std::strcpy(g->name, "BL");
    g->split = F;
  });
  fnscriptbutton(7);
  fncommand(CMPATGENERATE);
  EXPECT_EQ(fnscriptquestions().back(), 11);
  EXPECT_EQ(fnreadfile("PATTERN/BL.PAT"), before);
  // Import FANN data, scaled.
  fnwritefile("d.data", "2 2 1\n-5 10\n0.25\n5 30\n0.75\n");
  fnscriptdialog<Dataimpdlgtype>("fndataimpdlg", T, [](Dataimpdlgtype* d) {
    std::strcpy(d->name, "FD");
    d->unipol = T;
    d->scale = 1;
  });
  fnscriptpath("d.data");
  fncommand(CMIMPORTFANN);
  EXPECT_EQ(fnreadfile("PATTERN/FD.PAT"),
            fnclielsewhere({"patterns", "import-fann", "d.data", "FD", "--scale", "minmax", "--force"}, "PATTERN/FD.PAT"));
  EXPECT_TRUE(fnexists("PATTERN/FD.SCL"));
  // Import IDX images of a truncated file: message 57 with the reason, nothing written.
  fnwritefile("i.idx", std::string("\0\0\x08\x03\0\0\0\x02\0\0\0\x02\0\0\0\x02\x01", 17));
  fnwritefile("l.idx", std::string("\0\0\x08\x01\0\0\0\x02\x00\x01", 10));
  fnscriptdialog<Dataimpdlgtype>("fndataimpdlg", T, [](Dataimpdlgtype* d) { std::strcpy(d->name, "ID"); });
  fnscriptpath("i.idx");
  fnscriptpath("l.idx");
  fncommand(CMIMPORTIDX);
  ASSERT_FALSE(fnscriptcalls().empty());
  EXPECT_EQ(fnscriptcalls().back().n, 57);
  EXPECT_EQ(fnscriptcalls().back().s1, "i.idx: truncated, 17 bytes, 24 expected");
  EXPECT_FALSE(fnexists("PATTERN/ID.PAT"));
}

}  // namespace
