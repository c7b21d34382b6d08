# SPDX-License-Identifier: GPL-3.0-or-later
# Five readers, each on a Title of its own that cannot be written, press B
# at the same moment, round after round, each time on another segment: the
# state file they share keeps every reader's latest bookmark.
source "$(dirname "$0")/reading_lib.sh"

readers=5
rounds=20
STATE="$XDG_STATE_HOME/zuz/bookmarks"
mkdir -p "$WORK/titles"
for ((i = 1; i <= readers; i++)); do
  cp "$(samples_dir)/GATOLUNA.QV1" "$WORK/titles/T$i.QV1"
  make_unwritable "$WORK/titles/T$i.QV1"
done

# Reader i runs in tmux session r$i, all in one server.
command_for() {
  printf 'TERM=xterm-256color %q %q; sleep 30' "$ZUZ" "$WORK/titles/T$1.QV1"
}
new_terminal "$(command_for 1)"
t rename-session -t "$SESSION" r1
for ((i = 2; i <= readers; i++)); do
  t -f /dev/null new-session -d -s "r$i" -x 80 -y 25 "$(command_for "$i")"
done
for ((i = 1; i <= readers; i++)); do SESSION=r$i pass_loading_screen; done

# kept_segment I: the segment of reader I's entry in the state file
kept_segment() {
  [ -f "$STATE" ] || return 0
  awk -v path="$WORK/titles/T$1.QV1" '$6 == path { print $1 }' "$STATE"
}

# Forwards through the first half of the rounds, back in the second, so
# that every round's bookmark differs from the one before.
for ((round = 1; round <= rounds; round++)); do
  if ((round <= rounds / 2)); then
    segment=$((round + 1)) move=Tab
  else
    segment=$((rounds + 1 - round)) move=BTab
  fi
  for ((i = 1; i <= readers; i++)); do SESSION=r$i keys $move; done
  for ((i = 1; i <= readers; i++)); do SESSION=r$i expect_location "$segment-1"; done
  for ((i = 1; i <= readers; i++)); do SESSION=r$i keys b; done
  for ((i = 1; i <= readers; i++)); do SESSION=r$i expect_screen "Bookmark set."; done
  for ((i = 1; i <= readers; i++)); do
    [ "$(kept_segment "$i")" = "$segment" ] ||
      SESSION=r$i fail "round $round: reader $i's bookmark at segment $segment was lost (the file keeps '$(kept_segment "$i")')"
  done
  for ((i = 1; i <= readers; i++)); do SESSION=r$i keys x; done
  for ((i = 1; i <= readers; i++)); do SESSION=r$i wait_gone "Bookmark set."; done
done
[ "$(wc -l < "$STATE")" = "$readers" ] || fail "the state file holds $(wc -l < "$STATE") lines, not $readers"
[ -e "$STATE.lock" ] || fail "no lock file beside the state file"
echo PASS
