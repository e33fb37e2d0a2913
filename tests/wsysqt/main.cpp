// The Qt backend's tests run with one QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>

#include "wsys/qt/app.h"

namespace {

// The offscreen platform complains about size hints on every new window.
void fnquiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.contains("propagateSizeHints")) return;
  fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "Qt warning: " : "Qt: ", qPrintable(text));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(fnquiet);
  ::testing::InitGoogleTest(&argc, argv);
  if (!wsys::fninitapp(&argc, argv)) return 1;
  return RUN_ALL_TESTS();
}
