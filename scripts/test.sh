#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build's Debian packages where missing, builds with warnings
# as errors and runs every test, then does the same with the address and
# undefined-behaviour sanitizers, then runs every fuzz target side by side
# for QV_FUZZ_SECONDS (60 unless set), which fails on any crash. Apart from
# those packages it changes nothing outside the checkout: the Debian
# package's own test is scripts/package-test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build -DQV_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
cmake -S . -B build-sanitize -DQV_WERROR=ON -DQV_SANITIZE=ON -DQV_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")
scripts/fuzz.sh "${QV_FUZZ_SECONDS:-60}"
