# SPDX-License-Identifier: GPL-3.0-or-later
# A Title too large for the memory the reader may take, under a limit on its
# address space: the load says so and the reader goes on, from the command
# line without a Title, from GET NEW TITLE back in the chooser, where a Title
# that fits still loads.
source "$(dirname "$0")/lib.sh"

# The limit fails an allocation the loader makes; a sanitizer build reserves
# more address space than any such limit and cannot start under it.
# (Read whole first: grep -q may end the pipe early, which pipefail counts.)
libraries=$(ldd "$ZUZ")
if [[ "$libraries" == *libasan* ]]; then
  echo "out of memory: the address-space limit needs a build without the address sanitizer; not run"
  exit 0
fi
limitKiB=40000

# About 54 MB of note text: under the memory budget, over the limit.
mkdir "$WORK/titles"
"$QV_BUILD/tools/qvtool" dump "$(samples_dir)/GATOLUNA.QV1" |
  awk 'BEGIN { for (j = 0; j < 56; j++) body = body "of the long appendix, kept to fill it. " }
       { print } /^  "notes": \[/ { for (i = 0; i < 30000; i++) printf "    \"Note %05d %s\",\n", i, body }' \
    > "$WORK/huge.json"
"$QV_BUILD/tools/qvtool" build "$WORK/huge.json" "$WORK/titles/HUGE.QV1" > /dev/null
cp "$(samples_dir)/GATOLUNA.QV1" "$WORK/titles/"
cat > "$WORK/limited-zuz" <<SCRIPT
#!/bin/bash
ulimit -v $limitKiB
exec $(printf '%q' "$ZUZ") "\$@"
SCRIPT
chmod +x "$WORK/limited-zuz"
ZUZ="$WORK/limited-zuz"

# From the command line: the message, then the reader without a Title.
start_zuz "$WORK/titles/HUGE.QV1"
expect_screen "Not enough memory to load HUGE.QV1 - press any key"
[ "$(cells 24 12 61)" = "Not enough memory to load HUGE.QV1 - press any key" ] || fail "message row: $(row 24)"
keys Space
expect_row 25 "Location: NA"

# From GET NEW TITLE: the message, the chooser again, and a Title that fits
# loads there under the same limit.
keys Escape
expect_row 1 "GENERAL"
keys g
expect_row 5 "GATOLUNA.QV1"
expect_row 6 "HUGE.QV1"
keys Down Enter
expect_screen "Not enough memory to load HUGE.QV1 - press any key"
keys Space
expect_screen "CHOOSE TITLE USING ARROW KEYS"
keys Up Enter
expect_screen "Press any key to continue."
keys Space
expect_row 25 "Location: 1-1"
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status after the Title too large"
echo "out of memory: ok"
