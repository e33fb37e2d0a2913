// Message boxes and beeps through one replaceable hook; the real ones are
// QMessageBox and QApplication::beep; a scripted answerer for tests.
#include "wsys/qt/msgbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <deque>

#include "wsys/qt/qtbridge.h"

namespace wsys {
namespace {

// A box at least as wide as its caption with room for the title buttons, so
// the window manager need not cut the caption short ("Talven Trai...g").
// QMessageBox sets its own size; a spacer in its grid is what it respects.
void fnfitcaption(QMessageBox* box, const QString& caption) {
  QFont bold = box->font();
  bold.setBold(true);
  int want = QFontMetrics(bold).horizontalAdvance(caption) + 140;
  if (QScreen* scr = box->screen()) want = qMin(want, scr->availableGeometry().width() - 40);
  auto* grid = qobject_cast<QGridLayout*>(box->layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(want, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

int fnqtbox(Handle hwnd, const char* text, const char* caption, unsigned style) {
  QWidget* owner = fnqwidget(hwnd);
  QMessageBox box(owner ? owner->window() : nullptr);
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromLatin1(text ? text : ""));
  box.setWindowTitle(QString::fromLatin1(caption ? caption : ""));
  switch (style & MBICONMASK) {
    case MBICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MBICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MBICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MBICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  unsigned buttons = style & MBBUTTONMASK;
  QMessageBox::StandardButtons set = buttons == MBYESNO ? QMessageBox::Yes | QMessageBox::No
                                     : buttons == MBYESNOCANCEL
                                         ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                     : buttons == MBOKCANCEL ? QMessageBox::Ok | QMessageBox::Cancel
                                                             : QMessageBox::Ok;
  box.setStandardButtons(set);
  if (style & MBDEFBUTTON2)
    box.setDefaultButton(buttons == MBOKCANCEL ? QMessageBox::Cancel : QMessageBox::No);
  fnfitcaption(&box, box.windowTitle());
  box.setWindowModality(Qt::ApplicationModal);
  if (style & MBSYSTEMMODAL) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  int r = box.exec();
  switch (r) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: break;
  }
  // Closed without a button: what Escape means for that box.
  return buttons == MBOK ? IDOK : buttons == MBYESNO ? IDNO : IDCANCEL;
}

void fnqtbeep(unsigned type) {
  (void)type;  // one sound for every kind: all Qt offers
  QApplication::beep();
}

const Msgboxhooktype qthook = {fnqtbox, fnqtbeep};
Msgboxhooktype hook = qthook;

// The scripted answerer.
std::deque<int> answers;
std::vector<Msgboxrecordtype> records;

int fnscriptbox(Handle hwnd, const char* text, const char* caption, unsigned style) {
  int answer =
      (style & MBBUTTONMASK) == MBYESNO || (style & MBBUTTONMASK) == MBYESNOCANCEL ? IDYES : IDOK;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  records.push_back(
      Msgboxrecordtype{F, 0, hwnd, text ? text : "", caption ? caption : "", style, answer});
  return answer;
}

void fnscriptbeep(unsigned type) { records.push_back(Msgboxrecordtype{T, type, 0, "", "", 0, 0}); }

const Msgboxhooktype scripthook = {fnscriptbox, fnscriptbeep};

}  // namespace

int fnmessagebox(Handle hwnd, const char* text, const char* caption, unsigned style) {
  return hook.box(hwnd, text, caption, style);
}

void fnmessagebeep(unsigned type) { hook.beep(type); }

Msgboxhooktype fnsetmsgboxhook(const Msgboxhooktype* h) {
  Msgboxhooktype old = hook;
  hook = h && h->box && h->beep ? *h : qthook;
  return old;
}

void fnmsgboxscript(Boolean on) {
  fnmsgboxclear();
  fnsetmsgboxhook(on ? &scripthook : nullptr);
}

void fnmsgboxanswer(int answer) { answers.push_back(answer); }

const std::vector<Msgboxrecordtype>& fnmsgboxrecords() { return records; }

void fnmsgboxclear() {
  answers.clear();
  records.clear();
}

}  // namespace wsys
