// The suite runs inside one QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>

#include "wsys/qt/app.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  if (!wsys::fninitapp(&argc, argv)) return 1;
  return RUN_ALL_TESTS();
}
