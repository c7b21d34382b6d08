// The block expander: undoes the 12-bit dictionary compression of Title files.
#pragma once

// Reserves the expander's tables; ends the program when it cannot.
void StartExpander();
void StopExpander();
