// The controller of the tests that go through it: initialised once per test
// program, by the first fixture that needs it.
#ifndef TESTS_PLOTS_MAININIT_H
#define TESTS_PLOTS_MAININIT_H

#include <gtest/gtest.h>

#include "app/dialog.h"
#include "wsys/qt/app.h"

inline void fninitmainonce() {
  static bool inited = false;
  if (inited) return;
  inited = true;
  ASSERT_TRUE(maindialog.fninit(wsys::fngetinst(), 0));
}

#endif
