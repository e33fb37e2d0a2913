// The view command of the "&Net" menu (structure dialog or graph window).
// Not built yet: the command does nothing until the graph windows exist.
#include "app/dialog.h"

void Dialogclass::fnview() {}
