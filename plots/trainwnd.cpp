#include "plots/trainwnd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "base/wnddat.h"
#include "engine/netbas.h"
#include "engine/sliceplan.h"
#include "engine/trainrun.h"
#include "interchange/csv.h"
#include "plots/lnplot.h"
#include "panels/panels.h"
#include "wsys/qt/draw.h"
#include "wsys/qt/menu.h"
#include "wsys/qt/msgbox.h"
#include "wsys/qt/settings.h"
#include "wsys/qt/window.h"
#include "wsys/queue.h"

using namespace plotcalc;

namespace {

const char* const MSGCAPTION = "Talven Training Message!";
const wsys::Colourtype BLACK = wsys::fnrgb(0, 0, 0);
const wsys::Colourtype WHITE = wsys::fnrgb(255, 255, 255);

// The window's training state as the run of the engine sees it, and back.
Trainruntype fngetrun(const Trainwndclass* wnd) {
  return {wnd->training, wnd->trained, wnd->nit, wnd->er, wnd->errte, wnd->lrnrte};
}

void fnputrun(Trainwndclass* wnd, const Trainruntype& run) {
  wnd->training = run.training;
  wnd->trained = run.trained;
  wnd->nit = run.nit;
  wnd->er = run.er;
  wnd->errte = run.errte;
  wnd->lrnrte = run.lrnrte;
}

}  // namespace

Trainwndclass::Trainwndclass() {
  // Plain data only: the fields of Plotwndclass start with their defaults.
  hbkpen = 0;
  trained = active = training = suspend = F;
  speed = 0;
  due = 0;
  stepreq = logaxis = closeend = finished = stopped = F;
  before.valid = F;
  slicenext = 0;
  fnsliceplanbegin(&sliceplan, 0, 1, 0);
  valpart = F;
  valepocher = 0.0f;
  fnsliceplanbegin(&valplan, 0, 1, 0);
  nit = 0;
  er = errte = lrnrte = 0.0f;
  plst = {0, 0};
  erszx = erszy = 0;
  std::memset(&erplot1, 0, sizeof erplot1);
  std::memset(&erplot2, 0, sizeof erplot2);
  pl2maxcnt = pl2cnt = 1;
  std::memset(&lnplot1, 0, sizeof lnplot1);
  std::memset(&lnplot2, 0, sizeof lnplot2);
  firstok = openfailed = pending = F;
  opendat = nullptr;
  std::memset(&opentrc, 0, sizeof opentrc);
  stepdc = 0;
  stepdcat = 0;
  statusdue = F;
  val = nullptr;
  hvalpen = 0;
}

Trainwndclass::~Trainwndclass() {
  fnfreemarks();
  delete val;
}

void Trainwndclass::fnfreemarks() {
  Lnplottype* lns[2] = {&lnplot1, &lnplot2};
  for (Lnplottype* ln : lns) {
    delete[] ln->marks;
    ln->marks = nullptr;
    ln->nmarks = 0;
  }
}

// ---------------------------------------------------------------- creation

Boolean Trainwndclass::fncreattrainwin(Wnddattype* wnddat, Trcntrltype* trc, Netbasclass* trn) {
  firstok = openfailed = pending = F;
  if (!wnddat || !trc || !trn) return F;
  net = trn;
  // The rule and the validation patterns of the plot settings.
  net->fnsetmethod(&trc->trmethod);
  net->fnsetthreads(trc->threads);
  delete val;
  val = nullptr;
  if (trc->vinpat && trc->voutpat) {
    val = new Validruntype();
    fnvalidbegin(val, trc->vnpat, trc->vinpat, trc->voutpat, trc->patience > 0 ? trc->patience : VALIDPATIENCE);
    fnsliceplanbegin(&valplan, val->npat, net->ninneu, SLICEPLANUS);
  }
  valpart = F;
  trc->vinpat = trc->voutpat = nullptr;
  stopped = F;
  Trainruntype run;
  fntrainrunbegin(&run, net, trc->errte, trc->lrnrte);
  fnputrun(this, run);
  suspend = active = F;
  Netdattype rec;
  net->fngetdat(&rec);
  std::memcpy(netname, rec.netname, sizeof netname);
  netname[sizeof netname - 1] = 0;
  // The handles (needed for the box of a net trained at once, too).
  fntakehandles(wnddat, wnddat->htrmenu, wnddat->htrdocmenu);
  fntakenet(rec);
  opendat = wnddat;
  opentrc = *trc;
  // Large nets train in slices from their first epoch on.
  if (sliceplan.fixed)
    sliceplan.npat = npat;
  else
    fnsliceplanbegin(&sliceplan, npat, ninneu, SLICEPLANUS);
  if (sliceplan.n > 0) {
    // The scheduler runs the first epoch; the window opens after it.
    pending = T;
    return T;
  }
  fnepochpart();
  return fnopenwindow();
}

// After the first epoch: F and no window when it already met the required
// error (firstok T; the net keeps that epoch's weights) or the child could
// not be created (openfailed T).
Boolean Trainwndclass::fnopenwindow() {
  if (!training) {
    firstok = T;
    return F;
  }
  Trcntrltype* trc = &opentrc;
  closeend = trc->closeend ? T : F;
  // The speed of the plot settings; the axis chosen last.
  speed = trc->speed >= 0 && trc->speed < NSPEEDS ? trc->speed : 0;
  logaxis = wsys::fngetsettingnum("trainwnd/logaxis", 0, 0, 1) ? T : F;
  due = wsys::fntickms();
  fninitcelldat(trc);

  std::snprintf(caption, sizeof caption, "Training Net %s", netname);
  fnopenchild(opendat->trainclname);
  if (!hwnd) {
    openfailed = T;
    return F;
  }

  fnsetpaintdat();
  fnsizeprm();
  fnsetmenu(1);
  fnpaint();
  return T;
}

Boolean Trainwndclass::fntrainedatonce() { return firstok; }

Boolean Trainwndclass::fnopenfailed() { return openfailed; }

Handle Trainwndclass::fngethwnd() { return hwnd; }

void Trainwndclass::fntestsetnit(long32 n) { nit = n; }

void Trainwndclass::fntestsetslice(long32 n) { fnsliceplanfix(&sliceplan, npat, n); }
void Trainwndclass::fntestsetvalslice(long32 n) { fnsliceplanfix(&valplan, val ? val->npat : 0, n); }

// ---------------------------------------------------------------- messages

Boolean Trainwndclass::fnhandlecom(uint16_t msg, uint16_t wprm, int32_t lprm) {
  fnshow();
  switch (msg) {
    case wsys::WMCREATE:
      return T;
    case wsys::WMSIZE:
      fnsetsize(lprm & 0xffff, (lprm >> 16) & 0xffff);
      wsys::fninvalidaterect(hwnd, T);  // the class repaints after every size change
      return F;
    case wsys::WMPAINT:
      fnpaint();
      return T;
    case wsys::WMCLOSE:
    case wsys::WMQUERYENDSESSION:
      if (finished)
        return T;  // the controller closes a finished window without asking
      if (fnstopquery())
        trained = suspend = training = F;
      return T;
    case wsys::WMCOMMAND:
      return fncommand(wprm);
    case wsys::WMMDIACTIVATE:
      fnsetmenu(wprm);
      return T;
    default:
      return F;
  }
}

Boolean Trainwndclass::fnstopquery() {
  if (fnprintmsg(3) == wsys::IDNO) return F;
  stopped = T;
  return T;
}

Boolean Trainwndclass::fnmayend() { return !training || fnstopquery() ? T : F; }

Boolean Trainwndclass::fncommand(uint16_t command) {
  fnshow();
  float rate;
  switch (command) {
    case 144:
      if (finished) return T;  // closed by the controller
      if (fnstopquery()) {
        trained = suspend = training = F;
        if (active) wsys::fncheckmenuitem(hmenu, 145, F);
      }
      return T;
    case 145:
      if (finished) return T;
      suspend = suspend ? F : T;
      if (!suspend) stepreq = F;
      fnmenustate();
      wsys::fndrawmenubar(happwnd);
      return T;
    case 146:
      rate = errte;
      if (!finished && fnerrte(hwnd, &rate)) {
        net->fnseterrte(rate);
        errte = rate;
        fnredrawerplots();  // the required error is the bottom of both scales
      }
      return T;
    case 150: case 151: case 152: case 153: case 154:
      if (finished) return T;
      speed = command - 150;
      due = wsys::fntickms();
      wsys::fnsetsettingnum("trainwnd/speed", speed);
      fnmenustate();
      return T;
    case 155:
      if (suspend && training) stepreq = T;
      return T;
    case 156:
      logaxis = logaxis ? F : T;
      wsys::fnsetsettingnum("trainwnd/logaxis", logaxis);
      fnredrawerplots();
      fnmenustate();
      return T;
    case 157: case 158: case 159:
      fnsave(command);
      return T;
    case 147:
      rate = lrnrte;
      if (!finished && fnlrnrte(hwnd, &rate)) {
        net->fnsetlrnrte(rate);
        lrnrte = rate;
      }
      return T;
    default:
      return F;
  }
}

void Trainwndclass::fnredrawerplots() {
  hdc = wsys::fngetdc(hwnd);
  if (erplot1.pl) {
    fnclearer(&erplot1);
    fnplot1();
  }
  if (erplot2.pl) {
    fnclearer(&erplot2);
    fnplot2();
  }
  wsys::fnreleasedc(hwnd, hdc);
  hdc = 0;
}

// The training menu is shared by all training windows: the active one sets it.
void Trainwndclass::fnmenustate() {
  if (!active) return;
  wsys::fncheckmenuitem(hmenu, 145, suspend);
  for (int k = 0; k < NSPEEDS; k++) wsys::fncheckmenuitem(hmenu, (uint16_t)(150 + k), speed == k ? T : F);
  wsys::fncheckmenuitem(hmenu, 156, logaxis);
  const uint16_t running = finished ? wsys::MFGRAYED : wsys::MFENABLED;
  const uint16_t cmds[] = {145, 146, 147, 150, 151, 152, 153, 154};
  for (uint16_t c : cmds) wsys::fnenablemenuitem(hmenu, c, running);
  wsys::fnenablemenuitem(hmenu, 155, suspend && training && !finished ? wsys::MFENABLED : wsys::MFGRAYED);
}

void Trainwndclass::fnsave(uint16_t command) {
  fnshow();
  const char* ext = command == 157 ? ".PNG" : command == 158 ? ".SVG" : ".CSV";
  char path[40];
  Boolean ok = lnplot::fnoutputpath(netname, ext, path, sizeof path);
  if (ok) ok = command == 157 ? fnsavepng(path) : command == 158 ? fnsavesvg(path) : fnsavecsv(path);
  lnplot::fnsavedbox(hwnd, MSGCAPTION, path, ok);
}

Boolean Trainwndclass::fnsavepng(const char* path) {
  fnshow();
  return wsys::fnsavewindowpng(hwnd, path);
}

Boolean Trainwndclass::fnsavesvg(const char* path) {
  fnshow();
  if (!fnbeginsvgdc(path)) return F;
  fnpaintall();
  return fnendsvgdc();
}

Boolean Trainwndclass::fnsavecsv(const char* path) { return fncsvwritecurves(path, history, vhistory); }

void Trainwndclass::fnsetmenu(uint16_t wprm) {
  if (wprm == 1 || wprm == 0) active = wprm == 1 ? T : F;
  if (wprm == 1) fnmenustate();  // item states only: the same before or after the bar is set
  lnplot::fnactivatemenu(wprm, hparwnd, happwnd, hmenu, hdocmenu, happmenu, happdocmenu);
}

int Trainwndclass::fnprintmsg(int msgnr) {
  char text[241];
  unsigned style, sound;
  switch (msgnr) {
    case 1:
      if (val && val->stopped)
        std::snprintf(text, sizeof text,
                      "Training of net %s stopped early after %ld epochs.\nThe lowest validation error, %.5f, "
                      "came at epoch %ld: the net has that epoch's weights.",
                      netname, (long)nit, (double)val->best, (long)val->bestepoch);
      else if (val && val->bestepoch > 0)
        std::snprintf(text, sizeof text,
                      "Training of net %s completed!\nValidation error %.5f, the lowest %.5f at epoch %ld.",
                      netname, (double)val->er, (double)val->best, (long)val->bestepoch);
      else
        std::snprintf(text, sizeof text, "Training of net %s completed!", netname);
      sound = wsys::MBICONASTERISK;
      style = wsys::MBOK | wsys::MBICONINFORMATION;
      break;
    case 2:
      std::snprintf(text, sizeof text,
                    "Max number of iterations reached.\nNet %s is not properly trained!", netname);
      sound = wsys::MBICONEXCLAMATION;
      style = wsys::MBOK | wsys::MBICONEXCLAMATION;
      break;
    case 3:
      // The question says what Yes does to the net.
      std::snprintf(text, sizeof text, "Training of net %s interrupted.\nEnd training?\n%s", netname,
                    before.valid ? "The net goes back to its trained state from before this training."
                                 : "The net keeps the weights reached so far and stays untrained.");
      sound = wsys::MBICONQUESTION;
      style = wsys::MBYESNO | wsys::MBICONQUESTION;
      break;
    default:
      return 0;
  }
  wsys::fnmessagebeep(sound);
  // A net trained at once has no window: its box belongs to the frame.
  return wsys::fnmessagebox(hwnd ? hwnd : happwnd, text, MSGCAPTION, style);
}

void Trainwndclass::fnplotmsg(long32 nr) {
  if (nr == 1) {
    const char* text = pltxt ? "TRAINING" : "TRNG";
    int len = (int)std::strlen(text);
    Pointtype p = fncentretext(clientsz.x, clientsz.y, chsz.x, chsz.y, len);
    fnlabel(p.x, p.y, text, len);
  } else if (nr == 2) {
    Handle oldpen = wsys::fnselectobject(hdc, wsys::fngetstockobject(wsys::WHITEPEN));
    Handle oldbrush = wsys::fnselectobject(hdc, wsys::fngetstockobject(wsys::WHITEBRUSH));
    wsys::fnrectangle(hdc, 0, 0, clientsz.x, clientsz.y);
    wsys::fnselectobject(hdc, oldpen);
    wsys::fnselectobject(hdc, oldbrush);
    Pointtype p = fncentretext(clientsz.x, clientsz.y, chsz.x, chsz.y, 4);
    wsys::fnselectobject(hdc, hfont);
    wsys::fnsetbkmode(hdc, wsys::OPAQUE);
    wsys::fnsetbkcolor(hdc, WHITE);
    wsys::fnsettextcolor(hdc, BLACK);
    wsys::fntextout(hdc, p.x, p.y, "STOP", 4);
  }
}

// ---------------------------------------------------------------- training step

long32 Trainwndclass::fnwaitms(int64_t now) {
  if (finished) return -1;
  if (pending) return 0;
  if (slicenext > 0 || valpart) return 0;
  if (!training) return active ? 0 : -1;
  if (stepreq) return 0;
  if (suspend) return -1;
  if (speed == 0 || due <= now) return 0;
  return (long32)(due - now);
}

Boolean Trainwndclass::fnstays() { return !closeend && hwnd ? T : F; }

void Trainwndclass::fnhandback() {
  if (!net) return;
  fnendslices();
  Trainruntype run = fngetrun(this);
  // Stopped, a net trained before goes back as it was; else it keeps what
  // the training reached.
  if (stopped && before.valid) fntrainrestore(&before, &run, net);
  else fntrainrunend(&run, net);
  before.values.clear();
  before.valid = F;
  net = nullptr;
  inpat = outpat = nullptr;  // released with the net's training state
  Lnplottype* lns[2] = {&lnplot1, &lnplot2};
  for (Lnplottype* ln : lns)
    for (float*& p : ln->lnpprm) p = nullptr;  // the lines keep their last values
  if (!hwnd) return;
  finished = T;
  suspend = stepreq = F;
  std::snprintf(caption, sizeof caption, "Training Net %s (finished)", netname);
  wsys::fnsetwindowtext(hwnd, caption);
  fnmenustate();
  wsys::fndrawmenubar(happwnd);
}

// An epoch in slices is finished before the net goes back, as Suspend and
// Stop take effect at its end: weights, error and count then agree.
void Trainwndclass::fnendslices() {
  if (valpart && net) {
    // So is a validation pass begun, without drawing.
    float e;
    Boolean done = F;
    Trainruntype run = fngetrun(this);
    if (fnvalidturn(T, &done, &e) && done) fnvalidjudge(val, net, &run, e);
    fnputrun(this, run);
    valpart = F;
    history.push_back(valepocher);
    vhistory.push_back(val->er);
  }
  if (slicenext <= 0 || !net) return;
  Trainruntype run = fngetrun(this);
  const Boolean wastraining = training;
  fntrainrunslice(&run, net, MAXIT, &slicenext, npat);
  run.training = wastraining;
  fnputrun(this, run);
  slicenext = 0;
}

namespace {

int64_t fnnowus() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Boolean Trainwndclass::fntrainses() {
  if (finished) return F;
  if (pending) {
    // The first epoch, in slices, before the window opens.
    if (valpart)
      fnvalidslice();
    else
      fnepochpart();
    if (slicenext > 0 || valpart || nit == 0) return F;
    pending = F;
    if (fnopenwindow()) return F;
    if (firstok) fnprintmsg(1);  // trained at once: box 1, and no window
    return T;
  }
  // An epoch in slices goes on: Suspend and Stop take effect at its end.
  if (slicenext > 0) return fnepochpart();
  if (valpart) return fnvalidslice();
  if (suspend && !stepreq) return F;
  if (!training) {
    if (!active) return F;  // reported once the user activates the window
    wsys::fninvalidaterect(hwnd, T);
    fnpaint();
    if (trained)
      fnprintmsg(1);
    else if (nit >= MAXIT)
      fnprintmsg(2);
    return T;
  }
  if (speed != 0 && !stepreq) {
    int64_t now = wsys::fntickms();
    if (now < due) return F;
    due = fnnextdue(due, now, fnpaceinterval(speed));
  }
  stepreq = F;
  return fnepochpart();
}

// A whole epoch, or the next slice of one; the plots follow each epoch.
Boolean Trainwndclass::fnepochpart() {
  Trainruntype run = fngetrun(this);
  if (slicenext > 0) run.training = T;  // a Stop meanwhile ends the run after this epoch
  // The patterns this turn trains: a slice, or 0 for a whole epoch.
  const long32 count = fnsliceplancount(&sliceplan, slicenext);
  const Boolean timed = fnsliceplantimed(&sliceplan);
  const int64_t t0 = timed ? fnnowus() : 0;
  Trainsteptype st = count > 0 ? fntrainrunslice(&run, net, MAXIT, &slicenext, count)
                               : fntrainrunstep(&run, net, MAXIT);
  if (timed && (st == TRSTEPEPOCH || st == TRSTEPSLICE))
    fnsliceplandone(&sliceplan, count > 0 ? count : npat, fnnowus() - t0);
  // Early stopping ends the run as a met error does. A validation pass
  // longer than a slice runs in slices of the next turns.
  const float epocher = run.er;
  Boolean early = F, later = F;
  if (st == TRSTEPEPOCH && val) {
    float e;
    Boolean done = F;
    if (fnsliceplancount(&valplan, 0) > 0)
      later = T;
    else if (fnvalidturn(F, &done, &e) && done)
      early = fnvalidjudge(val, net, &run, e);
  }
  // A Stop meanwhile ends the run; so does a first epoch good enough.
  if ((st == TRSTEPSLICE || st == TRSTEPEPOCH) && !training) run.training = F;
  fnputrun(this, run);
  if (later) {
    valpart = T;
    valepocher = epocher;
  } else if (st == TRSTEPEPOCH) {
    fnepochshown(epocher, early);
  } else if (st == TRSTEPMET || st == TRSTEPLIMIT || st == TRSTEPFAIL) {
    fnfinalupdate();
  }
  return F;
}

// One slice of the validation pass, as its plan says (rest: all that is left).
Boolean Trainwndclass::fnvalidturn(Boolean rest, Boolean* done, float* e) {
  const long32 count = rest ? 0 : fnsliceplancount(&valplan, val->next);
  const long32 left = val->npat - val->next;
  const Boolean timed = fnsliceplantimed(&valplan);
  const int64_t t0 = timed ? fnnowus() : 0;
  const Boolean ok = fnvalidpart(val, net, count, done, e);
  if (ok && timed) fnsliceplandone(&valplan, count > 0 && count < left ? count : left, fnnowus() - t0);
  return ok;
}

Boolean Trainwndclass::fnvalidslice() {
  float e;
  Boolean done = F;
  const Boolean ok = fnvalidturn(F, &done, &e);
  if (ok && !done) return F;
  valpart = F;
  Trainruntype run = fngetrun(this);
  const Boolean early = ok && fnvalidjudge(val, net, &run, e) ? T : F;
  fnputrun(this, run);
  fnepochshown(valepocher, early);
  return F;
}

void Trainwndclass::fnepochshown(float epocher, Boolean early) {
  history.push_back(epocher);
  if (val) vhistory.push_back(val->er);
  if (early)
    fnfinalupdate();
  else if (hwnd)
    fnstep();
}

namespace {

const int64_t SHOWMS = 20;  // longest time the steps' drawing stays unshown

int64_t fnnowms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The device context is taken on the first drawing of a step (most steps of
// plots with slow update rates draw nothing) and kept for the next steps.
void Trainwndclass::fnneeddc() {
  if (!stepdc) {
    stepdc = wsys::fngetdc(hwnd);
    stepdcat = fnnowms();
  }
  hdc = stepdc;
}

void Trainwndclass::fnshow() {
  Lnplottype* lns[2] = {&lnplot1, &lnplot2};
  for (Lnplottype* ln : lns) {
    if (stepdc && ln->due && ln->plln) {
      hdc = stepdc;
      if (ln->regions)
        fnplotlnbody(ln);
      else
        fnplotpatN(ln);
      hdc = 0;
    }
    ln->due = F;
  }
  if (stepdc && statusdue) {
    // The counters are written once per showing, not at every step.
    hdc = stepdc;
    fnstatusline();
    hdc = 0;
  }
  statusdue = F;
  if (stepdc) wsys::fnreleasedc(hwnd, stepdc);
  stepdc = 0;
}

void Trainwndclass::fnstep() {
  // Error plot 1.
  if (erplot1.errate == 1) {
    fnrecord(&erplot1);
    if (erplot1.pl) {
      fnneeddc();
      fnupdtpl1();
    }
    erplot1.errate = erplot1.eruprate;
  } else if (erplot1.errate != 0) {
    erplot1.errate--;
  }
  // Error plot 2 (errate2 is 1 whenever it is in use).
  if (erplot2.errate == 1) {
    if (pl2cnt == 1) {
      fnrecord(&erplot2);
      if (erplot2.pl) {
        fnneeddc();
        fnupdtpl2();
      } else if (erplot2.erpl.npler > fnshownmax(erszx)) {
        fnupdter2();
      }
      pl2cnt = pl2maxcnt;
    } else {
      pl2cnt--;
    }
  }
  // Line plots.
  Lnplottype* lns[2] = {&lnplot1, &lnplot2};
  for (Lnplottype* ln : lns) {
    if (ln->lnrate == 1) {
      if (ln->plln && ln->regions) {
        // The map is drawn once per showing, with the lines of that moment.
        fnneeddc();
        for (int i = 0; i < 3 * ln->nln; i++)
          if (ln->lnpprm[i]) ln->lnprm[i] = *ln->lnpprm[i];
        ln->due = T;
      } else if (ln->plln) {
        fnneeddc();
        fnplotdeclnN(ln);
        // The markers the erased lines crossed: drawn again when shown.
        if (ln->plpat) ln->due = T;
      }
      ln->lnrate = ln->lnuprate;
    } else if (ln->lnrate != 0) {
      ln->lnrate--;
    }
  }
  hdc = 0;
  // Paced and single steps are shown at once: no next step comes soon.
  if (stepdc && (speed != 0 || suspend || fnnowms() - stepdcat >= SHOWMS)) fnshow();
}

void Trainwndclass::fnfinalupdate() {
  fnneeddc();
  if (erplot1.pl) fnupdtpl1();
  if (erplot2.pl) fnupdtpl2();
  Lnplottype* lns[2] = {&lnplot1, &lnplot2};
  for (Lnplottype* ln : lns) {
    if (ln->plln && ln->regions) {
      fnplotlnbody(ln);
      ln->due = F;
    } else if (ln->plln) {
      fnplotdeclnN(ln);
      if (ln->plpat) fnplotpatN(ln);
    }
  }
  if (!active) fnplotmsg(2);
  hdc = 0;
  fnshow();
}

// The top of an error plot's scale at its start: the current error, or the
// validation error when that is higher.
float Trainwndclass::fnscaletop() { return val && val->er > er ? val->er : er; }

void Trainwndclass::fnrecord(Erplottype* ep) {
  fnringput(&ep->erpl, fnclampval(er, errte, ep->biger));
  fnringput(&ep->verpl, val ? fnclampval(val->er, errte, ep->biger) : 0.0f);
  ep->lastep = nit;
}

// ---------------------------------------------------------------- closing

Boolean Trainwndclass::fnclose(Boolean shutdown) {
  if (!net && !hwnd) return T;  // never created, or closed: nothing to store or destroy
  fnshow();
  if (!shutdown && !fnmayend()) return F;
  fnhandback();
  fndeleteobjects();
  fnfreemarks();
  if (hwnd) {
    // The frame gets its own menu back; another child that becomes active sets its own.
    if (active) fnsetmenu(0);
    wsys::fnmdidestroy(hparwnd, hwnd);
    hwnd = 0;
  }
  net = nullptr;
  return T;
}

void Trainwndclass::fndeleteobjects() {
  Handle* objs[6] = {&hfont, &haxepen, &hcurvepen, &hbkpen, &hbkbrush, &hvalpen};
  for (Handle* h : objs) {
    if (*h) wsys::fndeleteobject(*h);  // the stock font: deleting it does nothing
    *h = 0;
  }
}

// ---------------------------------------------------------------- cells and layout

void Trainwndclass::fninitcelldat(Trcntrltype* trc) {
  erplot1.eruprate = erplot2.eruprate = 0;
  lnplot1.lnuprate = lnplot2.lnuprate = 0;
  Celltype* cells[4] = {&cell1, &cell2, &cell3, &cell4};
  for (Celltype* c : cells) *c = NOPL;
  if (trc->graphics) {
    int k = 0;
    for (int i = 0; i < 4; i++) {
      Celldattype* cd = &trc->celldat[i];
      if (cd->cell == ERPL1 || cd->cell == ERPL2 || cd->cell == LNPL) {
        *cells[k++] = cd->cell;
        fnsetcelldat(cd);
      }
    }
  }
  erplot1.errate = erplot1.eruprate;
  erplot2.errate = erplot2.eruprate;
  lnplot1.lnrate = lnplot1.lnuprate;
  lnplot2.lnrate = lnplot2.lnuprate;
}

// An update rate as the 16-bit count it is used as; a rate below 1 would
// never come round and is taken as 1.
static int fnrate(long32 updtrate) {
  if (updtrate < 1) return 1;
  return updtrate > 32767 ? 32767 : (int)updtrate;
}

void Trainwndclass::fnsetcelldat(Celldattype* celldat) {
  switch (celldat->cell) {
    case ERPL1:
      erplot1.eruprate = fnrate(celldat->updtrate);
      erplot1.pl = T;
      erplot1.biger = fnscaletop();
      erplot1.epoch0 = erplot1.lastep = nit;
      fnringstart(&erplot1.erpl, er);
      fnringstart(&erplot1.verpl, val ? val->er : 0.0f);
      break;
    case ERPL2:
      erplot2.eruprate = 1;  // the cell's rate is ignored
      erplot2.pl = T;
      erplot2.biger = fnscaletop();
      erplot2.epoch0 = erplot2.lastep = nit;
      fnringstart(&erplot2.erpl, er);
      fnringstart(&erplot2.verpl, val ? val->er : 0.0f);
      pl2maxcnt = 1;
      pl2cnt = 1;
      break;
    case LNPL: {
      Lnplottype* ln = lnplot1.lnuprate == 0 ? &lnplot1 : &lnplot2;
      ln->lnuprate = fnrate(celldat->updtrate);
      ln->plln = T;
      ln->hid = celldat->nlay != 0 ? T : F;
      ln->plpat = celldat->pat ? T : F;
      if (ln->plpat) {
        ln->patin1 = celldat->in1;
        ln->patin2 = celldat->in2;
        ln->patout = celldat->out;
        // Never read outside a pattern row; the copy outlives the net's patterns.
        delete[] ln->marks;
        ln->marks = lnplot::fncopymarks(inpat, outpat, npat, ninneu, noutneu, ln->patin1,
                                        ln->patin2, ln->patout);
        ln->nmarks = ln->marks ? npat : 0;
        if (!ln->marks) ln->plpat = F;
      }
      fnsetlinedat(ln, celldat);
      ln->regions = celldat->regions && ln->nln > 0 && ln->lnpprm[0] ? T : F;
      break;
    }
    default:
      break;
  }
}

void Trainwndclass::fnsetlinedat(Lnplottype* ln, Celldattype* celldat) {
  Netdattype rec;
  net->fngetdat(&rec);
  ln->nln = 0;
  long32 nlay = celldat->nlay;
  if (!fninrange(nlay, 0, rec.nhidlay) || !fninrange(celldat->nln, 0, MAXDECLN)) return;
  Neulisttype* target;
  if (nlay == rec.nhidlay)
    target = rec.outlist;  // also the input layer of a net without hidden layers
  else
    target = rec.hidlist[nlay];  // hidden layer nlay + 1
  ln->nln = (int)celldat->nln;
  for (int i = 0; i < ln->nln; i++) {
    float** p = &ln->lnpprm[3 * i];
    const long32* io = &celldat->inout[3 * i];
    Neurontype* n = lnplot::fnlayerneuron(target, io[2]);
    p[0] = n ? lnplot::fninputweight(n, io[0]) : nullptr;
    p[1] = n ? lnplot::fninputweight(n, io[1]) : nullptr;
    p[2] = n ? &n->thres : nullptr;
    if (!p[0] || !p[1]) p[0] = p[1] = p[2] = nullptr;  // numbers past a list: no line
    if (i == 0 && n) {
      ln->regfunc = n->func;
      ln->regunipol = n->unipol;
    }
    for (int j = 0; j < 3; j++) ln->lnprm[3 * i + j] = p[j] ? *p[j] : 0.0f;
  }
}

void Trainwndclass::fnsetpaintdat() {
  fnpaintobjects(&hbkpen);
  hvalpen = wsys::fncreatepen(wsys::PSSOLID, 1, wsys::fnrgb(0, 200, 255));
}

void Trainwndclass::fnsetsize(int xsz, int ysz) {
  clientsz.x = xsz;
  clientsz.y = ysz;
  fnsizeprm();
}

void Trainwndclass::fnsizeprm() {
  const Celltype cells[4] = {cell1, cell2, cell3, cell4};
  Gridtype g = fngridprm();
  erplot1.pl = erplot2.pl = lnplot1.plln = lnplot2.plln = F;
  for (int k = 0; k < 4; k++) {
    int x, y;
    if (!fncellcorner(g, k, &x, &y)) continue;
    Erplottype* ep = cells[k] == ERPL1 ? &erplot1 : cells[k] == ERPL2 ? &erplot2 : nullptr;
    if (ep) {
      ep->pl = T;
      ep->xdif = x;
      ep->ydif = y;
    } else if (cells[k] == LNPL) {
      Lnplottype* ln = !lnplot1.plln ? &lnplot1 : !lnplot2.plln ? &lnplot2 : nullptr;
      if (ln) {
        ln->plln = T;
        ln->xlndif = x;
        ln->ylndif = y;
      }
    }
  }
  // The error geometry at every layout: an unplaced error plot 2 is
  // compacted against the width it would have.
  Areatype ea = fnergeom(plszx, plszy, chsz.x, chsz.y, pltxt);
  plst = ea.st;
  erszx = ea.szx;
  erszy = ea.szy;
  if (erplot1.errate != 0 && erplot1.erpl.npler > fnshownmax(erszx)) {
    // Narrower (Tile, Cascade): the newest values that fill half the width
    // stay on the scale they were drawn on, so the repaint shows a curve.
    erplot1.erpl.npler = fnshownmax(erszx) / 2;
    erplot1.verpl.npler = erplot1.erpl.npler;
    erplot1.epoch0 = erplot1.lastep - (long32)erplot1.erpl.npler * erplot1.eruprate;
  }
  if (erplot2.errate != 0 && erplot2.erpl.npler > fnshownmax(erszx)) fnupdter2();
}

// ---------------------------------------------------------------- painting

void Trainwndclass::fnpaint() {
  fnshow();
  hdc = wsys::fnbeginpaint(hwnd);
  fnpaintall();
  wsys::fnendpaint(hwnd, hdc);
  hdc = 0;
}

void Trainwndclass::fnpaintall() {
  if (erplot1.pl) fnplot1();
  if (erplot2.pl) fnplot2();
  if (lnplot1.plln) fnplotln1();
  if (lnplot2.plln) fnplotln2();
  if (!erplot1.pl && !erplot2.pl && !lnplot1.plln && !lnplot2.plln) fnplotmsg(1);
}

void Trainwndclass::fnlabel(int x, int y, const char* text, int len) {
  lnplot::fnlabel(hdc, hfont, x, y, text, len);
}

void Trainwndclass::fnline(int x1, int y1, int x2, int y2) { lnplot::fnline(hdc, x1, y1, x2, y2); }

void Trainwndclass::fnline3(int x1, int y1, int x2, int y2, int x3, int y3) {
  lnplot::fnline3(hdc, x1, y1, x2, y2, x3, y3);
}

void Trainwndclass::fnplot1() { fnplotter(&erplot1, "Error plot 1"); }

void Trainwndclass::fnplot2() {
  fnplotter(&erplot2, "Error plot 2");
  fnstatusline();
}

void Trainwndclass::fnplot2curve() { fnplotcurve(&erplot2); }

Scaletype Trainwndclass::fnscale(const Erplottype* ep) {
  float low = fnringlow(&ep->erpl);
  if (val) {
    plotcalc::Ringtype* v = const_cast<plotcalc::Ringtype*>(&ep->verpl);
    v->npler = ep->erpl.npler;  // the two rings are written together
    float vl = fnringlow(v);
    if (vl < low) low = vl;
  }
  return fnshownscale(ep->biger, errte, low, logaxis);
}

// The values at both ends of the error axis; a shorter label leaves nothing
// of the longer one behind.
void Trainwndclass::fnaxislabels(Erplottype* ep) {
  const int chx = chsz.x, chy = chsz.y;
  const int x0 = ep->xdif + plst.x;
  const Scaletype sc = fnscale(ep);
  const int ys[2] = {ep->ydif + plst.y - chy / 2, ep->ydif + plst.y + erszy - chy / 2};
  for (int i = 0; i < 2; i++) {
    char buf[81];
    wsys::Recttype lr = {ep->xdif, ys[i], x0 - 1, ys[i] + chy};
    wsys::fnfillrect(hdc, &lr, hbkbrush);
    // The characters that fit between the window's left edge and the axis.
    const int room = std::max(1, std::min((int)sizeof buf, (x0 - chx / 2 - 2 - ep->xdif) / std::max(1, chx) + 1));
    const int len = i == 0 ? fnfmtaxis(sc.top, sc.bottom, buf, room) : fnfmtaxis(sc.bottom, sc.top, buf, room);
    fnlabel(x0 - chx / 2 - len * chx - 2, ys[i], buf, len);
  }
}

// The epochs at the origin and at the end of the time axis, before "It.".
void Trainwndclass::fnepochlabels(Erplottype* ep) {
  if (!pltxt) return;
  const int chx = chsz.x, chy = chsz.y;
  const int x0 = ep->xdif + plst.x, xr = x0 + erszx;
  const int y = ep->ydif + plst.y + erszy + axdif + chy / 4;
  const long32 step = ep == &erplot1 ? ep->eruprate : pl2maxcnt;
  wsys::Recttype r = {ep->xdif, y, xr - 3 * chx, y + chy};
  wsys::fnfillrect(hdc, &r, hbkbrush);
  char buf[32];
  int len = std::snprintf(buf, sizeof buf, "%ld", (long)ep->epoch0);
  fnlabel(x0 - (len * chx) / 2 > ep->xdif ? x0 - (len * chx) / 2 : ep->xdif, y, buf, len);
  int lenr = std::snprintf(buf, sizeof buf, "%ld", (long)(ep->epoch0 + (long32)erszx * step));
  if ((len + lenr + 6) * chx < erszx) fnlabel(xr - 4 * chx - lenr * chx, y, buf, lenr);
}

// A sample of the curve and what it is, at the right of the title row.
void Trainwndclass::fnerlegend(Erplottype* ep) {
  const int chx = chsz.x, chy = chsz.y;
  const char* text = logaxis ? "error, log" : "error";
  const int len = (int)std::strlen(text);
  const char* vtext = "validation";
  const int vlen = val ? (int)std::strlen(vtext) : -4;
  if (erszx < 12 * chx + 2 * (len + vlen + 8) * chx) return;
  const int x0 = ep->xdif + plst.x, xr = x0 + erszx;
  const int y = ep->ydif + chy / 4;
  const int xt = xr - len * chx;
  wsys::fnselectobject(hdc, hcurvepen);
  fnline(xt - 3 * chx, y + chy / 2, xt - chx, y + chy / 2);
  fnlabel(xt, y, text, len);
  if (!val) return;
  const int xv = xt - 4 * chx - vlen * chx;
  wsys::fnselectobject(hdc, hvalpen);
  fnline(xv - 3 * chx, y + chy / 2, xv - chx, y + chy / 2);
  fnlabel(xv, y, vtext, vlen);
}

void Trainwndclass::fnplotter(Erplottype* ep, const char* title) {
  const int chx = chsz.x, chy = chsz.y;
  const int x0 = ep->xdif + plst.x, y0 = ep->ydif + plst.y;
  const int xr = x0 + erszx, yb = y0 + erszy;
  if (pltxt) {
    fnlabel(x0 + (erszx - 12 * chx) / 2, ep->ydif + chy / 4, title, 12);
    fnerlegend(ep);
    fnaxislabels(ep);
    fnlabel(xr - 3 * chx, yb + axdif + chy / 4, "It.", 3);
    fnepochlabels(ep);
    wsys::fnselectobject(hdc, haxepen);
    fnline3(x0 - 4, y0 - axdif + 4, x0, y0 - axdif, x0 + 5, y0 - axdif + 5);
    fnline(x0, y0 - axdif, x0, yb + (3 * axdif) / 2);
    fnline(x0 - 3, y0, x0 + 4, y0);
    fnline(x0 - 3, yb, x0 + 4, yb);
    fnline3(x0 - axdif / 2, yb + axdif, xr, yb + axdif, xr - 5, yb + axdif - 5);
    fnline(xr, yb + axdif, xr - 5, yb + axdif + 5);
  } else {
    wsys::fnselectobject(hdc, haxepen);
    fnline3(x0 - 3, y0 + 3, x0, y0, x0 + 4, y0 + 4);
    fnline(x0, y0, x0, yb + axdif / 2);
    fnline3(x0 - axdif / 2, yb, xr, yb, xr - 4, yb - 4);
    fnline(xr, yb, xr - 4, yb + 4);
  }
  fnplotcurve(ep);
}

void Trainwndclass::fnplotcurve(Erplottype* ep) {
  const int x0 = ep->xdif + plst.x, y0 = ep->ydif + plst.y;
  wsys::fnselectobject(hdc, hcurvepen);
  wsys::fnmoveto(hdc, x0, y0);
  const Scaletype sc = fnscale(ep);
  // From the oldest shown value (age npler) on.
  wsys::fnmoveto(hdc, x0, fnerpix(fnringage(&ep->erpl, ep->erpl.npler), sc, y0, erszy));
  for (int k = 1; k <= ep->erpl.npler; k++)
    wsys::fnlineto(hdc, x0 + k, fnerpix(fnringshown(&ep->erpl, k), sc, y0, erszy));
  if (!val) return;
  Ringtype* v = &ep->verpl;
  v->npler = ep->erpl.npler;
  wsys::fnselectobject(hdc, hvalpen);
  wsys::fnmoveto(hdc, x0, fnerpix(fnringage(v, v->npler), sc, y0, erszy));
  for (int k = 1; k <= v->npler; k++) wsys::fnlineto(hdc, x0 + k, fnerpix(fnringshown(v, k), sc, y0, erszy));
}

void Trainwndclass::fnclearer(Erplottype* ep) {
  const int x0 = ep->xdif + plst.x, y0 = ep->ydif + plst.y;
  // The rectangle leaves out its right and bottom edges; one column more
  // takes the curve's last column (x0 + erszx) too. The bottom row carries
  // the x axis of a plot without texts and stays.
  wsys::fnselectobject(hdc, hbkpen);
  wsys::fnselectobject(hdc, hbkbrush);
  wsys::fnrectangle(hdc, x0 + 1, y0, x0 + erszx + 1, y0 + erszy);
}

void Trainwndclass::fnredrawaxes(Erplottype* ep) {
  const int x0 = ep->xdif + plst.x, y0 = ep->ydif + plst.y;
  const int xr = x0 + erszx, yb = y0 + erszy;
  if (pltxt) {
    fnaxislabels(ep);
    fnepochlabels(ep);
    wsys::fnselectobject(hdc, haxepen);
    fnline(x0, y0, x0, yb);
    fnline(x0 - 3, y0, x0 + 4, y0);
    fnline(x0 - 3, yb, x0 + 4, yb);
  } else {
    wsys::fnselectobject(hdc, haxepen);
    fnline(x0, y0, x0, yb);
    fnline(x0, y0, x0 + 4, y0 + 4);
    fnline(xr, yb, xr - 4, yb - 4);
  }
}

void Trainwndclass::fnupdtpl(Erplottype* ep) {
  const int x0 = ep->xdif + plst.x, y0 = ep->ydif + plst.y;
  const Ringtype* r = &ep->erpl;
  const Scaletype sc = fnscale(ep);
  wsys::fnselectobject(hdc, hcurvepen);
  fnline(x0 + r->npler - 1, fnerpix(fnringage(r, 1), sc, y0, erszy), x0 + r->npler,
         fnerpix(fnringage(r, 0), sc, y0, erszy));
  if (!val) return;
  const Ringtype* v = &ep->verpl;
  wsys::fnselectobject(hdc, hvalpen);
  fnline(x0 + r->npler - 1, fnerpix(fnringage(v, 1), sc, y0, erszy), x0 + r->npler,
         fnerpix(fnringage(v, 0), sc, y0, erszy));
}

void Trainwndclass::fnupdtpl1() {
  if (erplot1.erpl.npler > fnshownmax(erszx)) {
    // Full: restart with the current error at the top; no curve yet.
    erplot1.erpl.npler = 0;
    erplot1.biger = fnscaletop();
    erplot1.epoch0 = nit;
    fnclearer(&erplot1);
    fnredrawaxes(&erplot1);
  } else {
    fnupdtpl(&erplot1);
  }
}

void Trainwndclass::fnupdtpl2() {
  if (erplot2.erpl.npler > fnshownmax(erszx)) {
    fnupdter2();
    fnclearer(&erplot2);
    fnredrawaxes(&erplot2);
    fnplot2curve();
  } else {
    fnupdtpl(&erplot2);
  }
  statusdue = T;
}

void Trainwndclass::fnupdter2() {
  fncompact(&erplot2.erpl, erszx);
  fncompact(&erplot2.verpl, erszx);
  pl2maxcnt *= 2;
  pl2cnt = pl2maxcnt;
}

void Trainwndclass::fnstatusline() {
  if (!pltxt) return;
  char buf[81];
  int y = fnstatusy(clientsz.y, chsz.y);
  int len = std::snprintf(buf, sizeof buf, "Iterations: %i", (int)nit);
  int x = fnstatusleft(clientsz.x, chsz.x, len);
  if (x >= 0) fnlabel(x, y, buf, len);
  len = fnfmterror(er, buf, sizeof buf);
  x = fnstatusright(clientsz.x, chsz.x, len);
  if (x >= 0) fnlabel(x, y, buf, len);
}

// ---------------------------------------------------------------- line plots

void Trainwndclass::fnplotln1() { fnplotln(&lnplot1); }
void Trainwndclass::fnplotln2() { fnplotln(&lnplot2); }
void Trainwndclass::fnplotdecln1() { fnplotdeclnN(&lnplot1); }
void Trainwndclass::fnplotdecln2() { fnplotdeclnN(&lnplot2); }
void Trainwndclass::fnplotpat1() { fnplotpatN(&lnplot1); }
void Trainwndclass::fnplotpat2() { fnplotpatN(&lnplot2); }

lnplot::Lnviewtype Trainwndclass::fnlnview(const Lnplottype* ln, int xdif, int ydif) {
  return fnlnviewat(xdif, ydif, ln ? ln->ylndif : 0);
}

void Trainwndclass::fnplotln(Lnplottype* ln) {
  const lnplot::Lntitletype t = {ln->plpat, ln->hid, ln->patout, ln->patin1, ln->patin2};
  const lnplot::Lnviewtype v = fnlnview(ln, ln->xlndif + pllnst.x, ln->ylndif + pllnst.y);
  lnplot::fnlnframe(v, t);
  lnplot::fnlnlegend(v, ln->plpat, ln->regions, highcol, lowcol);
  if (ln->regions) {
    for (int i = 0; i < 3 * ln->nln; i++)
      if (ln->lnpprm[i]) ln->lnprm[i] = *ln->lnpprm[i];
    fnplotlnbody(ln);
    return;
  }
  fnplotdeclnN(ln);
  if (ln->plpat) fnplotpatN(ln);
}

// The map under the lines as they were last read, then the lines and markers.
void Trainwndclass::fnplotlnbody(Lnplottype* ln) {
  const int xl = ln->xlndif + pllnst.x, yl = ln->ylndif + pllnst.y;
  lnplot::fnregions(fnlnview(ln, xl, yl), ln->lnprm[0], ln->lnprm[1], ln->lnprm[2], ln->regfunc,
                    ln->regunipol);
  wsys::fnselectobject(hdc, hcurvepen);
  for (int i = 0; i < 3 * ln->nln; i += 3) fnplotdecln(ln->lnprm[i], ln->lnprm[i + 1], ln->lnprm[i + 2], xl, yl);
  if (ln->plpat) fnplotpatN(ln);
}

void Trainwndclass::fnplotdeclnN(Lnplottype* ln) {
  const int xl = ln->xlndif + pllnst.x, yl = ln->ylndif + pllnst.y;
  const int n = 3 * ln->nln;
  wsys::fnselectobject(hdc, hbkpen);  // erase the lines drawn last time
  for (int i = 0; i < n; i += 3) fnplotdecln(ln->lnprm[i], ln->lnprm[i + 1], ln->lnprm[i + 2], xl, yl);
  for (int i = 0; i < n; i++)
    if (ln->lnpprm[i]) ln->lnprm[i] = *ln->lnpprm[i];
  wsys::fnselectobject(hdc, hcurvepen);
  for (int i = 0; i < n; i += 3) fnplotdecln(ln->lnprm[i], ln->lnprm[i + 1], ln->lnprm[i + 2], xl, yl);
}

void Trainwndclass::fnplotdecln(float w1, float w2, float th, int xdif, int ydif) {
  lnplot::fndecln(fnlnview(nullptr, xdif, ydif), w1, w2, th);
}

void Trainwndclass::fnplotpatN(Lnplottype* ln) {
  if (!ln->plpat || !ln->marks) return;
  const lnplot::Lnviewtype v = fnlnview(ln, ln->xlndif + pllnst.x, ln->ylndif + pllnst.y);
  for (long32 i = 0; i < ln->nmarks; i++) {
    const float* m = &ln->marks[3 * i];
    lnplot::fnpatmark(v, m[0], m[1], m[2], highcol, lowcol);
  }
}
