// System metrics from the primary screen and the widget style.
#include "wsys/qt/metrics.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

namespace wsys {
namespace {

// Answers a metric from the primary screen and the current widget style at each call, except for
// the menu bar's height, which is measured once, and the fixed icon size.
int fnmenuheight() {
  static int h = 0;
  // Zero means not measured yet. A temporary bar gets one entry so that its size hint allows for a
  // line of text.
  if (!h) {
    QMenuBar bar;
    bar.addMenu("&File");
    h = bar.sizeHint().height();
  }
  return h;
}

int fncaptionheight() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

}  // namespace

int fngetsystemmetrics(int index) {
  // The style and the temporary menu bar need a full QApplication, so a plain QCoreApplication
  // also gives 0.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect all = screen ? screen->geometry() : QRect();
  QRect avail = screen ? screen->availableGeometry() : QRect();
  QStyle* style = QApplication::style();
  switch (index) {
    case SMCXSCREEN: return all.width();
    case SMCYSCREEN: return all.height();
    case SMCXVSCROLL:
    case SMCYHSCROLL: return style->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SMCYCAPTION: return fncaptionheight();
    case SMCXFRAME:
    case SMCYFRAME: return style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    case SMCXICON:
    case SMCYICON: return 32;
    case SMCYMENU: return fnmenuheight();
    case SMCXFULLSCREEN: return avail.width();
    // With 1000 usable pixels and a 24-pixel caption this gives 976.
    case SMCYFULLSCREEN: return avail.height() - fncaptionheight();
    default: return 0;
  }
}

}  // namespace wsys
