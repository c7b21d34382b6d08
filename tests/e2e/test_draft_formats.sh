# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool draft from an EPUB book, a web page and subtitles: a book of two
# chapters gives two Titles, the second read in zuz with its chapter title on
# the loading screen; bad files are one-line refusals that leave nothing.
source "$(dirname "$0")/reading_lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
require_packages apertium apertium-eng-spa dict-freedict-spa-eng zip
cd "$WORK"

mkdir -p book/META-INF book/OEBPS
printf 'application/epub+zip' > book/mimetype
cat > book/META-INF/container.xml <<'XML'
<?xml version="1.0"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
  <rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles>
</container>
XML
cat > book/OEBPS/content.opf <<'XML'
<?xml version="1.0"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>El faro</dc:title><dc:creator>Ana Autora</dc:creator></metadata>
  <manifest>
    <item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
    <item id="c1" href="one.xhtml" media-type="application/xhtml+xml"/>
    <item id="c2" href="two.xhtml" media-type="application/xhtml+xml"/>
  </manifest>
  <spine><itemref idref="nav"/><itemref idref="c1"/><itemref idref="c2"/></spine>
</package>
XML
cat > book/OEBPS/nav.xhtml <<'XML'
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops"><body>
<nav epub:type="toc"><ol><li><a href="one.xhtml">La isla</a></li><li><a href="two.xhtml">El mar</a></li></ol></nav>
</body></html>
XML
cat > book/OEBPS/one.xhtml <<'XML'
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops"><body>
<p>El perro duerme<a epub:type="noteref" href="#n1">1</a> en la casa.</p>
<aside epub:type="footnote" id="n1"><p>Un perro viejo.</p></aside>
</body></html>
XML
cat > book/OEBPS/two.xhtml <<'XML'
<html xmlns="http://www.w3.org/1999/xhtml"><body><p>La aldea está lejos.</p></body></html>
XML
(cd book && zip -X0q ../book.epub mimetype && zip -Xrq ../book.epub META-INF OEBPS) || fail "zip"

status=0
"$QVTOOL" draft book.epub > out.json 2> err.out || status=$?
[ "$status" = 1 ] && grep -q "the book has 2 chapters; give --split" err.out || fail "two chapters without --split: $status $(cat err.out)"
"$QVTOOL" draft --split book.epub 2> draft.err || fail "draft --split: $(cat draft.err)"
grep -q "wrote book-1.json (La isla)" draft.err && grep -q "wrote book-2.json (El mar)" draft.err || fail "parts: $(cat draft.err)"
grep -q "Un perro viejo" book-1.json && fail "the footnote was drafted"
"$QVTOOL" build book-2.json BOOK2.QV1 || fail "build refused chapter 2"
"$QVTOOL" info BOOK2.QV1 > info.out
grep -q '^Title  *El faro (2 of 2)$' info.out && grep -q '^Title, second line  *El mar$' info.out &&
  grep -q '^Author  *Ana Autora$' info.out && grep -q '^Words  *4$' info.out || fail "info: $(cat info.out)"
"$QVTOOL" draft --chapter 2 book.epub > chapter2.json 2> /dev/null || fail "--chapter 2"
# One chapter drafted alone is one Title, whose title names no part.
cmp -s chapter2.json <(sed 's/"El faro (2 of 2)"/"El faro"/' book-2.json) || fail "--chapter 2 differs from the second part"

start_zuz BOOK2.QV1
expect_screen "Press any key to continue."
[ "$(cells 5 32 47)" = "El faro (2 of 2)" ] || fail "title row: $(row 5)"
[ "$(cells 6 32 37)" = "El mar" ] || fail "chapter title row: $(row 6)"
[ "$(cells 8 32 41)" = "Ana Autora" ] || fail "author row: $(row 8)"
pass_loading_screen
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"

# An EPUB 2 book as pandoc writes it, made by
#   pandoc -t epub2 -o epub2-notes.epub epub2-notes.md
# in fixtures/: its title page is no chapter, its footnote and the note's
# mark and back-link are left out, and each part's title names the part.
"$QVTOOL" draft --split "$QV_SOURCE/tests/e2e/fixtures/epub2-notes.epub" 2> draft.err || fail "pandoc's EPUB 2: $(cat draft.err)"
grep -q "wrote epub2-notes-1.json (Uno)" draft.err && grep -q "wrote epub2-notes-2.json (Dos)" draft.err &&
  [ ! -e epub2-notes-3.json ] || fail "pandoc's chapters: $(cat draft.err)"
! grep -q "pescadores\|\"1\"\|↩" epub2-notes-1.json || fail "the footnote was drafted: $(grep -o '"text": "[^"]*"' epub2-notes-1.json)"
[ "$(grep -o '"text": "[^"]*"' epub2-notes-1.json | tr '\n' ' ')" = '"text": "Uno" "text": "Había" "text": "una" "text": "barca" "text": "azul." "text": "El" "text": "mar" "text": "estaba" "text": "tranquilo." ' ] ||
  fail "chapter 1: $(grep -o '"text": "[^"]*"' epub2-notes-1.json)"
for part in 1 2; do
  grep -q "\"title\": \"La barca ($part of 2)\"" "epub2-notes-$part.json" || fail "part $part's title: $(grep '"title' "epub2-notes-$part.json")"
done

# A web page and subtitles, told by their content.
cat > page.txt <<'HTML'
<!DOCTYPE html><html><head><title>Noticias</title><script>document.write("Hola")</script></head>
<body><nav><a href="/">Inicio</a></nav><h1>El perro</h1><p>El perro duerme &amp; come.</p></body></html>
HTML
"$QVTOOL" draft page.txt > page.json 2> /dev/null || fail "draft of a page"
grep -q '"text": "Inicio"' page.json && fail "the menu was drafted"
grep -q '"text": "&"' page.json && grep -q '"title": "Noticias"' page.json || fail "page: $(head -c 600 page.json)"
# --format says what the content would not: the page read as subtitles is refused.
status=0
"$QVTOOL" draft --format srt page.txt > /dev/null 2> err.out || status=$?
[ "$status" = 1 ] && grep -q "page.txt: cue 1: " err.out || fail "--format srt: $status $(cat err.out)"
printf '1\n00:00:01,000 --> 00:00:02,000\nEl perro\nduerme.\n\n2\n00:00:09,000 --> 00:00:10,000\nLa aldea.\n' > film.srt
"$QVTOOL" draft film.srt > film.json 2> /dev/null || fail "draft of subtitles"
"$QVTOOL" build film.json FILM.QV1 && "$QVTOOL" info FILM.QV1 | grep -q '^Paragraphs  *2$' || fail "scenes: $("$QVTOOL" info FILM.QV1)"

# Bad input: one line naming the file and the reason, status 1, no output.
printf 'no zip' > notzip.epub
printf '1\n00:00:01 --> 00:00:02\nMal.\n' > broken.srt
printf '<html><body><script>x()</script></body></html>' > empty.html
(cd book && zip -Xrq ../nopackage.epub mimetype OEBPS) || fail "zip"
truncate -s 500M huge.txt
head -c 3000000 < <(yes 'El gato duerme en la casa.') > long.txt
for bad in "notzip.epub|not an EPUB book: not a zip archive" "nopackage.epub|not an EPUB book: no package document" \
  "broken.srt|cue 1: " "empty.html|the page holds no text" "huge.txt|the file is larger than 32 MB" \
  "long.txt|the text to draft is larger than 2 MB, more than drafting takes at once"; do
  file=${bad%%|*} reason=${bad#*|}
  rm -f out.json; status=0
  "$QVTOOL" draft --split "$file" > out.json 2> err.out || status=$?
  [ "$status" = 1 ] && [ "$(wc -l < err.out)" = 1 ] && grep -qF "qvtool: $file: $reason" err.out ||
    fail "$file: $status $(cat err.out)"
  [ ! -s out.json ] && ! ls "${file%.*}"-*.json > /dev/null 2>&1 || fail "$file left output"
done

# --split writes every part or none: a part that cannot be written leaves no other.
rm -f book-*.json
mkdir book-2.json
status=0
"$QVTOOL" draft --split book.epub 2> err.out || status=$?
[ "$status" = 1 ] && grep -qx "qvtool: cannot write book-2.json: it is a folder; no part was written" err.out ||
  fail "blocked part 2: $status $(cat err.out)"
[ ! -e book-1.json ] && [ -z "$(ls book-1.json.* book-2.json.* 2> /dev/null)" ] || fail "a part was left: $(ls)"
echo "draft formats: ok"
