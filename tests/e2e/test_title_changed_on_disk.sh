# SPDX-License-Identifier: GPL-3.0-or-later
# The open Title changes on disk while the reader refills its caches: cut
# short, the reader goes on showing what it can and leaves normally;
# overwritten with a damaged block, it ends with "fatal error during
# expansion", the terminal restored either way.
source "$(dirname "$0")/reading_lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
cd "$WORK"

# A Title of one line and one segment a block whose segment blocks are
# stated as large as the format allows: its caches do not fit the reader's
# 64 MiB, so one line slot serves every line and most segments refill.
"$QVTOOL" generate gen.QV1 --lines 3000 --seed 5
"$QVTOOL" dump gen.QV1 > gen.json
"$QVTOOL" build gen.json ORIGINAL.QV1 --lines-per-block 1 --segments-per-block 1
table=$(u32 ORIGINAL.QV1 70)
lineBlocks=$(u16 ORIGINAL.QV1 $((table + 20)))
printf '\x00\x7d' | dd of=ORIGINAL.QV1 bs=1 seek=$((table + 26 + 4 * lineBlocks + 6)) conv=notrunc status=none
segments=$("$QVTOOL" info ORIGINAL.QV1 | sed -n 's/^Segments  *//p')
[ "$((segments * 32000))" -gt $((64 * 1024 * 1024)) ] || fail "$segments segments fit the cache"

# open_big: zuz on BIG.QV1 at its first word, standard error kept
open_big() {
  cp ORIGINAL.QV1 BIG.QV1
  new_terminal "TERM=xterm-256color $(printf '%q' "$ZUZ") BIG.QV1 2> $WORK/err; s=\$?; stty -a > $WORK/stty; echo \$s > $WORK/status; sleep 30"
  pass_loading_screen
}

# Cut in the middle of the line blocks: End goes to the last segment, whose
# lines and record are gone; the rows there are blank.
open_big
truncate -s "$(u32 BIG.QV1 $((table + 26 + 4 * (lineBlocks / 2))))" BIG.QV1
keys End
wait_gone "Location: 1-1"
settle
[ "$(location | cut -d- -f1)" -gt $((segments - 3)) ] || fail "cut short: End went to $(location) of $segments segments"
[ "$(cells 7 3 78 | tr -d ' ')" = "" ] || fail "cut short: the cursor row shows $(row 7)"
keys Home
expect_location "1-1"
keys PageDown
settle
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "cut short: status $(cat "$WORK/status"), $(cat "$WORK/err")"
check_restored "cut short"

# Overwritten: the last line blocks spell a chain that never ends.
open_big
for ((b = lineBlocks - 40; b < lineBlocks; b++)); do
  offset=$(u32 BIG.QV1 $((table + 26 + 4 * b)))
  { printf '\x06\x11\x2c'; for _ in $(seq 21); do printf '\x06\x10\x61'; done; printf '\x10\x10\x61\x10\x1f\xff'; } |
    dd of=BIG.QV1 bs=1 seek="$offset" conv=notrunc status=none
done
keys End
[ "$(wait_exit 10)" = 1 ] || fail "overwritten: status"
[ "$(cat "$WORK/err")" = "fatal error during expansion" ] || fail "overwritten: $(cat "$WORK/err")"
check_restored "overwritten"
echo "title changed on disk: ok"
