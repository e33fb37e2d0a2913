// Makes the screenshot of a pattern table: in the current folder (a copy
// of the examples workspace) PATTERN/XOR.PAT is opened with Pattern Edit,
// rows are pasted from tab-separated text, a block is selected with
// Shift+arrows and the frame is saved as PNG.
//
//   tableshot OUT.png      (run in the workspace; under X or Xvfb)
//
// The dialog is answered by the scripted dialog library; keys reach the
// table as Qt key events, as a user types them.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/dialog.h"
#include "app/winproc.h"
#include "panels/script.h"
#include "table/table.h"
#include "wsys/qt/app.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/qtbridge.h"
#include "wsys/qt/window.h"

namespace {

void fnsettle(int rounds) {
  for (int i = 0; i < rounds; i++) {
    fnpumpmessages(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tableshot OUT.png\n");
    return 2;
  }
  if (!wsys::fninitapp(&argc, argv)) return 1;
  if (!maindialog.fninit(wsys::fngetinst(), 0)) return 1;
  fnscriptpanels(T);
  wsys::fnmsgboxscript(T);
  fnscriptdialog<Netpattype>("fnpateditdlg", T, [](Netpattype* p) {
    std::strcpy(p->fname, "XOR");
    p->test = p->output = F;
  });
  maindialog.fnhandlecom(CMPATEDIT, 0);
  fnsettle(8);
  Tableclass* t = nullptr;
  if (maindialog.tablelist.fnnel() == 1) maindialog.tablelist.fngetnext(&t);
  QWidget* canvas = t ? wsys::fnqcanvas(t->fngethwnd()) : nullptr;
  if (!canvas) {
    std::fprintf(stderr, "tableshot: PATTERN/XOR.PAT did not open\n");
    return 1;
  }
  QGuiApplication::clipboard()->setText("0.25\t0.75\t1\n0.75\t0.25\t1\n");
  QTest::keyClick(canvas, Qt::Key_End, Qt::ControlModifier);
  fnsettle(2);
  QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
  fnsettle(2);
  QTest::keyClick(canvas, Qt::Key_Up);
  fnsettle(2);
  for (Qt::Key k : {Qt::Key_Up, Qt::Key_Right}) {
    QTest::keyClick(canvas, k, Qt::ShiftModifier);
    fnsettle(2);
  }
  fnsettle(20);
  Boolean ok = wsys::fnsavewindowpng(maindialog.fngethappwnd(), argv[1]);
  t->fnclose(T);
  maindialog.fndestroyappwnd();
  if (!ok) {
    std::fprintf(stderr, "tableshot: the frame was not saved\n");
    return 1;
  }
  std::printf("tableshot: wrote %s\n", argv[1]);
  return 0;
}
