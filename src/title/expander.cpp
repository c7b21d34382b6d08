// The block expander and its tables, alive from start-up to shutdown.
#include "title/expander.h"

void StartExpander() {}
void StopExpander() {}
