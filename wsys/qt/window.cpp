// Windows: classes, the frame (QMainWindow) with its MDI client (QMdiArea),
// MDI children (QMdiSubWindow holding a canvas with a backing image and
// the scroll bars). Qt callbacks only post messages.
#include "wsys/qt/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSvgRenderer>
#include <QtMath>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QSessionManager>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "wsys/qt/draw.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/metrics.h"
#include "wsys/qt/qtbridge.h"
#include "wsys/qt/scroll.h"
#include "wsys/qt/wsysint.h"

namespace wsys {
namespace impl {
namespace {

// Keeps the program's windows as records looked up by handle, each wrapped around the Qt widgets
// that show it. Creation takes a registered class, makes the record and its widgets, sets the
// window procedure and then sends WMCREATE directly; what the user does later comes back from the
// widgets as posted messages. A class has to be registered before its windows, and a frame exists
// before its client and the client before its children; destruction runs the other way round.
// Widgets and callbacks hold handles instead of record pointers and look the record up on use,
// because a message handler may have destroyed the window in between.
struct Classtype {
  Wndproctype proc;
  Handle hbrush;
  std::string icon;
};

// Read when a window is created, and again for the background colour, so the brush is looked up
// late while the procedure is handed over at creation.
std::map<std::string, Classtype> classes;
// Owns the records: fnnewwindow adds an entry and fnforgetwindow removes it. A handle without an
// entry is no window, or one no longer there.
std::map<Handle, Windowtype*> windows;
// The one frame, 0 while there is none; fncreateframe refuses a second.
Handle framehandle = 0;
// The dynamic property that leads from a Qt object back to its handle; fnhandleof reads it.
const char* const HWNDPROP = "wsyshwnd";
// In characters, for children's titles both at creation and on a later change; the frame's title
// is not cut.
const int WINDOWTITLEMAX = 80;

// Packs two 16-bit halves, lo in the low one. The cast to uint16_t comes first so that a negative
// lo does not spread into the high half: lo -1 and hi 2 give 0x0002FFFF. Values beyond 16 bits
// lose their upper part, and a reader of coordinates has to sign-extend each half.
int32_t fnpack(int lo, int hi) {
  return (int32_t)((uint32_t)(uint16_t)lo | (uint32_t)(uint16_t)hi << 16);
}

// Red is the low byte, then green, then blue: 0x0080FF is red 255, green 128, blue 0.
QColor fnqcolour(Colourtype c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

// Lets Qt lay out at once, so that sizes read right after a change are true.
void fnlayoutnow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

// A new image of the client size, keeping what fits of the old one. For a
// child's backing image the whole area becomes invalid (the classes redraw
// on every resize).
// A child's image has the device pixels of its screen (two per logical
// pixel at a scale of 2): drawing keeps logical coordinates.
void fnresizeimage(Windowtype* w, int cx, int cy) {
  // The scale comes from the canvas, so fnmdicreate stores the canvas in the record before its
  // first call here.
  qreal s = w->kind == WCHILD && w->canvas ? w->canvas->devicePixelRatioF() : 1.0;
  if (s < 1.0) s = 1.0;
  // An image without width or height is a null image that cannot be painted on, so each side is at
  // least 1.
  cx = cx > 0 ? cx : 1;
  cy = cy > 0 ? cy : 1;
  // Rounded up so that the last partial pixel is covered: 101 logical pixels at a scale of 1.25
  // are 126.25, hence 127 device pixels.
  QImage* image = new QImage(qCeil(cx * s), qCeil(cy * s), QImage::Format_RGB32);
  image->setDevicePixelRatio(s);
  // A new QImage has undefined contents; the fill gives the strip gained by growing its background
  // colour before the old picture is laid over it.
  image->fill(fnqcolour(fnbackground(w->hwnd)));
  if (w->image) {
    QPainter p(image);
    p.drawImage(0, 0, *w->image);
  }
  // Pointers handed out earlier by fnwindowimage for this window are dead from here on; fetch the
  // image anew after anything that can resize it.
  delete w->image;
  w->image = image;
  if (w->kind != WCHILD) return;  // a scratch image: nothing is shown
  w->invalid = T;
  fninvalidate(w->hwnd);
}

// The client area of a child. It shows the backing image and turns the left mouse button, drags
// and resizing into messages. It keeps just the handle, so an event that arrives after the record
// is forgotten finds no window.
class Canvaswidget : public QWidget {
 public:
  explicit Canvaswidget(Handle h) : hwnd(h) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_KeyCompression);
    // paintEvent covers the canvas with the image, so Qt need not erase it first, which would
    // flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setProperty(HWNDPROP, (uint)h);
  }

 protected:
  // Copies the finished image; no window procedure runs here. The caret is painted over the copy
  // and so does not become part of the image.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    Windowtype* w = fnfindwindow(hwnd);
    if (w && w->image) p.drawImage(0, 0, *w->image);
    fnpaintcaret(&p, hwnd);
  }
  void resizeEvent(QResizeEvent* e) override {
    Windowtype* w = fnfindwindow(hwnd);
    if (!w) return;
    // The new image is in place before WMSIZE is posted, so the handler already draws into one of
    // the new size.
    fnresizeimage(w, e->size().width(), e->size().height());
    fnpost(hwnd, WMSIZE, 0, fnpack(e->size().width(), e->size().height()));
  }
  void mousePressEvent(QMouseEvent* e) override { fnbutton(e, WMLBUTTONDOWN); }
  // The second press of a double click arrives as an ordinary press; otherwise fast clicking would
  // lose every other one.
  void mouseDoubleClickEvent(QMouseEvent* e) override { fnbutton(e, WMLBUTTONDOWN); }
  void mouseReleaseEvent(QMouseEvent* e) override { fnbutton(e, WMLBUTTONUP); }
  // Only while a button is held (no mouse tracking): the drags.
  void mouseMoveEvent(QMouseEvent* e) override {
    QPoint pos = e->position().toPoint();
    // Qt keeps sending moves to the pressed widget when the pointer leaves it, so positions can be
    // negative or beyond the client area: (-1, 5) is posted as 0x0005FFFF.
    fnpost(hwnd, WMMOUSEMOVE, (e->buttons() & Qt::LeftButton) ? 1 : 0, fnpack(pos.x(), pos.y()));
  }

 private:
  // Other buttons post nothing. Press, double click and release share this path and differ in the
  // message alone.
  void fnbutton(QMouseEvent* e, uint16_t msg) {
    if (e->button() != Qt::LeftButton) return;
    QPoint pos = e->position().toPoint();
    fnpost(hwnd, msg, 0, fnpack(pos.x(), pos.y()));
  }
  Handle hwnd;
};

std::vector<std::string> dropped;  // the files of the last drops, not yet taken

// The main window behind the frame handle. Closing, sizing, moving and dropping files are passed
// on as messages, and what to do about them is left to the frame's procedure.
class Framewindow : public QMainWindow {
 public:
  explicit Framewindow(Handle h) : hwnd(h) {
    setProperty(HWNDPROP, (uint)h);
    setAcceptDrops(true);
  }

 protected:
  // Files only: local paths, handed to the program as they are.
  void dragEnterEvent(QDragEnterEvent* e) override {
    // One local file among the dragged items is enough to accept; dropEvent leaves out the others.
    for (const QUrl& u : e->mimeData()->urls())
      if (u.isLocalFile()) {
        e->acceptProposedAction();
        return;
      }
  }
  // Qt sends moves just for a drag whose entry was accepted, so the contents need no second look.
  void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
  void dropEvent(QDropEvent* e) override {
    std::vector<std::string> paths;
    for (const QUrl& u : e->mimeData()->urls())
      if (u.isLocalFile()) paths.push_back(u.toLocalFile().toStdString());
    if (paths.empty()) return;
    e->acceptProposedAction();
    // Appended, so a second drop before the program has fetched the first loses nothing. The
    // message carries no paths: its handler calls fntakedroppedfiles, and the list is filled
    // before the post.
    dropped.insert(dropped.end(), paths.begin(), paths.end());
    fnpost(hwnd, WMFILESDROPPED, 0, 0);
  }
  void closeEvent(QCloseEvent* e) override {
    // Ignoring the event keeps the window open. It goes when the program answers WMCLOSE with
    // fndestroywindow, which deletes the widget without a close event.
    e->ignore();
    fnpost(hwnd, WMCLOSE, 0, 0);
  }
  void resizeEvent(QResizeEvent* e) override {
    // QMainWindow arranges the menu bar and the central widget here; without the call they would
    // keep their old places.
    QMainWindow::resizeEvent(e);
    // The menu bar's height is taken off: a window 600 high with a bar of 24 posts 576. The size
    // hint serves because the bar may not be laid out yet.
    int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    fnpost(hwnd, WMSIZE, 0, fnpack(e->size().width(), e->size().height() - bar));
  }
  void moveEvent(QMoveEvent* e) override {
    QMainWindow::moveEvent(e);
    // For a top-level widget x() and y() are the corner including the window manager's frame, the
    // same point that fnmovewindow sets.
    fnpost(hwnd, WMMOVE, 0, fnpack(x(), y()));
  }

 private:
  Handle hwnd;
};

// 0 for null and for an object without the property, such as a widget made elsewhere.
Handle fnhandleof(const QObject* o) {
  QVariant v = o ? o->property(HWNDPROP) : QVariant();
  return v.isValid() ? (Handle)v.toUInt() : 0;
}

// Close button and moves of an MDI child.
class Subfilter : public QObject {
 protected:
  // Returning true swallows an event, false lets the sub-window handle it as usual. Events for a
  // child whose record is gone pass through untouched.
  bool eventFilter(QObject* o, QEvent* e) override {
    Handle h = fnhandleof(o);
    Windowtype* w = fnfindwindow(h);
    if (!w) return false;
    if (e->type() == QEvent::Close) {
      // The true return keeps the sub-window from closing itself, and the ignored event tells
      // whoever asked Qt for the close that it was refused.
      e->ignore();
      fnpost(h, WMCLOSE, 0, 0);
      return true;
    }
    if (e->type() == QEvent::Move && w->canvas) {
      // Posts where the client area's corner lies within the area, not the corner of the title bar
      // or border.
      QWidget* parent = w->widget->parentWidget();
      QPoint p = parent ? w->canvas->mapTo(parent, QPoint(0, 0)) : QPoint();
      fnpost(h, WMMOVE, 0, fnpack(p.x(), p.y()));
    }
    return false;
  }
};

// Holds no state of its own, so one object, made with the first child, serves all of them.
Subfilter* subfilter = nullptr;

// This cast and the next are unchecked: the caller must know that the record is a client here and
// a child in fnsub, which fnclient and fnchildof establish.
QMdiArea* fnarea(Windowtype* c) { return static_cast<QMdiArea*>(c->widget); }
QMdiSubWindow* fnsub(Windowtype* w) { return static_cast<QMdiSubWindow*>(w->widget); }

Windowtype* fnclient(Handle hclient) {
  Windowtype* c = fnfindwindow(hclient);
  return c && c->kind == WCLIENT ? c : nullptr;
}

// Also refuses a child of another client, so a mixed-up pair of handles is treated like an unknown
// window.
Windowtype* fnchildof(Handle hclient, Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  return w && w->kind == WCHILD && w->hclient == hclient ? w : nullptr;
}

// Activation changes reported by Qt: deactivate to the old, activate to the
// new child (lprm: new | old << 16). A null window while children remain
// is the area losing the focus, not a change of the active child.
void fnonactivated(Handle hclient, QMdiSubWindow* sub) {
  Windowtype* c = fnclient(hclient);
  if (!c) return;
  Handle now = sub ? fnhandleof(sub) : 0;
  if (!sub && !c->children.empty()) return;
  // A sub-window that has no record as a child of this client cannot become the active one.
  if (now && !fnchildof(hclient, now)) return;
  Handle old = c->active;
  // Makes repeated reports harmless. fnmdiactivate and fnmdidestroy call this function themselves
  // after Qt may already have signalled the same change, and the second call ends here.
  if (now == old) return;
  c->active = now;
  // The old child hears first. With old 3 and new 5 both messages carry 5 + 3 * 65536 = 196613;
  // wprm tells them apart, 0 for losing and 1 for gaining.
  if (old) fnpost(old, WMMDIACTIVATE, 0, fnpack(now, old));
  if (now) {
    fnpost(now, WMMDIACTIVATE, 1, fnpack(now, old));
    fnfindwindow(now)->canvas->setFocus();  // the active child has the keyboard
  }
  fnupdatewindowlist(hclient);
}

// One icon per name for the program's life: Qt caches the scaled pixmaps
// of every icon it draws, so a new icon for every child window would add
// cache entries with every window opened.
QIcon fnclassicon(const std::string& name) {
  if (name.empty()) return QIcon();
  static std::map<std::string, QIcon> made;
  auto found = made.find(name);
  if (found != made.end()) return found->second;
  // The entry is made before a picture is found, so a name without one is remembered as an empty
  // icon and not looked for again.
  QIcon& icon = made[name];
  // An icon with an SVG of its own is drawn from it, sharp at any size.
  QString svgpath = QString::fromStdString(":/wsys/" + name + ".svg");
  QSvgRenderer svg;
  if (QFile::exists(svgpath) && svg.load(svgpath)) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      QPixmap pm(size, size);
      pm.fill(Qt::transparent);
      QPainter p(&pm);
      svg.render(&p);
      icon.addPixmap(pm);
    }
    return icon;
  }
  // No usable SVG: the bitmap icon is loaded, copied into a pixmap and its handle released at the
  // end, so the cached icon does not depend on that handle.
  Handle h = fnloadicon(name.c_str());
  int w, hgt;
  if (h && fngetbitmapsize(h, &w, &hgt)) {
    QImage* img = fnimageofobject(h);
    if (img) icon = QIcon(QPixmap::fromImage(*img));
  }
  if (h) fndestroyicon(h);
  return icon;
}

// The record can be found by its handle at once but has no widget yet; the creating function fills
// that in before it sends any message. Null when no handle is to be had.
Windowtype* fnnewwindow(int kind, const char* classname) {
  Handle h = fnnewhandle(OWINDOW);
  if (!h) return nullptr;
  Windowtype* w = new Windowtype;
  w->hwnd = h;
  w->kind = kind;
  w->classname = classname ? classname : "";
  windows[h] = w;
  return w;
}

// Frees what is kept under the handle before the handle itself, and the record last because its
// hwnd is read until then. The Qt widget is not deleted: a caller takes that pointer out first and
// deletes the widget afterwards.
void fnforgetwindow(Windowtype* w) {
  fnremovewnd(w->hwnd);
  fnforgetcaret(w->hwnd);
  fnfreedcsof(w->hwnd);
  windows.erase(w->hwnd);
  fnfreehandle(w->hwnd);
  if (w->hwnd == framehandle) framehandle = 0;
  delete w->image;
  delete w;
}

}  // namespace

// Null for 0, for an unknown handle and for a destroyed window, so callers can pass on a handle
// without testing it first.
Windowtype* fnfindwindow(Handle hwnd) {
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second;
}

Windowtype* fnframe() { return fnfindwindow(framehandle); }

Colourtype fnbackground(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  // The client's class name is not a registered class; it takes its colour from the frame.
  if (w && w->kind == WCLIENT) w = fnfindwindow(w->hframe);
  // White stays the answer when the class has been unregistered.
  Colourtype c = fnrgb(255, 255, 255);
  if (!w) return c;
  auto it = classes.find(w->classname);
  if (it != classes.end()) fnbrushcolour(it->second.hbrush, &c);
  return c;
}

// The pointer belongs to the record and lasts until the next change of size or the window's end.
QImage* fnwindowimage(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  if (!w) return nullptr;
  if (w->kind != WCHILD) {
    // The frame and the client show no image of their own: a scratch one
    // of the client size serves their DCs (for measuring, mostly).
    Recttype r;
    fngetclientrect(hwnd, &r);
    // The scratch image is kept while the size stays the same. Its scale is 1, so its pixels can
    // be compared with the client size directly.
    if (!w->image || w->image->width() != r.right || w->image->height() != r.bottom)
      fnresizeimage(w, r.right, r.bottom);
  }
  return w->image;
}

void fnrefresh(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  // Only schedules a repaint, and Qt merges several into one. The frame and the client have no
  // canvas, so for them nothing happens.
  if (w && w->canvas) w->canvas->update();
}

}  // namespace impl

using namespace impl;

Boolean fnregisterclass(const char* name, Wndproctype proc, Handle hbrush, const char* iconname) {
  // A name has 1 to 80 bytes and a procedure is required. A name already taken gives F below and
  // the first registration stands.
  if (!name || !*name || std::string(name).size() > 80 || !proc) return F;
  if (classes.count(name)) return F;
  classes[name] = Classtype{proc, hbrush, iconname ? iconname : ""};
  return T;
}

// Windows that exist keep the procedure they were given; their background colour turns to white.
void fnunregisterclasses() { classes.clear(); }

std::vector<std::string> fntakedroppedfiles() {
  std::vector<std::string> out;
  // The swap empties the store, so each path is handed out once; a second call without a new drop
  // returns an empty list.
  out.swap(dropped);
  return out;
}

// Makes the frame hidden; fnshowwindow brings it up. Returns 0 for an unknown class or when a
// frame exists already.
Handle fncreateframe(const char* classname, const char* title, int x, int y, int w, int h,
                     Handle hmenu) {
  auto it = classes.find(classname ? classname : "");
  if (it == classes.end() || framehandle) return 0;
  Windowtype* win = fnnewwindow(WFRAME, classname);
  if (!win) return 0;
  Framewindow* mw = new Framewindow(win->hwnd);
  // The menu bar in two parts, the second one right-aligned. Not being a
  // plain QMenuBar also keeps maximised children's buttons out of it.
  QWidget* menus = new QWidget;
  QHBoxLayout* row = new QHBoxLayout(menus);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  QMenuBar* left = new QMenuBar;
  QMenuBar* right = new QMenuBar;
  // fnbarpart finds the two bars by these names, so a change here has to be made in fnqmenubar and
  // fnqmenubarright too.
  left->setObjectName("wsysleftbar");
  right->setObjectName("wsysrightbar");
  // Stretch 1 against 0 gives the spare width to the left bar, which pushes the other one to the
  // right edge.
  row->addWidget(left, 1);
  row->addWidget(right, 0);
  mw->setMenuWidget(menus);
  // The session's end asks the frame; the program refuses and ends itself.
  Handle hframe = win->hwnd;
  // With mw as the context the connection ends when the frame is deleted. The handle is copied
  // because the lambda outlives this call.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, mw, [hframe](QSessionManager& sm) {
    fnpost(hframe, WMQUERYENDSESSION, 0, 0);
    sm.cancel();
  });
  mw->setWindowTitle(QString::fromLatin1(title ? title : ""));
  QIcon icon = fnclassicon(it->second.icon);
  mw->setWindowIcon(icon);
  // The program's icon: for children and boxes without an icon of their own.
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  mw->setGeometry(x, y, w > 0 ? w : 1, h > 0 ? h : 1);
  // The record, framehandle and the procedure are complete before WMCREATE is sent: the handler
  // runs inside that call and may already create the client or ask for the frame.
  win->widget = mw;
  win->hmenu = hmenu;
  framehandle = win->hwnd;
  fnsetwndproc(win->hwnd, it->second.proc);
  fnsend(win->hwnd, WMCREATE, 0, 0);
  fnmarkmenubar();
  return fniswindow(win->hwnd) ? win->hwnd : 0;
}

// A frame takes one client; a second call returns 0. Window list commands are numbered from
// firstchildid upwards, as fndefframeproc reads them.
Handle fncreateclient(Handle hframe, Handle hwindowmenu, uint16_t firstchildid) {
  Windowtype* f = fnfindwindow(hframe);
  if (!f || f->kind != WFRAME || f->hclient) return 0;
  Windowtype* c = fnnewwindow(WCLIENT, "MDICLIENT");
  if (!c) return 0;
  QMdiArea* area = new QMdiArea;
  area->setProperty(HWNDPROP, (uint)c->hwnd);
  area->setActivationOrder(QMdiArea::CreationOrder);
  QColor bg = fnqcolour(fnbackground(hframe));
  area->setBackground(QBrush(bg));
  c->widget = area;
  c->hframe = hframe;
  c->hwindowmenu = hwindowmenu;
  c->firstchild = firstchildid;
  f->hclient = c->hwnd;
  // The main window now owns the area and deletes it along with itself, so the client has no
  // destruction of its own.
  static_cast<QMainWindow*>(f->widget)->setCentralWidget(area);
  Handle hclient = c->hwnd;
  // Captures the handle, not the record: a signal during teardown finds no client in fnonactivated
  // and is dropped.
  QObject::connect(area, &QMdiArea::subWindowActivated,
                   [hclient](QMdiSubWindow* sub) { fnonactivated(hclient, sub); });
  fnupdatewindowlist(hclient);
  fnlayoutnow();
  return hclient;
}

// A frame takes its children down first, the newest one leading, each with its own WMDESTROY; then
// the client's record goes and the frame's WMDESTROY follows while its widget still exists.
Boolean fndestroywindow(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  if (!w) return F;
  if (w->kind == WCHILD) return fnmdidestroy(w->hclient, hwnd);
  if (w->kind == WCLIENT) return F;  // the client goes with its frame
  if (w->hclient) {
    Windowtype* c = fnfindwindow(w->hclient);
    while (c && !c->children.empty()) fnmdidestroy(c->hwnd, c->children.back());
    if (c) {
      fnremovewindowlist(c->hwindowmenu);
      c->widget = nullptr;  // deleted with the frame below
      fnforgetwindow(c);
    }
    w->hclient = 0;
  }
  fnsend(hwnd, WMDESTROY, 0, 0);
  // The widget is deleted after its record, so lookups made from callbacks during the teardown
  // find no window and return.
  QWidget* mw = w->widget;
  fnforgetwindow(w);
  delete mw;
  return T;
}

Handle fnmdicreate(Handle hclient, const char* classname, const char* title, int x, int y, int w,
                   int h, uint32_t style) {
  Windowtype* c = fnclient(hclient);
  auto it = classes.find(classname ? classname : "");
  if (!c || it == classes.end()) return 0;
  Windowtype* win = fnnewwindow(WCHILD, classname);
  if (!win) return 0;
  Handle hwnd = win->hwnd;
  win->style = style;
  win->hclient = hclient;

  QMdiSubWindow* sub = new QMdiSubWindow;
  // The record points to this widget and fnmdidestroy deletes it; Qt deleting it on close as well
  // would leave that pointer dangling.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->setProperty(HWNDPROP, (uint)hwnd);
  QWidget* box = new QWidget;
  QGridLayout* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  Canvaswidget* canvas = new Canvaswidget(hwnd);
  // The canvas fills the grid's first cell, the vertical bar stands to its right and the
  // horizontal one below it, so the client area excludes both bars.
  grid->addWidget(canvas, 0, 0);
  if (style & WSVSCROLL) {
    win->bars[SBVERT] = new QScrollBar(Qt::Vertical);
    grid->addWidget(win->bars[SBVERT], 0, 1);
  }
  if (style & WSHSCROLL) {
    win->bars[SBHORZ] = new QScrollBar(Qt::Horizontal);
    grid->addWidget(win->bars[SBHORZ], 1, 0);
  }
  // Focus given to the box goes on to the canvas, where the keys are wanted.
  box->setFocusProxy(canvas);
  sub->setWidget(box);
  // CustomizeWindowHint switches off Qt's default decorations, so the child gets what its style
  // names: WSCAPTION with WSSYSMENU gives a title and a close button but no minimise or maximise
  // button.
  Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint;
  flags |= (style & WSCAPTION) ? Qt::WindowTitleHint : Qt::FramelessWindowHint;
  if (style & WSSYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WSMINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (style & WSMAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  sub->setWindowFlags(flags);
  sub->setSystemMenu(nullptr);  // its shortcuts would bypass our message loop
  sub->setWindowTitle(QString::fromLatin1(title ? title : "").left(WINDOWTITLEMAX));
  QIcon icon = fnclassicon(it->second.icon);
  sub->setWindowIcon(icon.isNull() ? QApplication::windowIcon() : icon);
  win->widget = sub;
  win->canvas = canvas;
  // A first image of one pixel, so that drawing has a target before Qt sends the first resize.
  fnresizeimage(win, 1, 1);
  fninitscrollbars(win);
  c->children.push_back(hwnd);
  fnsetwndproc(hwnd, it->second.proc);
  if (!subfilter) subfilter = new Subfilter;
  // Installed before the child is shown, so that its first moves are seen too.
  sub->installEventFilter(subfilter);

  fnarea(c)->addSubWindow(sub);
  sub->setGeometry(x, y, w > 0 ? w : 1, h > 0 ? h : 1);
  // Fixed after setGeometry, at the size just given. fnmovewindow has to fix the new size again
  // before such a child can change.
  if (!(style & WSTHICKFRAME)) sub->setFixedSize(sub->size());  // no sizing border
  sub->show();
  // The layout is settled before WMCREATE, so a handler that asks for the client rectangle gets
  // the real size, not the initial one.
  fnlayoutnow();
  fnsend(hwnd, WMCREATE, 0, 0);
  if (!fniswindow(hwnd)) return 0;  // destroyed by its own create handler
  fnarea(c)->setActiveSubWindow(sub);
  fnupdatewindowlist(hclient);
  return hwnd;
}

// F when hwnd is no child of this client. WMDESTROY is sent while the child is still whole, so its
// handler can use the window for the last time.
Boolean fnmdidestroy(Handle hclient, Handle hwnd) {
  Windowtype* c = fnclient(hclient);
  Windowtype* w = fnchildof(hclient, hwnd);
  if (!c || !w) return F;
  fnsend(hwnd, WMDESTROY, 0, 0);
  w = fnchildof(hclient, hwnd);  // the handler may have destroyed it already
  if (!w) return T;
  for (auto it = c->children.begin(); it != c->children.end(); ++it)
    if (*it == hwnd) {
      c->children.erase(it);
      break;
    }
  // Cleared before the activation changes below, so that fnonactivated posts no deactivation to a
  // handle that is gone.
  if (c->active == hwnd) c->active = 0;
  QMdiSubWindow* sub = fnsub(w);
  fnforgetwindow(w);
  // Removing takes the sub-window out of the area without deleting it, hence the delete. The
  // record is already gone, so signals raised here do not find the child.
  fnarea(c)->removeSubWindow(sub);
  delete sub;
  // Qt may not pick a new active child when the active one goes.
  if (!c->active && !c->children.empty()) {
    // Qt's current sub-window is taken if it is one of ours, otherwise the newest child. The
    // direct fnonactivated covers the case that Qt sends no signal.
    QMdiSubWindow* next = fnarea(c)->currentSubWindow();
    if (!next || !fnchildof(hclient, fnhandleof(next)))
      next = fnsub(fnfindwindow(c->children.back()));
    fnarea(c)->setActiveSubWindow(next);
    fnonactivated(hclient, next);
  }
  fnupdatewindowlist(hclient);
  return T;
}

Boolean fnmdiactivate(Handle hclient, Handle hwnd) {
  Windowtype* c = fnclient(hclient);
  Windowtype* w = fnchildof(hclient, hwnd);
  if (!c || !w) return F;
  fnarea(c)->setActiveSubWindow(fnsub(w));
  fnonactivated(hclient, fnsub(w));  // in case Qt kept it silent
  return T;
}

Boolean fnmdinext(Handle hclient, Boolean prev) {
  Windowtype* c = fnclient(hclient);
  if (!c || c->children.empty()) return F;
  // Creation order, wrapping, from the active child.
  size_t n = c->children.size(), i = 0;
  while (i < n && c->children[i] != c->active) ++i;
  // Adding n first keeps the unsigned index from going below zero: with 3 children, back from
  // index 0 is (0 + 3 - 1) % 3 = 2, and forward from 2 is 0. Without an active child the first one
  // is taken.
  size_t next = i == n ? 0 : prev ? (i + n - 1) % n : (i + 1) % n;
  return fnmdiactivate(hclient, c->children[next]);
}

Handle fnmdigetactive(Handle hclient) {
  Windowtype* c = fnclient(hclient);
  return c ? c->active : 0;
}

// Cascade as the MDI client of old: the open (not minimised) children from
// the top left, each one title bar further down and right, the active one
// last and on top; a sizable child gets the client's size less the steps,
// at least two thirds of it, and the stair starts again where it would run out.
Boolean fnmdicascade(Handle hclient) {
  Windowtype* c = fnclient(hclient);
  if (!c) return F;
  std::vector<Windowtype*> wins;
  for (Handle h : c->children)
    if (h != c->active) wins.push_back(fnfindwindow(h));
  // The active child goes to the end because the loop below raises each window in turn, which
  // leaves the last on top.
  if (c->active) wins.push_back(fnfindwindow(c->active));
  wins.erase(std::remove_if(wins.begin(), wins.end(),
                            [](Windowtype* w) { return !w || fnsub(w)->isMinimized(); }),
             wins.end());
  QSize area = fnarea(c)->viewport()->size();
  int n = (int)wins.size();
  // At least 16, which also covers a metric of 0; a title bar of 20 gives steps of 24.
  int step = qMax(16, fngetsystemmetrics(SMCYCAPTION) + 4);
  // In an area 900 wide with steps of 24, 4 windows get 900 - 72 = 828. For 20 windows 900 - 456 =
  // 444 is less than two thirds, so they get 600.
  int w = qMax(area.width() * 2 / 3, area.width() - (n - 1) * step);
  int h = qMax(area.height() * 2 / 3, area.height() - (n - 1) * step);
  int i = 0;
  for (Windowtype* win : wins) {
    QMdiSubWindow* sub = fnsub(win);
    // A maximised child would not take the geometry set below as its normal place.
    if (sub->isMaximized()) sub->showNormal();
    QSize size = (win->style & WSTHICKFRAME) ? QSize(w, h) : sub->size();
    // With width 600 in 900 and steps of 24, index 12 still fits (888) but 13 would reach 912 and
    // starts again at the corner. The test i > 0 leaves a child larger than the area at the
    // corner.
    if (i > 0 && (i * step + size.width() > area.width() || i * step + size.height() > area.height()))
      i = 0;
    sub->setGeometry(i * step, i * step, size.width(), size.height());
    sub->raise();
    ++i;
  }
  fnlayoutnow();
  return T;
}

Boolean fnmditile(Handle hclient) {
  Windowtype* c = fnclient(hclient);
  if (!c) return F;
  fnarea(c)->tileSubWindows();
  fnlayoutnow();
  return T;
}

// Lines up the minimised children along the bottom edge in creation order; others stay where they
// are. In a view 500 high a child of height 30 is put at y 470.
Boolean fnmdiiconarrange(Handle hclient) {
  Windowtype* c = fnclient(hclient);
  if (!c) return F;
  QWidget* view = fnarea(c)->viewport();
  int x = 0;
  for (Handle h : c->children) {
    QMdiSubWindow* sub = fnsub(fnfindwindow(h));
    if (!sub->isMinimized()) continue;
    QSize s = sub->size();
    if (x > 0 && x + s.width() > view->width()) x = 0;
    sub->move(x, view->height() - s.height());
    x += s.width();
  }
  return T;
}

// A menu of 0 means keep the present one. Both handles are checked before anything changes, so F
// leaves the menus as they were.
Boolean fnmdisetmenu(Handle hclient, Handle hmenu, Handle hwindowmenu) {
  Windowtype* c = fnclient(hclient);
  Windowtype* f = c ? fnfindwindow(c->hframe) : nullptr;
  if (!f) return F;
  if (hmenu && fngetmenuitemcount(hmenu) < 0) return F;
  if (hwindowmenu && fngetmenuitemcount(hwindowmenu) < 0) return F;
  if (hmenu) f->hmenu = hmenu;
  if (hwindowmenu && hwindowmenu != c->hwindowmenu) {
    // The list is taken out of the old menu while the record still names it.
    fnremovewindowlist(c->hwindowmenu);
    c->hwindowmenu = hwindowmenu;
  }
  fnupdatewindowlist(hclient);
  fnmarkmenubar();
  return T;
}

void fndrawmenubar(Handle hframe) {
  if (!fnfindwindow(hframe)) return;
  fnforcemenubar();
  fnbuildmenubar();
}

Handle fngetmenu(Handle hframe) {
  Windowtype* f = fnfindwindow(hframe);
  return f && f->kind == WFRAME ? f->hmenu : 0;
}

// Fills hwnds in creation order and returns how many were written, at most max; it does not tell
// whether more children exist.
int fnmdichildren(Handle hclient, Handle* hwnds, int max) {
  Windowtype* c = fnclient(hclient);
  if (!c) return 0;
  int n = 0;
  for (Handle h : c->children)
    if (n < max) hwnds[n++] = h;
  return n;
}

// Treats a command from firstchild upwards as a choice from the window list: with firstchild 1000,
// command 1002 activates the third child. Numbers past the last child do nothing.
long32 fndefframeproc(Handle hwnd, Handle hclient, uint16_t msg, uint16_t wprm, int32_t lprm) {
  (void)hwnd;
  (void)lprm;
  Windowtype* c = fnclient(hclient);
  if (c && msg == WMCOMMAND && wprm >= c->firstchild) {
    size_t i = (size_t)(wprm - c->firstchild);
    if (i < c->children.size()) fnmdiactivate(hclient, c->children[i]);
  }
  return 0;
}

long32 fndefmdichildproc(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  (void)wprm;
  (void)lprm;
  // A child procedure that leaves WMPAINT to this default still gets its paint begun and ended,
  // with nothing drawn.
  if (msg == WMPAINT) {
    Handle hdc = fnbeginpaint(hwnd);
    if (hdc) fnendpaint(hwnd, hdc);
  }
  return 0;
}

Boolean fniswindow(Handle hwnd) { return fnfindwindow(hwnd) ? T : F; }

// The text belongs to the window's record and is valid until the window is destroyed; an unknown
// handle gives "".
const char* fngetclassname(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  return w ? w->classname.c_str() : "";
}

// The client cannot be shown or hidden by itself. An unlisted show value restores the normal size.
Boolean fnshowwindow(Handle hwnd, int show) {
  Windowtype* w = fnfindwindow(hwnd);
  if (!w || w->kind == WCLIENT) return F;
  QWidget* q = w->widget;
  switch (show) {
    case SWHIDE: q->hide(); break;
    case SWSHOWMINIMIZED: q->showMinimized(); break;
    case SWSHOWMAXIMIZED: q->showMaximized(); break;
    case SWSHOW: q->show(); break;
    default: q->showNormal(); break;
  }
  fnlayoutnow();
  return T;
}

Boolean fniswindowvisible(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  // Qt counts a widget as visible when its parents are too, so a child of a hidden frame gives F.
  return w && w->widget->isVisible() ? T : F;
}

Boolean fnisiconic(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  return w && w->widget->isMinimized() ? T : F;
}

Boolean fniszoomed(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  return w && w->widget->isMaximized() ? T : F;
}

namespace {

// The widget whose area is a window's client area.
QWidget* fnclientwidget(Windowtype* w) {
  // The client's viewport leaves out the area's own scroll bars. A frame without a client yet
  // counts as a whole.
  if (w->kind == WCHILD) return w->canvas;
  if (w->kind == WCLIENT) return fnarea(w)->viewport();
  QMainWindow* mw = static_cast<QMainWindow*>(w->widget);
  return mw->centralWidget() ? mw->centralWidget() : mw;
}

void fnsetrect(Recttype* r, int l, int t, int rr, int b) { *r = Recttype{l, t, rr, b}; }

}  // namespace

Boolean fngetwindowrect(Handle hwnd, Recttype* r) {
  Windowtype* w = fnfindwindow(hwnd);
  fnsetrect(r, 0, 0, 0, 0);
  if (!w) return F;
  QWidget* q = w->kind == WCLIENT ? fnclientwidget(w) : w->widget;
  // Only the frame has decorations drawn by the window manager, which frameGeometry includes; a
  // child's title bar is part of its own widget.
  QRect g = w->kind == WFRAME ? q->frameGeometry() : QRect(q->mapToGlobal(QPoint(0, 0)), q->size());
  // Right and bottom lie just outside: left 10 and width 100 give 110, where QRect::right() would
  // say 109.
  fnsetrect(r, g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
  return T;
}

Boolean fngetclientrect(Handle hwnd, Recttype* r) {
  Windowtype* w = fnfindwindow(hwnd);
  fnsetrect(r, 0, 0, 0, 0);
  if (!w) return F;
  QWidget* q = fnclientwidget(w);
  fnsetrect(r, 0, 0, q->width(), q->height());
  return T;
}

// Converts in place; on F the two values stay untouched. fnscreentoclient is the reverse.
Boolean fnclienttoscreen(Handle hwnd, int* x, int* y) {
  Windowtype* w = fnfindwindow(hwnd);
  if (!w) return F;
  QPoint p = fnclientwidget(w)->mapToGlobal(QPoint(*x, *y));
  *x = p.x();
  *y = p.y();
  return T;
}

Boolean fnscreentoclient(Handle hwnd, int* x, int* y) {
  Windowtype* w = fnfindwindow(hwnd);
  if (!w) return F;
  QPoint p = fnclientwidget(w)->mapFromGlobal(QPoint(*x, *y));
  *x = p.x();
  *y = p.y();
  return T;
}

Boolean fnmovewindow(Handle hwnd, int x, int y, int w, int h, Boolean repaint) {
  Windowtype* win = fnfindwindow(hwnd);
  if (!win || win->kind == WCLIENT) return F;
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  // A fixed size would hold setGeometry to the old measure, so the new one is fixed first.
  if (win->kind == WCHILD && !(win->style & WSTHICKFRAME)) win->widget->setFixedSize(w, h);
  if (win->kind == WFRAME) {
    // x, y, w, h are the outer rectangle, window manager's frame included.
    QWidget* q = win->widget;
    // Qt resizes the inside while the caller gives the outside: decorations of 4 by 30 turn 400 by
    // 300 into an inside of 396 by 270. move() already counts from the outer corner.
    QSize extra = q->frameGeometry().size() - q->geometry().size();
    q->resize(w > extra.width() ? w - extra.width() : 1, h > extra.height() ? h - extra.height() : 1);
    q->move(x, y);
  } else {
    win->widget->setGeometry(x, y, w, h);
  }
  fnlayoutnow();
  if (repaint) fninvalidaterect(hwnd, T);
  return T;
}

Boolean fnsetwindowtext(Handle hwnd, const char* text) {
  Windowtype* w = fnfindwindow(hwnd);
  if (!w || w->kind == WCLIENT) return F;
  const char* t = text ? text : "";
  // The frame's title may name a folder: UTF-8 of any length.
  w->widget->setWindowTitle(w->kind == WFRAME ? QString::fromUtf8(t)
                                              : QString::fromLatin1(t).left(WINDOWTITLEMAX));
  // The window list is updated after a child's title changes.
  if (w->kind == WCHILD) fnupdatewindowlist(w->hclient);
  return T;
}

Boolean fnsetstatustext(Handle hframe, const char* text) {
  Windowtype* w = fnfindwindow(hframe);
  if (!w || w->kind != WFRAME) return F;
  // Qt creates the status bar on the first call, and from then on it takes its height from the
  // frame's inside.
  static_cast<QMainWindow*>(w->widget)->statusBar()->showMessage(QString::fromLatin1(text ? text : ""));
  return T;
}

// Copies at most size - 1 bytes and ends them with a zero: a text of 12 in a buffer of 10 gives 9.
// With size 0 or less buf is not touched, so it may be null then.
int fngetstatustext(Handle hframe, char* buf, int size) {
  Windowtype* w = fnfindwindow(hframe);
  if (size <= 0) return 0;
  buf[0] = 0;
  if (!w || w->kind != WFRAME) return 0;
  QByteArray t = static_cast<QMainWindow*>(w->widget)->statusBar()->currentMessage().toLatin1();
  int n = std::min((int)t.size(), size - 1);
  std::memcpy(buf, t.constData(), (size_t)n);
  buf[n] = 0;
  return n;
}

int fngetwindowtext(Handle hwnd, char* buf, int size) {
  Windowtype* w = fnfindwindow(hwnd);
  if (size <= 0) return 0;
  buf[0] = 0;
  if (!w || w->kind == WCLIENT) return 0;
  QString title = w->widget->windowTitle();
  // The encodings mirror fnsetwindowtext, so a text that was set comes back in the same bytes.
  QByteArray t = w->kind == WFRAME ? title.toUtf8() : title.toLatin1();
  int n = t.size() < size - 1 ? (int)t.size() : size - 1;
  for (int i = 0; i < n; ++i) buf[i] = t[i];
  buf[n] = 0;
  return n;
}

// Qt's saved geometry is binary; base64 makes it plain text that a settings file can hold.
// fnsetframeplace takes it back.
std::string fngetframeplace(Handle hframe) {
  Windowtype* w = fnfindwindow(hframe);
  if (!w || w->kind != WFRAME) return "";
  return w->widget->saveGeometry().toBase64().toStdString();
}

Boolean fnsetframeplace(Handle hframe, const char* place) {
  Windowtype* w = fnfindwindow(hframe);
  if (!w || w->kind != WFRAME || !place || !*place) return F;
  // A character outside base64 makes the decoding fail with an empty result, which the length test
  // then rejects.
  QByteArray data =
      QByteArray::fromBase64(QByteArray(place), QByteArray::AbortOnBase64DecodingErrors);
  // Qt takes a cut-off place too: a whole one is as long as one made now.
  if (data.size() != w->widget->saveGeometry().size()) return F;
  return w->widget->restoreGeometry(data) ? T : F;
}

Boolean fnsetfocus(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  if (!w) return F;
  fnclientwidget(w)->setFocus();
  return T;
}

QWidget* fnqwidget(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  return w ? w->widget : nullptr;
}

// Null for the frame and the client as well, which have no canvas.
QWidget* fnqcanvas(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  return w ? w->canvas : nullptr;
}

QImage* fnqimage(Handle hwnd) { return fnwindowimage(hwnd); }

QScrollBar* fnqscrollbar(Handle hwnd, int bar) {
  Windowtype* w = fnfindwindow(hwnd);
  // The bar number is checked before it is used as an index.
  return w && (bar == SBHORZ || bar == SBVERT) ? w->bars[bar] : nullptr;
}

namespace {

// Looks the part up by object name within the menu widget on each call, so no pointer to a bar has
// to be kept valid.
QMenuBar* fnbarpart(Handle hframe, const char* name) {
  Windowtype* f = fnfindwindow(hframe);
  if (!f || f->kind != WFRAME) return nullptr;
  QWidget* menus = static_cast<QMainWindow*>(f->widget)->menuWidget();
  return menus ? menus->findChild<QMenuBar*>(name) : nullptr;
}

}  // namespace

QMenuBar* fnqmenubar(Handle hframe) { return fnbarpart(hframe, "wsysleftbar"); }

QMenuBar* fnqmenubarright(Handle hframe) { return fnbarpart(hframe, "wsysrightbar"); }

QMdiArea* fnqmdiarea(Handle hclient) {
  Windowtype* c = fnclient(hclient);
  return c ? fnarea(c) : nullptr;
}

}  // namespace wsys
