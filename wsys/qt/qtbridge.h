// The Qt objects behind handles, for the Qt dialogs of panels and for
// tests. Only forward declarations: code that uses the objects includes
// the Qt headers itself.
#ifndef WSYS_QT_QTBRIDGE_H
#define WSYS_QT_QTBRIDGE_H

#include "base/talven.h"

class QWidget;
class QImage;
class QScrollBar;
class QMenuBar;
class QMdiArea;

namespace wsys {

// The top-level widget of a window: the QMainWindow of the frame, the
// QMdiSubWindow of a child, the QMdiArea of the client; null when unknown.
QWidget* fnqwidget(Handle hwnd);
// The canvas (client area) of a child: it receives keys and mouse; null.
QWidget* fnqcanvas(Handle hwnd);
// The backing image of a window; null when unknown.
QImage* fnqimage(Handle hwnd);
// A scroll bar of a child (SBHORZ, SBVERT); null when it has none.
QScrollBar* fnqscrollbar(Handle hwnd, int bar);
// The frame's menu bar: the left part, and the right-aligned part that
// holds the popups from the one marked "\b" on; null when hframe is no frame.
QMenuBar* fnqmenubar(Handle hframe);
QMenuBar* fnqmenubarright(Handle hframe);
QMdiArea* fnqmdiarea(Handle hclient);

}  // namespace wsys

#endif
