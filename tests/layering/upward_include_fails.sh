# SPDX-License-Identifier: GPL-3.0-or-later
# The include check fails, naming the file and the include, on a copy of
# the tree with an upward include and with a cycle put in.
source "$(dirname "${BASH_SOURCE[0]}")/tree_copy.sh"

sed -i '0,/^#include "title\/expander.h"/s//#include "title\/expander.h"\n#include "shell\/reading_loop.h"/' "$work/src/title/expander.cpp"
if "$check" "$work" "$work/docs/architecture.md" 2> up.err; then echo "an upward include passed"; exit 1; fi
grep -q '^src/title/expander.cpp:[0-9]*: #include "shell/reading_loop.h" reaches up from layer 1 (Title store core) to layer 5 (loop and start-up)$' up.err ||
  { echo "unexpected message:"; cat up.err; exit 1; }
cp "$root/src/title/expander.cpp" "$work/src/title/expander.cpp"

# Two modules of one layer that include each other.
echo '#include "display/highlights.h"' >> "$work/src/display/text_pane.h"
echo '#include "display/text_pane.h"' >> "$work/src/display/highlights.h"
if "$check" "$work" "$work/docs/architecture.md" 2> cycle.err; then echo "a cycle passed"; exit 1; fi
grep -q 'closes a cycle' cycle.err || { echo "unexpected message:"; cat cycle.err; exit 1; }
rm -f up.err cycle.err
echo "include check: ok"
