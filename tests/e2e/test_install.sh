# SPDX-License-Identifier: GPL-3.0-or-later
# An installation into a temporary prefix: the programs, the sample Titles,
# the manual pages and the documents land where they belong, the manual
# pages render without a warning, and the installed reader started in a
# folder without Titles lists the installed samples and reads one. With
# QV_PREFIX set, the same checks run on what is installed there already
# (the Debian package: scripts/package-test.sh). A bookmark set in the build
# tree's copy of a sample first does not reach the installed samples.
source "$(dirname "$0")/lib.sh"

# The build tree's sample gets a bookmark as a developer's run would give
# it, and its own bytes back at the end (ctest runs this test alone).
BUILT="$(samples_dir)/GATOLUNA.QV1"
cp "$BUILT" "$WORK/built.QV1"
trap 'cp "$WORK/built.QV1" "$BUILT"; cleanup' EXIT
start_zuz "$BUILT"
expect_screen "Press any key to continue."
keys Space
expect_row 1 "Original-Language Text"
keys Right
expect_row 25 "Location: 1-2"
keys Right
expect_row 25 "Location: 1-3"
keys b
expect_screen "Bookmark set."
keys Space
# A key typed before the box has gone would be paced away.
wait_gone "Bookmark set."
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "zuz on the build's sample ended with status $(cat "$WORK/status")"
[ "$(u16 "$BUILT" 66) $(u16 "$BUILT" 68)" = "1 3" ] || fail "no bookmark in the build's sample: $(u16 "$BUILT" 66)"

prefix=${QV_PREFIX:-}
if [ -z "$prefix" ]; then
  prefix="$WORK/prefix"
  cmake --install "$QV_BUILD" --prefix "$prefix" > "$WORK/install.log" || fail "install: $(cat "$WORK/install.log")"
fi
for file in bin/zuz bin/qvtool share/zuz/titles/GATOLUNA.QV1 share/zuz/titles/BOULANGE.QV1 \
  share/zuz/titles/VILAMAR.QV1 share/zuz/titles/WINDMILL.QV1 share/zuz/titles/UXIA.QV1 share/zuz/titles/ZUBIA.QV1 \
  share/doc/zuz/title-format.md share/doc/zuz/copyright; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
# An installation of one's own has read-only samples, so that its owner's
# reader keeps bookmarks in the state file, and plain manual pages; the
# Debian package's samples are root's, 0644 as Debian has it, and its
# manual pages are compressed.
sample_mode=(%a 444) page_suffix=""
[ -z "${QV_PREFIX:-}" ] || sample_mode=("%a %U" "644 root") page_suffix=.gz
for sample in "$prefix"/share/zuz/titles/*.QV1; do
  [ "$(u16 "$sample" 66) $(u16 "$sample" 68)" = "0 0" ] || fail "$sample is installed with a bookmark"
  [ "$(stat -c "${sample_mode[0]}" "$sample")" = "${sample_mode[1]}" ] ||
    fail "$sample is installed as $(stat -c "${sample_mode[0]}" "$sample"), not ${sample_mode[1]}"
done
for page in zuz qvtool; do
  page_file=$prefix/share/man/man1/$page.1$page_suffix
  [ -f "$page_file" ] || fail "not installed: $page_file"
  MANWIDTH=80 man -l --warnings "$page_file" > "$WORK/$page.txt" 2> "$WORK/$page.err" || fail "man $page"
  [ ! -s "$WORK/$page.err" ] || fail "man $page warns: $(cat "$WORK/$page.err")"
  grep -q '^EXIT STATUS' "$WORK/$page.txt" || fail "man $page has no EXIT STATUS"
done
"$prefix/bin/qvtool" info "$prefix/share/zuz/titles/GATOLUNA.QV1" | grep -q '^Title  *El gato y la luna' || fail "installed qvtool"
# The installed tool drafts a Title from a text, and the draft builds.
printf 'El gato duerme en la casa.\n\nLa luna es blanca.\n' > "$WORK/story.txt"
"$prefix/bin/qvtool" draft --title "El gato" "$WORK/story.txt" > "$WORK/story.json" 2> "$WORK/draft.err" ||
  fail "installed qvtool draft: $(cat "$WORK/draft.err")"
"$prefix/bin/qvtool" build "$WORK/story.json" "$WORK/STORY.QV1" || fail "the installed draft does not build"
grep -q '"translation": "cat"' "$WORK/story.json" || fail "the draft has no translation of gato: $(head -40 "$WORK/story.json")"

mkdir -p "$WORK/nothing-here"
cd "$WORK/nothing-here"
ZUZ="$prefix/bin/zuz"
start_zuz
expect_screen "Welcome to Quorvane (tm)"
keys Escape
expect_row 1 "GENERAL"
keys g
expect_screen "CHOOSE TITLE USING ARROW KEYS"
expect_screen "El gato y la luna"
expect_screen "GATOLUNA.QV1"
keys Enter
expect_screen "Press any key to continue."
keys Space
expect_row 1 "Original-Language Text"
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "installed zuz ended with status $(cat "$WORK/status")"
echo "install: ok"
