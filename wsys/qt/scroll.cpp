// Scroll bars: our state per bar, shown by a QScrollBar; the user's actions
// become posted scroll messages and the bar waits for the program to set
// its position.
#include "wsys/qt/scroll.h"

#include <QScrollBar>

#include "wsys/qt/wsysint.h"

namespace wsys {
namespace impl {
namespace {

// A Scrollstatetype record kept in the window holds a bar's range, position and visibility, and
// the QScrollBar merely displays it. The setters change the record and then call fnshow, which
// copies it to the widget. In the other direction the Qt signals connected by fninitscrollbars
// post messages and leave the record alone, so a bar moves once the program answers with
// fnsetscrollpos. The public functions reach the record through fnbarwindow.
const int DEFAULTMAX = 100;  // a new bar's range is 0..100

uint16_t fnscrollmsg(int bar) { return bar == SBVERT ? WMVSCROLL : WMHSCROLL; }

// Puts the Qt bar back where the program wants it.
void fnshow(Windowtype* w, int bar) {
  QScrollBar* q = w->bars[bar];
  Scrollstatetype& s = w->scroll[bar];
  // With signals on, moving the slider during a drag would emit sliderMoved and post a fresh
  // SBTHUMBTRACK.
  q->blockSignals(true);
  q->setRange(s.min, s.max);
  // A page is a tenth of the range but at least 1: 0..100 gives 10, 0..5 gives 1.
  q->setPageStep(s.max - s.min > 10 ? (s.max - s.min) / 10 : 1);
  q->setValue(s.pos);
  q->setSliderPosition(s.pos);
  q->blockSignals(false);
  q->setVisible(s.shown);
}

// Qt emits actionTriggered after moving the slider position but before taking it over as the
// value, so resetting the position here undoes the step.
void fnaction(Handle hwnd, int bar, int action) {
  Windowtype* w = fnfindwindow(hwnd);
  if (!w || !w->bars[bar]) return;
  QScrollBar* q = w->bars[bar];
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = SBLINEUP; break;
    case QAbstractSlider::SliderSingleStepAdd: code = SBLINEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SBPAGEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SBPAGEDOWN; break;
    case QAbstractSlider::SliderToMinimum: code = SBTOP; break;
    case QAbstractSlider::SliderToMaximum: code = SBBOTTOM; break;
    default: break;  // SliderMove: reported by the drag itself
  }
  if (code >= 0) {
    fnpost(hwnd, fnscrollmsg(bar), (uint16_t)code, 0);
    fnpost(hwnd, fnscrollmsg(bar), SBENDSCROLL, 0);
  }
  // Cancel Qt's own move; the program sets the position.
  q->setSliderPosition(w->scroll[bar].pos);
}

}  // namespace

void fninitscrollbars(Windowtype* w) {
  for (int bar = SBHORZ; bar <= SBVERT; ++bar) {
    QScrollBar* q = w->bars[bar];
    // A missing bar gets a record too, with exists F, which makes fnbarwindow turn it down.
    w->scroll[bar] = Scrollstatetype{q ? T : F, q ? T : F, 0, DEFAULTMAX, 0};
    if (!q) continue;
    Handle hwnd = w->hwnd;
    q->setFocusPolicy(Qt::NoFocus);
    // Without tracking a drag leaves the value alone; sliderReleased still reads the dragged
    // position before fnaction resets it.
    q->setTracking(false);
    QObject::connect(q, &QAbstractSlider::actionTriggered,
                     [hwnd, bar](int action) { fnaction(hwnd, bar, action); });
    QObject::connect(q, &QAbstractSlider::sliderMoved,
                     [hwnd, bar](int pos) { fnpost(hwnd, fnscrollmsg(bar), SBTHUMBTRACK, pos); });
    QObject::connect(q, &QAbstractSlider::sliderReleased, [hwnd, bar, q]() {
      fnpost(hwnd, fnscrollmsg(bar), SBTHUMBPOSITION, q->sliderPosition());
      fnpost(hwnd, fnscrollmsg(bar), SBENDSCROLL, 0);
    });
    fnshow(w, bar);
  }
}

}  // namespace impl

using namespace impl;

namespace {

Windowtype* fnbarwindow(Handle hwnd, int bar) {
  Windowtype* w = fnfindwindow(hwnd);
  // The bar number is checked before it indexes the array.
  if (!w || (bar != SBHORZ && bar != SBVERT) || !w->scroll[bar].exists) return nullptr;
  return w;
}

}  // namespace

Boolean fnsetscrollrange(Handle hwnd, int bar, int min, int max, Boolean redraw) {
  (void)redraw;  // Qt redraws on its own
  Windowtype* w = fnbarwindow(hwnd, bar);
  if (!w) return F;
  // A reversed range is accepted: 50..10 becomes 10..50.
  if (max < min) std::swap(min, max);
  Scrollstatetype& s = w->scroll[bar];
  s.min = min;
  s.max = max;
  // A position of 80 becomes 50 when the new range is 0..50.
  s.pos = s.pos < min ? min : s.pos > max ? max : s.pos;
  // This overrides an earlier fnshowscrollbar.
  s.shown = min != max;
  fnshow(w, bar);
  return T;
}

Boolean fngetscrollrange(Handle hwnd, int bar, int* min, int* max) {
  Windowtype* w = fnbarwindow(hwnd, bar);
  if (!w) return F;
  *min = w->scroll[bar].min;
  *max = w->scroll[bar].max;
  return T;
}

int fnsetscrollpos(Handle hwnd, int bar, int pos, Boolean redraw) {
  (void)redraw;
  Windowtype* w = fnbarwindow(hwnd, bar);
  if (!w) return 0;
  Scrollstatetype& s = w->scroll[bar];
  int old = s.pos;
  s.pos = pos < s.min ? s.min : pos > s.max ? s.max : pos;
  fnshow(w, bar);
  return old;
}

int fngetscrollpos(Handle hwnd, int bar) {
  Windowtype* w = fnbarwindow(hwnd, bar);
  return w ? w->scroll[bar].pos : 0;
}

Boolean fnshowscrollbar(Handle hwnd, int bar, Boolean show) {
  Windowtype* w = fnbarwindow(hwnd, bar);
  if (!w) return F;
  w->scroll[bar].shown = show ? T : F;
  fnshow(w, bar);
  return T;
}

Boolean fnisscrollbarshown(Handle hwnd, int bar) {
  Windowtype* w = fnbarwindow(hwnd, bar);
  return w && w->scroll[bar].shown ? T : F;
}

}  // namespace wsys
