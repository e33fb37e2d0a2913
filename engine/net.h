// The registry of the nets in memory: a numbered list of net objects,
// addressed by number (the netnr of the records) or found by name.
#ifndef ENGINE_NET_H
#define ENGINE_NET_H

#include "engine/netbas.h"
#include "engine/netlist.h"

class Netclass {
 public:
  Boolean fnmaxnnet();                       // T when 100 nets are loaded
  long32 fnnumnet();                         // number of loaded nets
  long32 fncheckname(const char* name);      // first net with that exact name; 0 none
  Boolean fnsetsave(Netdattype* netdat);     // saved of net netnr := netdat->saved
  Boolean fnnetlistdat(Listdattype* listdat);// newest net first; F when none loaded
  // fnnetlistdat with a net in training listed unsaved (its training changes
  // it), as the net dialogs and the exit's questions show it.
  Boolean fnnetlistchanged(Listdattype* listdat);
  Boolean fngetnetdat(Netdattype* netdat);   // fngetdat of net netnr
  Netbasclass* fngetnet(long32 nr);          // null when missing
  Boolean fndefnet(Netdattype* netdat);      // new net, netnr set (0 on failure), fninit
  Boolean fnbuildnet(Netdattype* netdat);
  Boolean fnistraining(long32 netnr);
  Boolean fnistrained(long32 netnr);
  Boolean fnputtrainpat(Netdattype* netdat);
  Boolean fntrainnet(Netdattype* netdat);
  Boolean fnputtrainres(Netdattype* netdat);
  long32 fntestnet(Netdattype* netdat);      // 0 when missing or failed
  Boolean fndelnet(long32 netnr);            // releases the pool, deletes the object
  void fnemptynetlist();

  Netlistclass netlist;
};

#endif
