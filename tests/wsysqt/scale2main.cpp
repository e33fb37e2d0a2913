// The Qt backend's tests at a scale factor of 2, set before Qt starts.
#include <QString>
#include <QtGlobal>

#include "tests/common/qtmain.h"

namespace {

void fnquiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.contains("propagateSizeHints")) return;
  fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "Qt warning: " : "Qt: ", qPrintable(text));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  qInstallMessageHandler(fnquiet);
  return fnrunqtsuite(argc, argv);
}
