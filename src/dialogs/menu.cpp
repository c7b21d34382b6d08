// The menu system.
#include "dialogs/menu.h"

int RunMenu() { return -1; }
