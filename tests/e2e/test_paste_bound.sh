# SPDX-License-Identifier: GPL-3.0-or-later
# A paste of 512 KiB into the reading screen: the reader takes what it can
# and drops the rest as key pacing does, its memory stays where it was
# (every pasted key queued took some 8.6 bytes), and the key after the
# paste still works.
source "$(dirname "$0")/reading_lib.sh"

open_sample GATOLUNA
pid=$(zuz_pid)
peak() { awk '/^VmHWM/ {print $2}' "/proc/$pid/status"; }
before=$(peak)
head -c $((512 * 1024)) /dev/zero | tr '\0' 'j' > "$WORK/paste"
t load-buffer "$WORK/paste"
t paste-buffer -t "$SESSION"
# The paste is read when the reader's count of bytes read stands still.
read_bytes() { awk '/^rchar/ {print $2}' "/proc/$pid/io"; }
last=-1
for ((i = 0; i < 120; i++)); do
  now=$(read_bytes)
  [ "$now" = "$last" ] && [ "$now" -gt $((512 * 1024)) ] && break
  last=$now
  sleep 0.5
done
[ "$now" = "$last" ] || fail "the paste was not read in 60 s"
keys q
expect_screen "Are You Sure?"
after=$(peak)
# The address sanitizer keeps freed memory in quarantine, so only the plain
# build's memory says what the queues hold.
# (Read whole first: grep -q may end the pipe early, which pipefail counts.)
libraries=$(ldd "$ZUZ")
if [[ "$libraries" != *libasan* ]]; then
  [ $((after - before)) -lt 1024 ] || fail "the paste grew the reader from $before kB to $after kB"
fi
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
check_restored "after the paste"
echo "paste bound: ok"
