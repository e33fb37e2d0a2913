/*
 * Puts the Qt dialogs into one function table and itself supplies the start-up, about, message and
 * question entries. The frame handle arrives through fnqtinitpanels and from then on owns the
 * boxes shown here; until that call it is 0. Texts are looked up by number, and the box adds
 * caption, icon and buttons.
 */
#include "panels/qtpanels.h"

#include "panels/msgtexts.h"
#include "wsys/qt/msgbox.h"

#include "panels/netdlgs.h"
#include "panels/patdlgs.h"
#include "panels/datadlgs.h"
#include "panels/traindlgs.h"
#include "panels/viewdlgs.h"

namespace {

Handle owner = 0;

const char* const ABOUTTEXT =
    "Talven 1.0\n\n"
    "A simulator of classic neural nets: Hopfield, BAM, perceptron, "
    "multilayer perceptron, Hamming, ART1 and Kohonen nets.\n"
    "Nets and patterns are kept as text files in the folders NET, PATTERN, "
    "INPUT and OUTPUT of the current folder.";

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
  if (fnmsgnote()[0]) text += std::string("\n\n") + fnmsgnote();
  wsys::fnmessagebeep(wsys::MBICONEXCLAMATION);
  wsys::fnmessagebox(owner, text.c_str(), MSGCAPTION, wsys::MBOK | wsys::MBICONEXCLAMATION);
}

int fnqtgetmsg(int n, const char* s1, const char* s2) {
  std::string text = fnquestiontext(n, s1, s2);
  unsigned style = wsys::MBYESNOCANCEL | wsys::MBICONQUESTION;
  // The second button, No, is the default here, so a bare Enter does not say Yes.
  if (fnquestiondefaultno(n)) style |= wsys::MBDEFBUTTON2;
  int ans = wsys::fnmessagebox(owner, text.c_str(), QUESTIONCAPTION, style);
  if (ans == wsys::IDYES || ans == wsys::IDNO) return ans;
  return wsys::IDCANCEL;  // closing the box, and anything else, is Cancel
}

namespace {

// Filled by position, in the order of the fields of Panelsimpltype. Entries such as fnqtpatcopydlg
// and fnqtpateditdlg share a signature, so swapping them still compiles but opens the wrong
// dialog.
const Panelsimpltype qttable = {
    fnqtinitpanels,    fnqtaboutdlg,     fnqtloaddlg,     fnqtcopydlg,   fnqtdelnetfiledlg,
    fnqtsavedlg,       fnqttraindlg,     fnqttestdlg,     fnqtdelnetdlg, fnqtpatnetdlg,
    fnqtviewdlg,       fnqtnetinfdlg,    fnqtnetheaddatdlg, fnqtvwstructdlg, fnqttrainperdat,
    fnqttrgraphdatdlg, fnqtpattypedlg,   fnqtpatdatdlg,   fnqtpatcopydlg, fnqtpateditdlg,
    fnqtpatviewdlg,    fnqtpatdeldlg,    fnqterrte,       fnqtlrnrte,    fnqtprintmsg,
    fnqtgetmsg,        fnqtexportnetdlg, fnqtpathdlg,
    fnqtnoisedlg,      fnqtweightsnetdlg, fnqtgendlg,      fnqtdataimpdlg,
    fnqtpatexportdlg};

}  // namespace

const Panelsimpltype* fnqtpanels() { return &qttable; }
