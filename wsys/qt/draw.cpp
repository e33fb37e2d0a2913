// Drawing: objects (pens, brushes, fonts, icons, bitmaps), device contexts
// into backing images, and the handle table shared by all objects.
#include "wsys/qt/draw.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <QWidget>
#include <map>

#include "wsys/qt/wsysint.h"

namespace wsys {
namespace impl {
namespace {

// An entry here marks a handle as taken. An object erased from its own table must also go through
// fnfreehandle, or its number is never given out again.
std::map<Handle, int> kinds;
// Next number to try. It runs from 1 to 65535 and wraps to 1, so 0 stays free to mean failure.
Handle nexthandle = 1;

struct Pentype {
  int style, width;
  Colourtype colour;
  Boolean stock;
};
// With null T the brush fills nothing and its colour is ignored.
struct Brushtype {
  Colourtype colour;
  Boolean null, stock;
};
// tm is measured once when the font is made; fntextout lays out its cells from tm, not from the
// font.
struct Fonttype {
  QFont font;
  Textmetrictype tm;
  Boolean stock;
};
// Icons and bitmaps share one table; the icon flag decides whether fndestroyicon or fndeleteobject
// may free the entry.
struct Imagetype {
  QImage image;
  Boolean icon, stock;
};
// A device context that draws vectors into an SVG file instead of pixels.
struct Vectype {
  // Declared before the painter, so that the painter is destroyed first, while the device it
  // paints on still exists.
  QSvgGenerator gen;
  QPainter painter;
  std::string path, tmp;
};
// Holds handles, not the objects themselves, so each drawing call looks its pen, brush or font up
// again. x and y are the position that fnmoveto sets and fnlineto moves on.
struct Dctype {
  Handle hwnd, pen, brush, font, bitmap;
  Colourtype text, bk;
  int bkmode, x, y;
  std::shared_ptr<Vectype> vec;  // null: draws into the backing image
};

std::map<Handle, Pentype> pens;
std::map<Handle, Brushtype> brushes;
std::map<Handle, Fonttype> fonts;
std::map<Handle, Imagetype> images;
std::map<Handle, Dctype> dcs;
std::map<int, Handle> stock;     // Stocktype -> handle
std::map<int, Handle> sysicons;  // Sysicontype -> handle

// A Colourtype keeps red in the low byte and blue in the third, the reverse of a QRgb: 0x0000ff is
// red here.
QColor fnqcolour(Colourtype c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }
Colourtype fncolour(QRgb q) { return fnrgb(qRed(q), qGreen(q), qBlue(q)); }

Handle fnstockpen(int style, Colourtype c) {
  Handle h = fnnewhandle(OPEN);
  if (h) pens[h] = Pentype{style, 1, c, T};
  return h;
}

Handle fnstockbrush(Colourtype c, Boolean null) {
  Handle h = fnnewhandle(OBRUSH);
  if (h) brushes[h] = Brushtype{c, null, T};
  return h;
}

Handle fnstockfont() {
  Handle h = fnnewhandle(OFONT);
  if (!h) return 0;
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // A monospace face whose "r" and "I" differ clearly ("Nr", not "NI"),
  // where it is installed (the Qt packages pull it in).
  const QString clear = QStringLiteral("DejaVu Sans Mono");
  if (QFontDatabase::families().contains(clear)) f.setFamily(clear);
  // Crisp pixels: the windows read and compare exact colours.
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  QFontMetrics fm(f);
  Textmetrictype tm;
  tm.tmascent = fm.ascent();
  tm.tmdescent = fm.descent();
  tm.tmheight = fm.height();
  // fntextout sets characters this far apart, so the width of one digit fixes the whole column
  // grid.
  tm.tmavecharwidth = fm.horizontalAdvance(QLatin1Char('0'));
  tm.tmmaxcharwidth = fm.maxWidth();
  tm.tmexternalleading = fm.leading() > 0 ? fm.leading() : 0;
  fonts[h] = Fonttype{f, tm, T};
  return h;
}

// Null for an unknown or released handle. The pointer stays good while other DCs come and go, as
// std::map does not move its entries, but not after this one is erased.
Dctype* fndc(Handle hdc) {
  auto it = dcs.find(hdc);
  return it == dcs.end() ? nullptr : &it->second;
}

// Asked for on each call and not kept in the DC, so a DC whose window is gone gets null and draws
// nothing.
QImage* fndcimage(Dctype* dc) { return fnfindwindow(dc->hwnd) ? fnwindowimage(dc->hwnd) : nullptr; }
// Not null only for a DC from fnbeginsvg; the calls that test it then draw to the file and leave
// the window's image alone.
QPainter* fndcvec(Dctype* dc) { return dc && dc->vec ? &dc->vec->painter : nullptr; }

// The DC's objects, falling back to the defaults when one was deleted.
Pentype fndcpen(Dctype* dc) {
  auto it = pens.find(dc->pen);
  return it != pens.end() ? it->second : Pentype{PSSOLID, 1, fnrgb(0, 0, 0), T};
}
Brushtype fndcbrush(Dctype* dc) {
  auto it = brushes.find(dc->brush);
  return it != brushes.end() ? it->second : Brushtype{fnrgb(255, 255, 255), F, T};
}
// Falls back to the stock font, which is made on demand; null only if that fails too.
Fonttype* fndcfont(Dctype* dc) {
  auto it = fonts.find(dc->font);
  if (it == fonts.end()) it = fonts.find(fngetstockobject(SYSTEMFIXEDFONT));
  return it == fonts.end() ? nullptr : &it->second;
}

// Device pixels of an image per logical pixel: 1 on a plain screen, 2 at
// a scale of 2. Every call takes logical coordinates.
qreal fnscale(const QImage* img) { return img->devicePixelRatio(); }
// Rounds to the nearest device pixel. At a scale of 1.5 the logical edges 1, 2 and 3 fall on 2, 3
// and 5, so pixel 1 is one device pixel wide and pixel 2 is two, with no gap or overlap between
// them.
int fndev(qreal s, int v) { return (int)std::floor(v * s + 0.5); }
int fnlogicalwidth(const QImage* img) { return (int)(img->width() / fnscale(img)); }
int fnlogicalheight(const QImage* img) { return (int)(img->height() / fnscale(img)); }

void fnfill(QImage* img, int l, int t, int r, int b, Colourtype c);

void fnplot(QImage* img, int x, int y, QRgb c) {
  if (fnscale(img) != 1.0) {
    // fnfill does the scaling and clipping itself, so the logical coordinates must be passed on
    // unscaled.
    fnfill(img, x, y, x + 1, y + 1, fncolour(c));
    return;
  }
  if (x >= 0 && y >= 0 && x < img->width() && y < img->height()) img->setPixel(x, y, c);
}

// Fills left..right-1 by top..bottom-1, clipped to the image (RGB32).
void fnfill(QImage* img, int l, int t, int r, int b, Colourtype c) {
  // Edges are scaled, not widths, so that rectangles which touch in logical coordinates still
  // touch on the device grid.
  qreal s = fnscale(img);
  if (s != 1.0) {
    l = fndev(s, l);
    t = fndev(s, t);
    r = fndev(s, r);
    b = fndev(s, b);
  }
  // Clipped after the scaling, because the image's width and height count device pixels. An
  // inverted rectangle, or one wholly outside, leaves the loops below with nothing to do.
  if (l < 0) l = 0;
  if (t < 0) t = 0;
  if (r > img->width()) r = img->width();
  if (b > img->height()) b = img->height();
  QRgb q = fnqcolour(c).rgb();
  for (int y = t; y < b; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img->scanLine(y));
    for (int x = l; x < r; ++x) line[x] = q;
  }
}

// A line of a 1-pixel solid pen, end point excluded (Bresenham), written
// straight into the scan lines of the RGB32 image. Straight lines fill a
// clipped run; others test each pixel against the image.
void fnbresenham(QImage* img, int x0, int y0, int x1, int y1, QRgb c) {
  const int w = img->width(), h = img->height();
  if (w <= 0 || h <= 0) return;
  // The non-const bits() first gives the image its own pixels if it shares them, so copies held
  // elsewhere do not change.
  uchar* bits = img->bits();
  const qsizetype bpl = img->bytesPerLine();
  if (y0 == y1) {
    if (y0 < 0 || y0 >= h || x0 == x1) return;
    // The end point is left out in both directions: 2 to 5 covers columns 2 to 4, and 5 to 2
    // covers 3 to 5.
    int l = x0 < x1 ? x0 : x1 + 1, r = x0 < x1 ? x1 - 1 : x0;
    if (l < 0) l = 0;
    if (r >= w) r = w - 1;
    QRgb* line = reinterpret_cast<QRgb*>(bits + y0 * bpl);
    for (int x = l; x <= r; ++x) line[x] = c;
    return;
  }
  if (x0 == x1) {
    if (x0 < 0 || x0 >= w) return;
    int t = y0 < y1 ? y0 : y1 + 1, b = y0 < y1 ? y1 - 1 : y0;
    if (t < 0) t = 0;
    if (b >= h) b = h - 1;
    for (int y = t; y <= b; ++y) reinterpret_cast<QRgb*>(bits + y * bpl)[x0] = c;
    return;
  }
  // dy is kept negative, so err weighs the two directions against each other by its sign and size.
  // From (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the pixels written are (0,0),
  // (1,0) and (2,1).
  int dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
  int dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {
    // The cast turns a negative coordinate into a huge one, so one comparison checks both ends.
    // Pixels outside are skipped but still stepped through, which keeps the slope the same for a
    // partly hidden line.
    if ((unsigned)x0 < (unsigned)w && (unsigned)y0 < (unsigned)h)
      reinterpret_cast<QRgb*>(bits + y0 * bpl)[x0] = c;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// An unlisted style comes out solid, PSNULL included, so callers must turn PSNULL away first.
Qt::PenStyle fnqpenstyle(int style) {
  switch (style) {
    case PSDASH: return Qt::DashLine;
    case PSDOT: return Qt::DotLine;
    case PSDASHDOT: return Qt::DashDotLine;
    default: return Qt::SolidLine;
  }
}

// A line in a vector DC: through the pixel centres, as the raster line runs.
void fnvecline(QPainter* p, const Pentype& pen, int x0, int y0, int x1, int y1) {
  if (pen.style == PSNULL) return;
  QPen q(fnqcolour(pen.colour), pen.width, fnqpenstyle(pen.style), Qt::FlatCap);
  // A thin pen keeps its width whatever transformation the painter has.
  q.setCosmetic(pen.width <= 1);
  p->setPen(q);
  p->drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
}

// Right and bottom are excluded, as in fnfill. Nothing is scaled, since the picture's units are
// logical pixels.
void fnvecfill(QPainter* p, int l, int t, int r, int b, Colourtype c) {
  if (r > l && b > t) p->fillRect(l, t, r - l, b - t, fnqcolour(c));
}

// Picks one of three ways: a thin solid line at a scale of 1 goes to fnbresenham, a straight thin
// solid one at another scale to fnfill, and the rest to QPainter.
void fnline(QImage* img, const Pentype& pen, int x0, int y0, int x1, int y1) {
  if (pen.style == PSNULL) return;
  Boolean scaled = fnscale(img) != 1.0 ? T : F;
  if (pen.style == PSSOLID && pen.width <= 1 && !scaled) {
    fnbresenham(img, x0, y0, x1, y1, fnqcolour(pen.colour).rgb());
    return;
  }
  if (pen.style == PSSOLID && pen.width <= 1 && (x0 == x1 || y0 == y1)) {
    // Straight: the logical pixels the raster line covers, end point excluded.
    if (x0 == x1 && y0 == y1) return;
    // fnfill leaves out its right and bottom edges, hence the added 1. A row from x 5 to 2 gives l
    // = 3 and r = 6, the same columns 3 to 5 that fnbresenham covers.
    int l = x0, r = x0 + 1, t = y0, b = y0 + 1;
    if (y0 == y1) {
      l = x0 < x1 ? x0 : x1 + 1;
      r = x0 < x1 ? x1 : x0 + 1;
    } else {
      t = y0 < y1 ? y0 : y1 + 1;
      b = y0 < y1 ? y1 : y0 + 1;
    }
    fnfill(img, l, t, r, b, pen.colour);
    return;
  }
  QPainter p(img);
  if (scaled) {
    // One logical pixel wide, through the pixels' centres, on the finer
    // device grid. Not antialiased: a line drawn again in the background
    // colour (how the plots erase) must cover exactly the same pixels.
    p.setPen(QPen(fnqcolour(pen.colour), pen.width, fnqpenstyle(pen.style), Qt::FlatCap));
    p.drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
    return;
  }
  // At a scale of 1 only wide or broken lines get this far.
  p.setPen(QPen(fnqcolour(pen.colour), pen.width, fnqpenstyle(pen.style), Qt::FlatCap));
  p.drawLine(x0, y0, x1, y1);
}

}  // namespace

// Searches on from the last number given, so a freed number is not handed out again until the
// count has come round to it, and a stale handle does not name a new object at once. Returns 0
// when all 65535 are taken; callers must check for that.
Handle fnnewhandle(int kind) {
  for (int tries = 0; tries < 65535; ++tries) {
    Handle h = nexthandle;
    nexthandle = nexthandle == 65535 ? 1 : nexthandle + 1;
    if (!kinds.count(h)) {
      kinds[h] = kind;
      return h;
    }
  }
  return 0;
}

// Frees the number alone; the caller erases the object from its own table.
void fnfreehandle(Handle h) { kinds.erase(h); }

int fnhandlekind(Handle h) {
  auto it = kinds.find(h);
  return it == kinds.end() ? 0 : it->second;
}

// F also for a null brush, which callers take as nothing to fill; colour is then left unset.
Boolean fnbrushcolour(Handle hbrush, Colourtype* colour) {
  auto it = brushes.find(hbrush);
  if (it == brushes.end() || it->second.null) return F;
  *colour = it->second.colour;
  return T;
}

QImage* fnimageofobject(Handle hobj) {
  auto it = images.find(hobj);
  return it == images.end() ? nullptr : &it->second.image;
}

void fnfreedcsof(Handle hwnd) {
  for (auto it = dcs.begin(); it != dcs.end();) {
    if (it->second.hwnd == hwnd) {
      fnfreehandle(it->first);
      // erase returns the next entry; stepping on from the erased one would use a dead iterator.
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
}

// Frees the numbers table by table before clearing, since the tables are the only record of which
// handles are drawing objects. Emptying kinds instead would also release handles that other
// sources got from fnnewhandle.
void fnfreedrawobjects() {
  for (auto& m : dcs) fnfreehandle(m.first);
  for (auto& m : pens) fnfreehandle(m.first);
  for (auto& m : brushes) fnfreehandle(m.first);
  for (auto& m : fonts) fnfreehandle(m.first);
  for (auto& m : images) fnfreehandle(m.first);
  dcs.clear();
  pens.clear();
  brushes.clear();
  fonts.clear();
  images.clear();
  // These two map to handles just freed. Left in place, fngetstockobject and fnloadsysicon would
  // go on returning dead numbers.
  stock.clear();
  sysicons.clear();
}

}  // namespace impl

using namespace impl;

// Each call makes a new DC, so a window may have several at once, each with its own pen and
// position and each needing its own release.
Handle fngetdc(Handle hwnd) {
  if (!fnwindowimage(hwnd)) return 0;
  Handle h = fnnewhandle(ODC);
  if (!h) return 0;
  // The values are given by position and must stay in the order of Dctype's fields.
  dcs[h] = Dctype{hwnd,
                  fngetstockobject(BLACKPEN),
                  fngetstockobject(WHITEBRUSH),
                  fngetstockobject(SYSTEMFIXEDFONT),
                  0,
                  fnrgb(0, 0, 0),
                  fnrgb(255, 255, 255),
                  OPAQUE,
                  0,
                  0,
                  nullptr};
  return h;
}

// F, with nothing released, when the DC belongs to another window.
Boolean fnreleasedc(Handle hwnd, Handle hdc) {
  Dctype* dc = fndc(hdc);
  if (!dc || dc->hwnd != hwnd) return F;
  dcs.erase(hdc);
  fnfreehandle(hdc);
  // The drawing calls change just the backing image, so the refresh is asked for once here and not
  // after each of them. dc points into an erased entry by now, which is why hwnd is used.
  fnrefresh(hwnd);
  return T;
}

Handle fnbeginpaint(Handle hwnd) {
  QImage* img = fnwindowimage(hwnd);
  if (!img) return 0;
  img->fill(fnqcolour(fnbackground(hwnd)));
  // Cleared before the caller draws, so that an invalidation made while painting sets it again and
  // is not lost.
  fnfindwindow(hwnd)->invalid = F;
  fnvalidate(hwnd);
  return fngetdc(hwnd);
}

Boolean fnendpaint(Handle hwnd, Handle hdc) { return fnreleasedc(hwnd, hdc); }

// Takes an ordinary DC and attaches a painter to it, so the same drawing code can fill a file. The
// window's image is still needed, for the size and because the drawing calls return F without one.
Handle fnbeginsvg(Handle hwnd, const char* path) {
  QImage* img = fnwindowimage(hwnd);
  if (!img || !path || !*path) return 0;
  Handle h = fngetdc(hwnd);
  if (!h) return 0;
  auto vec = std::make_shared<Vectype>();
  vec->path = path;
  vec->tmp = vec->path + ".tmp";
  vec->gen.setFileName(QString::fromStdString(vec->tmp));
  // Logical size, so that the file does not depend on the screen: an image 1600 pixels wide at a
  // scale of 2 gives a picture 800 units wide.
  QSize logical(fnlogicalwidth(img), fnlogicalheight(img));
  vec->gen.setSize(logical);
  vec->gen.setViewBox(QRect(QPoint(0, 0), logical));
  vec->gen.setTitle(QStringLiteral("Talven"));
  if (!vec->painter.begin(&vec->gen)) {
    fnreleasedc(hwnd, h);
    std::remove(vec->tmp.c_str());
    return 0;
  }
  // Stands in for the erasing that fnbeginpaint does for a window, as this DC does not come from
  // there.
  fnvecfill(&vec->painter, 0, 0, logical.width(), logical.height(), fnbackground(hwnd));
  // Attached last, so that until the painter has started the DC is a plain one, which fnreleasedc
  // can end.
  dcs[h].vec = vec;
  return h;
}

// Refuses a DC without a painter; such a one ends with fnreleasedc. There is no refresh, as the
// shapes went to the file.
Boolean fnendsvg(Handle hwnd, Handle hdc) {
  Dctype* dc = fndc(hdc);
  if (!dc || dc->hwnd != hwnd || !dc->vec) return F;
  // This reference keeps the painter and its file alive after the DC's entry is erased.
  std::shared_ptr<Vectype> vec = dc->vec;
  dc->vec.reset();
  dcs.erase(hdc);
  fnfreehandle(hdc);
  // Ending the painter completes the file, so it must come before the rename; otherwise an
  // unfinished picture would replace the old one.
  Boolean ok = vec->painter.end() ? T : F;
  if (ok && std::rename(vec->tmp.c_str(), vec->path.c_str()) != 0) ok = F;
  if (!ok) std::remove(vec->tmp.c_str());
  return ok;
}

Boolean fninvalidaterect(Handle hwnd, Boolean erase) {
  (void)erase;  // beginpaint always erases
  Windowtype* w = fnfindwindow(hwnd);
  if (!w) return F;
  // The flag that fnupdatewindow tests and fnbeginpaint clears. It stands for the whole window,
  // since no rectangle is taken.
  w->invalid = T;
  fninvalidate(hwnd);
  return T;
}

Boolean fnupdatewindow(Handle hwnd) {
  Windowtype* w = fnfindwindow(hwnd);
  if (!w) return F;
  if (w->invalid) {
    // Cleared before the message goes out, so a handler that invalidates again leaves the flag set
    // for another round. w is not touched after fnsend, as the handler may have destroyed the
    // window.
    w->invalid = F;
    fnvalidate(hwnd);
    fnsend(hwnd, WMPAINT, 0, 0);
  }
  return T;
}

Boolean fnscrollwindow(Handle hwnd, int dx, int dy) {
  QImage* img = fnwindowimage(hwnd);
  if (!img) return F;
  // A real copy, because the same image is both source and target and is wiped on the next line.
  QImage old = img->copy();
  img->fill(fnqcolour(fnbackground(hwnd)));
  {
    // The block ends the painter before the image is handed on to fnrefresh.
    QPainter p(img);
    p.drawImage(dx, dy, old);
  }
  fnrefresh(hwnd);
  return fninvalidaterect(hwnd, T);
}

// Made on first request and then shared: the same number returns the same handle until
// fnfreedrawobjects. An unknown number gives 0.
Handle fngetstockobject(int which) {
  auto it = stock.find(which);
  if (it != stock.end()) return it->second;
  Handle h = 0;
  switch (which) {
    case WHITEBRUSH: h = fnstockbrush(fnrgb(255, 255, 255), F); break;
    case LTGRAYBRUSH: h = fnstockbrush(fnrgb(192, 192, 192), F); break;
    case GRAYBRUSH: h = fnstockbrush(fnrgb(128, 128, 128), F); break;
    case DKGRAYBRUSH: h = fnstockbrush(fnrgb(64, 64, 64), F); break;
    case BLACKBRUSH: h = fnstockbrush(fnrgb(0, 0, 0), F); break;
    case NULLBRUSH: h = fnstockbrush(0, T); break;
    case WHITEPEN: h = fnstockpen(PSSOLID, fnrgb(255, 255, 255)); break;
    case BLACKPEN: h = fnstockpen(PSSOLID, fnrgb(0, 0, 0)); break;
    case NULLPEN: h = fnstockpen(PSNULL, 0); break;
    case SYSTEMFIXEDFONT: h = fnstockfont(); break;
    default: return 0;
  }
  // A failure is not remembered, so the next call tries again.
  if (h) stock[which] = h;
  return h;
}

Handle fncreatepen(int style, int width, Colourtype colour) {
  // The range test relies on PSSOLID being the lowest style value and PSNULL the highest. A width
  // of 0 is accepted and stored as 1; 101 is refused.
  if (style < PSSOLID || style > PSNULL || style == 4 || width < 0 || width > 100) return 0;
  Handle h = fnnewhandle(OPEN);
  if (h) pens[h] = Pentype{style, width > 1 ? width : 1, colour & 0xffffff, F};
  return h;
}

Handle fncreatesolidbrush(Colourtype colour) {
  Handle h = fnnewhandle(OBRUSH);
  if (h) brushes[h] = Brushtype{colour & 0xffffff, F, F};
  return h;
}

// A stock object answers T but stays, so callers need not know which kind they hold. A DC still
// naming a deleted pen, brush or font draws with a default. Icons give F and go through
// fndestroyicon.
Boolean fndeleteobject(Handle h) {
  if (pens.count(h)) {
    if (!pens[h].stock) pens.erase(h), fnfreehandle(h);
    return T;
  }
  if (brushes.count(h)) {
    if (!brushes[h].stock) brushes.erase(h), fnfreehandle(h);
    return T;
  }
  if (fonts.count(h)) {
    if (!fonts[h].stock) fonts.erase(h), fnfreehandle(h);
    return T;
  }
  if (images.count(h) && !images[h].icon) {
    images.erase(h);
    fnfreehandle(h);
    return T;
  }
  return F;
}

// The object's kind picks the slot, and the handle it held is returned so that the caller can put
// it back. An icon cannot be selected.
Handle fnselectobject(Handle hdc, Handle hobj) {
  Dctype* dc = fndc(hdc);
  if (!dc) return 0;
  Handle* slot = pens.count(hobj)                           ? &dc->pen
                 : brushes.count(hobj)                      ? &dc->brush
                 : fonts.count(hobj)                        ? &dc->font
                 : images.count(hobj) && !images[hobj].icon ? &dc->bitmap
                                                            : nullptr;
  // 0 means failure here, but it is also the normal result of selecting the first bitmap, as a DC
  // starts with none.
  if (!slot) return 0;
  Handle old = *slot;
  *slot = hobj;
  return old;
}

namespace {

// The member pointer lets the text and background colours share one routine; the mask drops
// whatever lies above the three colour bytes.
Colourtype fnsetdccolour(Handle hdc, Colourtype Dctype::*field, Colourtype colour) {
  Dctype* dc = fndc(hdc);
  if (!dc) return CLRINVALID;
  Colourtype old = dc->*field;
  dc->*field = colour & 0xffffff;
  return old;
}

}  // namespace

Colourtype fnsettextcolor(Handle hdc, Colourtype colour) {
  return fnsetdccolour(hdc, &Dctype::text, colour);
}

Colourtype fnsetbkcolor(Handle hdc, Colourtype colour) {
  return fnsetdccolour(hdc, &Dctype::bk, colour);
}

int fnsetbkmode(Handle hdc, int mode) {
  Dctype* dc = fndc(hdc);
  // 0 reports a bad DC or mode, and the old mode stays. The mode matters to fntextout, which fills
  // the cells behind the text only when it is OPAQUE.
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int old = dc->bkmode;
  dc->bkmode = mode;
  return old;
}

Boolean fnmoveto(Handle hdc, int x, int y) {
  Dctype* dc = fndc(hdc);
  if (!dc) return F;
  dc->x = x;
  dc->y = y;
  return T;
}

Boolean fnlineto(Handle hdc, int x, int y) {
  Dctype* dc = fndc(hdc);
  QImage* img = dc ? fndcimage(dc) : nullptr;
  if (!img) return F;
  if (QPainter* vp = fndcvec(dc))
    fnvecline(vp, fndcpen(dc), dc->x, dc->y, x, y);
  else
    fnline(img, fndcpen(dc), dc->x, dc->y, x, y);
  // The end becomes the next start. As a thin solid line omits its end point, a chain of calls
  // draws each joint once and leaves the very last point undrawn.
  dc->x = x;
  dc->y = y;
  return T;
}

Boolean fnrectangle(Handle hdc, int l, int t, int r, int b) {
  Dctype* dc = fndc(hdc);
  QImage* img = dc ? fndcimage(dc) : nullptr;
  if (!img) return F;
  // Corners may come in any order; the code below counts on l <= r and t <= b.
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  Pentype pen = fndcpen(dc);
  Brushtype brush = fndcbrush(dc);
  if (QPainter* vp = fndcvec(dc)) {
    if (!brush.null) fnvecfill(vp, l, t, r, b, brush.colour);
    if (pen.style != PSNULL && r - l >= 1 && b - t >= 1) {
      fnvecline(vp, pen, l, t, r - 1, t);
      fnvecline(vp, pen, r - 1, t, r - 1, b - 1);
      fnvecline(vp, pen, r - 1, b - 1, l, b - 1);
      fnvecline(vp, pen, l, b - 1, l, t);
    }
    return T;
  }
  if (pen.style == PSNULL) {
    if (!brush.null) fnfill(img, l, t, r - 1, b - 1, brush.colour);
    return T;
  }
  // The fill keeps inside the outline: for 0, 0, 10, 10 it covers columns and rows 1 to 8, and the
  // outline takes 0 and 9.
  if (!brush.null) fnfill(img, l + 1, t + 1, r - 1, b - 1, brush.colour);
  if (r - l < 1 || b - t < 1) return T;
  // The outline as four lines: top, right, bottom, left, corners included.
  fnline(img, pen, l, t, r - 1, t);
  // Each side starts where the one before stopped short, so the order and directions must be kept
  // for the corners to be filled.
  fnline(img, pen, r - 1, t, r - 1, b - 1);
  fnline(img, pen, r - 1, b - 1, l, b - 1);
  fnline(img, pen, l, b - 1, l, t);
  return T;
}

Boolean fnfillrect(Handle hdc, const Recttype* r, Handle hbrush) {
  Dctype* dc = fndc(hdc);
  QImage* img = dc ? fndcimage(dc) : nullptr;
  Colourtype c;
  if (!img || !r) return F;
  // A null or unknown brush is no error: nothing is drawn and the answer is T.
  if (!fnbrushcolour(hbrush, &c)) return T;
  if (QPainter* vp = fndcvec(dc))
    fnvecfill(vp, r->left, r->top, r->right, r->bottom, c);
  else
    fnfill(img, r->left, r->top, r->right, r->bottom, c);
  return T;
}

Boolean fnsetpixel(Handle hdc, int x, int y, Colourtype colour) {
  Dctype* dc = fndc(hdc);
  QImage* img = dc ? fndcimage(dc) : nullptr;
  if (!img) return F;
  if (QPainter* vp = fndcvec(dc))
    fnvecfill(vp, x, y, x + 1, y + 1, colour);
  else
    fnplot(img, x, y, fnqcolour(colour).rgb());
  return T;
}

// rgb holds w * h values, row by row from the top. Parts outside the image are dropped, so x and y
// may be negative.
Boolean fnputpixels(Handle hdc, int x, int y, int w, int h, const Colourtype* rgb) {
  Dctype* dc = fndc(hdc);
  QImage* img = dc ? fndcimage(dc) : nullptr;
  if (!img || !rgb || w <= 0 || h <= 0) return F;
  if (QPainter* vp = fndcvec(dc)) {
    QImage block(w, h, QImage::Format_RGB32);
    for (int r = 0; r < h; ++r) {
      QRgb* line = reinterpret_cast<QRgb*>(block.scanLine(r));
      // The cast widens r before the multiplication, so the index of a large block does not
      // overflow an int.
      for (int c = 0; c < w; ++c) line[c] = fnqcolour(rgb[(size_t)r * w + c]).rgb();
    }
    vp->drawImage(x, y, block);
    return T;
  }
  if (fnscale(img) != 1.0) {
    // Each value a block of device pixels, as sharp as at a scale of 1.
    QImage block(w, h, QImage::Format_RGB32);
    for (int r = 0; r < h; ++r) {
      QRgb* line = reinterpret_cast<QRgb*>(block.scanLine(r));
      for (int c = 0; c < w; ++c) line[c] = fnqcolour(rgb[(size_t)r * w + c]).rgb();
    }
    QPainter p(img);
    p.drawImage(QRect(x, y, w, h), block);
    return T;
  }
  const int iw = img->width(), ih = img->height();
  uchar* bits = img->bits();
  const qsizetype bpl = img->bytesPerLine();
  // The columns inside the image, clipped once for all rows.
  const int c0 = x < 0 ? -x : 0, c1 = x + w > iw ? iw - x : w;
  // With x = -2, w = 5 and a wide enough image, c runs from 2 to 4 and lands on columns 0 to 2. A
  // block wholly to one side gives c0 >= c1 and writes nothing.
  for (int r = 0; r < h; ++r) {
    int yy = y + r;
    if (yy < 0 || yy >= ih) continue;
    QRgb* line = reinterpret_cast<QRgb*>(bits + yy * bpl);
    const Colourtype* src = rgb + (size_t)r * w;
    for (int c = c0; c < c1; ++c) {
      Colourtype v = src[c];
      // Swaps red and blue by shifting and sets full alpha: 0x0000ff, red as a Colourtype, becomes
      // 0xffff0000.
      line[x + c] = 0xff000000u | (v & 255) << 16 | (v & 0xff00) | (v >> 16 & 255);
    }
  }
  return T;
}

Colourtype fngetpixel(Handle hdc, int x, int y) {
  Dctype* dc = fndc(hdc);
  QImage* img = dc ? fndcimage(dc) : nullptr;
  // A vector DC has no pixels to read back; the window's image does not show what was drawn to the
  // file.
  if (!img || fndcvec(dc)) return CLRINVALID;
  return fngetwindowpixel(dc->hwnd, x, y);
}

// y is the top of the cells, with the baseline tmascent below it. Each byte is one Latin-1
// character in one cell: with cells 8 wide, the third character starts at x + 16.
Boolean fntextout(Handle hdc, int x, int y, const char* text, int len) {
  Dctype* dc = fndc(hdc);
  QImage* img = dc ? fndcimage(dc) : nullptr;
  Fonttype* font = dc ? fndcfont(dc) : nullptr;
  if (!img || !font || !text) return F;
  // A negative len means up to the terminator.
  len = (int)strnlen(text, len < 0 ? (size_t)INT32_MAX : (size_t)len);  // never past the terminator
  const Textmetrictype& tm = font->tm;
  QPainter* vp = fndcvec(dc);
  if (dc->bkmode == OPAQUE) {
    if (vp)
      fnvecfill(vp, x, y, x + len * tm.tmavecharwidth, y + tm.tmheight, dc->bk);
    else
      fnfill(img, x, y, x + len * tm.tmavecharwidth, y + tm.tmheight, dc->bk);
  }
  QPainter own;
  QPainter* p = vp;
  // A vector DC's painter is already running and must stay so until fnendsvg; for an image a
  // short-lived one is started, which ends with this call.
  if (!p) {
    own.begin(img);
    p = &own;
  }
  // A copy, so that the smoothing set below does not stick to the font other DCs share.
  QFont f = font->font;
  // Device pixels enough for smooth text; at a scale of 1 exact colours.
  if (fnscale(img) != 1.0) f.setStyleStrategy(QFont::PreferAntialias);
  p->setFont(f);
  p->setPen(fnqcolour(dc->text));
  // One character per cell, so that columns line up whatever the font.
  for (int i = 0; i < len; ++i)
    if (text[i] != ' ')
      p->drawText(x + i * tm.tmavecharwidth, y + tm.tmascent, QString(QChar((uchar)text[i])));
  return T;
}

Boolean fngettextmetrics(Handle hdc, Textmetrictype* tm) {
  Dctype* dc = fndc(hdc);
  Fonttype* font = dc ? fndcfont(dc) : nullptr;
  if (!font) return F;
  *tm = font->tm;
  return T;
}

namespace {

// Parses one "icon" or "bitmap" entry of resources/talven.icons.
Boolean fnparseimage(const std::string& name, Boolean icon, QImage* out) {
  std::string text;
  if (!fnreadresource(":/wsys/talven.icons", &text)) return F;
  auto lines = fntokenize(text);
  const char* kind = icon ? "icon" : "bitmap";
  for (size_t i = 0; i < lines.size(); ++i) {
    auto& l = lines[i];
    // Skips all but the heading of the wanted entry, which has four words: kind, name, width and
    // height.
    if (l.size() != 4 || l[0] != kind || l[1] != name) continue;
    int w = atoi(l[2].c_str()), h = atoi(l[3].c_str());
    if (w <= 0 || h <= 0 || w > 256 || h > 256) return F;
    std::map<char, QRgb> palette;
    size_t j = i + 1;
    // Palette lines have three words: "c", a key and a colour. The first line of another shape
    // ends the palette and must be "rows".
    for (; j < lines.size() && lines[j][0] == "c" && lines[j].size() == 3; ++j) {
      const std::string& v = lines[j][2];
      QColor c(QString::fromLatin1(v.c_str()));
      // "none" and colours Qt cannot read become transparent. Just the first character of the key
      // counts.
      palette[lines[j][1][0]] = v == "none" || !c.isValid() ? qRgba(0, 0, 0, 0) : c.rgb();
    }
    if (j >= lines.size() || lines[j][0] != "rows") return F;
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // Missing rows, short rows and characters without a palette entry leave their pixels
    // transparent and are not errors.
    for (int y = 0; y < h && j + 1 + y < lines.size(); ++y) {
      const std::string& row = lines[j + 1 + y][0];
      for (int x = 0; x < w && x < (int)row.size(); ++x)
        if (palette.count(row[x])) img.setPixel(x, y, palette[row[x]]);
    }
    *out = img;
    return T;
  }
  return F;
}

Handle fnnewimage(const QImage& img, Boolean icon, Boolean isstock) {
  Handle h = fnnewhandle(OIMAGE);
  if (h) images[h] = Imagetype{img, icon, isstock};
  return h;
}

}  // namespace

// Each call parses the resource again and returns a new handle, which the caller gives back with
// fndestroyicon.
Handle fnloadicon(const char* name) {
  QImage img;
  if (!name || !fnparseimage(name, T, &img)) return 0;
  return fnnewimage(img, T, F);
}

// Kept after the first call and marked as stock, so that fndestroyicon cannot remove an icon that
// later callers will be given.
Handle fnloadsysicon(int icon) {
  auto it = sysicons.find(icon);
  if (it != sysicons.end()) return it->second;
  QImage img;
  if (icon == ICONEXCLAMATION) {
    if (!fnparseimage("Exclamation", T, &img)) return 0;
  } else {
    QStyle::StandardPixmap sp = icon == ICONQUESTION      ? QStyle::SP_MessageBoxQuestion
                                : icon == ICONINFORMATION ? QStyle::SP_MessageBoxInformation
                                : icon == ICONERROR       ? QStyle::SP_MessageBoxCritical
                                                          : QStyle::SP_CustomBase;
    // SP_CustomBase serves as the mark for an icon number not listed above.
    if (sp == QStyle::SP_CustomBase) return 0;
    img = QApplication::style()->standardIcon(sp).pixmap(32, 32).toImage();
    if (img.isNull()) return 0;
    // The pixmap may come smaller than asked for, so it is brought to 32 x 32 pixels here.
    img = img.scaled(32, 32).convertToFormat(QImage::Format_ARGB32);
  }
  Handle h = fnnewimage(img, T, T);
  if (h) sysicons[icon] = h;
  return h;
}

Boolean fndestroyicon(Handle hicon) {
  auto it = images.find(hicon);
  if (it == images.end() || !it->second.icon) return F;
  // A stock icon answers T but stays in the table, as fnloadsysicon still hands out its handle.
  if (!it->second.stock) {
    images.erase(it);
    fnfreehandle(hicon);
  }
  return T;
}

Boolean fndrawicon(Handle hdc, int x, int y, Handle hicon) {
  Dctype* dc = fndc(hdc);
  QImage* img = dc ? fndcimage(dc) : nullptr;
  auto it = images.find(hicon);
  if (!img || it == images.end() || !it->second.icon) return F;
  QPainter p(img);
  p.drawImage(x, y, it->second.image);
  return T;
}

// The bitmap belongs to the caller, who frees it with fndeleteobject, not fndestroyicon.
Handle fnloadbitmap(const char* name) {
  QImage img;
  if (!name || !fnparseimage(name, F, &img)) return 0;
  return fnnewimage(img, F, F);
}

// Works for icons too, as they share the table. Both pointers must be valid; they are written
// without a check.
Boolean fngetbitmapsize(Handle hobj, int* w, int* h) {
  auto it = images.find(hobj);
  if (it == images.end()) return F;
  *w = it->second.image.width();
  *h = it->second.image.height();
  return T;
}

Colourtype fngetwindowpixel(Handle hwnd, int x, int y) {
  QImage* img = fnwindowimage(hwnd);
  if (!img || x < 0 || y < 0 || x >= fnlogicalwidth(img) || y >= fnlogicalheight(img))
    return CLRINVALID;
  qreal s = fnscale(img);
  // Reads the first device pixel of the logical one: at a scale of 2, x = 3 reads column 6. The
  // minimum keeps a rounded index inside the image.
  int dx = std::min(fndev(s, x), img->width() - 1), dy = std::min(fndev(s, y), img->height() - 1);
  return fncolour(img->pixel(dx, dy));
}

Boolean fnsavewindowpng(Handle hwnd, const char* path) {
  Windowtype* w = fnfindwindow(hwnd);
  if (!w || !path) return F;
  // A child window's own backing image is saved, in device pixels: at a scale of 2 the picture is
  // twice the logical size.
  if (w->kind == WCHILD) {
    // Through a file beside the target: a failed write leaves the old file.
    std::string tmp = std::string(path) + ".tmp";
    if (!w->image->save(QString::fromUtf8(tmp.c_str()), "PNG") ||
        std::rename(tmp.c_str(), path) != 0) {
      std::remove(tmp.c_str());
      return F;
    }
    return T;
  }
  // Other windows are rendered afresh by grab, which takes in their child widgets, and are written
  // straight to path.
  return w->widget->grab().save(QString::fromUtf8(path), "PNG") ? T : F;
}

}  // namespace wsys
