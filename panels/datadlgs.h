// Qt dialogs of the data commands (Pattern Generate, the imports' options).
#ifndef PANELS_DATADLGS_H
#define PANELS_DATADLGS_H

#include "base/talven.h"
#include "panels/datarec.h"

Boolean fnqtgendlg(Gendlgtype* gen);
Boolean fnqtdataimpdlg(Dataimpdlgtype* imp);

#endif
