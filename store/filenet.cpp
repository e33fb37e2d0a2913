// The net file: writer, head reader and body reader.
#include <charconv>
#include <cstring>
#include <string>

#include "store/failure.h"
#include "store/file.h"
#include "store/numtext.h"

namespace {

const char* const kindwords[] = {"HOP", "HAM", "BAM", "CARGROS", "PER", "MULPER", "KOHONEN"};
const char* const funcwords[] = {"HLIM", "THRES", "SIGM", "INP"};
const int MAXMSG = 80;

bool fnemptykind(Nettype tp) { return tp == HAM || tp == CARGROS || tp == KOHONEN; }

std::string fnneuname(long32 nr) { return "neuron " + std::to_string(nr); }

}  // namespace

// ---------------------------------------------------------------- writing

Boolean Fileclass::fnsavenet(Netdattype* netdat) {
  char path[81];
  fnclearfailure();
  fnfgetpath(path, FNET, netdat->netname);
  if (!path[0]) return fnfailname(netdat->netname);
  // A record the reader could not take back is refused before the old file
  // is touched.
  if (netdat->nettp < HOP || netdat->nettp > KOHONEN || netdat->ninneu < 0 ||
      netdat->noutneu < 0 || netdat->nhidlay < 0 || netdat->nhidlay > MAXHIDLAY ||
      (netdat->nhidlay > 0 && !netdat->hidlist)) {
    fnsetfailure(path, 0, "the net's kind or layer counts cannot be written");
    return F;
  }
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
  // A net trained the way nets always were has no method lines.
  if (ok && (netdat->nettp == PER || netdat->nettp == MULPER) && !fnmethodplain(&netdat->trmethod))
    ok = fnputmethod(&netdat->trmethod);
  if (ok) ok = fnputkindhead(netdat);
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

namespace {

// The shortest text that reads back to v, without the locale.
std::string fnshortfloat(float v) {
  char s[NUMTEXTSIZE];
  return std::string(s, std::to_chars(s, s + sizeof s, v).ptr);
}

}  // namespace

// "METHOD rule" and its parameters (RPROP: first, smallest and largest step,
// decay; the others: momentum or growth limit, decay), and "SHUFFLE seed"
// for a shuffled order.
Boolean Fileclass::fnputmethod(const Trmethodtype* m) {
  if (fnmethodcheck(m)) return fnfailat(0, "the training method's parameters are out of range");
  std::string line = std::string("METHOD ") + fnlearnword(m->rule);
  if (m->rule == LRPROP)
    line += " " + fnshortfloat(m->delta0) + " " + fnshortfloat(m->deltamin) + " " + fnshortfloat(m->deltamax);
  else
    line += " " + fnshortfloat(m->momentum);
  line += " " + fnshortfloat(m->decay) + "\n";
  if (m->shuffle) line += "SHUFFLE " + std::to_string(m->seed) + "\n";
  return fnfwrite(line.c_str());
}

// The method lines, when msg is the first of them; msg is then the line
// after them.
Boolean Fileclass::fngetmethod(Netdattype* netdat, char* msg) {
  Trmethodtype* m = &netdat->trmethod;
  fnmethoddefaults(LONLINE, m);
  if (strncmp(msg, "METHOD ", 7) != 0) return T;
  const char* p = msg + 7;
  const char* end = msg + strlen(msg);
  const char* sp = strchr(p, ' ');
  std::string word(p, sp ? sp : end);
  Learntype rule;
  if (!fnlearnfromword(word.c_str(), &rule))
    return fnfailword("a training method (online, batch, rprop or quickprop)", word.c_str());
  fnmethoddefaults(rule, m);
  float* fields[4] = {&m->delta0, &m->deltamin, &m->deltamax, &m->decay};
  long32 nfield = 4;
  if (rule != LRPROP) {
    fields[0] = &m->momentum;
    fields[1] = &m->decay;
    nfield = 2;
  }
  p = sp ? sp + 1 : end;
  for (long32 k = 0; k < nfield; k++) {
    auto r = std::from_chars(p, end, *fields[k]);
    if (r.ec != std::errc() || (r.ptr != end && *r.ptr != ' ') || (k + 1 < nfield) != (r.ptr != end))
      return fnfail("METHOD: the method's numbers, separated by single blanks");
    p = r.ptr + (r.ptr != end ? 1 : 0);
  }
  if (!fngetlinemust(msg)) return fnframe("INPUT");
  if (strncmp(msg, "SHUFFLE ", 8) == 0) {
    if (!fnatoi(&m->seed, msg + 8)) return fnfailword("SHUFFLE and a seed", msg);
    m->shuffle = T;
    if (!fngetlinemust(msg)) return fnframe("INPUT");
  }
  if (const char* bad = fnmethodcheck(m)) return fnfail((std::string("METHOD: ") + bad).c_str());
  return T;
}

// The n neuron lines of one layer. A neuron whose number is not its place
// in the net could not be found again by the reader: the save fails.
Boolean Fileclass::fnputlayer(Neulisttype* list, long32 n, long32 first) {
  for (long32 j = 0; j < n; j++, list = list->next) {
    if (!list || !list->neu || list->neu->nr != first + j)
      return fnfailat(0, (fnneuname(first + j) + " is missing from its layer").c_str());
    if (!fnwriteneu(list->neu)) return fnframe(fnneuname(first + j));
  }
  return T;
}

Boolean Fileclass::fnwriteneu(Neurontype* tneu) {
  if (tneu->func < HLIM || tneu->func > INP) return fnfailat(0, "no transfer function");
  Boolean ok = fnwritelong(tneu->nr) && fnfwrite(tneu->unipol ? " 1 " : " 0 ") &&
               fnfwrite(funcwords[tneu->func]) && fnfwrite(" ") && fnwritefloat(tneu->thres, NETDECIMALS);
  if (ok && tneu->neuinlist) {
    ok = fnfwrite(" IN");
    for (Neurontype::Ilisttype* in = tneu->neuinlist; ok && in; in = in->next)
      ok = (in->prevneu || fnfailat(0, "a connection without source")) &&
           fnwritelink(in->prevneu->nr, &in->weight);
  }
  if (ok && tneu->neuoutlist) {
    ok = fnfwrite(" OUT");
    for (Neurontype::Olisttype* out = tneu->neuoutlist; ok && out; out = out->next)
      ok = (out->nextneu || fnfailat(0, "a connection without target")) &&
           fnwritelink(out->nextneu->nr, nullptr);
  }
  return ok && fnfwrite("\n") ? T : F;
}

// ---------------------------------------------------------------- the head

Boolean Fileclass::fnloadnethead(Netdattype* netdat) {
  char path[81];
  fnclearfailure();
  fnfgetpath(path, FNET, netdat->netname);
  if (!path[0]) return fnfailname(netdat->netname);
  if (!fnfopen(path, F)) return F;
  Boolean ok = fnreadhead(netdat) && !freaderr;
  fnfclose(F);
  return ok;
}

Boolean Fileclass::fnreadhead(Netdattype* netdat) {
  char msg[MAXMSG + 1];
  if (!fngetlinemust(msg)) return F;
  int kind = 0;
  while (kind < 7 && strcmp(msg, kindwords[kind]) != 0) kind++;
  if (kind == 7) return fnfailword("a net kind (HOP, HAM, BAM, CARGROS, PER, MULPER or KOHONEN)", msg);
  netdat->nettp = Nettype(kind);
  static const char* const words[3][2] = {{"UNIPOL", "BIPOL"}, {"INBIN", "INCON"}, {"OUTBIN", "OUTCON"}};
  Boolean* flags[3] = {&netdat->unipol, &netdat->inbin, &netdat->outbin};
  for (int i = 0; i < 3; i++) {
    if (!fngetlinemust(msg)) return F;
    if (strcmp(msg, words[i][0]) == 0) *flags[i] = T;
    else if (strcmp(msg, words[i][1]) == 0) *flags[i] = F;
    else return fnfailword((std::string(words[i][0]) + " or " + words[i][1]).c_str(), msg);
  }
  long32* counts[3] = {&netdat->ninneu, &netdat->noutneu, &netdat->nhidlay};
  static const char* const countnames[3] = {"input neurons", "output neurons", "hidden layers"};
  for (int i = 0; i < 3; i++) {
    if (!fngetlinemust(msg)) return F;
    if (!fnatoi(counts[i], msg))
      return fnfail(("the number of " + std::string(countnames[i]) + " expected, found \"" + msg +
                     "\"").c_str());
  }
  // The records hold 999 sizes; a built kind needs both outer layers. What
  // else the builder cannot make, it refuses itself.
  if (netdat->nhidlay > MAXHIDLAY)
    return fnfail(("at most 999 hidden layers, the file has " + std::to_string(netdat->nhidlay)).c_str());
  if (!fnemptykind(netdat->nettp) && (netdat->ninneu < 1 || netdat->noutneu < 1))
    return fnfailat(netdat->ninneu < 1 ? 5 : 6, (std::string("a ") + kindwords[netdat->nettp] +
                                               " net needs at least 1 input and 1 output neuron")
                                                  .c_str());
  if (netdat->nhidlay != 0 && !fngetsizes(netdat)) return F;
  return fngetkindhead(netdat);
}

// The sizes line, cut at single spaces: nhidlay items, each at least 1;
// items after them are ignored (all of them for a negative count). Read in
// a stream, so the line may be as long as 999 sizes make it.
Boolean Fileclass::fngetsizes(Netdattype* netdat) {
  if (netdat->nhidlay < 0) return fnskipline() ? T : fnfail("the sizes of the hidden layers expected");
  fnmarktoken();
  char c;
  do {
    if (!fngetc(&c)) return fnfail("the sizes of the hidden layers expected, the file ends");
  } while (c == ' ' || c == '\t');
  bool ended = false;  // the line (or the file) has ended
  for (long32 j = 0; j < netdat->nhidlay; j++) {
    char item[MAXMSG + 1];
    int n = 0;
    if (j > 0 && !ended && !fngetc(&c)) ended = true;
    while (!ended && c != ' ' && c != '\r' && c != '\n') {
      if (n == MAXMSG) return fnfail("a word longer than 79 characters");
      item[n++] = c;
      if (!fngetc(&c)) ended = true;
    }
    if (c == '\r' || c == '\n') ended = true;
    item[n] = 0;
    if (n == 0 || !fnatoi(&netdat->nhidneu[j], item) || netdat->nhidneu[j] < 1)
      return fnfail(("the size of hidden layer " + std::to_string(j + 1) + " (at least 1) expected, found \"" +
                     item + "\"").c_str());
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
  fnclearfailure();
  fnfgetpath(path, FNET, netdat->netname);
  if (!path[0]) return fnfailname(netdat->netname);
  if (!fnfopen(path, F)) return F;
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
    if (!fnskipline()) return fnfail(hfile < 0 ? "the file ends within the head" : "a line of blanks only");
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
  if (!fngetlinemust(msg)) return F;
  if (strcmp(msg, "1") == 0) netdat->trained = T;
  else if (strcmp(msg, "0") == 0) netdat->trained = F;
  else return fnfailword("1 (trained) or 0", msg);
  if (empty && !netdat->trained) return T;
  if (!fnfgetline(msg)) {
    if (empty && hfile < 0 && !freaderr) return T;
    return fnfail(hfile < 0 && !msg[0] ? "INPUT expected, the file ends" : "a line of blanks only");
  }
  // The settings lines of a competitive kind were read with the head.
  for (long32 k = fnkindlines(netdat); k > 0; k--)
    if (!fngetlinemust(msg)) return fnframe("INPUT");
  if (netdat->trained && strcmp(msg, "INPUT") != 0) {
    if (!fnatoi(&netdat->nit, msg)) return fnfailword("the number of training iterations or INPUT", msg);
    float* rates[3] = {&netdat->lrnrte, &netdat->errte, &netdat->er};
    static const char* const ratenames[3] = {"the learning rate", "the error rate", "the error reached"};
    for (int i = 0; i < 3; i++) {
      if (!fngetlinemust(msg)) return fnframe(ratenames[i]);
      if (!fnatof(rates[i], msg)) return fnfailword(ratenames[i], msg);
    }
    if (empty) return T;
    if (!fngetlinemust(msg)) return fnframe("INPUT");
  }
  if (!empty && !fngetmethod(netdat, msg)) return F;
  return empty || strcmp(msg, "INPUT") == 0 ? T : fnfailword("INPUT", msg);
}

Boolean Fileclass::fnfgetinlist(Netdattype* netdat) {
  return fngetlayer(netdat, netdat->inlist, netdat->ninneu, 0, T);
}

Boolean Fileclass::fnfgethidlists(Netdattype* netdat) {
  char msg[MAXMSG + 1];
  long32 offset = netdat->ninneu;
  for (long32 i = 0; i < netdat->nhidlay; i++) {
    long32 k;
    std::string head = "HIDDEN " + std::to_string(i + 1);
    if (!fngetplaced(msg, F)) return fnframe(head);
    if (strcmp(msg, "HIDDEN") != 0) return fnfailword(head.c_str(), msg);
    if (!fngetlinemust(msg)) return fnframe(head);
    if (!fnatoi(&k, msg) || k != i + 1) return fnfailword(head.c_str(), ("HIDDEN " + std::string(msg)).c_str());
    if (!fngetlayer(netdat, netdat->hidlist[i], netdat->nhidneu[i], offset, F)) return F;
    offset += netdat->nhidneu[i];
  }
  return T;
}

Boolean Fileclass::fnfgetoutlist(Netdattype* netdat) {
  char msg[MAXMSG + 1];
  int64_t offset = netdat->ninneu;
  for (long32 i = 0; i < netdat->nhidlay; i++) offset += netdat->nhidneu[i];
  if (offset > INT32_MAX) return fnfail("more neurons than a net can number");
  if (!fngetlinemust(msg)) return fnframe("OUTPUT");
  if (strcmp(msg, "OUTPUT") != 0) return fnfailword("OUTPUT", msg);
  return fngetlayer(netdat, netdat->outlist, netdat->noutneu, long32(offset), F);
}

// The n neuron lines of one layer, numbered offset + 1 onward.
Boolean Fileclass::fngetlayer(Netdattype* netdat, Neulisttype* list, long32 n, long32 offset,
                              Boolean input) {
  for (long32 j = 1; j <= n; j++, list = list->next) {
    if (!list || !list->neu || int64_t(offset) + j > INT32_MAX)
      return fnfail("the built net does not match its head");
    if (!fngetneu(netdat, list->neu, offset + j, input)) return fnframe(fnneuname(offset + j));
  }
  return T;
}

// One neuron line. Its parts follow the built neuron: "IN" and the (source,
// weight) pairs when it has incoming connections, "OUT" and the targets
// when it has outgoing ones; the last word closes the line.
Boolean Fileclass::fngetneu(Netdattype* netdat, Neurontype* neu, long32 nr, Boolean input) {
  char msg[MAXMSG + 1];
  long32 v;
  if (!fngetlongof(&v, nr, nr, "the neuron's number")) return F;
  if (!fngetlongof(&v, 0, 1, "1 (unipolar) or 0")) return F;
  neu->unipol = v ? T : F;
  if (!fngetplaced(msg, F)) return F;
  int func = input ? INP : HLIM;
  int lastfunc = input ? INP : SIGM;
  while (func <= lastfunc && strcmp(msg, funcwords[func]) != 0) func++;
  if (func > lastfunc) return fnfailword(input ? "INP" : "HLIM, THRES or SIGM", msg);
  neu->func = Functype(func);
  Boolean hasin = neu->neuinlist ? T : F;
  Boolean hasout = neu->neuoutlist ? T : F;
  char rest[MAXMSG + 1];
  Boolean conv;
  float real;
  if (!fnfailplace(fnplacereal(&real, &conv, !hasin && !hasout, msg, rest), msg, rest))
    return fnframe("the threshold");
  if (!conv) return fnfailword("the threshold", msg);
  neu->thres = real;
  if (hasin) {
    if (!fngetplaced(msg, F)) return fnframe("IN");
    if (strcmp(msg, "IN") != 0) return fnfailword("IN", msg);
    long32 k = 1;
    for (Neurontype::Ilisttype* in = neu->neuinlist; in; in = in->next, k++) {
      if (!fngetlink(netdat, &in->prevneu, F)) return fnframe("input " + std::to_string(k));
      if ((in->next || hasout) && fnquickweight(&in->weight)) continue;
      int place = fnplacereal(&real, &conv, !in->next && !hasout, msg, rest);
      if (!fnfailplace(place, msg, rest) || !conv) {
        if (msg[0]) fnfailword("the weight", msg);
        return fnframe("input " + std::to_string(k));
      }
      in->weight = real;
    }
  }
  if (hasout) {
    if (!fngetplaced(msg, F)) return fnframe("OUT");
    if (strcmp(msg, "OUT") != 0) return fnfailword("OUT", msg);
    long32 k = 1;
    for (Neurontype::Olisttype* out = neu->neuoutlist; out; out = out->next, k++)
      if (!fngetlink(netdat, &out->nextneu, out->next ? F : T))
        return fnframe("output " + std::to_string(k));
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
  if (!found) return fnfail(("no neuron " + std::to_string(v) + " in this net").c_str());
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
