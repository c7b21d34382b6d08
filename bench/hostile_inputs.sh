#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inputs built to take qvtool draft's memory or time, each of which must be
# refused with its reason in under a second and 100 MB of peak memory: an
# EPUB whose spine names one 30 MB chapter 300 times, one of three distinct
# 30 MB chapters, a page of 300,000 attributes on one element, a page nested
# 20,000 levels deep, and files past the size limits (a 98 MB page, a
# million subtitle cues, a 50 MB one-line text). Prints the time and the
# peak memory of each (/usr/bin/time); fails on one over the bounds.
# Usage: bench/hostile_inputs.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
qvtool=$(cd "${1:-$here/build}" && pwd)/tools/qvtool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

container='<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>'
# book NAME COUNT REPEATS: an EPUB of COUNT distinct 30 MB chapters, the
# spine naming each REPEATS times.
book() {
  mkdir -p "$1/META-INF" "$1/OEBPS"
  printf 'application/epub+zip' > "$1/mimetype"
  printf '%s' "$container" > "$1/META-INF/container.xml"
  local items="" refs="" i r
  for ((i = 0; i < $2; i++)); do
    head -c 31457280 /dev/zero | tr '\0' 'a' > "$1/OEBPS/c$i.xhtml"
    items+="<item id=\"c$i\" href=\"c$i.xhtml\" media-type=\"application/xhtml+xml\"/>"
    for ((r = 0; r < $3; r++)); do refs+="<itemref idref=\"c$i\"/>"; done
  done
  printf '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0"><metadata/><manifest>%s</manifest><spine>%s</spine></package>' \
    "$items" "$refs" > "$1/OEBPS/content.opf"
  (cd "$1" && zip -Xrq "../$1.epub" mimetype META-INF OEBPS)
  rm -rf "$1"
}
book repeated 1 300
book distinct 3 1
{
  printf '<html><body><p'
  for ((i = 0; i < 300000; i++)); do printf ' a%d=x' "$i"; done
  printf '>Hola.</p></body></html>'
} > attributes.html
{
  printf '<html><body>'
  for ((i = 0; i < 20000; i++)); do printf '<div>'; done
  printf 'Hondo.</body></html>'
} > deep.html
repeated_text() { local line=$1 bytes=$2; head -c "$bytes" < <(yes "$line"); }
{
  printf '<html><body>'
  repeated_text '<p>El gato negro duerme en la casa vieja cerca del rio.</p>' 98000000
  printf '</body></html>'
} > large.html
for ((i = 0; i < 1000000; i++)); do printf '%d\n00:00:01,000 --> 00:00:02,000\nEl gato duerme.\n\n' "$((i + 1))"; done > cues.srt
repeated_text 'El gato negro duerme en la casa vieja. ' 50000000 | tr -d '\n' > line.txt

failed=0
for input in repeated.epub distinct.epub attributes.html deep.html large.html cues.srt line.txt; do
  status=0
  /usr/bin/time -f '%e %M' -o time.out "$qvtool" draft --split "$input" > /dev/null 2> err.out || status=$?
  read -r seconds kilobytes < <(tail -1 time.out)  # after "Command exited with non-zero status"
  echo "$input: $seconds s, $((kilobytes / 1024)) MB, status $status: $(head -c 200 err.out)"
  if [ "$status" != 1 ] || awk -v s="$seconds" -v k="$kilobytes" 'BEGIN { exit !(s >= 1 || k >= 100 * 1024) }'; then
    echo "FAIL: $input is not refused in under a second and 100 MB"
    failed=1
  fi
done
exit "$failed"
