// Start-up, shutdown and the break handler.
#pragma once

#include <string>

extern std::string programFileName;
extern std::string programDirectory;
extern std::string startDirectory;

// What the command line asked for.
struct CommandLine {
  std::string titleDirectory;  // empty: the default
  std::string titleFile;       // a Title to load at once
};

// Reads the arguments; prints usage or the version and exits where asked.
CommandLine ParseCommandLine(int argc, char** argv);
// The first Title directory when the command line names none.
std::string DefaultTitleDirectory();

// Runs start-up with the terminal presenter and then the reading loop.
int StartUp(int argc, char** argv);
[[noreturn]] void Shutdown();
void BreakHandler();
