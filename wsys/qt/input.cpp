// Keyboard: Qt key events become posted WMKEYDOWN / WMKEYUP for the window
// whose client area has the focus; accelerator tables and MDI system keys
// are applied by the program's message loop.
#include "wsys/qt/input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <map>

#include "wsys/qt/qtbridge.h"
#include "wsys/qt/window.h"
#include "wsys/qt/wsysint.h"

namespace wsys {
namespace impl {
namespace {

struct Keyrecordtype {
  Handle hwnd;
  uint16_t msg, wprm;
  int32_t lprm;
  int mods;
};
std::deque<Keyrecordtype> keyrecords;  // oldest first
const size_t KEYRECORDMAX = 256;

struct Acceltype {
  uint16_t key;
  int mods;
  uint16_t cmd;
};
std::map<Handle, std::vector<Acceltype>> accels;

int fnmods(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? MODSHIFT : 0) | (m & Qt::ControlModifier ? MODCONTROL : 0) |
         (m & Qt::AltModifier ? MODALT : 0);
}

uint16_t fnkeycode(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return (uint16_t)('A' + key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return (uint16_t)('0' + key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return (uint16_t)(KEYF1 + key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return KEYBACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return KEYTAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KEYRETURN;
    case Qt::Key_Shift: return KEYSHIFT;
    case Qt::Key_Control: return KEYCONTROL;
    case Qt::Key_Alt: return KEYMENU;
    case Qt::Key_Pause: return KEYPAUSE;
    case Qt::Key_Escape: return KEYESCAPE;
    case Qt::Key_Space: return KEYSPACE;
    case Qt::Key_PageUp: return KEYPRIOR;
    case Qt::Key_PageDown: return KEYNEXT;
    case Qt::Key_End: return KEYEND;
    case Qt::Key_Home: return KEYHOME;
    case Qt::Key_Left: return KEYLEFT;
    case Qt::Key_Up: return KEYUP;
    case Qt::Key_Right: return KEYRIGHT;
    case Qt::Key_Down: return KEYDOWN;
    case Qt::Key_Insert: return KEYINSERT;
    case Qt::Key_Delete: return KEYDELETE;
    default: return key > 32 && key < 256 ? (uint16_t)KEYOEM : 0;  // other Latin-1 keys
  }
}

// The character a key down produces: the control characters of Tab,
// Enter, Backspace and Escape, Ctrl+letter as its control code, else the
// event's text; 0 for keys without one (arrows, Delete, F-keys).
uint16_t fnkeychar(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return 0;
    default: break;
  }
  if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
    return (uint16_t)(1 + e->key() - Qt::Key_A);
  QString t = e->text();
  if (t.isEmpty()) return 0;
  ushort c = t.at(0).unicode();
  return c >= 32 && c != 127 ? c : 0;
}

// The window of a widget: the nearest one with our handle, not leaving the
// widget's top-level window (dialogs and message boxes are not ours).
Handle fnwindowof(QObject* o) {
  QWidget* w = qobject_cast<QWidget*>(o);
  while (w) {
    QVariant v = w->property("wsyshwnd");
    if (v.isValid()) {
      Windowtype* win = fnfindwindow((Handle)v.toUInt());
      if (!win || win->kind == WCHILD) return win ? win->hwnd : 0;
      // Keys typed outside a child: the active child has the keyboard, as
      // it always does on the platform of old; without one, the frame.
      Windowtype* f = win->kind == WFRAME ? win : fnfindwindow(win->hframe);
      Windowtype* c = f ? fnfindwindow(f->hclient) : nullptr;
      if (c && c->active) return c->active;
      return f ? f->hwnd : 0;
    }
    if (w->isWindow()) return 0;
    w = w->parentWidget();
  }
  return 0;
}

// Left and Right at the ends of the left part of the menu bar go on to the
// right-aligned part (Help) and round, as in a bar of one piece. T when the
// key was used.
Boolean fnmenuwrap(QMenu* popup, bool right) {
  Windowtype* f = fnframe();
  if (!f || !popup) return F;
  if (right && popup->activeAction() && popup->activeAction()->menu()) return F;  // a sub-popup
  QMenuBar* bars[2] = {fnqmenubar(f->hwnd), fnqmenubarright(f->hwnd)};
  if (!bars[0] || !bars[1]) return F;
  for (int b = 0; b < 2; ++b) {
    QList<QAction*> acts = bars[b]->actions();
    if (acts.isEmpty()) continue;
    bool atend = right ? acts.last()->menu() == popup : acts.first()->menu() == popup;
    if (!atend) continue;
    QMenuBar* next = bars[1 - b]->isVisible() && !bars[1 - b]->actions().isEmpty() ? bars[1 - b]
                                                                                   : bars[b];
    QList<QAction*> to = next->actions();
    QAction* target = right ? to.first() : to.last();
    QPointer<QMenuBar> nextbar(next);
    QPointer<QAction> act(target);
    popup->close();
    QTimer::singleShot(0, [nextbar, act] {
      if (!nextbar || !act) return;
      nextbar->setActiveAction(act);
      if (QMenu* m = act->menu())  // as opened by keyboard: its first item marked
        for (QAction* a : m->actions())
          if (!a->isSeparator() && a->isEnabled()) {
            m->setActiveAction(a);
            break;
          }
    });
    return T;
  }
  return F;
}

class Keyfilter : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    // The menu bar and its popups keep their keys: an open popup hands
    // Left and Right to the bar to move to the next menu.
    if (QWidget* popup = QApplication::activePopupWidget()) {
      int key = static_cast<QKeyEvent*>(e)->key();
      if (e->type() == QEvent::KeyPress && (key == Qt::Key_Left || key == Qt::Key_Right) &&
          fnmenuwrap(qobject_cast<QMenu*>(popup), key == Qt::Key_Right))
        return true;
      return false;
    }
    if (qobject_cast<QMenuBar*>(o)) return false;
    Handle h = fnwindowof(o);
    if (!h) return false;
    QKeyEvent* k = static_cast<QKeyEvent*>(e);
    uint16_t msg = e->type() == QEvent::KeyPress ? WMKEYDOWN : WMKEYUP;
    int count = k->count() > 1 ? k->count() : 1;
    uint16_t ch = msg == WMKEYDOWN ? fnkeychar(k) : 0;
    int32_t lprm = (int32_t)((uint32_t)(uint16_t)count | (uint32_t)ch << 16);
    uint16_t code = fnkeycode(k->key());
    fnpost(h, msg, code, lprm);
    fnrecordkeymods(h, msg, code, lprm, fnmods(k->modifiers()));
    // Alt alone also opens the menu bar: let Qt see it too.
    if (k->key() == Qt::Key_Alt) return false;
    e->accept();
    return true;
  }
};

uint16_t fnkeyname(const std::string& s) {
  if (s.size() == 1 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= '0' && s[0] <= '9')))
    return (uint16_t)s[0];
  if (s.size() >= 2 && s[0] == 'F') {
    int n = atoi(s.c_str() + 1);
    if (n >= 1 && n <= 12) return (uint16_t)(KEYF1 + n - 1);
  }
  return 0;
}

}  // namespace

void fninstallkeyfilter() { qApp->installEventFilter(new Keyfilter); }

void fnrecordkeymods(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm, int mods) {
  keyrecords.push_back(Keyrecordtype{hwnd, msg, wprm, lprm, mods});
  if (keyrecords.size() > KEYRECORDMAX) keyrecords.pop_front();
}

}  // namespace impl

using namespace impl;

int fnkeymods(const Msgtype* m) {
  if (m->msg == WMKEYDOWN || m->msg == WMKEYUP) {
    // Messages leave the queue in order: the first matching record is
    // this message's (kept, as the loop asks more than once); older ones
    // belong to messages already gone.
    for (size_t i = 0; i < keyrecords.size(); ++i) {
      const Keyrecordtype& r = keyrecords[i];
      if (r.hwnd == m->hwnd && r.msg == m->msg && r.wprm == m->wprm && r.lprm == m->lprm) {
        int mods = r.mods;
        keyrecords.erase(keyrecords.begin(), keyrecords.begin() + (long)i);
        return mods;
      }
    }
  }
  return fnmods(QGuiApplication::queryKeyboardModifiers());
}

Handle fnloadaccelerators(const char* name) {
  std::string text;
  if (!name || !fnreadresource(":/wsys/menus.txt", &text)) return 0;
  auto lines = fntokenize(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() != 2 || lines[i][0] != "accelerators" || lines[i][1] != name) continue;
    std::vector<Acceltype> table;
    for (size_t j = i + 1; j < lines.size() && lines[j][0] != "end"; ++j) {
      const auto& l = lines[j];
      if (l[0] != "key" || l.size() < 3) return 0;
      Acceltype a{fnkeyname(l[1]), 0, (uint16_t)atoi(l.back().c_str())};
      for (size_t k = 2; k + 1 < l.size(); ++k)
        a.mods |= l[k] == "shift"  ? MODSHIFT
                  : l[k] == "ctrl" ? MODCONTROL
                  : l[k] == "alt"  ? MODALT
                                   : 0;
      if (!a.key || !a.cmd) return 0;
      table.push_back(a);
    }
    Handle h = fnnewhandle(OACCEL);
    if (h) accels[h] = table;
    return h;
  }
  return 0;
}

Boolean fndestroyaccelerators(Handle hacc) {
  if (!accels.erase(hacc)) return F;
  fnfreehandle(hacc);
  return T;
}

Boolean fntranslateaccelerator(Handle hwnd, Handle hacc, const Msgtype* m) {
  auto it = accels.find(hacc);
  if (it == accels.end() || m->msg != WMKEYDOWN) return F;
  int mods = fnkeymods(m);
  for (const Acceltype& a : it->second)
    if (a.key == m->wprm && a.mods == mods) {
      fnpost(hwnd, WMCOMMAND, a.cmd, 0);
      return T;
    }
  return F;
}

Boolean fntranslatemdisysaccel(Handle hclient, const Msgtype* m) {
  if (m->msg != WMKEYDOWN || (m->wprm != KEYF4 && m->wprm != KEYF6)) return F;
  Handle active = fnmdigetactive(hclient);
  int mods = fnkeymods(m);
  if (!active || !(mods & MODCONTROL) || (mods & MODALT)) return F;
  if (m->wprm == KEYF4) {
    if (mods & MODSHIFT) return F;
    fnpost(active, WMCLOSE, 0, 0);
    return T;
  }
  return fnmdinext(hclient, (mods & MODSHIFT) ? T : F);
}

}  // namespace wsys
