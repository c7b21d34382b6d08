#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The globals check fails, naming the place, on a copy of the tree with a
# global the table does not list, one it lists under another file, a row
# whose global is gone, and a row in the wrong layer; a constant table
# needs no row.
source "$(dirname "${BASH_SOURCE[0]}")/tree_copy.sh"
document=$work/docs/architecture.md

line=$(($(wc -l < "$work/src/console/screen.h") + 1))
echo 'extern int strayGlobal;  // a global nobody listed' >> "$work/src/console/screen.h"
expect_fault -xF "src/console/screen.h:$line: extern strayGlobal is not in the globals table of architecture.md"

line=$(($(wc -l < "$work/src/console/screen.h") + 1))
echo 'extern int titleLost;' >> "$work/src/console/screen.h"
expect_fault -xF "src/console/screen.h:$line: extern titleLost is listed under src/dialogs/menu.h"

sed -i 's/^| `titleLost` |/| `titleLost`, `lostGlobal` |/' "$document"
expect_fault -xF 'architecture.md (Where the global state lives): `lostGlobal` is listed under src/dialogs/menu.h, which declares no such extern'

sed -i 's/^| `titleLost` | 4 |/| `titleLost` | 3 |/' "$document"
expect_fault -xF "architecture.md (Where the global state lives): src/dialogs/menu.h is in layer 4, not 3"

echo 'extern const int constantTable[3];' >> "$work/src/console/screen.h"
"$check" "$work" "$document" > /dev/null || { echo "a constant table was taken for state"; exit 1; }
echo "globals check: ok"
