# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool: build, dump, check, text, info and generate, on the sample sources,
# and its errors, which name the place and leave no output behind; wrong use
# prints the usage; and the tool at a terminal.
source "$(dirname "$0")/lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
cd "$WORK"

for sample in gatoluna boulange; do
  "$QVTOOL" build "$QV_SOURCE/samples/$sample.json" "$sample.QV1" || fail "build $sample"
  "$QVTOOL" check "$sample.QV1" > check.out || fail "check $sample: $(cat check.out)"
  "$QVTOOL" dump "$sample.QV1" > "$sample.dump.json" || fail "dump $sample"
  "$QVTOOL" build "$sample.dump.json" "$sample.again.QV1" || fail "build the dump of $sample"
  cmp -s "$sample.QV1" "$sample.again.QV1" || fail "build of the dump of $sample differs"
  grep -qx "$sample.QV1: rebuilt from its dump it is the same file" check.out || fail "check $sample: $(cat check.out)"
done

# A sound Title in bytes qvtool does not write (another writer's signature
# in the bytes the reader does not read) is sound; only --strict refuses it.
cp gatoluna.QV1 other.QV1
printf 'Another writer' | dd of=other.QV1 conv=notrunc status=none
"$QVTOOL" check other.QV1 > check.out || fail "check of another writer's Title: $(cat check.out)"
grep -qx "other.QV1: rebuilt from its dump it has the same content in other bytes" check.out ||
  fail "check of another writer's Title: $(cat check.out)"
status=0
"$QVTOOL" check --strict other.QV1 > check.out 2> err.out || status=$?
[ "$status" = 1 ] && grep -qx "qvtool: other.QV1: rebuilt from its dump it has the same content in other bytes" err.out ||
  fail "check --strict: status $status, $(cat err.out)"
"$QVTOOL" check --strict gatoluna.QV1 > /dev/null || fail "check --strict of qvtool's own Title"

"$QVTOOL" text gatoluna.QV1 > text.out || fail "text"
[ "$(head -1 text.out)" = "     Había una vez un gato negro que vivía en una casa vieja cerca del río." ] ||
  fail "first text line: $(head -1 text.out)"
[ "$(sed -n 3p text.out)" = "" ] || fail "no blank line between paragraphs"
"$QVTOOL" info boulange.QV1 > info.out || fail "info"
grep -q '^Title  *Le boulanger et les oiseaux$' info.out || fail "info title: $(cat info.out)"
grep -q '^Words  *168$' info.out || fail "info words: $(cat info.out)"

# Block sizes from the command line survive a dump.
"$QVTOOL" build "$QV_SOURCE/samples/gatoluna.json" small.QV1 --lines-per-block 3 --segments-per-block 2 || fail "build with block sizes"
"$QVTOOL" info small.QV1 | grep -q '^Line blocks  *5 of 3 lines' || fail "line blocks: $("$QVTOOL" info small.QV1)"
"$QVTOOL" dump small.QV1 > small.json && "$QVTOOL" build small.json small.again.QV1 && cmp -s small.QV1 small.again.QV1 ||
  fail "block sizes lost in the dump"

# Errors name the place and the reason, exit nonzero, and write nothing.
error_case() {
  local json=$1 expected=$2
  printf '%s' "$json" > bad.json
  echo "old" > out.QV1
  if "$QVTOOL" build bad.json out.QV1 2> err.out; then fail "build accepted: $json"; fi
  grep -qF -- "$expected" err.out || fail "error for $json: $(cat err.out), expected $expected"
  [ "$(cat out.QV1)" = old ] || fail "output changed by a failed build"
  ls out.QV1.* 2>/dev/null && fail "a temporary file was left behind"
  return 0
}
long=$(printf 'x%.0s' {1..70})
error_case '{"paragraphs": [[{"words": [{"text": "a"}, {"text": "b", "translation": "'"$long"'"}]}]]}' \
  'paragraphs[0][0].words[1] (segment 1, word 2): the translation is longer than 64 characters'
error_case '{"paragraphs": [[{"words": [{"text": "a", "colour": 1}]}]]}' 'paragraphs[0][0].words[0].colour: unknown field'
error_case '{"paragraphs": [[{"words": [{"text": "a", "notes": [1]}]}]]}' 'paragraphs[0][0].words[0] (segment 1, word 1): note 1 does not exist'
error_case '{"paragraphs": [[{"words": [{"text": "two words"}]}]]}' 'the text holds a blank'
error_case '{"info": {"title": "日本"}, "paragraphs": [[{"words": [{"text": "a"}]}]]}' 'info.title: holds characters that code page 437 cannot show'
error_case '{"paragraphs": [[{"words": []}]]}' 'paragraphs[0][0] (segment 1): a segment needs 1 to 98 words'
error_case '{"paragraphs": [[{"words": [{"text": 5}]}]]}' 'paragraphs[0][0].words[0].text: expected a string'
error_case '{"paragraphs": [[' 'not valid JSON'

# check and dump refuse what is not a readable Title.
head -c 500 boulange.QV1 > cut.QV1
if "$QVTOOL" check cut.QV1 2> err.out; then fail "check accepted a cut file"; fi
grep -q 'cut.QV1: ' err.out || fail "check message: $(cat err.out)"
if "$QVTOOL" dump cut.QV1 > /dev/null 2>&1; then fail "dump accepted a cut file"; fi

# A damaged block (codes whose dictionary chain never ends) is named, with
# status 1, by every command that reads it.
pack_codes() {
  local code accumulator=0 bits=0
  for code in "$@" 0; do
    accumulator=$(( (accumulator << 12) | code )); bits=$((bits + 12))
    while ((bits >= 8)); do
      printf "\\x$(printf %02x $(( (accumulator >> (bits - 8)) & 255 )))"
      bits=$((bits - 8))
    done
    accumulator=$((accumulator & ((1 << bits) - 1)))
  done
}
cp gatoluna.QV1 damaged.QV1
pack_codes 65 300 301 $(printf '66 %.0s' {1..41}) 257 66 257 4095 | dd of=damaged.QV1 bs=1 seek=74 conv=notrunc status=none
for command in check info dump text; do
  status=0
  "$QVTOOL" $command damaged.QV1 > /dev/null 2> err.out || status=$?
  [ "$status" = 1 ] || fail "$command on a damaged block: status $status"
  grep -qx "qvtool: damaged.QV1: the information block at offset 74 is damaged: its codes spell a string longer than 4000 bytes" err.out ||
    fail "$command on a damaged block: $(cat err.out)"
done

# The text command expands every segment block too, to name a damaged one,
# though it prints none of their records.
u16() { od -An -tu2 -j"$2" -N2 "$1" | tr -d ' '; }
u32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }
table=$(u32 gatoluna.QV1 70)
line_blocks=$(u16 gatoluna.QV1 $((table + 20)))
segment_blocks=$(u16 gatoluna.QV1 $((table + 28 + 4 * line_blocks)))
last=$(u32 gatoluna.QV1 $((table + 34 + 4 * line_blocks + 4 * (segment_blocks - 1))))
cp gatoluna.QV1 damaged.QV1
pack_codes 65 300 301 $(printf '66 %.0s' {1..41}) 257 66 257 4095 | dd of=damaged.QV1 bs=1 seek="$last" conv=notrunc status=none
status=0
"$QVTOOL" text damaged.QV1 > out.txt 2> err.out || status=$?
[ "$status" = 1 ] || fail "text on a damaged segment block: status $status"
[ ! -s out.txt ] || fail "text on a damaged segment block printed text"
grep -qx "qvtool: damaged.QV1: segment block $((segment_blocks - 1)) at offset $last is damaged: its codes spell a string longer than 4000 bytes" err.out ||
  fail "text on a damaged segment block: $(cat err.out)"

# Wrong use prints the usage with status 2; a file that cannot be read is
# named with status 1.
usage_case() {
  local status=0
  "$QVTOOL" "$@" > out.txt 2> err.out || status=$?
  [ "$status" = 2 ] || fail "qvtool $*: status $status"
  grep -q '^Usage: qvtool COMMAND' err.out || fail "qvtool $*: no usage: $(cat err.out)"
}
usage_case
usage_case frob x.QV1
usage_case info
usage_case text a.QV1 b.QV1
usage_case build gatoluna.json
usage_case build "$QV_SOURCE/samples/gatoluna.json" o.QV1 --lines-per-block 0
usage_case build "$QV_SOURCE/samples/gatoluna.json" o.QV1 --lines-per-block 32768
usage_case build "$QV_SOURCE/samples/gatoluna.json" o.QV1 --segments-per-block 32768
# The largest block counts are taken, and the Title reads.
"$QVTOOL" build "$QV_SOURCE/samples/gatoluna.json" widest.QV1 --lines-per-block 32767 --segments-per-block 32767 ||
  fail "build with 32767 lines and segments a block"
"$QVTOOL" info widest.QV1 | grep -q "^Line blocks *1 of 32767 lines" || fail "lines per block: $("$QVTOOL" info widest.QV1)"
"$QVTOOL" info widest.QV1 | grep -q "^Segment blocks *1 of 32767 segments" || fail "segments per block"
"$QVTOOL" check widest.QV1 > /dev/null || fail "check of the Title of 32767 lines a block"
usage_case generate o.QV1 --lines many
"$QVTOOL" --help | grep -q '^  generate OUT.QV1' || fail "--help"
file_case() {
  local status=0
  "$QVTOOL" "$@" > /dev/null 2> err.out || status=$?
  [ "$status" = 1 ] || fail "qvtool $*: status $status"
  grep -qF "$expected" err.out || fail "qvtool $*: $(cat err.out), expected $expected"
}
expected="qvtool: cut.QV1: " file_case text cut.QV1
expected="qvtool: cut.QV1: " file_case info cut.QV1
expected="qvtool: none.QV1: cannot open the file" file_case info none.QV1
expected="qvtool: cannot read none.json" file_case build none.json o.QV1

# The synthetic Title generator.
"$QVTOOL" generate big.QV1 --lines 400 --seed 3 || fail "generate"
"$QVTOOL" check big.QV1 > /dev/null || fail "generated Title does not check"
lines=$("$QVTOOL" info big.QV1 | sed -n 's/^Display lines  *//p')
[ "$lines" -le 400 ] && [ "$lines" -gt 380 ] || fail "generated $lines display lines for 400"

# At a terminal: a person types the commands into a shell.
new_terminal "cd $(printf '%q' "$WORK") && PS1='$ ' bash --norc --noprofile"
type_text "$(printf '%q' "$QVTOOL") info gatoluna.QV1"
keys Enter
expect_screen "^Title  *El gato y la luna"
expect_screen "^Words  *"
type_text "$(printf '%q' "$QVTOOL") check cut.QV1; echo status \$?"
keys Enter
expect_screen "^qvtool: cut.QV1: "
expect_screen "^status 1"
echo "qvtool: ok"
