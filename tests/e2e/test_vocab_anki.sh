# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool vocab --apkg: the package opened with unzip and sqlite3 holds the
# note type of its own with its fields and cards, a deck named after the
# Title and one note per row of the TSV, with Anki's checksums; a second
# export keeps the notes' guids and numbers them from its time; --known leaves words out; a package that cannot be written
# is a message and leaves nothing.
source "$(dirname "$0")/lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
require_packages sqlite3 unzip
cd "$WORK"
TITLE="$(samples_dir)/GATOLUNA.QV1"
[ -f "$TITLE" ] || fail "sample Title $TITLE is missing"

"$QVTOOL" vocab "$TITLE" --apkg cuento.apkg || fail "vocab --apkg"
"$QVTOOL" vocab "$TITLE" > vocab.tsv || fail "vocab"
mkdir first && (cd first && unzip -q ../cuento.apkg) || fail "unzip"
[ -f first/collection.anki2 ] && [ "$(cat first/media)" = "{}" ] || fail "members: $(ls first)"
db=first/collection.anki2
q() { sqlite3 -batch -noheader "$1" "$2"; }
[ "$(q $db "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name" | tr '\n' ' ')" = "cards col graves notes revlog " ] ||
  fail "tables: $(q $db "SELECT name FROM sqlite_master")"
[ "$(q $db "SELECT json_extract(models, '\$.' || (SELECT mid FROM notes LIMIT 1) || '.name') FROM col")" = Quorvane ] ||
  fail "note type: $(q $db "SELECT models FROM col")"
fields=$(q $db "SELECT group_concat(value ->> 'name', '|') FROM col, json_each(json_extract(models, '\$.' || (SELECT mid FROM notes LIMIT 1) || '.flds'))")
[ "$fields" = "Word|Translation|Root|Sentence|Sentence translation|Notes" ] || fail "fields: $fields"
templates=$(q $db "SELECT group_concat((value ->> 'name') || '=' || (value ->> 'qfmt'), '|') FROM col, json_each(json_extract(models, '\$.' || (SELECT mid FROM notes LIMIT 1) || '.tmpls'))")
[ "$templates" = "Recognise={{Word}}|Recall={{Translation}}" ] || fail "templates: $templates"
title=$("$QVTOOL" info "$TITLE" | sed -n 's/^Title  *//p')
[ "$(q $db "SELECT json_extract(decks, '\$.' || (SELECT did FROM cards LIMIT 1) || '.name') FROM col")" = "$title" ] ||
  fail "deck: $(q $db "SELECT decks FROM col")"
rows=$(grep -vc '^#' vocab.tsv)
[ "$(q $db "SELECT count(*) FROM notes")" = "$rows" ] || fail "notes $(q $db "SELECT count(*) FROM notes") for $rows rows"
first_words=$(grep -v '^#' vocab.tsv | cut -f1 | head -5 | tr '\n' '|')
[ "$(q $db "SELECT group_concat(sfld, '|') FROM (SELECT n.sfld FROM notes n JOIN cards c ON c.nid = n.id AND c.ord = 0 ORDER BY c.due LIMIT 5)")|" = "$first_words" ] ||
  fail "first notes: $(q $db "SELECT sfld FROM notes LIMIT 5") against $first_words"
[ "$(q $db "SELECT count(*) FROM cards WHERE nid NOT IN (SELECT id FROM notes)")" = 0 ] || fail "cards without a note"

# Each note's checksum is Anki's: the first 8 hex digits of the SHA-1 of its
# first field, as a number.
while IFS='|' read -r word csum; do
  [ "$csum" = $((16#$(printf '%s' "$word" | sha1sum | cut -c1-8))) ] || fail "the checksum of $word: $csum"
done < <(q $db "SELECT sfld, csum FROM notes")

# A second export of the same Title: the same notes by their guids, numbered
# from the time of the export in milliseconds.
sleep 1
before=$(date +%s%3N)
"$QVTOOL" vocab "$TITLE" --apkg again.apkg || fail "second export"
after=$(date +%s%3N)
mkdir second && (cd second && unzip -q ../again.apkg) || fail "unzip again"
[ "$(q $db "SELECT guid, mid FROM notes ORDER BY guid")" = "$(q second/collection.anki2 "SELECT guid, mid FROM notes ORDER BY guid")" ] ||
  fail "the identities changed"
first_id=$(q second/collection.anki2 "SELECT min(id) FROM notes")
[ $((first_id / 1000)) -ge $((before / 1000)) ] && [ "$first_id" -le "$after" ] ||
  fail "the first note's id $first_id is not the export's time ($before to $after)"
[ "$(q $db "SELECT mod FROM col")" != "$(q second/collection.anki2 "SELECT mod FROM col")" ] || fail "the later export is not newer"

# Basic keeps Front and Back of a TSV imported with its defaults: Back holds
# the root, the sentence and its translation as well as the translation.
# (A quoted field is compared without its outer quotes.)
grep -v '^#' vocab.tsv | awk -F'\t' 'function bare(f) { return f ~ /^"/ ? substr(f, 2, length(f) - 2) : f }
  index($2, bare($4)) == 0 || index($2, bare($5)) == 0 || index($2, bare($6)) == 0 {print; exit 1}' > lost.txt ||
  fail "a Back field without its root or sentence: $(cat lost.txt)"
[ "$(grep -v '^#' vocab.tsv | awk -F'\t' '$4 != "" && $6 != ""' | wc -l)" -gt 0 ] || fail "no row with a root and a sentence translation"

# Known words are left out of either export.
grep -v '^#' vocab.tsv | cut -f1 | head -3 > known.txt
"$QVTOOL" vocab "$TITLE" --known known.txt > fewer.tsv || fail "--known"
[ "$(grep -vc '^#' fewer.tsv)" = $((rows - 3)) ] || fail "--known left $(grep -vc '^#' fewer.tsv) of $rows"
"$QVTOOL" vocab "$TITLE" --known vocab.tsv --apkg none.apkg || fail "--known with the TSV itself"
mkdir none && (cd none && unzip -q ../none.apkg) && [ "$(q none/collection.anki2 "SELECT count(*) FROM notes")" = 0 ] ||
  fail "the TSV as the known list left notes"

# A package that cannot be written: the message, status 1, nothing left.
mkdir locked
status=0
"$QVTOOL" vocab "$TITLE" --apkg missing/dir/deck.apkg 2> err.out || status=$?
[ "$status" = 1 ] && grep -qx "qvtool: cannot write missing/dir/deck.apkg: No such file or directory" err.out ||
  fail "unwritable package: $status $(cat err.out)"
for target in "locked: it is a folder" "/dev/full: it is there and is not a regular file"; do
  status=0
  "$QVTOOL" vocab "$TITLE" --apkg "${target%%:*}" > /dev/null 2> err.out || status=$?
  [ "$status" = 1 ] && grep -qx "qvtool: cannot write $target" err.out && [ -z "$(ls locked.* 2> /dev/null)" ] ||
    fail "${target%%:*} as the package: $status $(cat err.out)"
done
[ -d locked ] || fail "the folder was replaced"
echo "vocab anki: ok"
