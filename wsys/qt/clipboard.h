// The system clipboard, as plain text.
#ifndef WSYS_QT_CLIPBOARD_H
#define WSYS_QT_CLIPBOARD_H

#include <string>

#include "base/talven.h"

namespace wsys {

// Puts text (UTF-8) on the clipboard; F when there is no clipboard.
Boolean fnsetclipboardtext(const std::string& text);
// The clipboard's text (UTF-8); F when there is no clipboard or no text on it.
Boolean fngetclipboardtext(std::string* text);

}  // namespace wsys

#endif
