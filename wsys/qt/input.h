// Keyboard: key codes of the key messages, the accelerator tables of
// resources/menus.txt and the MDI system keys.
#ifndef WSYS_QT_INPUT_H
#define WSYS_QT_INPUT_H

#include "base/talven.h"
#include "wsys/queue.h"

namespace wsys {

// Key codes carried in wprm of WMKEYDOWN / WMKEYUP. Letters and digits are
// their upper-case ASCII codes ('A' 65, '0' 48); F1..F12 are 112..123.
// Every other key that types a character ('.', '-', '#', ...) is KEYOEM, so
// it never passes for a named key; its character follows as WMCHAR.
enum Keytype : uint16_t {
  KEYBACK = 8,
  KEYTAB = 9,
  KEYRETURN = 13,
  KEYSHIFT = 16,
  KEYCONTROL = 17,
  KEYMENU = 18,
  KEYPAUSE = 19,
  KEYESCAPE = 27,
  KEYSPACE = 32,
  KEYPRIOR = 33,
  KEYNEXT = 34,
  KEYEND = 35,
  KEYHOME = 36,
  KEYLEFT = 37,
  KEYUP = 38,
  KEYRIGHT = 39,
  KEYDOWN = 40,
  KEYINSERT = 45,
  KEYDELETE = 46,
  KEYF1 = 112,
  KEYF4 = 115,
  KEYF5 = 116,
  KEYF6 = 117,
  KEYF12 = 123,
  KEYOEM = 0xBA
};
// Modifier bits of fnkeymods.
enum Keymodtype { MODSHIFT = 1, MODCONTROL = 2, MODALT = 4 };

// The modifiers that were down when the key message m was posted (the
// record is kept by the backend beside the queue); the current modifiers
// when the message is not a key message of the backend.
int fnkeymods(const Msgtype* m);

// Loads the accelerator table of that name; 0 when there is none.
Handle fnloadaccelerators(const char* name);
// Frees an accelerator table; F for an unknown handle.
Boolean fndestroyaccelerators(Handle hacc);
// A WMKEYDOWN matching an entry (key and modifiers) posts WMCOMMAND with
// the entry's command to hwnd and returns T; anything else F.
Boolean fntranslateaccelerator(Handle hwnd, Handle hacc, const Msgtype* m);
// MDI system keys of a WMKEYDOWN: Ctrl+F4 posts WMCLOSE to the active MDI
// child, Ctrl+F6 activates the next child, Ctrl+Shift+F6 the previous one.
// T when the key was taken; F otherwise (also when no child is active).
Boolean fntranslatemdisysaccel(Handle hclient, const Msgtype* m);

}  // namespace wsys

#endif
