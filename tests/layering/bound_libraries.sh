# SPDX-License-Identifier: GPL-3.0-or-later
# A program binds at start-up (its NEEDED entries) none of the libraries
# named: those that qvtool opens at their first call, which every command
# would otherwise pay for at start-up, and those the reader never uses.
# Usage: bound_libraries.sh PROGRAM PATTERN... (extended regular expressions
# of sonames)
set -euo pipefail
program=$1
shift
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
# A list read wrongly would hold nothing forbidden either.
grep -qx 'libc\.so\.[0-9]*' <<< "$needed" || { echo "no libc among the libraries of $program: $needed"; exit 1; }
for pattern in "$@"; do
  if bound=$(grep -E "$pattern" <<< "$needed"); then
    echo "$program binds $bound at start-up"
    exit 1
  fi
done
echo "$program binds none of $*"
