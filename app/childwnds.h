// The classes of the controller's child windows. A window kind whose module
// is not in this build yet gets a placeholder with the operations the
// controller calls; no object of it is ever created, since the commands
// that would open such a window do nothing yet.
#ifndef APP_CHILDWNDS_H
#define APP_CHILDWNDS_H

#include "app/talven.h"

struct Wnddattype;
struct Netpattype;
struct Trcntrltype;
class Netbasclass;

#if __has_include("table/table.h")
#include "table/table.h"
#else
class Tableclass {
 public:
  Boolean fncreattablewin(Wnddattype*, Netpattype*) { return F; }
  Boolean fnhandlecom(uint16_t, uint16_t, int32_t) { return F; }
  Boolean fncomp(Boolean, Boolean, const char*) { return F; }
  Boolean fnclose(Boolean) { return T; }
  Handle fngethwnd() { return 0; }
};
#endif

#include "plots/trainwnd.h"

#if __has_include("plots/grphwnd.h")
#include "plots/grphwnd.h"
#else
class Grphwndclass {
 public:
  Boolean fncreatgrwin(Wnddattype*, Trcntrltype*, Netbasclass*) { return F; }
  Boolean fnhandlecom(uint16_t, uint16_t, int32_t) { return F; }
  Boolean fncomp(const char*) { return F; }
  void fnclose() {}
  Handle fngethwnd() { return 0; }
};
#endif

#endif
