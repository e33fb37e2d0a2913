// The classes of the controller's child windows, held by its three lists.
#ifndef APP_CHILDWNDS_H
#define APP_CHILDWNDS_H

#include "base/talven.h"

#include "plots/grphwnd.h"
#include "plots/kindwnd.h"
#include "plots/trainwnd.h"
#include "plots/weightwnd.h"
#include "recall/recallwnd.h"
#include "table/table.h"

#endif
