#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder, installs it with apt-get
# as a user would, checks the installed reader in tmux, and removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; exit 1; }
package=$(ls "$build"/zuz_*.deb)
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$package" > /dev/null
trap 'DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq zuz > /dev/null' EXIT
dpkg-query -W -f='${Status}\n' zuz | grep -q "install ok installed"
QV_PREFIX=/usr QV_BUILD="$build" bash tests/e2e/test_install.sh
echo "package: $(basename "$package") installed, started and removed"
