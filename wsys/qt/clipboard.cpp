/*
 * Copies plain text between UTF-8 strings and the system clipboard through Qt; reading reports an
 * empty clipboard as F and leaves the caller's string alone.
 */
#include "wsys/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace wsys {

Boolean fnsetclipboardtext(const std::string& text) {
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) return F;
  c->setText(QString::fromStdString(text));
  return T;
}

Boolean fngetclipboardtext(std::string* text) {
  QClipboard* c = QGuiApplication::clipboard();
  if (!c || !text) return F;
  QString t = c->text();
  if (t.isEmpty()) return F;
  *text = t.toStdString();
  return T;
}

}  // namespace wsys
