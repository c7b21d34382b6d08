#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, where missing,
# and any more that the arguments name. A normal user installs through
# sudo; without it the script says so and fails.
set -euo pipefail
packages=(cmake g++ make pkg-config libncurses-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev tmux
  zlib1g-dev libzip-dev libxml2-dev libsqlite3-dev libicu-dev sqlite3 zip unzip apertium apertium-eng-spa apertium-eng-cat
  dict-freedict-spa-eng dict-freedict-eng-spa libcurl4-openssl-dev python3 clang libclang-rt-dev dpkg-dev man-db e2fsprogs espeak-ng
  libopenblas-dev libsentencepiece-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo > /dev/null ||
      { echo "setup.sh: installing ${missing[*]} needs root, and there is no sudo: run it as root" >&2; exit 1; }
    sudo=sudo
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
