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
echo "command line: ok"
