#include "panels/qtkeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

// A text that carries a mnemonic: a field's label, a button or a tab.
struct Holdertype {
  QLabel* label;
  QAbstractButton* button;
  QTabWidget* tabs;
  int tab;
  int order;     // its field's place in the tab order
  QWidget* page;  // the page of tabs it stands on; nullptr: always shown
};

QString fnholdertext(const Holdertype& h) {
  if (h.label) return h.label->text();
  if (h.button) return h.button->text();
  return h.tabs->tabText(h.tab);
}

void fnsetholdertext(const Holdertype& h, const QString& text) {
  if (h.label) h.label->setText(text);
  else if (h.button) h.button->setText(text);
  else h.tabs->setTabText(h.tab, text);
}

// The text without its marks ("&&" stays).
QString fnunmarked(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      out += "&&";
      ++i;
    }
  }
  return out;
}

// The places of an unmarked text a mark can go: the first letters of its
// words, then its other letters and digits.
std::vector<int> fnplaces(const QString& text) {
  std::vector<int> starts, rest;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      ++i;  // "&&"
      continue;
    }
    if (!text[i].isLetterOrNumber()) continue;
    bool start = i == 0 || !text[i - 1].isLetterOrNumber();
    (start ? starts : rest).push_back(i);
  }
  starts.insert(starts.end(), rest.begin(), rest.end());
  return starts;
}

// Letters to holders: each holder in turn takes its first free letter, or
// one a holder before it can give up for another (augmenting paths), so as
// many holders as possible get one.
struct Matchtype {
  std::vector<std::vector<QChar>> wants;  // per holder, in preference
  QMap<QChar, int> owner;                 // letter -> holder
  bool fntake(int h, QList<QChar>* seen) {
    for (QChar c : wants[h]) {
      if (seen->contains(c)) continue;
      *seen << c;
      if (!owner.contains(c) || fntake(owner[c], seen)) {
        owner[c] = h;
        return true;
      }
    }
    return false;
  }
};

bool fninside(QWidget* w, QWidget* top) {
  for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    if (qobject_cast<QTabBar*>(p) || qobject_cast<QAbstractItemView*>(p)) return true;
  return false;
}

// A widget the user fills or chooses in (no label, no button, no part of another).
bool fnisfield(QWidget* w, QWidget* top) {
  return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !qobject_cast<QLabel*>(w) &&
         !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabBar*>(w) && !fninside(w, top);
}

// A caption (ending in ':' or '?') with no field, standing in a box layout
// right before a field with no label, labels that field.
void fngivebuddies(QWidget* dlg) {
  QList<QWidget*> labelled;
  for (QLabel* l : dlg->findChildren<QLabel*>()) {
    QWidget* b = l->buddy();
    if (b && !fnisfield(b, dlg) && !qobject_cast<QAbstractButton*>(b)) {
      // A row of several widgets: its first field is what the label names.
      for (QWidget* w : b->findChildren<QWidget*>())
        if (fnisfield(w, dlg)) {
          l->setBuddy(w);
          break;
        }
    }
    if (l->buddy()) labelled << l->buddy();
  }
  // A form row of several widgets: its first field is what the label names.
  for (QFormLayout* form : dlg->findChildren<QFormLayout*>())
    for (int r = 0; r < form->rowCount(); ++r) {
      QLayoutItem* li = form->itemAt(r, QFormLayout::LabelRole);
      QLayoutItem* fi = form->itemAt(r, QFormLayout::FieldRole);
      auto* label = li ? qobject_cast<QLabel*>(li->widget()) : nullptr;
      QLayout* row = fi ? fi->layout() : nullptr;
      if (!label || label->buddy() || !row) continue;
      for (int k = 0; k < row->count(); ++k) {
        QWidget* w = row->itemAt(k)->widget();
        if (w && fnisfield(w, dlg) && !labelled.contains(w)) {
          label->setBuddy(w);
          labelled << w;
          break;
        }
      }
    }
  for (QBoxLayout* box : dlg->findChildren<QBoxLayout*>()) {
    for (int i = 0; i + 1 < box->count(); ++i) {
      auto* label = qobject_cast<QLabel*>(box->itemAt(i)->widget());
      QWidget* field = box->itemAt(i + 1)->widget();
      if (!label || label->buddy() || !field || !fnisfield(field, dlg) || labelled.contains(field))
        continue;
      const QString t = label->text().trimmed();
      if (label->objectName() == "reason" || !(t.endsWith(':') || t.endsWith('?'))) continue;
      label->setBuddy(field);
      labelled << field;
    }
  }
}

// The page of tabs a widget stands on (the innermost), else nullptr.
QWidget* fnpage(QWidget* w, QWidget* dlg) {
  for (QWidget* x = w; x && x != dlg; x = x->parentWidget()) {
    QWidget* stack = x->parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(x) >= 0) return x;
  }
  return nullptr;
}

std::vector<Holdertype> fnholders(QWidget* dlg) {
  QMap<QWidget*, int> order;
  int n = 0;
  for (QWidget* w = dlg->nextInFocusChain(); w && w != dlg && n < 10000; w = w->nextInFocusChain())
    order.insert(w, n++);
  auto at = [&order](QWidget* w) { return order.value(w, 100000); };
  std::vector<Holdertype> out;
  for (QLabel* l : dlg->findChildren<QLabel*>())
    if (l->buddy() && !fninside(l, dlg))
      out.push_back({l, nullptr, nullptr, 0, at(l->buddy()), fnpage(l, dlg)});
  for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
    if (!fninside(b, dlg)) out.push_back({nullptr, b, nullptr, 0, at(b), fnpage(b, dlg)});
  for (QTabWidget* t : dlg->findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i)
      out.push_back({nullptr, nullptr, t, i, at(t->tabBar()), fnpage(t, dlg)});
  std::stable_sort(out.begin(), out.end(),
                   [](const Holdertype& a, const Holdertype& b) { return a.order < b.order; });
  return out;
}

// The radio buttons that exclude each other with b.
QList<QAbstractButton*> fnmembers(QAbstractButton* b) {
  QList<QAbstractButton*> all;
  if (b->group()) {
    if (b->group()->exclusive()) all = b->group()->buttons();
  } else if (b->parentWidget() && b->autoExclusive()) {
    for (QRadioButton* r : b->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (r->autoExclusive() && !r->group()) all << r;
  }
  return all;
}

QList<QAbstractButton*> fngroup(QAbstractButton* b) {
  QList<QAbstractButton*> live;
  for (QAbstractButton* r : fnmembers(b))
    if (r->isEnabled() && r->isVisibleTo(r->window())) live << r;
  return live;
}

// Tab stops at the chosen button of a group only (at every one while none is).
void fntabstop(QAbstractButton* b) {
  const QList<QAbstractButton*> group = fnmembers(b);
  bool any = false;
  for (QAbstractButton* r : group) any = any || r->isChecked();
  for (QAbstractButton* r : group) r->setFocusPolicy(!any || r->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void fnstep(QAbstractButton* b, int by) {
  QList<QAbstractButton*> group = fngroup(b);
  int i = group.indexOf(b);
  if (i < 0 || group.size() < 2) return;
  QAbstractButton* to = group[(i + by + group.size()) % group.size()];
  to->setFocus(Qt::OtherFocusReason);
  if (!to->isChecked()) to->click();  // as a click: what follows the choice follows it
}

// Keeps a holder's single mark when it is not in used (and adds it there).
bool fnkeepmark(const Holdertype& h, QString* used) {
  const QString marks = fnmnemonics(fnholdertext(h));
  if (marks.size() != 1 || used->contains(marks[0])) return false;
  *used += marks[0];
  return true;
}

// Marks the holders redo with letters not in used, as many as can have one;
// the letters of holders that always show go to always too.
void fnmatch(const std::vector<Holdertype>& holders, const std::vector<size_t>& redo, QString* used,
             QString* always) {
  Matchtype m;
  std::vector<QString> texts;
  for (size_t i : redo) {
    texts.push_back(fnunmarked(fnholdertext(holders[i])));
    std::vector<QChar> wants;
    for (int at : fnplaces(texts.back())) {
      QChar c = texts.back()[at].toLower();
      if (!used->contains(c) && std::find(wants.begin(), wants.end(), c) == wants.end()) wants.push_back(c);
    }
    m.wants.push_back(wants);
  }
  for (int h = 0; h < (int)redo.size(); ++h) {
    QList<QChar> seen;
    m.fntake(h, &seen);
  }
  std::vector<QString> out = texts;
  for (auto it = m.owner.begin(); it != m.owner.end(); ++it) {
    const int h = it.value();
    for (int at : fnplaces(texts[h]))
      if (texts[h][at].toLower() == it.key()) {
        out[h] = texts[h].left(at) + '&' + texts[h].mid(at);
        break;
      }
    *used += it.key();
    if (!holders[redo[h]].page) *always += it.key();
  }
  for (size_t h = 0; h < redo.size(); ++h) fnsetholdertext(holders[redo[h]], out[h]);
}

}  // namespace

QString fnmnemonics(const QString& text) {
  QString marks;
  for (int i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '&') {
      if (text[i + 1] != '&') marks += text[i + 1].toLower();
      ++i;
    }
  return marks;
}

void fngivemnemonics(QWidget* dlg) {
  fngivebuddies(dlg);
  std::vector<Holdertype> holders = fnholders(dlg);
  // One page of tabs shows at a time: its letters are its own beside those
  // of what always shows. The largest page is matched together with the
  // latter, so that they leave it letters.
  QList<QWidget*> pages;
  QMap<QWidget*, int> size;
  for (const Holdertype& h : holders)
    if (h.page) {
      if (!pages.contains(h.page)) pages << h.page;
      ++size[h.page];
    }
  std::stable_sort(pages.begin(), pages.end(), [&size](QWidget* a, QWidget* b) { return size[a] > size[b]; });
  // A mark given by hand stays where it is free.
  QString always;
  std::vector<size_t> open;
  for (size_t i = 0; i < holders.size(); ++i) {
    if (holders[i].page) continue;
    if (!fnkeepmark(holders[i], &always)) open.push_back(i);
  }
  const int rounds = pages.isEmpty() ? 1 : (int)pages.size();
  for (int r = 0; r < rounds; ++r) {
    QWidget* page = pages.isEmpty() ? nullptr : pages[r];
    QString used = always;
    std::vector<size_t> redo;
    if (r == 0) redo = open;
    for (size_t i = 0; i < holders.size(); ++i)
      if (page && holders[i].page == page && !fnkeepmark(holders[i], &used)) redo.push_back(i);
    fnmatch(holders, redo, &used, &always);
  }
}

void fnfirstfield(QWidget* field) {
  if (field) field->setProperty("firstfield", true);
}

void fnfirstfocus(QDialog* dlg) {
  QWidget* first = nullptr;
  for (QWidget* w : dlg->findChildren<QWidget*>())
    if (w->property("firstfield").toBool() && w->isEnabled()) first = w;
  if (!first) {
    auto* name = dlg->findChild<QLineEdit*>("name");
    if (name && name->isEnabled() && name->isVisibleTo(dlg)) first = name;
  }
  // Else the first field of the tab order: a row of tabs is no field.
  for (QWidget* w = dlg->nextInFocusChain(); !first && w && w != dlg; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(dlg) && !w->focusProxy() &&
        !qobject_cast<QTabBar*>(w) && !qobject_cast<QLabel*>(w))
      first = w;
  if (first) first->setFocus(Qt::TabFocusReason);
  // Shown as after a Tab: the style draws the focus frame from the start
  // (once the dialog stands: showing it clears the mark).
  QTimer::singleShot(0, dlg, [dlg] {
    dlg->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* f = dlg->focusWidget()) f->update();
  });
}

void fnradioarrows(QWidget* dlg) {
  const int keys[] = {Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right};
  for (QRadioButton* b : dlg->findChildren<QRadioButton*>())
    for (int k = 0; k < 4; ++k) {
      auto* cut = new QShortcut(QKeySequence(keys[k]), b, nullptr, nullptr, Qt::WidgetShortcut);
      const int by = k < 2 ? -1 : 1;
      QObject::connect(cut, &QShortcut::activated, b, [b, by] { fnstep(b, by); });
    }
  for (QRadioButton* b : dlg->findChildren<QRadioButton*>()) {
    fntabstop(b);
    QObject::connect(b, &QAbstractButton::toggled, b, [b] { fntabstop(b); });
  }
}

void fnlistkeys(QLineEdit* edit, QListWidget* list) {
  const int keys[] = {Qt::Key_Up, Qt::Key_Down};
  for (int k = 0; k < 2; ++k) {
    auto* cut = new QShortcut(QKeySequence(keys[k]), edit, nullptr, nullptr, Qt::WidgetShortcut);
    const int by = k == 0 ? -1 : 1;
    QObject::connect(cut, &QShortcut::activated, list, [list, by] {
      if (!list->isEnabled() || list->count() == 0) return;
      int row = list->currentRow() < 0 ? (by > 0 ? 0 : list->count() - 1) : list->currentRow() + by;
      if (row >= 0 && row < list->count()) list->setCurrentRow(row);
    });
  }
}

void fnsetupkeys(QDialog* dlg) {
  fngivemnemonics(dlg);
  fnradioarrows(dlg);
  fnfirstfocus(dlg);
}
