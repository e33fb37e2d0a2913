// State shared by the files of the Qt backend (not part of its API). Qt is
// only forward-declared here; the .cpp files include what they use.
#ifndef WSYS_QT_WSYSINT_H
#define WSYS_QT_WSYSINT_H

#include <string>
#include <vector>

#include "base/talven.h"
#include "wsys/qt/draw.h"
#include "wsys/queue.h"

class QWidget;
class QImage;
class QScrollBar;
class QPainter;

namespace wsys {
namespace impl {

// One handle space for every kind of object.
enum Objkindtype { OWINDOW = 1, OMENU, OPEN, OBRUSH, OFONT, OIMAGE, ODC, OACCEL };
Handle fnnewhandle(int kind);  // 0 when all 65535 are in use
void fnfreehandle(Handle h);
int fnhandlekind(Handle h);  // 0 for a free handle

enum Wkindtype { WFRAME, WCLIENT, WCHILD };

struct Scrollstatetype {
  Boolean exists;  // the style asked for this bar
  Boolean shown;
  int min, max, pos;
};

struct Windowtype {
  Handle hwnd = 0;
  int kind = WCHILD;
  std::string classname;
  uint32_t style = 0;
  QWidget* widget = nullptr;  // QMainWindow, QMdiArea or QMdiSubWindow
  QWidget* canvas = nullptr;  // a child's client area
  QImage* image = nullptr;    // backing image (child) or scratch image
  QScrollBar* bars[2] = {nullptr, nullptr};
  Scrollstatetype scroll[2] = {};
  Boolean invalid = F;
  Handle hclient = 0;      // frame: its client; child: its client
  Handle hframe = 0;       // client: its frame
  Handle hmenu = 0;        // frame: the menu shown
  Handle hwindowmenu = 0;  // client: the window-list popup
  uint16_t firstchild = 0;
  std::vector<Handle> children;  // client: in creation order
  Handle active = 0;             // client: the last child reported active
};

Windowtype* fnfindwindow(Handle hwnd);
Windowtype* fnframe();  // the frame, or null
// The class background colour of a window (white when none).
Colourtype fnbackground(Handle hwnd);
// The image a DC of the window draws into (made to the client size for
// the frame and the client); null when unknown.
QImage* fnwindowimage(Handle hwnd);
// Shows what was drawn into a child's image.
void fnrefresh(Handle hwnd);

// Drawing objects.
Boolean fnbrushcolour(Handle hbrush, Colourtype* colour);  // F: unknown or null brush
void fnfreedcsof(Handle hwnd);                             // the window is going away
QImage* fnimageofobject(Handle hobj);                      // an icon's or bitmap's image; null
void fnfreedrawobjects();                                  // everything (fnexitapp)

// Caret drawn over a canvas; a window going away loses it.
void fnpaintcaret(QPainter* p, Handle hwnd);
void fnforgetcaret(Handle hwnd);

// Menus: the frame's menu bar from its menu, the client's window list.
void fnmarkmenubar();   // rebuild at the next pump
void fnbuildmenubar();  // now, if marked or forced
void fnforcemenubar();
void fnupdatewindowlist(Handle hclient);
void fnremovewindowlist(Handle hmenu);
void fnfreemenus();

// Keys: the Qt-side filter is installed by fninitapp.
void fninstallkeyfilter();
void fnrecordkeymods(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm, int mods);

// Resource text (built into the program): the file's contents, F if none.
Boolean fnreadresource(const char* path, std::string* text);
// Splits resource text into lines of tokens; quoted tokens are unescaped
// (\t, \b, \\, \") and keep no quotes; "#" starts a comment.
std::vector<std::vector<std::string>> fntokenize(const std::string& text);

// Scroll bars: a window's bars are made when it is created.
void fninitscrollbars(Windowtype* w);

// Help viewer and instance lock, closed by fnexitapp.
void fnclosehelp();

}  // namespace impl
}  // namespace wsys

#endif
