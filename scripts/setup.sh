#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, where missing,
# and any more that the arguments name.
set -euo pipefail
packages=(cmake g++ make pkg-config libncurses-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev tmux
  zlib1g-dev libzip-dev libxml2-dev libsqlite3-dev sqlite3 zip unzip apertium apertium-eng-spa dict-freedict-spa-eng
  clang libclang-rt-dev dpkg-dev man-db e2fsprogs espeak-ng "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
