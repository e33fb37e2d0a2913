// The body of every Qt suite's main: one QApplication on the offscreen
// platform, the tests, then every window and object left behind is freed
// (the frame and client that fixtures create once per program among them),
// so that the leak checker sees only real leaks.
#ifndef TESTS_COMMON_QTMAIN_H
#define TESTS_COMMON_QTMAIN_H

#include <gtest/gtest.h>

#include <cstdlib>

#include "wsys/qt/app.h"

inline int fnrunqtsuite(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  if (!wsys::fninitapp(&argc, argv)) return 1;
  int rc = RUN_ALL_TESTS();
  wsys::fnexitapp();
  return rc;
}

#endif
