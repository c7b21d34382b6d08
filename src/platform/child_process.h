// SPDX-License-Identifier: GPL-3.0-or-later
// Programs run beside the reader: found on PATH, started from an argument
// vector (never through a shell) with a text on their standard input and
// their output thrown away, and ended without the reader ever waiting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The full path of an executable file called name in a folder of PATH;
// empty when there is none.
std::string FindOnPath(const std::string& name);

// Starts program (a path) with arguments (the first one is the program's
// own name) in a session of its own, without the terminal: its standard
// input reads text and then the end, its standard output and errors go to
// /dev/null.
// Returns the child's process id, or -1 when it cannot be started: a
// supervisor that runs the program and ends when it does. A child still
// running is ended with everything it started with every way out of the
// reader: at exit, and through the supervisor, which the kernel tells, when
// the reader dies by a signal.
int StartChild(const std::string& program, const std::vector<std::string>& arguments, std::string_view text);
// True while the child runs; one that has ended is reaped here, without
// waiting.
bool ChildRunning(int pid);
// Kills the child and everything it started; reaps it when that can be done
// without waiting, and otherwise at a later call of this module.
void EndChild(int pid);
// Reaps the children that have ended, without waiting.
void ReapChildren();
// Kills every child still running; what the reader's exit runs.
void EndAllChildren();
// No children, as at start-up: those still running are killed. The exit
// hook, once registered, stays.
void ResetChildProcessState();
