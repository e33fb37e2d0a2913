// The Qt backend's tests run with one QApplication on the offscreen platform.
#include <QString>
#include <QtGlobal>
#include <cstring>

#include "tests/common/qtmain.h"

namespace {

// The offscreen platform complains about size hints on every new window.
void fnquiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.contains("propagateSizeHints")) return;
  fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "Qt warning: " : "Qt: ", qPrintable(text));
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(fnquiet);
  return fnrunqtsuite(argc, argv);
}
