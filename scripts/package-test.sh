#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build folder (relative or absolute),
# checks it with lintian (installed where missing), installs it with
# apt-get as a user would, checks the installed reader in tmux, and removes
# it again. It removes only what it installed: a zuz package that was there
# before is left alone and the test refuses to run.
#
#   scripts/package-test.sh [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
if dpkg-query -W -f='${Status}' zuz 2>/dev/null | grep -q "install ok installed"; then
  echo "package-test: a zuz package is installed already; remove it first (apt-get remove zuz)" >&2
  exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "package-test: $build is not a configured build folder" >&2; exit 1; }
rm -f "$build"/zuz_"$version"_*.deb
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; exit 1; }
packages=("$build"/zuz_"$version"_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "package-test: cpack made no single zuz_$version package" >&2; exit 1; }
package=${packages[0]}
# Debian's own check of the package: no error and no warning. lintian
# unpacks what it checks and would not run as root, so root runs it as
# nobody, on a copy that nobody can read.
scripts/setup.sh lintian
[ "$(dpkg-parsechangelog -l packaging/changelog -S Version)" = "$version" ] ||
  { echo "package-test: packaging/changelog has no entry for $version" >&2; exit 1; }
lint_copy=$(mktemp -d)
trap 'rm -rf "$lint_copy"' EXIT
chmod 755 "$lint_copy"
cp "$package" "$lint_copy/"
lint=(lintian --fail-on error,warning)
[ "$(id -u)" -ne 0 ] || lint=(runuser -u nobody -- "${lint[@]}")
"${lint[@]}" "$lint_copy/$(basename "$package")" ||
  { echo "package-test: lintian finds errors or warnings in $(basename "$package")" >&2; exit 1; }
rm -rf "$lint_copy"
trap 'DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq zuz > /dev/null' EXIT
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$package" > /dev/null
dpkg-query -W -f='${Status}\n' zuz | grep -q "install ok installed"
# qvtool opens the format libraries at run time, so the package names them.
depends=$(dpkg-query -W -f='${Depends}' zuz)
for library in libzip libxml2 libsqlite3; do
  [[ "$depends" == *"$library"* ]] || { echo "package-test: the package does not depend on $library: $depends" >&2; exit 1; }
done
# Only the model commands open libcurl, so the package recommends it.
recommends=$(dpkg-query -W -f='${Recommends}' zuz)
[[ "$recommends" == *libcurl* ]] || { echo "package-test: the package does not recommend libcurl: $recommends" >&2; exit 1; }
QV_PREFIX=/usr QV_BUILD="$build" bash tests/e2e/test_install.sh
echo "package: $(basename "$package") installed, started and removed"
