// The data commands: Pattern Generate, Import IDX images, Import FANN data,
// and the options of Import CSV. Each asks its dialog, reads or makes the
// data through interchange/ as talven-cli does, asks before a file is
// replaced and says in the status line what it wrote.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "interchange/csv.h"
#include "interchange/gen.h"
#include "interchange/idx.h"
#include "panels/panels.h"
#include "wsys/qt/window.h"

namespace {

const int MSGNOGEN = 56;     // patterns not generated
const int MSGNODATA = 57;    // data file not imported
const int MSGOPEN = 14;      // the file is open in a table
const int QOVERWRITE = 11;   // the pattern file exists
const int ANSYES = 6;

}  // namespace

Boolean Dialogclass::fndatareplace(Filetype ftp, const char* name) {
  if (fnfindtable(&tablelist, F, ftp == FINP ? T : F, name, nullptr, nullptr) != 0) {
    fnprintmsg(MSGOPEN);
    return F;
  }
  if (!fnfileexists(ftp, name)) return T;
  return fngetmsg(QOVERWRITE, ftp == FINP ? "test" : "train", name) == ANSYES ? T : F;
}

void Dialogclass::fngeneratepat() {
  if (!fngendlg(&gendat) || !gendat.name[0]) return;
  Netpattype shape;
  std::memset(&shape, 0, sizeof shape);
  std::vector<float> rows;
  long32 npat = 0;
  std::vector<Genfiletype> files;
  std::string why, said;
  if (!fngenprepare(&gendat.gen, gendat.name, gendat.split ? gendat.part : nullptr, &shape, &rows, &npat,
                    &files, &why)) {
    fnprintmsgnote(MSGNOGEN, why.c_str());
    return;
  }
  for (const Genfiletype& f : files)
    if (!fndatareplace(f.ftp, f.name)) return;
  if (!fngenwrite(this, shape, rows, files, &said, &why)) {
    fnprintmsgnote(MSGNOGEN, why.c_str());
    return;
  }
  std::string line;  // the lines of the files on one status line
  for (char c : said) line += c == '\n' ? std::string("; ") : std::string(1, c);
  if (line.size() >= 2) line.resize(line.size() - 2);
  said = line;
  wsys::fnsetstatustext(fngethappwnd(), (std::string(fngenname(gendat.gen.kind)) + ": " + said).c_str());
}

// The options dialog of a CSV import: a class column and the scaling.
Boolean Dialogclass::fncsvoptions(Csvimporttype* imp, Csvscalingtype* like) {
  impdat.kind = DATACSV;
  if (!fndataimpdlg(&impdat)) return F;
  imp->opt.classcol = impdat.classcol;
  imp->opt.scale = impdat.scale == 1 ? CSVMINMAX : impdat.scale == 2 ? CSVZSCORE : CSVNOSCALE;
  if (impdat.scale == 3) {
    std::string why;
    if (!fnscalingfind(impdat.likename, like, &why)) {
      fnprintmsgnote(MSGNODATA, why.c_str());
      return F;
    }
    imp->opt.like = like;
  }
  return T;
}

void Dialogclass::fnimportidx() {
  impdat.kind = DATAIDX;
  if (!fndataimpdlg(&impdat) || !impdat.name[0]) return;
  Pathdattype images = {"Import IDX images: the image file", "IDX files (*idx3-ubyte *.idx *ubyte);;All files (*)", F, ""};
  if (!fnpathdlg(&images)) return;
  Pathdattype labels = {"Import IDX images: the label file", "IDX files (*idx1-ubyte *.idx *ubyte);;All files (*)", F, ""};
  if (!fnpathdlg(&labels)) return;
  Idxopttype opt;
  opt.binary = impdat.binary;
  opt.threshold = impdat.threshold < 1 ? 128 : impdat.threshold;
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::snprintf(p.fname, sizeof p.fname, "%s", impdat.name);
  p.unipol = impdat.unipol;
  std::string why;
  // Both files are checked before the question about an existing file.
  if (!fnidxscan(images.path, labels.path, opt, &p, &why)) {
    fnprintmsgnote(MSGNODATA, why.c_str());
    return;
  }
  if (!fndatareplace(FPAT, p.fname)) return;
  if (!fnidxconvert(this, images.path, labels.path, opt, &p, &why)) {
    fnprintmsgnote(MSGNODATA, why.c_str());
    return;
  }
  char status[160];
  std::snprintf(status, sizeof status, "PATTERN/%s.PAT: %ld patterns of %ld inputs and %ld outputs", p.fname,
                (long)p.npat, (long)p.ninneu, (long)p.noutneu);
  wsys::fnsetstatustext(fngethappwnd(), status);
}

void Dialogclass::fnimportfann() {
  impdat.kind = DATAFANN;
  if (!fndataimpdlg(&impdat) || !impdat.name[0]) return;
  Pathdattype pd = {"Import FANN data", "FANN data files (*.data *.train *.test);;All files (*)", F, ""};
  if (!fnpathdlg(&pd)) return;
  Csvimporttype imp;
  Csvscalingtype like;
  imp.opt.fann = T;
  imp.opt.scale = impdat.scale == 1 ? CSVMINMAX : impdat.scale == 2 ? CSVZSCORE : CSVNOSCALE;
  std::string why;
  if (impdat.scale == 3) {
    if (!fnscalingfind(impdat.likename, &like, &why)) {
      fnprintmsgnote(MSGNODATA, why.c_str());
      return;
    }
    imp.opt.like = &like;
  }
  Netpattype p;
  std::memset(&p, 0, sizeof p);
  std::snprintf(p.fname, sizeof p.fname, "%s", impdat.name);
  p.unipol = impdat.unipol;
  Boolean ok = fncsvscan(pd.path, &p, &imp, &why);
  if (ok && !fndatareplace(FPAT, p.fname)) return;
  if (ok) ok = fncsvconvert(this, pd.path, &p, &imp, &why);
  if (ok) ok = fncsvkeepscaling(&p, imp, &why);
  if (!ok) {
    fnprintmsgnote(MSGNODATA, why.c_str());
    return;
  }
  std::string status = "PATTERN/" + std::string(p.fname) + ".PAT: " + std::to_string(imp.npat) + " patterns";
  if (imp.rounded > 0) status += "; " + fncsvroundedtext(imp.rounded, imp.maxchange);
  wsys::fnsetstatustext(fngethappwnd(), status.c_str());
}
