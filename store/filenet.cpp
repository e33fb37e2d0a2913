// The net file: writer, head reader and body reader.
#include <cstring>

#include "store/file.h"

namespace {

const char* const kindwords[] = {"HOP", "HAM", "BAM", "CARGROS", "PER", "MULPER", "KOHONEN"};
const char* const funcwords[] = {"HLIM", "THRES", "SIGM", "INP"};
const int MAXMSG = 80;

bool fnemptykind(Nettype tp) { return tp == HAM || tp == CARGROS || tp == KOHONEN; }

}  // namespace

// ---------------------------------------------------------------- writing

Boolean Fileclass::fnsavenet(Netdattype* netdat) {
  char path[81];
  fnfgetpath(path, FNET, netdat->netname);
  // A record the reader could not take back is refused before the old file
  // is touched.
  if (!path[0] || netdat->nettp < HOP || netdat->nettp > KOHONEN || netdat->ninneu < 0 ||
      netdat->noutneu < 0 || netdat->nhidlay < 0 || netdat->nhidlay > MAXHIDLAY ||
      (netdat->nhidlay > 0 && !netdat->hidlist))
    return F;
  if (!fnfopen(path, T)) return F;
  Boolean ok = fnfwrite(kindwords[netdat->nettp]) && fnfwrite("\n") &&
               fnfwrite(netdat->unipol ? "UNIPOL\n" : "BIPOL\n") &&
               fnfwrite(netdat->inbin ? "INBIN\n" : "INCON\n") &&
               fnfwrite(netdat->outbin ? "OUTBIN\n" : "OUTCON\n") && fnwritelong(netdat->ninneu) &&
               fnfwrite("\n") && fnwritelong(netdat->noutneu) && fnfwrite("\n") &&
               fnwritelong(netdat->nhidlay) && fnfwrite("\n");
  for (long32 i = 0; ok && i < netdat->nhidlay; i++)
    ok = fnfwrite(i > 0 ? " " : "") && fnwritelong(netdat->nhidneu[i]);
  if (ok && netdat->nhidlay > 0) ok = fnfwrite("\n");
  if (ok) ok = fnfwrite(netdat->trained ? "1\n" : "0\n");
  if (ok && netdat->trained && (netdat->nettp == PER || netdat->nettp == MULPER))
    ok = fnwritelong(netdat->nit) && fnfwrite("\n") && fnwritefloat(netdat->lrnrte, 3) &&
         fnfwrite("\n") && fnwritefloat(netdat->errte, 3) && fnfwrite("\n") &&
         fnwritefloat(netdat->er, 5) && fnfwrite("\n");
  long32 first = 1;
  if (ok && netdat->ninneu > 0)
    ok = fnfwrite("INPUT\n") && fnputlayer(netdat->inlist, netdat->ninneu, first);
  first += netdat->ninneu;
  for (long32 i = 0; ok && i < netdat->nhidlay; i++) {
    ok = fnfwrite("HIDDEN ") && fnwritelong(i + 1) && fnfwrite("\n") &&
         fnputlayer(netdat->hidlist[i], netdat->nhidneu[i], first);
    first += netdat->nhidneu[i];
  }
  if (ok && netdat->noutneu > 0)
    ok = fnfwrite("OUTPUT\n") && fnputlayer(netdat->outlist, netdat->noutneu, first);
  if (!ok) {
    fnfclose(F);  // the old file stays as it was
    return F;
  }
  return fnfclose(T);
}

// The n neuron lines of one layer. A neuron whose number is not its place
// in the net could not be found again by the reader: the save fails.
Boolean Fileclass::fnputlayer(Neulisttype* list, long32 n, long32 first) {
  for (long32 j = 0; j < n; j++, list = list->next) {
    if (!list || !list->neu || list->neu->nr != first + j) return F;
    if (!fnwriteneu(list->neu)) return F;
  }
  return T;
}

Boolean Fileclass::fnwriteneu(Neurontype* tneu) {
  if (tneu->func < HLIM || tneu->func > INP) return F;  // no keyword: unreadable
  Boolean ok = fnwritelong(tneu->nr) && fnfwrite(tneu->unipol ? " 1 " : " 0 ") &&
               fnfwrite(funcwords[tneu->func]) && fnfwrite(" ") && fnwritefloat(tneu->thres, 4);
  if (ok && tneu->neuinlist) {
    ok = fnfwrite(" IN");
    for (Neurontype::Ilisttype* in = tneu->neuinlist; ok && in; in = in->next)
      ok = in->prevneu && fnwritelink(in->prevneu->nr, &in->weight);
  }
  if (ok && tneu->neuoutlist) {
    ok = fnfwrite(" OUT");
    for (Neurontype::Olisttype* out = tneu->neuoutlist; ok && out; out = out->next)
      ok = out->nextneu && fnwritelink(out->nextneu->nr, nullptr);
  }
  return ok && fnfwrite("\n") ? T : F;
}

// ---------------------------------------------------------------- the head

Boolean Fileclass::fnloadnethead(Netdattype* netdat) {
  char path[81];
  fnfgetpath(path, FNET, netdat->netname);
  if (!path[0] || !fnfopen(path, F)) return F;
  Boolean ok = fnreadhead(netdat) && !freaderr;
  fnfclose(F);
  return ok;
}

Boolean Fileclass::fnreadhead(Netdattype* netdat) {
  char msg[MAXMSG + 1];
  if (!fnfgetline(msg)) return F;
  int kind = 0;
  while (kind < 7 && strcmp(msg, kindwords[kind]) != 0) kind++;
  if (kind == 7) return F;
  netdat->nettp = Nettype(kind);
  static const char* const words[3][2] = {{"UNIPOL", "BIPOL"}, {"INBIN", "INCON"}, {"OUTBIN", "OUTCON"}};
  Boolean* flags[3] = {&netdat->unipol, &netdat->inbin, &netdat->outbin};
  for (int i = 0; i < 3; i++) {
    if (!fnfgetline(msg)) return F;
    if (strcmp(msg, words[i][0]) == 0) *flags[i] = T;
    else if (strcmp(msg, words[i][1]) == 0) *flags[i] = F;
    else return F;
  }
  long32* counts[3] = {&netdat->ninneu, &netdat->noutneu, &netdat->nhidlay};
  for (int i = 0; i < 3; i++)
    if (!fnfgetline(msg) || !fnatoi(counts[i], msg)) return F;
  // The records hold 999 sizes; a built kind needs both outer layers. What
  // else the builder cannot make, it refuses itself.
  if (netdat->nhidlay > MAXHIDLAY) return F;
  if (!fnemptykind(netdat->nettp) && (netdat->ninneu < 1 || netdat->noutneu < 1)) return F;
  return netdat->nhidlay == 0 || fngetsizes(netdat) ? T : F;
}

// The sizes line, cut at single spaces: nhidlay items, each at least 1;
// items after them are ignored (all of them for a negative count). Read in
// a stream, so the line may be as long as 999 sizes make it.
Boolean Fileclass::fngetsizes(Netdattype* netdat) {
  if (netdat->nhidlay < 0) return fnskipline();
  char c;
  do {
    if (!fngetc(&c)) return F;
  } while (c == ' ' || c == '\t');
  bool ended = false;  // the line (or the file) has ended
  for (long32 j = 0; j < netdat->nhidlay; j++) {
    char item[MAXMSG + 1];
    int n = 0;
    if (j > 0 && !ended && !fngetc(&c)) ended = true;
    while (!ended && c != ' ' && c != '\r' && c != '\n') {
      if (n == MAXMSG) return F;
      item[n++] = c;
      if (!fngetc(&c)) ended = true;
    }
    if (c == '\r' || c == '\n') ended = true;
    item[n] = 0;
    if (n == 0 || !fnatoi(&netdat->nhidneu[j], item) || netdat->nhidneu[j] < 1) return F;
  }
  if (freaderr) return F;
  if (hfile < 0) return T;  // the file ended with the line
  while (c != '\r' && c != '\n')
    if (!fngetc(&c)) return freaderr ? F : T;
  return fnskiplineends();
}

// ---------------------------------------------------------------- the body

Boolean Fileclass::fnloadnet(Netdattype* netdat) {
  char path[81];
  fnfgetpath(path, FNET, netdat->netname);
  if (!path[0] || !fnfopen(path, F)) return F;
  fnbuildindex(netdat);
  Boolean ok = fnreadbody(netdat) && !freaderr;
  neuindex.clear();
  neuindex.shrink_to_fit();
  fnfclose(F);
  return ok;
}

Boolean Fileclass::fnreadbody(Netdattype* netdat) {
  // The head was read by fnloadnethead; the record now is the built net's.
  long32 skip = netdat->nhidlay != 0 ? 8 : 7;
  for (long32 i = 0; i < skip; i++)
    if (!fnskipline()) return F;
  if (!fngettrained(netdat)) return F;
  if (netdat->ninneu == 0 && netdat->noutneu == 0) return T;  // an empty kind ends here
  return fnfgetinlist(netdat) && fnfgethidlists(netdat) && fnfgetoutlist(netdat) ? T : F;
}

// The trained line, the training lines when present, and "INPUT". The body
// of an empty net (no input and no output neurons) ends after the training
// lines.
Boolean Fileclass::fngettrained(Netdattype* netdat) {
  char msg[MAXMSG + 1];
  bool empty = netdat->ninneu == 0 && netdat->noutneu == 0;
  if (!fnfgetline(msg)) return F;
  if (strcmp(msg, "1") == 0) netdat->trained = T;
  else if (strcmp(msg, "0") == 0) netdat->trained = F;
  else return F;
  if (empty && !netdat->trained) return T;
  if (!fnfgetline(msg)) return empty && hfile < 0 && !freaderr ? T : F;
  if (netdat->trained && strcmp(msg, "INPUT") != 0) {
    if (!fnatoi(&netdat->nit, msg)) return F;
    float* rates[3] = {&netdat->lrnrte, &netdat->errte, &netdat->er};
    for (int i = 0; i < 3; i++)
      if (!fnfgetline(msg) || !fnatof(rates[i], msg)) return F;
    if (empty) return T;
    if (!fnfgetline(msg)) return F;
  }
  return empty || strcmp(msg, "INPUT") == 0 ? T : F;
}

Boolean Fileclass::fnfgetinlist(Netdattype* netdat) {
  return fngetlayer(netdat, netdat->inlist, netdat->ninneu, 0, T);
}

Boolean Fileclass::fnfgethidlists(Netdattype* netdat) {
  char msg[MAXMSG + 1];
  long32 offset = netdat->ninneu;
  for (long32 i = 0; i < netdat->nhidlay; i++) {
    long32 k;
    if (!fngetplaced(msg, F) || strcmp(msg, "HIDDEN") != 0) return F;
    if (!fnfgetline(msg) || !fnatoi(&k, msg) || k != i + 1) return F;
    if (!fngetlayer(netdat, netdat->hidlist[i], netdat->nhidneu[i], offset, F)) return F;
    offset += netdat->nhidneu[i];
  }
  return T;
}

Boolean Fileclass::fnfgetoutlist(Netdattype* netdat) {
  char msg[MAXMSG + 1];
  int64_t offset = netdat->ninneu;
  for (long32 i = 0; i < netdat->nhidlay; i++) offset += netdat->nhidneu[i];
  if (offset > INT32_MAX || !fnfgetline(msg) || strcmp(msg, "OUTPUT") != 0) return F;
  return fngetlayer(netdat, netdat->outlist, netdat->noutneu, long32(offset), F);
}

// The n neuron lines of one layer, numbered offset + 1 onward.
Boolean Fileclass::fngetlayer(Netdattype* netdat, Neulisttype* list, long32 n, long32 offset,
                              Boolean input) {
  for (long32 j = 1; j <= n; j++, list = list->next) {
    if (!list || !list->neu || int64_t(offset) + j > INT32_MAX) return F;
    if (!fngetneu(netdat, list->neu, offset + j, input)) return F;
  }
  return T;
}

// One neuron line. Its parts follow the built neuron: "IN" and the (source,
// weight) pairs when it has incoming connections, "OUT" and the targets
// when it has outgoing ones; the last word closes the line.
Boolean Fileclass::fngetneu(Netdattype* netdat, Neurontype* neu, long32 nr, Boolean input) {
  char msg[MAXMSG + 1];
  long32 v;
  if (!fngetlong(&v, F) || v != nr) return F;
  if (!fngetlong(&v, F) || (v != 0 && v != 1)) return F;
  neu->unipol = v ? T : F;
  if (!fngetplaced(msg, F)) return F;
  int func = input ? INP : HLIM;
  int lastfunc = input ? INP : SIGM;
  while (func <= lastfunc && strcmp(msg, funcwords[func]) != 0) func++;
  if (func > lastfunc) return F;
  neu->func = Functype(func);
  Boolean hasin = neu->neuinlist ? T : F;
  Boolean hasout = neu->neuoutlist ? T : F;
  if (!fngetreal(&neu->thres, !hasin && !hasout)) return F;
  if (hasin) {
    if (!fngetplaced(msg, F) || strcmp(msg, "IN") != 0) return F;
    for (Neurontype::Ilisttype* in = neu->neuinlist; in; in = in->next) {
      if (!fngetlink(netdat, &in->prevneu, F)) return F;
      if (!fngetreal(&in->weight, !in->next && !hasout)) return F;
    }
  }
  if (hasout) {
    if (!fngetplaced(msg, F) || strcmp(msg, "OUT") != 0) return F;
    for (Neurontype::Olisttype* out = neu->neuoutlist; out; out = out->next)
      if (!fngetlink(netdat, &out->nextneu, out->next ? F : T)) return F;
  }
  return T;
}

// A connection's neuron number, resolved into the connection: any neuron of
// the net will do. A number that names none fails and leaves the connection
// as it was, so a half-loaded net never holds a null link.
Boolean Fileclass::fngetlink(Netdattype* netdat, Neurontype** neu, Boolean last) {
  long32 v;
  if (!fngetlong(&v, last)) return F;
  Neurontype* found = getneuadr(netdat, v);
  if (!found) return F;
  *neu = found;
  return T;
}

// ---------------------------------------------------------------- neuron numbers

Neurontype* Fileclass::getneuadr(Netdattype* netdat, long32 neunr) {
  if (neunr <= 0) return nullptr;
  if (!neuindex.empty()) {
    if (size_t(neunr) >= neuindex.size()) return nullptr;
    Neurontype* neu = neuindex[size_t(neunr)];
    return neu && neu->nr == neunr ? neu : nullptr;
  }
  Neulisttype* list = nullptr;
  long32 pos = neunr;
  if (pos <= netdat->ninneu) {
    list = netdat->inlist;
  } else {
    pos -= netdat->ninneu;
    long32 k = 0;
    while (k < netdat->nhidlay && pos > netdat->nhidneu[k]) pos -= netdat->nhidneu[k++];
    if (k < netdat->nhidlay) list = netdat->hidlist[k];
    else if (pos <= netdat->noutneu) list = netdat->outlist;
    else return nullptr;
  }
  for (long32 j = 1; list && j < pos; j++) list = list->next;
  if (!list || !list->neu || list->neu->nr != neunr) return nullptr;
  return list->neu;
}

// Neuron by number for the whole load: the same counting through the layers
// as getneuadr, done once. Left empty (getneuadr then walks) when a layer
// is shorter than its count.
void Fileclass::fnbuildindex(Netdattype* netdat) {
  neuindex.assign(1, nullptr);
  auto add = [this](Neulisttype* list, long32 n) {
    for (long32 j = 0; j < n; j++, list = list->next) {
      if (!list) return false;
      neuindex.push_back(list->neu);
    }
    return true;
  };
  bool ok = netdat->nhidlay >= 0 && netdat->nhidlay <= MAXHIDLAY && add(netdat->inlist, netdat->ninneu);
  for (long32 k = 0; ok && k < netdat->nhidlay; k++) ok = add(netdat->hidlist[k], netdat->nhidneu[k]);
  if (ok) ok = add(netdat->outlist, netdat->noutneu);
  if (!ok || neuindex.size() > size_t(INT32_MAX)) neuindex.clear();
}
