// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the reader on the terminal.
#include "shell/startup.h"

int main(int argc, char** argv) { return StartUp(argc, argv, CreateTerminalPresenter); }
