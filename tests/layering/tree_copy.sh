# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests of the include check: a copy of the tree's src/ and
# architecture notes in a folder of its own ($work, removed on exit), which
# the check passes before a test puts its fault in.
# Arguments of the sourcing script: the include check and the project root.
set -euo pipefail
check=$1 root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs"
cp -r "$root/src" "$work/src"
cp "$root/docs/architecture.md" "$work/docs/"
"$check" "$work" "$work/docs/architecture.md" > /dev/null
