#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the reader, the authoring tool with its
# neural engine and the sample Titles (not the tests, benchmarks or fuzz
# targets): all that an installation holds. Then opens the reader on the
# samples.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target zuz qvtool qvtool-neural sample_titles
exec build/zuz "$@"
