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

# A case of a test: after its change to the copy, the check must fail with
# a line that grep finds with the options given (-xF and a whole line, or
# -E and a pattern); the copy is put back after it.
expect_fault() {
  local options=$1 expected=$2
  if "$check" "$work" "$work/docs/architecture.md" 2> "$work/fault.err"; then
    echo "passed, expected: $expected"
    exit 1
  fi
  grep -q "$options" -- "$expected" "$work/fault.err" || { echo "expected: $expected"; echo "got:"; cat "$work/fault.err"; exit 1; }
  rm -rf "$work/src"
  cp -r "$root/src" "$work/src"
  cp "$root/docs/architecture.md" "$work/docs/"
}
