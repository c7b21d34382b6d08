# SPDX-License-Identifier: GPL-3.0-or-later
# A Title cannot drive the terminal through qvtool: text, info and vocab
# show its control characters as the reader's glyphs, on a terminal and in
# files alike; check refuses the Title, since its dump would not build.
# Nor can an input through qvtool's messages: a SubRip cue, a JSON key and a
# story's characters quoted in them are shown with the same glyphs.
# fixtures/CONTROLS.QV1 was written with WriteTitleImage, past the
# builder's rules: the title "T ESC ]2;owned BEL ESC [2J" (sets the window
# title, clears the screen), the author "Ana LF Autora", the words
# "uno ESC [2J", "d BS os", "tres", translations with ESC and 1F, and a
# sentence translation with the window-title sequence.
source "$(dirname "$0")/lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
FIXTURE=$QV_SOURCE/tests/e2e/fixtures/CONTROLS.QV1
cd "$WORK"

new_terminal "cd $(printf '%q' "$WORK"); echo kept-above; for c in text info vocab; do $(printf '%q' "$QVTOOL") \$c $(printf '%q' "$FIXTURE"); done; echo all-shown; sleep 30"
expect_screen "all-shown"
t capture-pane -p -S -100 -t "$SESSION" | grep -q "kept-above" || fail "the screen was cleared"
[ "$(t display-message -p -t "$SESSION" '#{pane_title}')" != "owned" ] || fail "the Title set the window title"
# All three outputs, with what scrolled above the screen.
shown() { t capture-pane -p -J -S -100 -t "$SESSION"; }
shown | grep -qx '     uno←\[2J d◘os tres' || fail "text: the line is not shown whole with glyphs"
shown | grep -qx 'Title               T←\]2;owned•←\[2J' || fail "info: the title"
shown | grep -qx 'Author              Ana◙Autora' || fail "info: a line feed split the author"
[ "$(shown | grep -c 'one←\]2;owned• two$')" = 3 ] || fail "vocab: the sentence translations"

# In files: no control byte but the line ends, CSV's carriage returns and
# the tabs that separate TSV's fields, seven fields a row.
for command in text info vocab "vocab --format csv" dump; do
  # shellcheck disable=SC2086
  "$QVTOOL" $command "$FIXTURE" > out.txt || fail "$command: status $?"
  ! LC_ALL=C grep -q $'[\x01-\x08\x0b\x0c\x0e-\x1f\x7f]' out.txt || fail "$command: a raw control character"
done
"$QVTOOL" vocab "$FIXTURE" | grep -v '^#' | awk -F"\t" 'NF != 7 {exit 1}' || fail "vocab: a row without seven fields"
[ "$("$QVTOOL" text "$FIXTURE" | wc -l)" = 1 ] || fail "text: one display line printed as more"

status=0
"$QVTOOL" check "$FIXTURE" > /dev/null 2> err.out || status=$?
[ "$status" = 1 ] && grep -qF "its source would not build: info.title: it holds a control character" err.out ||
  fail "check: status $status, $(cat err.out)"

# Inputs whose messages quote them: a time line holding the window-title
# and clear-screen sequences, a JSON key holding them, and a story with the
# C1 control U+009B, which a terminal takes as ESC [.
printf '1\n00:00:01,000 --> 00:00:02,000\nBien.\n\n2\n\e]2;owned\a\e[2J --> 00:00:04,000\nMal.\n' > film.srt
printf '{"\\u001b]2;owned\\u0007\\u001b[2J": 1, "paragraphs": [[{"words": [{"text": "a"}]}]]}' > key.json
printf 'Hola \xc2\x9b2J mundo.\n' > c1.txt
message_commands=("draft film.srt" "build key.json out.QV1" "draft c1.txt")
expected_messages=("cue 2: \"←]2;owned•←[2J" "unknown field" "replaced characters that the reader's screen cannot show: � (U+009B)")
for i in "${!message_commands[@]}"; do
  # shellcheck disable=SC2086
  "$QVTOOL" ${message_commands[$i]} > /dev/null 2> err.out || true
  grep -qF "${expected_messages[$i]}" err.out || fail "${message_commands[$i]}: $(cat -v err.out)"
  ! LC_ALL=C grep -qP '[\x01-\x09\x0b-\x1f\x7f]|\xc2[\x80-\x9f]' err.out ||
    fail "${message_commands[$i]}: a raw control character in $(cat -v err.out)"
done
new_terminal "cd $(printf '%q' "$WORK"); echo kept-above; for c in 'draft film.srt' 'build key.json out.QV1' 'draft c1.txt'; do $(printf '%q' "$QVTOOL") \$c; done; echo all-said; sleep 30"
expect_screen "all-said"
t capture-pane -p -S -100 -t "$SESSION" | grep -q "kept-above" || fail "a message cleared the screen"
[ "$(t display-message -p -t "$SESSION" '#{pane_title}')" != "owned" ] || fail "a message set the window title"
echo "qvtool controls: ok"
