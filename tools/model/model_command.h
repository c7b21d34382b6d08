// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool model: fetch a translation model from the hub into its cache, and
// list the models the cache holds.
#pragma once

// "qvtool model fetch PAIR|ORG/NAME [--file FILE]..." and "qvtool model
// list": the exit status.
int ModelCommand(int argc, char** argv);
