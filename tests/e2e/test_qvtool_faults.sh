# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool on the faults an outside trial found: a note-text size far beyond a
# tiny file (no time, no memory, a message even under a memory limit), JSON
# numbers beyond a double, an output that is a device or a pipe, and a
# bookmark beyond the last segment, which build and check both refuse.
source "$(dirname "$0")/lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
cd "$WORK"

# expect_failure EXPECTED COMMAND...: status 1 and EXPECTED on standard error
expect_failure() {
  local expected=$1 status=0
  shift
  "$@" > out.txt 2> err.out || status=$?
  [ "$status" = 1 ] || fail "$*: status $status, $(cat err.out)"
  grep -qF -- "$expected" err.out || fail "$*: $(cat err.out), expected $expected"
}

# put_u32 FILE OFFSET VALUE
put_u32() {
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($3 & 255)) $(($3 >> 8 & 255)) $(($3 >> 16 & 255)) $(($3 >> 24 & 255)))" |
    dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

printf '{"paragraphs": [[{"sentence": "abcd", "words": [{"text": "a"}]}]]}' > tiny.json
"$QVTOOL" build tiny.json tiny.QV1 || fail "build tiny"
cp tiny.QV1 huge.QV1
put_u32 huge.QV1 $(($(u32 tiny.QV1 70) + 12)) 4294967295
[ "$(stat -c %s huge.QV1)" -lt 200 ] || fail "the tiny Title is $(stat -c %s huge.QV1) bytes"
for command in check dump text info; do
  expect_failure "huge.QV1: the note text of 4294967295 bytes is larger than the file can hold" "$QVTOOL" "$command" huge.QV1
done
# Under a memory limit too (a sanitizer build reserves more address space
# than any such limit allows, so only the plain build runs it).
if ! ldd "$QVTOOL" | grep -q libasan; then
  for command in check dump; do
    expect_failure "larger than the file can hold" bash -c "ulimit -v 200000; exec $(printf '%q' "$QVTOOL") $command huge.QV1"
  done
fi

expect_failure "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'" \
  bash -c "printf '[1e400]' > n.json; exec $(printf '%q' "$QVTOOL") build n.json out.QV1"
printf '{"phrases": ["x"], "paragraphs": [[{"words": [{"text": "a", "phrase": 1e999}]}]]}' > phrase.json
expect_failure "phrase.json: not valid JSON" "$QVTOOL" build phrase.json out.QV1
[ ! -e out.QV1 ] || fail "a failed build wrote out.QV1"

# A device node and a pipe stay what they are. Making a device node needs
# root; otherwise the name leads to the machine's own null device.
mkfifo pipe
mknod null c 1 3 2>/dev/null || ln -s /dev/null null
for target in pipe null; do
  expect_failure "cannot write $target: it is there and is not a regular file" "$QVTOOL" build tiny.json "$target"
  expect_failure "cannot write $target" "$QVTOOL" generate "$target" --lines 20
done
[ -p pipe ] || fail "the pipe was replaced"
[ -c null ] || fail "the device node was replaced"

# The bookmark: the last segment is fine for both, one beyond is refused by
# both, with the same words.
printf '{"bookmark": {"segment": 1, "word": 1}, "paragraphs": [[{"words": [{"text": "a"}]}]]}' > last.json
"$QVTOOL" build last.json last.QV1 || fail "bookmark on the last segment refused"
"$QVTOOL" check last.QV1 > /dev/null || fail "check refuses the bookmark on the last segment"
printf '{"bookmark": {"segment": 2, "word": 1}, "paragraphs": [[{"words": [{"text": "a"}]}]]}' > beyond.json
expect_failure "bookmark.segment: the bookmark names segment 2, beyond the last (1)" "$QVTOOL" build beyond.json beyond.QV1
[ ! -e beyond.QV1 ] || fail "a refused bookmark was written"
cp last.QV1 beyond.QV1
printf '\x02\x00' | dd of=beyond.QV1 bs=1 seek=66 conv=notrunc status=none
expect_failure "beyond.QV1: the bookmark names segment 2, beyond the last (1)" "$QVTOOL" check beyond.QV1
echo "qvtool faults: ok"
