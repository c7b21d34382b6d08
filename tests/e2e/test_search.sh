# SPDX-License-Identifier: GPL-3.0-or-later
# Word and root search on a sample Title: F3 finds a word, F10 steps through
# its hits to "Search Complete!", F4 proposes the root, the FIND menu entry,
# help in the prompt, and the boxes that only Esc closes.
source "$(dirname "$0")/reading_lib.sh"

open_sample GATOLUNA

# The prompt proposes the word at the cursor; the first letter typed replaces it.
keys F3
expect_screen "Word Search"
expect_row 4 "Search for: Había"
type_text "gato"
keys Enter
expect_location 1-5
keys F10
expect_location 13-2
keys F10
expect_screen "Search Complete! - Press ESC"
# Only Esc closes the box.
keys x
sleep 0.3
expect_screen "Search Complete! - Press ESC"
keys Escape
wait_gone "Search Complete!"
expect_location 1-1
# The series starts over from its first word.
keys F10
expect_location 1-5

# The root search proposes the current word's root.
keys Home
expect_location 1-1
keys F4
expect_screen "Root Search"
expect_row 4 "Search for: haber"
keys Enter
expect_location 16-1
keys F10
expect_screen "Search Complete! - Press ESC"
keys Escape
wait_gone "Search Complete!"
expect_location 1-1

# F1 in the prompt shows the search topic; Esc leaves help, then the prompt.
keys F3
expect_screen "Word Search"
keys F1
expect_screen "WORD SEARCH.*$"
expect_screen "Quick key F3."
keys Escape
wait_gone "Quick key F3."
expect_screen "Word Search"
keys Escape
wait_gone "Word Search"
expect_location 1-1

# The FIND menu's entry runs the same search.
keys Escape
expect_screen "FIND"
keys f
expect_screen "WORD SEARCH"
keys w
expect_screen "Word Search"
type_text "zzz"
keys Enter
expect_screen "Not Found! - Press ESC"
keys Escape
wait_gone "Not Found!"
expect_location 1-1

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "search: ok"
