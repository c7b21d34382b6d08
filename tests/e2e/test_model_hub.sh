# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool model fetch from the real hub (HF_ENDPOINT, else huggingface.co):
# one small file of a small model, laid out as the hub's clients lay it
# out. Without a way to the hub it says so and is skipped, except in CI
# (CI=true), where it must run.
source "$(dirname "$0")/lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
cd "$WORK"
unset HF_HUB_OFFLINE HF_HOME
export HF_HUB_CACHE="$WORK/cache"

status=0
"$QVTOOL" model fetch google-t5/t5-small --file config.json > out.txt 2> err.txt || status=$?
if [ "$status" != 0 ] && grep -q "^qvtool: cannot reach " err.txt && [ "${CI:-}" != true ]; then
  echo "SKIP: no way to the hub here: $(cat err.txt)"
  exit 77
fi
[ "$status" = 0 ] || fail "fetch from the hub: status $status: $(cat err.txt)"
repo="$HF_HUB_CACHE/models--google-t5--t5-small"
commit=$(cat "$repo/refs/main")
[[ $commit =~ ^[0-9a-f]{40}$ ]] || fail "refs/main holds '$commit'"
link=$(readlink "$repo/snapshots/$commit/config.json")
[[ $link =~ ^\.\./\.\./blobs/[0-9a-f]{40}$ ]] || fail "config.json links to '$link'"
# A small file's digest is its git blob id.
[ "$(git hash-object "$repo/snapshots/$commit/config.json")" = "${link##*/}" ] || fail "config.json is not what its digest says"
grep -q '"model_type": *"t5"' "$repo/snapshots/$commit/config.json" || fail "config.json: $(head -c 300 "$repo/snapshots/$commit/config.json")"
grep -qx "google-t5/t5-small: 1 file, [0-9.]* kB (1 fetched now), in $repo/snapshots/$commit" out.txt ||
  fail "fetch said: $(cat out.txt)"
echo "PASS"
