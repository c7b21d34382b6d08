// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the command line, the first Title directory, and the fixed
// order in which the reader comes up.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

// What the command line asked for.
struct CommandLine {
  std::string titleDirectory;  // empty: the default
  std::string titleFile;       // a Title to load at once
};

// Reads the arguments; prints usage or the version and ends the program
// through ExitProgram where asked, or where the line is faulty.
CommandLine ParseCommandLine(int argc, char** argv);
// The first Title directory when the command line names none.
std::string DefaultTitleDirectory();

// What the layers below leave to the reader: F1 opens the help viewer, help
// whose screen copy is lost draws the reading screen anew, and a damaged
// block met while reading ends the program.
void InstallReaderHandlers();

// Makes the presenter the reader runs on; null with a message when it cannot.
using PresenterFactory = std::unique_ptr<Presenter> (*)(std::string& message);

// Runs start-up on the presenter that createPresenter makes, then the
// reading loop.
int StartUp(int argc, char** argv, PresenterFactory createPresenter);
