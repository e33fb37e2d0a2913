// For the tests of the Qt dialogs: act on a modal dialog once it stands
// (exec waits, so the steps run from the event loop).
#ifndef TESTS_PLOTS_WHENSHOWN_H
#define TESTS_PLOTS_WHENSHOWN_H

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

inline void fnwhenshown(std::function<void(QDialog*)> act) {
  QTimer::singleShot(0, [act] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

#endif
