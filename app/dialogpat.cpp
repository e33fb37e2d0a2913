// The pattern commands of the "&Pattern" menu. Not built yet: each command
// does nothing (the menu item is accepted and ends at once) until the
// pattern tables exist.
#include "app/dialog.h"

void Dialogclass::fnnewpat() {}
void Dialogclass::fncopypat() {}
void Dialogclass::fneditpat() {}
void Dialogclass::fnviewpat() {}
void Dialogclass::fndelpat() {}
void Dialogclass::fnnewtable() {}
