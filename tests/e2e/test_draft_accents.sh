# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool draft on a text whose accents are written as a letter and a
# separate mark: the draft holds the composed words, the dictionaries know
# them, nothing is replaced, the draft is the one of the composed text, and
# zuz shows the accented letters.
source "$(dirname "$0")/reading_lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
require_packages apertium apertium-eng-spa dict-freedict-spa-eng
cd "$WORK"

# Of the same name, as the draft's title is the file's.
mkdir marks letters
printf 'El cafe\xcc\x81 esta\xcc\x81 caliente. Jose\xcc\x81 tiene un an\xcc\x83o.\n' > marks/story.txt
printf 'El caf\xc3\xa9 est\xc3\xa1 caliente. Jos\xc3\xa9 tiene un a\xc3\xb1o.\n' > letters/story.txt
"$QVTOOL" draft marks/story.txt > marks.json 2> draft.err || fail "draft: $(cat draft.err)"
! grep -q "replaced characters\|not in the dictionary" draft.err || fail "marks left apart: $(cat draft.err)"
sed -n '/"text": "café"/,/}/p' marks.json | grep -q '"translation": "coffee"' ||
  fail "café: $(grep -A1 '"text": "caf' marks.json)"
"$QVTOOL" draft letters/story.txt > letters.json 2> /dev/null || fail "draft of the composed text"
cmp -s marks.json letters.json || fail "the drafts differ: $(diff marks.json letters.json | head)"
"$QVTOOL" build marks.json MARKS.QV1 || fail "build refused the draft"

start_zuz MARKS.QV1
pass_loading_screen
expect_row 7 "El café está caliente. José tiene un año."
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
