#include "panels/qtpanels.h"

#include "panels/msgtexts.h"
#include "wsys/qt/msgbox.h"

#if __has_include("panels/netdlgs.h")
#include "panels/netdlgs.h"
#define PANELSNETDLGS 1
#endif
#if __has_include("panels/traindlgs.h")
#include "panels/traindlgs.h"
#define PANELSTRAINDLGS 1
#endif
#if __has_include("panels/patdlgs.h")
#include "panels/patdlgs.h"
#define PANELSPATDLGS 1
#endif
#if __has_include("panels/viewdlgs.h")
#include "panels/viewdlgs.h"
#define PANELSVIEWDLGS 1
#endif

namespace {

Handle owner = 0;

const char* const ABOUTTEXT =
    "Talven 1.0\n\n"
    "A simulator of classic neural nets: Hopfield, BAM, perceptron and "
    "multilayer perceptron.\n"
    "Nets and patterns are kept as text files in the folders NET, PATTERN, "
    "INPUT and OUTPUT of the current folder.";

// A library function that no dialog file provides in this build.
template <class R>
Boolean fnqtmissing(R*) {
  wsys::fnmessagebox(owner, "This dialog is not available in this version of Talven.",
                     MSGCAPTION, wsys::MBOK | wsys::MBICONINFORMATION);
  return F;
}
#ifndef PANELSTRAINDLGS
Boolean fnqtmissingrate(Handle, float* rate) { return fnqtmissing(rate); }
#endif

}  // namespace

Boolean fnqtinitpanels(Handle hwnd) {
  owner = hwnd;
  return T;
}

Handle fnqtpanelsowner() { return owner; }

Boolean fnqtaboutdlg() {
  wsys::fnmessagebox(owner, ABOUTTEXT, "About Talven", wsys::MBOK | wsys::MBICONINFORMATION);
  return T;
}

void fnqtprintmsg(int n) {
  std::string text = fnmsgtext(n);
  wsys::fnmessagebeep(wsys::MBICONEXCLAMATION);
  wsys::fnmessagebox(owner, text.c_str(), MSGCAPTION, wsys::MBOK | wsys::MBICONEXCLAMATION);
}

int fnqtgetmsg(int n, const char* s1, const char* s2) {
  std::string text = fnquestiontext(n, s1, s2);
  int ans = wsys::fnmessagebox(owner, text.c_str(), QUESTIONCAPTION,
                               wsys::MBYESNOCANCEL | wsys::MBICONQUESTION);
  if (ans == wsys::IDYES || ans == wsys::IDNO) return ans;
  return wsys::IDCANCEL;  // closing the box, and anything else, is Cancel
}

#ifndef PANELSNETDLGS
#define fnqtloaddlg fnqtmissing<Netdattype>
#define fnqtcopydlg fnqtmissing<Netdattype>
#define fnqtdelnetfiledlg fnqtmissing<char>
#define fnqtsavedlg fnqtmissing<Listdattype>
#define fnqttraindlg fnqtmissing<Listdattype>
#define fnqttestdlg fnqtmissing<Listdattype>
#define fnqtdelnetdlg fnqtmissing<Listdattype>
#define fnqtnetinfdlg fnqtmissing<Netdattype>
#define fnqtnetheaddatdlg fnqtmissing<Netdattype>
#endif
#ifndef PANELSTRAINDLGS
#define fnqttrainperdat fnqtmissing<Trcntrltype>
#define fnqterrte fnqtmissingrate
#define fnqtlrnrte fnqtmissingrate
#endif
#ifndef PANELSPATDLGS
#define fnqtpatnetdlg fnqtmissing<Listdattype>
#define fnqtpattypedlg fnqtmissing<Netpattype>
#define fnqtpatdatdlg fnqtmissing<Netpattype>
#define fnqtpatcopydlg fnqtmissing<Netpattype>
#define fnqtpateditdlg fnqtmissing<Netpattype>
#define fnqtpatviewdlg fnqtmissing<Netpattype>
#define fnqtpatdeldlg fnqtmissing<Netpattype>
#endif
#ifndef PANELSVIEWDLGS
#define fnqtviewdlg fnqtmissing<Listdattype>
#define fnqtvwstructdlg fnqtmissing<Netdattype>
#define fnqttrgraphdatdlg fnqtmissing<Trcntrltype>
#endif

namespace {

const Panelsimpltype qttable = {
    fnqtinitpanels,    fnqtaboutdlg,     fnqtloaddlg,     fnqtcopydlg,   fnqtdelnetfiledlg,
    fnqtsavedlg,       fnqttraindlg,     fnqttestdlg,     fnqtdelnetdlg, fnqtpatnetdlg,
    fnqtviewdlg,       fnqtnetinfdlg,    fnqtnetheaddatdlg, fnqtvwstructdlg, fnqttrainperdat,
    fnqttrgraphdatdlg, fnqtpattypedlg,   fnqtpatdatdlg,   fnqtpatcopydlg, fnqtpateditdlg,
    fnqtpatviewdlg,    fnqtpatdeldlg,    fnqterrte,       fnqtlrnrte,    fnqtprintmsg,
    fnqtgetmsg};

}  // namespace

const Panelsimpltype* fnqtpanels() { return &qttable; }
