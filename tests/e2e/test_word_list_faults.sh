# SPDX-License-Identifier: GPL-3.0-or-later
# A word list that cannot serve: damaged, in a folder nothing may write to,
# on a full disc. Each is named once on row 25, the reader reads on without
# statuses and the list is left as it was; a reader killed in the middle of
# marking leaves a list that reads whole.
source "$(dirname "$0")/reading_lib.sh"

require_packages sqlite3
QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}

# named_once TEXT: the first mark names the fault; the reader moves on
# and a second mark only beeps, without naming it again.
named_once() {
  open_sample GATOLUNA
  listen_for_bells
  keys k
  expect_row 25 "$1"
  keys Right
  expect_location "1-2"
  settle
  keys k
  expect_beep "a second mark"
  row 25 | grep -q "words.sqlite" && fail "named twice: $(row 25)"
  keys Right
  expect_location "1-3"
  quit_zuz
}

# A damaged list: named, and left byte for byte.
export XDG_DATA_HOME="$WORK/damaged"
mkdir -p "$XDG_DATA_HOME/zuz"
head -c 8192 /dev/urandom > "$XDG_DATA_HOME/zuz/words.sqlite"
cp "$XDG_DATA_HOME/zuz/words.sqlite" "$WORK/damaged.copy"
named_once "words.sqlite: file is not a database"
cmp "$XDG_DATA_HOME/zuz/words.sqlite" "$WORK/damaged.copy" || fail "the damaged list was changed"

# A folder nothing may write to: no list is made.
export XDG_DATA_HOME="$WORK/readonly"
mkdir -p "$XDG_DATA_HOME"
make_unwritable "$XDG_DATA_HOME"
named_once "words.sqlite: "
[ -z "$(ls -A "$XDG_DATA_HOME")" ] || fail "something was made: $(ls -A "$XDG_DATA_HOME")"
make_writable "$XDG_DATA_HOME"

# A full disc, where every write of the list's folder fails.
export XDG_DATA_HOME="$WORK/full"
mkdir -p "$XDG_DATA_HOME/zuz"
export ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD="$QV_BUILD/tests/full_disk_shim.so" QV_FULL_DIR="$XDG_DATA_HOME/zuz"
named_once "words.sqlite: "
unset LD_PRELOAD QV_FULL_DIR

# Killed while marking a screen at a time: the list reads whole after
# each, and holds what the marks that ended wrote.
export XDG_DATA_HOME="$WORK/killed"
LIST="$XDG_DATA_HOME/zuz/words.sqlite"
for round in 1 2 3 4 5; do
  open_sample GATOLUNA
  for ((i = 1; i < round; i++)); do
    keys PageDown
    settle
  done
  keys y
  kill -9 "$(zuz_pid)"
  until_true 5 test -s "$WORK/status" || fail "zuz was not killed"
  if [ -e "$LIST" ]; then
    [ "$(sqlite3 "$LIST" 'PRAGMA integrity_check')" = ok ] || fail "round $round: the list is torn"
    "$QVTOOL" words list > /dev/null || fail "round $round: qvtool cannot read the list"
  fi
done
open_sample GATOLUNA
keys y
expect_row 25 "marked known"
quit_zuz
[ "$(sqlite3 "$LIST" 'PRAGMA integrity_check')" = ok ] || fail "the list is torn at the end"
"$QVTOOL" words list --status known | grep -q '^gato' || fail "the marks of the last reader are missing"
echo PASS
