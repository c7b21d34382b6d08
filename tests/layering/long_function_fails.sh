# SPDX-License-Identifier: GPL-3.0-or-later
# The function length check holds at 100 lines: a function of 101 lines
# fails and is named, one of 100 passes, and so do the one-line functions,
# declarations and tables around it, which are no part of it.
# Usage: long_function_fails.sh function_lengths.sh
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A file with a function of body lines between its signature and brace.
write() {
  {
    echo 'int Short(int a) { return a; }'
    echo 'int Declared(int a,'
    echo '             int b);'
    echo 'const int table[] = {'
    echo '    1, 2,'
    echo '};'
    echo 'int Long(int a) {'
    for ((i = 0; i < $1; ++i)); do echo '  a += 1;'; done
    echo '}'
  } > "$work/long.cpp"
}
write 98
bash "$check" "$work" > "$work/out.txt" || { echo "a function of 100 lines failed:"; cat "$work/out.txt"; exit 1; }
write 99
if bash "$check" "$work" > "$work/out.txt"; then echo "a function of 101 lines passed"; exit 1; fi
grep -q "long.cpp:7: int Long(int a) { (101 lines)" "$work/out.txt" || { echo "unexpected message:"; cat "$work/out.txt"; exit 1; }
echo "function length check: ok"
