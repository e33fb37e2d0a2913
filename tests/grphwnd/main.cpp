// The graph-window tests run with one QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>

#include "wsys/qt/app.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  if (!wsys::fninitapp(&argc, argv)) return 1;
  int rc = RUN_ALL_TESTS();
  wsys::fnexitapp();
  return rc;
}
