// The controller in a fresh workspace with scripted dialogs and message
// boxes and no net loaded; a suite adds its own clean-up around the checks
// and resets below.
#ifndef TESTS_NETCMDS_DESKFIXTURE_H
#define TESTS_NETCMDS_DESKFIXTURE_H

#include <gtest/gtest.h>

#include "app/dialog.h"
#include "panels/script.h"
#include "tests/netcmds/workspace.h"
#include "tests/plots/maininit.h"
#include "wsys/qt/msgbox.h"

class Deskfixture : public Workspacetest {
 protected:
  static void SetUpTestSuite() { fninitmainonce(); }
  void SetUp() override {
    Workspacetest::SetUp();
    fnscriptpanels(T);
    wsys::fnmsgboxscript(T);
    maindialog.fnemptynetlist();
  }
  // Every scripted answer was asked for, in order.
  static void fnexpectscriptdone() {
    EXPECT_FALSE(fnscriptmismatch());
    EXPECT_EQ(fnscriptleft(), 0) << "answers left over";
  }
  // Dialogs and message boxes real again.
  static void fnunscript() {
    fnscriptpanels(F);
    wsys::fnmsgboxscript(F);
  }
};

#endif
