// Locating a segment.
#include "dialogs/locate.h"

void GoToLocation(int, int) {}
