#include "store/netops.h"

#include "engine/kinds/kindrun.h"
#include "store/failure.h"
#include <cstring>

namespace {

// Numbered messages of these steps.
const int MSGHEAD = 3;          // net file head unreadable
const int MSGNOREMOVE = 7;      // net not removable
const int MSGNOBUILD = 9;       // construction failed
const int MSGNODESC = 11;       // net description unavailable
const int MSGTRAINSTATE = 20;   // loaded training state not stored
const int MSGNOTRAINPAT = 21;   // training patterns not loaded
const int MSGNOINPPAT = 23;     // input patterns not loaded
const int MSGNORESULT = 24;     // result patterns not saved
const int MSGNOTRAINRES = 25;   // training results not stored
const int MSGNOPATGIVEN = 27;   // patterns not given to the net
const int MSGNOSAVESTATE = 34;  // saved state not stored

// Busy texts.
const long32 BUSYBUILD = 1;
const long32 BUSYLOAD = 2;
const long32 BUSYTRAIN = 3;
const long32 BUSYTEST = 4;
const long32 BUSYSAVE = 5;
const long32 BUSYOFF = 0;

void fnmsg(Netopstype* ops, int n) {
  if (ops->msg) ops->msg(n);
}

void fnbusy(Netopstype* ops, long32 state) {
  if (ops->busy) ops->busy(state);
}

// T when ok, else F after message n.
Boolean fnormsg(Netopstype* ops, Boolean ok, int n) {
  if (ok) return T;
  fnmsg(ops, n);
  return F;
}

// Removes the net defined during a failed load or build.
void fnremove(Netopstype* ops, long32 netnr) {
  if (!ops->reg->fndelnet(netnr)) fnmsg(ops, MSGNOREMOVE);
}

// Builds the defined net with the build seed (-1: none); on failure the net
// is removed.
Boolean fnbuildstep(Netopstype* ops, Netdattype* netdat, long32 seed) {
  fnbusy(ops, BUSYBUILD);
  fnsetbuildseed(seed);
  Boolean ok = ops->reg->fnbuildnet(netdat);
  fnsetbuildseed(-1);
  fnbusy(ops, BUSYOFF);
  if (ok) return T;
  fnmsg(ops, MSGNOBUILD);
  fnremove(ops, netdat->netnr);
  return F;
}

// The saved state of net netdat->netnr becomes saved; on failure the net is
// removed when remove is T.
Boolean fnmarksaved(Netopstype* ops, Netdattype* netdat, Boolean saved, Boolean remove) {
  netdat->saved = saved;
  if (ops->reg->fnsetsave(netdat)) return T;
  fnmsg(ops, MSGNOSAVESTATE);
  if (remove) fnremove(ops, netdat->netnr);
  return F;
}

// The arrays of a failed test run: they belong to the record until the
// result writer would have released them.
void fnreleasetestpat(Netdattype* netdat) {
  Memclass::fnsysfree(reinterpret_cast<char*>(netdat->inpat));
  Memclass::fnsysfree(reinterpret_cast<char*>(netdat->outpat));
  netdat->inpat = nullptr;
  netdat->outpat = nullptr;
  netdat->npat = 0;
}

}  // namespace

Boolean fnopload(Netopstype* ops, Netdattype* netdat) {
  fnbusy(ops, BUSYLOAD);
  Boolean ok = ops->fs->fnloadnethead(netdat);
  fnbusy(ops, BUSYOFF);
  if (!fnormsg(ops, ok, MSGHEAD)) return F;
  if (!fnormsg(ops, ops->reg->fndefnet(netdat), MSGNODESC)) return F;
  // The weights come from the file: the seed of the last built net stays.
  const long32 seed = fnlastseed();
  Boolean built = fnbuildstep(ops, netdat, -1);
  fnsetlastseed(seed);
  if (!built) return F;
  if (!fnormsg(ops, ops->reg->fngetnetdat(netdat), MSGNODESC)) return F;
  fnbusy(ops, BUSYLOAD);
  ok = ops->fs->fnloadnet(netdat);
  fnbusy(ops, BUSYOFF);
  if (!ok) {
    fnremove(ops, netdat->netnr);
    return F;
  }
  // The record holds the file's rates when it has them, else the net's own:
  // either way the net keeps what its file says.
  Netbasclass* net = ops->reg->fngetnet(netdat->netnr);
  if (net) {
    net->fnsetlrnrte(netdat->lrnrte);
    net->fnseterrte(netdat->errte);
    net->fnsetmethod(&netdat->trmethod);
  }
  if (!ops->reg->fnputtrainres(netdat)) {
    fnmsg(ops, MSGTRAINSTATE);
    fnremove(ops, netdat->netnr);
    return F;
  }
  return fnmarksaved(ops, netdat, T, T);
}

Boolean fnopbuild(Netopstype* ops, Netdattype* netdat) {
  if (!fnbuildstep(ops, netdat, netdat->seed)) return F;
  return fnmarksaved(ops, netdat, F, T);
}

Boolean fnopsave(Netopstype* ops, Netdattype* netdat) {
  fnbusy(ops, BUSYSAVE);
  Boolean ok = ops->fs->fnsavenet(netdat);
  fnbusy(ops, BUSYOFF);
  if (!ok) return F;
  return fnmarksaved(ops, netdat, T, F);
}

Boolean fnoptrainpat(Netopstype* ops, Netdattype* netdat) {
  if (!fnormsg(ops, ops->reg->fngetnetdat(netdat), MSGNODESC)) return F;
  if (!fnormsg(ops, ops->fs->fnloadtrainpat(netdat), MSGNOTRAINPAT)) return F;
  if (!ops->reg->fnputtrainpat(netdat)) {
    fnmsg(ops, MSGNOPATGIVEN);
    fnopgiveback(ops, netdat);
    return F;
  }
  // What the file holds must suit the kind (exemplar count, binary values).
  Netbasclass* net = ops->reg->fngetnet(netdat->netnr);
  if (net && net->nettp == KOHONEN) net->kindpar.nclass = netdat->kindpar.nclass;
  const char* why = net ? fnkindpaterror(net) : nullptr;
  if (why) {
    char path[81];
    ops->fs->fnfgetpath(path, FPAT, netdat->netname);
    fnsetfailure(path, 0, why);
    fnmsg(ops, MSGNOTRAINPAT);
    fnopgiveback(ops, netdat);
    return F;
  }
  return T;
}

Boolean fnoptrainepochs(Netopstype* ops, Netdattype* netdat, long32 epochs, Kindruntype* run,
                        std::vector<float>* errors) {
  Netbasclass* net = ops->reg->fngetnet(netdat->netnr);
  if (!net) {
    fnmsg(ops, MSGNODESC);
    return F;
  }
  fnbusy(ops, BUSYTRAIN);
  fnkindrunbegin(run, net, epochs);
  Trainsteptype st;
  while ((st = fnkindrunstep(run, net)) == TRSTEPEPOCH)
    if (errors) errors->push_back(run->er);
  fnkindrunend(run, net);
  fnbusy(ops, BUSYOFF);
  if (!fnormsg(ops, ops->reg->fngetnetdat(netdat), MSGNODESC)) return F;
  return st == TRSTEPIDLE ? F : T;
}

Boolean fnoppatfile(Fileclass* fs, const Netdattype* netdat, const char* name, long32* npat,
                    float** inpat, float** outpat) {
  Netdattype d = *netdat;
  std::memset(d.netname, 0, sizeof d.netname);
  std::strncpy(d.netname, name, NETNAMELEN);
  d.inpat = d.outpat = nullptr;
  d.npat = 0;
  // A longer name is no pattern name: said with the name as typed.
  if (std::strlen(name) > NETNAMELEN) {
    fnsetfailure("", 0, ("\"" + std::string(name) + "\" is not a valid file name").c_str());
    return F;
  }
  if (!fs->fnloadtrainpat(&d)) return F;
  *npat = d.npat;
  *inpat = d.inpat;
  *outpat = d.outpat;
  return T;
}

Boolean fnopgiveback(Netopstype* ops, Netdattype* netdat) {
  return fnormsg(ops, ops->reg->fnputtrainres(netdat), MSGNOTRAINRES);
}

Boolean fnoptrainonce(Netopstype* ops, Netdattype* netdat) {
  fnbusy(ops, BUSYTRAIN);
  Boolean ok = ops->reg->fntrainnet(netdat);
  fnbusy(ops, BUSYOFF);
  if (!ok) {
    fnopgiveback(ops, netdat);
    return F;
  }
  if (!fnopgiveback(ops, netdat)) return F;
  return fnmarksaved(ops, netdat, F, F);
}

std::string fnlearnedtext(const char* name, long32 npat) {
  return std::string(name) + " learned " + std::to_string(npat) + (npat == 1 ? " pattern" : " patterns");
}

Boolean fnoptest(Netopstype* ops, Netdattype* netdat) { return fnoptestwatched(ops, netdat, nullptr); }

namespace {

// The test of the inputs in netdat and its result file.
Boolean fnruntest(Netopstype* ops, Netdattype* netdat, const Testwatchtype* watch) {
  if (watch && watch->fnbefore) watch->fnbefore(watch->ctx, netdat);
  fnbusy(ops, BUSYTEST);
  long32 res = ops->reg->fntestnet(netdat);
  fnbusy(ops, BUSYOFF);
  if (res == 0) {
    fnreleasetestpat(netdat);
    return F;
  }
  if (watch && watch->fnafter) watch->fnafter(watch->ctx, netdat);
  return fnormsg(ops, ops->fs->fnsaveoutpat(netdat), MSGNORESULT);
}

float* fncopyfloats(const float* from, int64_t n) {
  if (n < 1 || n > INT32_MAX / int64_t(sizeof(float))) return nullptr;
  float* p = reinterpret_cast<float*>(Memclass::fnsysalloc(long32(n * int64_t(sizeof(float)))));
  if (p && from) std::memcpy(p, from, size_t(n) * sizeof(float));
  return p;
}

}  // namespace

Boolean fnoptestwatched(Netopstype* ops, Netdattype* netdat, const Testwatchtype* watch) {
  if (!fnormsg(ops, ops->reg->fngetnetdat(netdat), MSGNODESC)) return F;
  if (!fnormsg(ops, ops->fs->fnloadinppat(netdat), MSGNOINPPAT)) return F;
  return fnruntest(ops, netdat, watch);
}

Boolean fnoptestinputs(Netopstype* ops, Netdattype* netdat, long32 npat, const float* in) {
  if (!fnormsg(ops, ops->reg->fngetnetdat(netdat), MSGNODESC)) return F;
  netdat->npat = npat;
  netdat->inpat = fncopyfloats(in, int64_t(npat) * netdat->ninneu);
  netdat->outpat = fncopyfloats(nullptr, int64_t(npat) * netdat->noutneu);
  if (!netdat->inpat || !netdat->outpat) {
    fnreleasetestpat(netdat);
    return fnormsg(ops, F, MSGNOINPPAT);
  }
  return fnruntest(ops, netdat, nullptr);
}
