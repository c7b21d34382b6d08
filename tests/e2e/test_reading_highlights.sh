# SPDX-License-Identifier: GPL-3.0-or-later
# The highlights as the terminal shows them: the full-word cursor (F5), the
# phrase highlight (F6) and the segment highlight (F7), read from the colours
# of capture-pane -e.
source "$(dirname "$0")/reading_lib.sh"

# The colours of the first colour scheme as the terminal shows them.
regular="37;44"    # light grey on blue
primary="93;46"    # yellow on cyan: the full-word cursor
secondary="93;47"  # yellow on grey: phrases and segments

open_sample GATOLUNA
# Row 7: "     Había una vez un gato ... del río." from column 3; Había, una and
# vez are one phrase.
expect_colour 7 8 "$primary" "Había, the current word,"
expect_colour 7 12 "$primary" "the end of Había"
expect_colour 7 14 "$secondary" "una, in Había's phrase,"
expect_colour 7 18 "$secondary" "vez"
expect_colour 7 22 "$regular" "un, outside the phrase,"

keys F5
expect_colour 7 8 "$secondary" "Había without the full-word cursor"
keys F5
expect_colour 7 8 "$primary" "Había with the full-word cursor again"

keys F6
expect_colour 7 14 "$regular" "una without the phrase highlight"
expect_colour 7 8 "$primary" "Había"

keys F7
expect_colour 7 22 "$secondary" "un in the segment highlight"
expect_colour 7 74 "$secondary" "río., the segment's last word"
expect_colour 7 78 "$regular" "the blank after the segment"
expect_colour 8 3 "$regular" "Se, the next segment,"
# The next key takes the segment highlight away.
keys Right
expect_location "1-2"
expect_colour 7 22 "$regular" "un after the segment highlight"
expect_colour 7 14 "$primary" "una, the current word"
expect_colour 7 8 "$regular" "Había with the phrase highlight off"

keys F6
expect_colour 7 8 "$secondary" "Había with the phrase highlight on again"
keys F7
expect_colour 7 22 "$secondary" "un in the segment highlight"
expect_colour 8 10 "$regular" "the next segment"
keys F7
expect_colour 7 22 "$regular" "un after F7 again"

# Without the full-word cursor the phrase comes back after the segment
# highlight has gone.
keys F5
expect_colour 7 14 "$secondary" "una without the full-word cursor"
keys F7
expect_colour 7 22 "$secondary" "un in the segment highlight"
keys F7
expect_colour 7 22 "$regular" "un after F7 again"
expect_colour 7 8 "$secondary" "Había, in the phrase, after the segment highlight"
expect_colour 7 14 "$secondary" "una, the current word, after the segment highlight"

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "reading highlights: ok"
