// The caret: one for the program, drawn inverted over its owner's canvas.
#include "wsys/qt/caret.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "wsys/qt/draw.h"
#include "wsys/qt/wsysint.h"

namespace wsys {
namespace impl {
namespace {

// Keeps a single caret record and turns each change to it into a refresh of the owner window; the
// pixels are drawn only in fnpaintcaret. An owner of 0 means no caret, and show, hide, move and
// destroy then return F. Showing and hiding move a counter, and a show that brings it to 0 starts
// one shared timer, which flips the blink phase until the caret is destroyed.
struct Carettype {
  Handle owner = 0;
  int w = 0, h = 0, x = 0, y = 0;
  int hidden = 0;     // each hide needs a show; shown at 0
  Boolean blink = T;  // the blink phase
};
Carettype caret;
QTimer* blinktimer = nullptr;
const int BLINKMS = 530;

void fnrepaint() {
  if (caret.owner) fnrefresh(caret.owner);
}

void fnstartblink() {
  if (!blinktimer) {
    blinktimer = new QTimer;
    QObject::connect(blinktimer, &QTimer::timeout, []() {
      caret.blink = !caret.blink;
      fnrepaint();
    });
  }
  caret.blink = T;
  blinktimer->start(BLINKMS);
}

}  // namespace

void fnpaintcaret(QPainter* p, Handle hwnd) {
  if (caret.owner != hwnd || caret.hidden > 0 || !caret.blink) return;
  // XOR with white inverts the colours below, so the caret shows on black and on white. The mode
  // is put back for whatever p draws next.
  p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p->fillRect(caret.x, caret.y, caret.w, caret.h, Qt::white);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void fnforgetcaret(Handle hwnd) {
  if (caret.owner == hwnd) fndestroycaret();
}

}  // namespace impl

using namespace impl;

Boolean fncreatecaret(Handle hwnd, Handle hbitmap, int w, int h) {
  if (!fnfindwindow(hwnd)) return F;
  if (hbitmap && !fngetbitmapsize(hbitmap, &w, &h)) return F;
  if (caret.owner) fndestroycaret();
  caret = Carettype();
  caret.owner = hwnd;
  caret.w = w > 0 ? w : 2;
  caret.h = h > 0 ? h : 16;
  caret.hidden = 1;
  return T;
}

Boolean fndestroycaret() {
  if (!caret.owner) return F;
  // Asked for while the owner is still known: after the reset fnrepaint would find owner 0 and do
  // nothing.
  fnrepaint();
  caret = Carettype();
  if (blinktimer) blinktimer->stop();
  return T;
}

Boolean fnshowcaret(Handle hwnd) {
  if (!caret.owner || caret.owner != hwnd) return F;
  if (caret.hidden > 0 && --caret.hidden == 0) fnstartblink();
  fnrepaint();
  return T;
}

Boolean fnhidecaret(Handle hwnd) {
  if (!caret.owner || caret.owner != hwnd) return F;
  ++caret.hidden;
  fnrepaint();
  return T;
}

Boolean fnsetcaretpos(int x, int y) {
  if (!caret.owner) return F;
  caret.x = x;
  caret.y = y;
  caret.blink = T;
  fnrepaint();
  return T;
}

Boolean fngetcaretpos(int* x, int* y) {
  if (!caret.owner) return F;
  *x = caret.x;
  *y = caret.y;
  return T;
}

Handle fngetcaretowner() { return caret.owner; }

Boolean fniscaretshown() { return caret.owner && caret.hidden == 0 ? T : F; }

}  // namespace wsys
