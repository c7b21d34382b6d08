# SPDX-License-Identifier: GPL-3.0-or-later
# Output that cannot be written is a failure: every qvtool command that
# prints or writes a file, onto /dev/full, a closed standard output, a
# full file system (a loop mount when root; a preloaded fault shim always,
# which is what a normal user gets) and one that loses the output when it is
# closed (the shim), exits 1 with "cannot write OUTPUT: REASON" and leaves no
# file of its own behind.
source "$(dirname "$0")/lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
SHIM=$QV_BUILD/tests/full_disk_shim.so
[ -f "$SHIM" ] || fail "no fault shim at $SHIM"
TITLE=$QV_BUILD/titles/PUNTAGRI.QV1
cd "$WORK"
printf 'El perro duerme en la casa.\n' > story.txt
"$QVTOOL" dump "$TITLE" > story.json || fail "dump"
mkdir full

# A full folder: a mounted file system of 1 MiB filled to the last block,
# or the shim's folder, where every write fails.
mounted=""
unmount() {
  if [ -n "$mounted" ]; then umount "$WORK/full" || true; fi
  cleanup
}
trap unmount EXIT
if [ "$(id -u)" = 0 ] && truncate -s 1M disc.img && mke2fs -q -F -m 0 disc.img && mount -o loop disc.img full; then
  mounted=yes
  dd if=/dev/zero of=full/filler bs=1k status=none 2> /dev/null || true
  [ "$(df --output=avail full | tail -1)" -eq 0 ] || fail "the disc still has room: $(df full)"
fi
FULL=$(cd full && pwd -P)
mkdir lost
LOST=$(cd lost && pwd -P)

# Commands and their output: "-" prints on standard output, a name is the
# file the command writes into the full folder.
commands=(
  "-|dump $TITLE"
  "-|text $TITLE"
  "-|info $TITLE"
  "-|check $TITLE"
  "-|vocab $TITLE"
  "-|draft story.txt"
  "-|--help"
  "-|--version"
  "-|dump --help"
  "OUT.QV1|build story.json full/OUT.QV1"
  "GEN.QV1|generate full/GEN.QV1 --lines 200"
)

# expect_cannot_write OUTPUT REASON LABEL COMMAND...: status 1 and the message
expect_cannot_write() {
  local output=$1 reason=$2 label=$3 status=0
  shift 3
  "$@" 2> err.out || status=$?
  [ "$status" = 1 ] || fail "$label: status $status, $(cat err.out)"
  grep -qF "cannot write $output: $reason" err.out || fail "$label: $(cat err.out)"
}

# no_leftovers LABEL: nothing in the full folder but the filler and what the
# shell made for a redirection
no_leftovers() {
  local left
  left=$(ls -A full | grep -v -x -e filler -e lost+found -e out.txt || true)
  [ -z "$left" ] || fail "$1 left behind: $left"
}

for entry in "${commands[@]}"; do
  output=${entry%%|*}
  read -r -a args <<< "${entry#*|}"
  if [ "$output" = - ]; then
    expect_cannot_write "standard output" "No space left on device" "${args[*]} > /dev/full" "$QVTOOL" "${args[@]}" > /dev/full
    expect_cannot_write "standard output" "Bad file descriptor" "${args[*]} >&-" "$QVTOOL" "${args[@]}" >&-
    # Standard output closed, and the command opening files: none of them
    # may take its place and receive the output.
    expect_cannot_write "standard output" "Bad file descriptor" "${args[*]} >&- <&-" "$QVTOOL" "${args[@]}" >&- <&-
    target=full/out.txt
    shown="standard output"
  else
    target=full/$output
    shown=full/$output
  fi
  if [ -n "$mounted" ]; then
    if [ "$output" = - ]; then
      expect_cannot_write "$shown" "No space left on device" "${args[*]} on a full disc" "$QVTOOL" "${args[@]}" > "$target"
    else
      expect_cannot_write "$shown" "No space left on device" "${args[*]} on a full disc" "$QVTOOL" "${args[@]}"
    fi
    no_leftovers "${args[*]} on a full disc"
    rm -f full/out.txt
  fi
  run_shimmed() { ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=$SHIM QV_FULL_DIR=$FULL "$@"; }
  if [ "$output" = - ]; then
    expect_cannot_write "$shown" "No space left on device" "${args[*]} shimmed" run_shimmed "$QVTOOL" "${args[@]}" > "$target"
    # Written with room, but lost when standard output is closed.
    expect_cannot_write "$shown" "Input/output error" "${args[*]} lost at the close" \
      env QV_FULL_AT=close LD_PRELOAD="$SHIM" QV_FULL_DIR="$LOST" ASAN_OPTIONS=verify_asan_link_order=0 \
      "$QVTOOL" "${args[@]}" > lost/out.txt
  else
    expect_cannot_write "$shown" "No space left on device" "${args[*]} shimmed" run_shimmed "$QVTOOL" "${args[@]}"
  fi
  no_leftovers "${args[*]} shimmed"
  rm -f full/out.txt
done

# The same commands with room write what they should and exit 0.
for entry in "${commands[@]}"; do
  read -r -a args <<< "${entry#*|}"
  args=("${args[@]/#full\//}")
  "$QVTOOL" "${args[@]}" > out.txt 2> err.out || fail "${args[*]} with room: $(cat err.out)"
done
[ -s OUT.QV1 ] && cmp -s OUT.QV1 "$TITLE" || fail "the dump did not build the same Title"

# A build whose output is its own source, by another name, is refused.
ln story.json linked.json
expect_cannot_write "linked.json" "it is the source story.json itself" "build onto itself" "$QVTOOL" build story.json linked.json
cmp -s story.json linked.json && head -c 1 story.json | grep -q '{' || fail "the source was replaced"
echo "qvtool output: ok"
