// The interchange commands: Pattern Import CSV and Export CSV, File Export
// ONNX. Each asks what to convert with the dialogs of the pattern and net
// commands, then for the outside file, and converts through interchange/,
// as talven-cli does.
#include <cstdio>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "interchange/csv.h"
#include "interchange/onnx.h"
#include "panels/panels.h"
#include "wsys/files.h"
#include "wsys/qt/window.h"

namespace {

const int MSGNOSUMMARY = 10;  // net summaries unavailable
const int MSGDLGFAIL = 18;    // dialog failed
const int MSGNONET = 29;      // net object missing
const int MSGNOIMPORT = 45;   // CSV file not imported
const int MSGNOEXPORT = 46;   // pattern file not exported
const int MSGNOONNX = 47;     // net not exported
const int QREPLACE = 15;      // replace an outside file
const int ANSYES = 6;

// The outside file of a command: the path dialog, and for a file to write
// the question before an existing one is replaced. F: the user ended it.
Boolean fnoutside(Pathdattype* pd, const char* title, const char* filter, Boolean save,
                  const char* proposal) {
  pd->title = title;
  pd->filter = filter;
  pd->save = save;
  std::snprintf(pd->path, sizeof pd->path, "%s", proposal);
  for (;;) {
    if (!fnpathdlg(pd)) return F;
    if (!save) return T;
    int16 h = wsys::fnopenread(pd->path);
    if (h < 0) return T;
    wsys::fnclose(h, F);
    int ans = fngetmsg(QREPLACE, pd->path, "");
    if (ans == ANSYES) return T;
    if (ans != 7) return F;  // No: the dialog again; Cancel ends the command
  }
}

}  // namespace

// The file is chosen first: its columns give the inputs the dialog proposes.
// It is read before the question about an existing pattern file, so that no
// one is asked to overwrite for an import that then fails.
void Dialogclass::fnimportcsv(const char* path) {
  Pathdattype pd;
  if (path) std::snprintf(pd.path, sizeof pd.path, "%s", path);
  else if (!fnoutside(&pd, "Import CSV", "CSV files (*.csv *.txt);;All files (*)", F, "")) return;
  if (!fnnewpatdesc(F, fncsvcolumns(pd.path))) return;
  Csvimporttype imp;
  Csvscalingtype like;
  if (!fncsvoptions(&imp, &like)) return;
  std::string why;
  Boolean ok = fncsvscan(pd.path, &netpat, &imp, &why);
  if (ok && fnnewpatexists() != ANSYES) return;
  if (ok) ok = fncsvconvert(this, pd.path, &netpat, &imp, &why);
  // Its scaling and classes are kept beside it, as the command line keeps them.
  if (ok) ok = fncsvkeepscaling(&netpat, imp, &why);
  if (!ok) fnprintmsgnote(MSGNOIMPORT, why.c_str());
  // The pattern file keeps three decimals: the status line says what that rounded.
  if (ok && imp.rounded > 0)
    wsys::fnsetstatustext(fngethappwnd(),
                          (std::string(netpat.fname) + ": " + fncsvroundedtext(imp.rounded, imp.maxchange)).c_str());
}

void Dialogclass::fnexportcsv() {
  netpat.fname[0] = 0;
  netpat.output = netpat.test = F;
  netpat.view = T;
  if (!fnpatexportdlg(&netpat)) {
    fnprintmsg(MSGDLGFAIL);
    return;
  }
  if (!netpat.fname[0]) return;
  std::string proposal = std::string(netpat.fname) + ".csv";
  Pathdattype pd;
  if (!fnoutside(&pd, "Export CSV", "CSV files (*.csv)", T, proposal.c_str())) return;
  long32 npat = 0;
  std::string why;
  if (!fncsvexport(this, &netpat, pd.path, &npat, &why)) fnprintmsgnote(MSGNOEXPORT, why.c_str());
}

void Dialogclass::fnexportonnx() {
  if (!fnnetlistdat(&listdat)) {
    fnprintmsg(MSGNOSUMMARY);
    return;
  }
  listdat.chosennr = 0;
  if (!fnexportnetdlg(&listdat) || listdat.chosennr == 0) return;
  Netbasclass* net = fngetnet(listdat.chosennr);
  if (!net) {
    fnprintmsg(MSGNONET);
    return;
  }
  // A net that has no model (not a perceptron) is refused before a file is chosen.
  std::string model, why;
  if (!fnonnxmodel(net, &model, &why)) {
    fnprintmsgnote(MSGNOONNX, why.c_str());
    return;
  }
  std::string proposal = std::string(net->netname) + ".onnx";
  Pathdattype pd;
  if (!fnoutside(&pd, "Export ONNX", "ONNX models (*.onnx)", T, proposal.c_str())) return;
  if (!fnonnxwrite(model, pd.path, &why)) fnprintmsgnote(MSGNOONNX, why.c_str());
}
