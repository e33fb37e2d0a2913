// First stubs of the file store; every operation fails until implemented.
#include "store/file.h"

Fileclass::Fileclass() : hfile(-1), fbuf(), fbufpos(0), fnowpos(0), fend(F) {}
Fileclass::~Fileclass() {}

void Fileclass::fnfgetpath(char* path, Filetype, const char*) { path[0] = 0; }
Boolean Fileclass::fnfileexists(Filetype, const char*) { return F; }
Boolean Fileclass::fnfdel(Filetype, const char*) { return F; }
Boolean Fileclass::fnfcopy(Filetype, const char*, const char*) { return F; }
Boolean Fileclass::fnfopen(const char*, Boolean) { return F; }
Boolean Fileclass::fnfclose(Boolean) { return T; }
Boolean Fileclass::fnfread(char*, long32) { return F; }
Boolean Fileclass::fnfwrite(const char*) { return F; }
Boolean Fileclass::fnfdec(long32) { return F; }
Boolean Fileclass::fnabort() { return T; }
Boolean Fileclass::fnfgetline(char* msg) { msg[0] = 0; return F; }
Boolean Fileclass::fnfgetword(char* msg) { msg[0] = 0; return F; }
Boolean Fileclass::fnfgetfloat(float*, float, float, Boolean, Boolean, Boolean) { return F; }
Boolean Fileclass::fnatoi(long32*, const char*) { return F; }
Boolean Fileclass::fnatof(float*, const char*) { return F; }
Boolean Fileclass::fnsavenet(Netdattype*) { return F; }
Boolean Fileclass::fnloadnethead(Netdattype*) { return F; }
Boolean Fileclass::fnloadnet(Netdattype*) { return F; }
Boolean Fileclass::fnwriteneu(Neurontype*) { return F; }
Boolean Fileclass::fnfgetinlist(Netdattype*) { return F; }
Boolean Fileclass::fnfgethidlists(Netdattype*) { return F; }
Boolean Fileclass::fnfgetoutlist(Netdattype*) { return F; }
Neurontype* Fileclass::getneuadr(Netdattype*, long32) { return nullptr; }
Boolean Fileclass::fnloadtrainpat(Netdattype*) { return F; }
Boolean Fileclass::fnloadinppat(Netdattype*) { return F; }
Boolean Fileclass::fnfgetpatdim(Netpattype*) { return F; }
Boolean Fileclass::fnfgetpat(Netpattype*) { return F; }
Boolean Fileclass::fnfputpat(Netpattype*) { return F; }
Boolean Fileclass::fnfget(const char*, long32, long32, Boolean, Netdattype*) { return F; }
Boolean Fileclass::fnfgetsize(long32, long32, Netdattype*) { return F; }
Boolean Fileclass::fnalcpat(long32, long32, Boolean, Netdattype*) { return F; }
Boolean Fileclass::fnfputpatinf(long32, long32, Boolean, Boolean, Boolean, Boolean, long32) { return F; }
Boolean Fileclass::fnsaveoutpat(Netdattype*) { return F; }
