// The loaded Title: its open flag and the operations that build and give
// back the Title store.
#pragma once

#include <string>

extern int titleOpen;
extern std::string titleDirectory;  // the folder the chooser lists
extern std::string titleFileName;   // the chosen file, relative to titleDirectory

// Closes the Title file and frees all Title memory; nothing when none is open.
void CloseTitle();
