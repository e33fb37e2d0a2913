// Menus: objects of our own loaded from resources/menus.txt, the window
// list of the MDI client, and the frame's QMenuBar built from them.
#include "wsys/qt/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>

#include "wsys/qt/qtbridge.h"
#include "wsys/qt/window.h"
#include "wsys/qt/wsysint.h"

namespace wsys {
namespace impl {
namespace {

// One entry of a menu: MFSEPARATOR marks a separator, a non-zero popup handle marks a popup, and
// anything else is a command identified by id. The popup is a menu of its own in menus and belongs
// to this entry, so fnfreetree frees it together with the parent.
struct Itemtype {
  std::string text;
  uint16_t id;
  uint16_t flags;
  Handle popup;
  Boolean windowlist;  // added by the MDI client
};
struct Menutype {
  std::vector<Itemtype> items;
};

// Popups stand here beside the menus that hold them. Map nodes stay put, so a Menutype pointer
// survives the loading or freeing of other menus; an Itemtype pointer lasts only until its items
// vector changes.
std::map<Handle, Menutype> menus;
// Either flag makes the next fnbuildmenubar rebuild. Both stay set while there is no frame, so a
// mark made early is not lost.
Boolean bardirty = F, barforce = F;
// Only the popups directly on the bar; nested ones are children of their QMenu and go with it.
// QPointer turns null when Qt deletes a menu first, which prevents a second delete.
std::vector<QPointer<QMenu>> built;  // the QMenus of the current bar
const size_t WINDOWLISTMAX = 9;      // like the MDI client of old: 9 entries

Menutype* fnmenu(Handle h) {
  auto it = menus.find(h);
  return it == menus.end() ? nullptr : &it->second;
}

void fnfreetree(Handle h) {
  Menutype* m = fnmenu(h);
  if (!m) return;
  // The popup handles are copied out first, because erasing the menu destroys the items that hold
  // them.
  std::vector<Handle> subs;
  for (auto& it : m->items)
    if (it.popup) subs.push_back(it.popup);
  menus.erase(h);
  fnfreehandle(h);
  for (Handle s : subs) fnfreetree(s);
}

Boolean fncontains(Handle tree, Handle h) {
  if (tree == h) return T;
  Menutype* m = fnmenu(tree);
  if (!m) return F;
  for (auto& it : m->items)
    if (it.popup && fncontains(it.popup, h)) return T;
  return F;
}

// Reads the items of a menu or popup up to its "end"; 0 on a format error.
Handle fnparse(const std::vector<std::vector<std::string>>& lines, size_t* i) {
  // The index i is shared with the nested calls: each consumes its own "end" and leaves i behind
  // it. With popup, item, end, end at 0 to 3, the inner call starts at 1 and returns with i at 3,
  // where the outer one finds its own "end".
  Handle h = fnnewhandle(OMENU);
  if (!h) return 0;
  menus[h] = Menutype();
  while (*i < lines.size()) {
    const auto& l = lines[(*i)++];
    Itemtype item{"", 0, 0, 0, F};
    if (l[0] == "end") return h;
    if (l[0] == "separator") {
      item.flags = MFSEPARATOR;
    } else if (l[0] == "popup" && l.size() == 2) {
      item.text = l[1];
      item.flags = MFPOPUP;
      item.popup = fnparse(lines, i);
      if (!item.popup) break;
    } else if (l[0] == "item" && l.size() >= 3) {
      long id = atol(l[1].c_str());
      // atol gives 0 for text that is not a number, and 65536 would wrap to 0 in the 16-bit id;
      // both are refused as format errors.
      if (id <= 0 || id > 65535) break;
      item.id = (uint16_t)id;
      item.text = l[2];
      for (size_t k = 3; k < l.size(); ++k)
        item.flags |= l[k] == "grayed"     ? MFGRAYED
                      : l[k] == "disabled" ? MFDISABLED
                      : l[k] == "checked"  ? MFCHECKED
                                           : 0;
    } else {
      break;
    }
    menus[h].items.push_back(item);
  }
  // Reached on a bad line or when the lines run out before "end". A nested popup that failed has
  // already freed itself, so this frees the items gathered so far with their popups.
  fnfreetree(h);
  return 0;
}

// Applies f to every item with command cmd; F when there is none.
template <typename Fn>
Boolean fnforcommand(Handle hmenu, uint16_t cmd, Fn f) {
  // Walks depth first in item order. A popup entry is searched but never matched itself, so no
  // command number can change the popup's own state. Fn is copied at each level, so a callback
  // that gathers a result must capture it by reference.
  Menutype* m = fnmenu(hmenu);
  if (!m) return F;
  Boolean found = F;
  for (auto& it : m->items) {
    if (it.popup) {
      if (fnforcommand(it.popup, cmd, f)) found = T;
    } else if (!(it.flags & MFSEPARATOR) && it.id == cmd) {
      f(it);
      found = T;
    }
  }
  return found;
}

Itemtype* fnitem(Handle hmenu, int pos) {
  Menutype* m = fnmenu(hmenu);
  if (!m || pos < 0 || pos >= (int)m->items.size()) return nullptr;
  return &m->items[pos];
}

void fnpostcommand(uint16_t id) {
  Windowtype* f = fnframe();
  if (f) fnpost(f->hwnd, WMCOMMAND, id, 0);
  fnmarkmenubar();  // Qt may have toggled a check mark of its own
}

// The text Qt shows: with several mnemonics ("&Arrange &Icons") the last
// one counts, as "Close &All" beside it needs the A; the earlier ampersands
// go ("&&" stays a literal one).
QString fnqttext(const std::string& text) {
  QString t = QString::fromLatin1(text.c_str());
  // The first pass finds the last single ampersand, the second drops the other single ones. In
  // "&Arrange &Icons" last becomes 9, giving "Arrange &Icons".
  int last = -1;
  for (int i = 0; i < t.size(); ++i)
    if (t[i] == '&') {
      if (i + 1 < t.size() && t[i + 1] == '&') {
        ++i;
        continue;
      }
      last = i;
    }
  QString out;
  for (int i = 0; i < t.size(); ++i) {
    if (t[i] == '&' && i + 1 < t.size() && t[i + 1] == '&') {
      out += "&&";
      ++i;
    } else if (t[i] != '&' || i == last) {
      out += t[i];
    }
  }
  return out;
}

void fnfill(QMenu* q, Handle hmenu) {
  Menutype* m = fnmenu(hmenu);
  if (!m) return;
  for (auto& it : m->items) {
    if (it.flags & MFSEPARATOR) {
      q->addSeparator();
    } else if (it.popup) {
      QMenu* sub = q->addMenu(fnqttext(it.text));
      sub->setEnabled(!(it.flags & (MFGRAYED | MFDISABLED)));
      fnfill(sub, it.popup);
    } else {
      QAction* a = q->addAction(fnqttext(it.text));
      a->setEnabled(!(it.flags & (MFGRAYED | MFDISABLED)));
      if (it.flags & MFCHECKED) {
        a->setCheckable(true);
        a->setChecked(true);
      }
      // Captured by value, since the item may be moved or freed while the action still exists.
      uint16_t id = it.id;
      QObject::connect(a, &QAction::triggered, [id]() { fnpostcommand(id); });
    }
  }
}

}  // namespace

void fnmarkmenubar() { bardirty = T; }
void fnforcemenubar() { barforce = T; }

void fnbuildmenubar() {
  if (!bardirty && !barforce) return;
  Windowtype* f = fnframe();
  if (!f) return;
  bardirty = barforce = F;
  QMenuBar* bar = fnqmenubar(f->hwnd);
  QMenuBar* right = fnqmenubarright(f->hwnd);
  if (!bar || !right) return;
  // Clearing a bar removes its actions but not the QMenus added to it, so those are deleted
  // through built; otherwise they would pile up with each rebuild.
  bar->clear();
  right->clear();
  for (auto& q : built) {
    if (!q) continue;
    if (q->isVisible())
      q->deleteLater();  // open right now: after its event
    else
      delete q.data();
  }
  built.clear();
  // With no menu set, m is null and both bars simply stay empty.
  Menutype* m = fnmenu(f->hmenu);
  Boolean toright = F;
  for (size_t i = 0; m && i < m->items.size(); ++i) {
    Itemtype& it = m->items[i];
    std::string text = it.text;
    // A leading "\b" sends this item and all after it to the right bar. It is cut from a copy
    // only, so the stored text keeps it for fngetmenuitemtext and the next rebuild.
    if (!text.empty() && text[0] == '\b') {
      toright = T;
      text.erase(0, 1);
    }
    QMenuBar* target = toright ? right : bar;
    if (it.flags & MFSEPARATOR) continue;
    if (it.popup) {
      QMenu* q = new QMenu(fnqttext(text), target);
      q->setEnabled(!(it.flags & (MFGRAYED | MFDISABLED)));
      fnfill(q, it.popup);
      target->addMenu(q);
      built.push_back(q);
    } else {
      QAction* a = target->addAction(fnqttext(text));
      a->setEnabled(!(it.flags & (MFGRAYED | MFDISABLED)));
      uint16_t id = it.id;
      QObject::connect(a, &QAction::triggered, [id]() { fnpostcommand(id); });
    }
  }
  // fnmenuwrap checks this visibility before it moves from one bar to the other.
  right->setVisible(!right->actions().isEmpty());
}

void fnremovewindowlist(Handle hmenu) {
  Menutype* m = fnmenu(hmenu);
  if (!m) return;
  auto& v = m->items;
  for (auto it = v.begin(); it != v.end();) it = it->windowlist ? v.erase(it) : it + 1;
  fnmarkmenubar();
}

void fnupdatewindowlist(Handle hclient) {
  Windowtype* c = fnfindwindow(hclient);
  if (!c || c->kind != WCLIENT) return;
  // The old list goes first, so repeated updates do not add up. Its separator carries the
  // windowlist mark too and leaves with it.
  fnremovewindowlist(c->hwindowmenu);
  Menutype* m = fnmenu(c->hwindowmenu);
  if (!m || c->children.empty()) return;
  m->items.push_back(Itemtype{"", 0, MFSEPARATOR, 0, T});
  for (size_t i = 0; i < c->children.size() && i < WINDOWLISTMAX; ++i) {
    char title[100];
    fngetwindowtext(c->children[i], title, sizeof title);
    std::string text = "&" + std::to_string(i + 1) + " " + title;
    uint16_t flags = c->children[i] == c->active ? MFCHECKED : 0;
    // Entry i shows the number i + 1 and posts firstchild + i: with firstchild at 500, the third
    // child reads "&3 ..." and has command 502. Children past the ninth get no entry.
    m->items.push_back(Itemtype{text, (uint16_t)(c->firstchild + i), flags, 0, T});
  }
  fnmarkmenubar();
}

void fnfreemenus() {
  for (auto& m : menus) fnfreehandle(m.first);
  menus.clear();
}

namespace {

using Linestype = std::vector<std::vector<std::string>>;
const int USEDEPTH = 8;  // deeper "use" chains are taken for a circle

// The lines of the block "KIND NAME" up to its own "end" (popups nest
// inside); F when there is no such block or it has no end.
Boolean fnblock(const Linestype& lines, const char* kind, const std::string& name, Linestype* body) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() != 2 || lines[i][0] != kind || lines[i][1] != name) continue;
    // Counts the popups still open: each "popup" adds one and each "end" takes one off, so the
    // "end" met at 0 closes the block. That line is not copied to body.
    int depth = 0;
    for (size_t k = i + 1; k < lines.size(); ++k) {
      const auto& l = lines[k];
      if (l[0] == "end" && depth-- == 0) return T;
      if (l[0] == "popup") ++depth;
      body->push_back(l);
    }
    return F;
  }
  return F;
}

// Copies body with every "use NAME" replaced by the lines of "shared NAME";
// F for an unknown name or a circle.
Boolean fnexpand(const Linestype& lines, const Linestype& body, int depth, Linestype* out) {
  for (const auto& l : body) {
    if (l[0] != "use") {
      out->push_back(l);
      continue;
    }
    Linestype shared;
    // The menu's own body is depth 0, so a chain of eight "use" lines still expands and a ninth
    // fails. On failure out may already hold some lines, and fnloadmenu then drops it all.
    if (l.size() != 2 || depth >= USEDEPTH || !fnblock(lines, "shared", l[1], &shared) ||
        !fnexpand(lines, shared, depth + 1, out))
      return F;
  }
  return T;
}

Boolean fnmenulines(Linestype* lines) {
  std::string text;
  if (!fnreadresource(":/wsys/menus.txt", &text)) return F;
  *lines = fntokenize(text);
  return T;
}

}  // namespace

}  // namespace impl

using namespace impl;

Handle fnloadmenu(const char* name) {
  Linestype lines, body, flat;
  if (!name || !fnmenulines(&lines) || !fnblock(lines, "menu", name, &body) ||
      !fnexpand(lines, body, 0, &flat))
    return 0;
  // fnblock leaves out the closing "end" that fnparse needs to finish the top level.
  flat.push_back({"end"});
  size_t at = 0;
  return fnparse(flat, &at);
}

std::vector<std::string> fnmenunames() {
  Linestype lines;
  std::vector<std::string> names;
  if (!fnmenulines(&lines)) return names;
  for (const auto& l : lines)
    if (l.size() == 2 && l[0] == "menu") names.push_back(l[1]);
  return names;
}

Boolean fndestroymenu(Handle hmenu) {
  if (!fnmenu(hmenu)) return F;
  // The frame and the MDI client drop their handles before the tree is freed, as fncontains needs
  // it whole. The test covers popups too, since hwindowmenu may be one inside the destroyed menu.
  Windowtype* f = fnframe();
  if (f && fncontains(hmenu, f->hmenu)) f->hmenu = 0;
  Windowtype* c = f ? fnfindwindow(f->hclient) : nullptr;
  if (c && fncontains(hmenu, c->hwindowmenu)) c->hwindowmenu = 0;
  fnfreetree(hmenu);
  fnmarkmenubar();
  return T;
}

Handle fngetsubmenu(Handle hmenu, int pos) {
  Itemtype* it = fnitem(hmenu, pos);
  return it ? it->popup : 0;
}

Boolean fnenablemenuitem(Handle hmenu, uint16_t cmd, uint16_t state) {
  // MFENABLED is 0, so it just clears both bits. Other bits of state are ignored and the check
  // mark stays: flags 0x8 with state 0x1 become 0x9, and state 0 brings back 0x8.
  uint16_t bits = state & (MFGRAYED | MFDISABLED);
  Boolean found = fnforcommand(hmenu, cmd, [bits](Itemtype& it) {
    it.flags = (uint16_t)((it.flags & ~(MFGRAYED | MFDISABLED)) | bits);
  });
  if (found) fnmarkmenubar();
  return found;
}

Boolean fncheckmenuitem(Handle hmenu, uint16_t cmd, Boolean check) {
  Boolean found = fnforcommand(hmenu, cmd, [check](Itemtype& it) {
    it.flags = (uint16_t)(check ? it.flags | MFCHECKED : it.flags & ~MFCHECKED);
  });
  if (found) fnmarkmenubar();
  return found;
}

int fngetmenustate(Handle hmenu, uint16_t cmd) {
  int state = -1;
  fnforcommand(hmenu, cmd, [&state](Itemtype& it) {
    // The walk goes on after a match, so only the first one may write; flags are unsigned 16-bit
    // and can't make state negative again.
    if (state < 0) state = it.flags;
  });
  return state;
}

int fngetmenuitemcount(Handle hmenu) {
  Menutype* m = fnmenu(hmenu);
  return m ? (int)m->items.size() : -1;
}

uint16_t fngetmenuitemid(Handle hmenu, int pos) {
  Itemtype* it = fnitem(hmenu, pos);
  return it ? it->id : 0xffff;
}

int fngetmenuitemflags(Handle hmenu, int pos) {
  Itemtype* it = fnitem(hmenu, pos);
  return it ? it->flags : -1;
}

const char* fngetmenuitemtext(Handle hmenu, int pos) {
  Itemtype* it = fnitem(hmenu, pos);
  // The pointer leads into the stored item, so copy the text before the menu is changed or
  // destroyed; a window list update counts as a change.
  return it ? it->text.c_str() : "";
}

}  // namespace wsys
