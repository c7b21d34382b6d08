// The input field.
#include "search/edit_field.h"

// Gives the input field's shared switches their storage, each zero at start-up.
int searchFieldMode = 0;
int exitOnF3 = 0;
int exitOnF4 = 0;
int exitOnF10 = 0;
int digitReplaces = 0;

void EditField(std::string&, int, int, int) {}
