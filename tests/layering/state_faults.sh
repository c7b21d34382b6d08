#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The state check fails on the fixture's library, naming each fault once: a
# variable its table does not list, a module with state that registers no
# reset, and a name listed under a source file that holds no such object.
# The module whose state is listed and whose reset is registered passes.
set -euo pipefail
check=$1 fixture=$2 archive=$3
err=$(mktemp)
trap 'rm -f "$err"' EXIT
if "$check" "$fixture" "$fixture/docs/architecture.md" "$archive" 2> "$err"; then
  echo "the state check passed the fixture"
  exit 1
fi
expected='architecture.md (Where the global state lives): `goneCount` is listed under src/demo/listed.cpp, which holds no such object
src/demo/unlisted.cpp: `strayCount` is mutable state at file scope that architecture.md (Where the global state lives) does not list
src/demo/unregistered.cpp holds state but registers no reset (QV_RESET_ENTRY)
3 state table fault(s)'
if [ "$(sort "$err")" != "$(sort <<< "$expected")" ]; then
  echo "expected:"; echo "$expected"; echo "got:"; cat "$err"
  exit 1
fi
echo "state check: ok"
