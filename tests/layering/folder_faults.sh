#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include check fails, naming the place, on a copy of the tree with a
# file in the wrong folder, two folders that include each other (directly
# and through a third), and a layer table that is not one row per folder.
source "$(dirname "${BASH_SOURCE[0]}")/tree_copy.sh"
document=$work/docs/architecture.md

# A dialog put in the Title store's folder: its includes reach up.
mv "$work/src/dialogs/chooser.cpp" "$work/src/title/chooser.cpp"
expect_fault -E '^src/title/chooser\.cpp:[0-9]+: #include "console/[a-z_]+\.h" reaches up from layer 1 \(Title store core\) to layer 2 \(console services\)$'

# The dialogs and the searches include each other, though no two modules do.
echo '#include "search/word_search.h"' >> "$work/src/dialogs/hide_dialog.h"
expect_fault -E 'closes a cycle of folders: (src/dialogs -> src/search -> src/dialogs|src/search -> src/dialogs -> src/search)$'

# The help reaches the dialogs through the searches, and the dialogs the help.
echo '#include "search/word_search.h"' >> "$work/src/help/help_text.h"
expect_fault -E 'closes a cycle of folders: src/[a-z]+ -> src/[a-z]+ -> src/[a-z]+ -> src/[a-z]+$'

# A row that places files, not a folder.
sed -i 's#^| 4 | help | `src/help/\*` |$#| 4 | help | `src/help/help.*`, `src/help/help_text.*` |#' "$document"
expect_fault -E '^architecture\.md: the layer row "help" must name one folder, as `src/FOLDER/\*`$'

# A folder in two rows.
sed -i 's#^| 4 | help | `src/help/\*` |$#&\n| 3 | help screen | `src/help/*` |#' "$document"
expect_fault -E '^architecture\.md: src/help is in the layer rows "help" and "help screen"$'
echo "folder check: ok"
