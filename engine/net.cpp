#include "engine/netbas.h"
