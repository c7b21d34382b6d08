# SPDX-License-Identifier: GPL-3.0-or-later
# The information boxes on a sample Title: W, P, S and N hide and show each
# with the shade pattern, A all of them, M and U page the notes, and a click
# on a box's title bar or on [More] and [Up] does what its key does.
source "$(dirname "$0")/reading_lib.sh"

shade() { printf '▒%.0s' $(seq "$1"); }
blank() { printf '%*s' "$1" ""; }

open_sample GATOLUNA
expect_row 14 "there was"

keys w
expect_row 14 "│ $(shade 31) │ once upon a time"
keys p
expect_row 14 "│ $(shade 31) │ $(shade 42) │"
expect_row 15 "│ $(shade 42) │"
keys s
for r in 17 18 19 20; do expect_row $r "│ $(shade 76) │"; done
keys n
for r in 22 23; do expect_row $r "│ $(shade 41) │ $(shade 32) │"; done
expect_row 24 "│ $(shade 41) ├"
# The boxes and their titles stay.
expect_row 13 "Word Translation"
expect_row 16 "Sentence or Clause Translation"

keys w
expect_row 14 "│ there was$(blank 23)│ $(shade 42) │"
# A shows all when some are hidden, hides all when all are shown.
keys a
expect_row 14 "│ there was$(blank 23)│ once upon a time"
expect_row 17 "│ Once upon a time there was a black cat"
expect_row 22 "│ Había una vez is the usual way to begin a │ Infinitive: haber"
keys A
expect_row 14 "│ $(shade 31) │ $(shade 42) │"
expect_row 22 "│ $(shade 41) │ $(shade 32) │"
keys A
expect_row 23 "│ fairy tale.$(blank 31)│ Imperfect tense."

# The notes list pages with M and U.
expect_row 25 "[More]"
keys m
expect_row 22 "│ repeated, in the past."
expect_row 25 "[Up]"
keys u
expect_row 22 "│ Había una vez is the usual way to begin a │"

# Clicks on the title bars: the word box with the middle button, the
# sentence box with the left one, the top border hides all.
mouse 20 13 0 move
click 20 13 1
expect_row 14 "│ $(shade 31) │ once upon a time"
mouse 40 16 0 move
click 40 16 0
expect_row 17 "│ $(shade 76) │"
mouse 40 1 0 move
click 40 1 0
expect_row 14 "│ there was$(blank 23)│ once upon a time"
expect_row 17 "│ Once upon a time"
# The phrase box's and the notes boxes' title bars, and the [More] and [Up]
# labels of the status line.
mouse 50 13 0 move
click 50 13
expect_row 14 "│ there was$(blank 23)│ $(shade 42) │"
mouse 51 13 0 move
click 51 13
expect_row 14 "│ there was$(blank 23)│ once upon a time"
mouse 20 21 0 move
click 20 21
for r in 22 23; do expect_row $r "│ $(shade 41) │ $(shade 32) │"; done
mouse 60 21 0 move
click 60 21
expect_row 22 "│ Había una vez is the usual way to begin a │ Infinitive: haber"
mouse 40 25 0 move
click 40 25
expect_row 22 "│ repeated, in the past."
expect_row 25 "[Up]"
mouse 30 25 0 move
click 30 25
expect_row 22 "│ Había una vez is the usual way to begin a │"
expect_row 25 "[More]"

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "reading panes: ok"
