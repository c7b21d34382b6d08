#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test program under a limit on its address space, so that a run
# that grows without bound fails instead of taking the machine: the limit in
# MiB (0 for none, as the sanitizers reserve far more than they use), then
# the program and its arguments, which are shown first.
set -euo pipefail
limit=$1
shift
if [ "$limit" -gt 0 ]; then
  ulimit -v $((limit * 1024))
fi
echo "running with a limit of ${limit} MiB: $*"
exec "$@"
