# SPDX-License-Identifier: GPL-3.0-or-later
# No function of the sources under a folder (the argument) is longer than
# 100 lines, its signature to its closing brace. The sources are formatted
# by .clang-format, so a definition starts at the first line at the left
# margin after the last declaration, brace or comment there, and ends at a
# lone "}" at the left margin; a lambda counts with the function it is in.
# Prints each long function as FILE:LINE: NAME... (N lines) and fails.
# Usage: function_lengths.sh FOLDER
set -euo pipefail
folder=$1
limit=100
found=$(find "$folder" -name '*.cpp' -print0 | sort -z | xargs -0 awk -v limit="$limit" '
  FNR == 1 { start = 0 }
  /^[A-Za-z]/ && !/^(namespace|extern|using|template)/ && !start { start = FNR; name = $0; body = 0 }
  /^}$/ && start {
    if (FNR - start + 1 > limit) printf "%s:%d: %s (%d lines)\n", FILENAME, start, substr(name, 1, 60), FNR - start + 1
    start = 0
    next
  }
  # A declaration, a definition of data or a preprocessor line or comment
  # at the margin is no function.
  /^(}|#|\/\/)/ || (/;$/ && !body) { start = 0 }
  /^[A-Za-z].*}$/ { start = 0 }
  /\{$/ { body = 1 }
')
if [ -n "$found" ]; then
  printf 'functions longer than %d lines:\n%s\n' "$limit" "$found"
  exit 1
fi
echo "no function under $folder is longer than $limit lines"
