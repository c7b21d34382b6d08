# SPDX-License-Identifier: GPL-3.0-or-later
# The command line as a user tries it first: --help and --version print to
# standard output and end with status 0; a wrong option prints the usage on
# standard error with status 2.
source "$(dirname "$0")/lib.sh"
QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
cd "$WORK"

"$ZUZ" --help > out.txt || fail "zuz --help: status $?"
head -1 out.txt | grep -qx 'Usage: zuz \[DIRECTORY | FILE.QV1\]' || fail "zuz --help: $(cat out.txt)"
grep -q -- '--version' out.txt && grep -q 'zuz(1)' out.txt || fail "zuz --help lacks options or where to read more"
"$ZUZ" --version > out.txt || fail "zuz --version: status $?"
grep -qx 'zuz (Quorvane) [0-9.]*' out.txt || fail "zuz --version: $(cat out.txt)"
status=0
"$ZUZ" --frob > out.txt 2> err.txt || status=$?
[ "$status" = 2 ] && [ ! -s out.txt ] && grep -q '^Usage: zuz' err.txt || fail "zuz --frob: status $status, $(cat err.txt)"

# qvtool: the same conventions, and a help of each command.
"$QVTOOL" --help > out.txt || fail "qvtool --help: status $?"
head -1 out.txt | grep -qx 'Usage: qvtool COMMAND ...' && grep -q 'qvtool(1)' out.txt || fail "qvtool --help: $(cat out.txt)"
"$QVTOOL" --version | grep -qx 'qvtool (Quorvane) [0-9.]*' || fail "qvtool --version"
for command in build dump check text info generate draft vocab; do
  "$QVTOOL" $command --help > out.txt || fail "qvtool $command --help: status $?"
  head -1 out.txt | grep -q "^Usage: qvtool $command" || fail "qvtool $command --help: $(head -1 out.txt)"
  [ "$(wc -l < out.txt)" -ge 4 ] || fail "qvtool $command --help says too little"
done
status=0
"$QVTOOL" frob --help > out.txt 2> err.txt || status=$?
[ "$status" = 2 ] && grep -q '^Usage: qvtool' err.txt || fail "qvtool frob --help: status $status"
echo "command line: ok"
