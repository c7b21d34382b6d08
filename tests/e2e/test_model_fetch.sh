# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool model fetch and list against a stand-in hub on 127.0.0.1
# (hub_server.py): the hub's cache layout that other clients read, the
# files a translation model needs and no others, a download cut short and
# continued with a range, a damaged one refused and removed, a stalled one
# ended by HF_HUB_DOWNLOAD_TIMEOUT, no network, offline mode, the token, a
# model another client fetched, and the progress line on a terminal only.
source "$(dirname "$0")/lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
cd "$WORK"
unset HF_TOKEN HF_HUB_OFFLINE HF_HUB_CACHE HF_HOME HF_HUB_ETAG_TIMEOUT HF_HUB_DOWNLOAD_TIMEOUT
export HF_HUB_CACHE="$WORK/cache"
# The stand-in hub is reached straight, whatever proxy the machine has.
export no_proxy=127.0.0.1 NO_PROXY=127.0.0.1

# The models served: a translation model (weights and tokenizer models as
# large files), one with only the PyTorch weights, one with no weights.
model=hub/quorvane-test/tiny-mt
mkdir -p "$model" hub/quorvane-test/torch-mt hub/quorvane-test/no-weights
echo '{"model_type": "marian", "vocab_size": 8}' > "$model/config.json"
head -c 300000 /dev/urandom > "$model/model.safetensors"
head -c 5000 /dev/urandom > "$model/source.spm"
head -c 5000 /dev/urandom > "$model/target.spm"
echo '{"<pad>": 0, "hola": 1}' > "$model/vocab.json"
echo '{"source_lang": "es"}' > "$model/tokenizer_config.json"
echo '# A model card' > "$model/README.md"
head -c 1000 /dev/urandom > "$model/tf_model.h5"
cp "$model/config.json" hub/quorvane-test/torch-mt/config.json
head -c 2000 /dev/urandom > hub/quorvane-test/torch-mt/pytorch_model.bin
cp "$model/config.json" hub/quorvane-test/no-weights/config.json
repo="$HF_HUB_CACHE/models--quorvane-test--tiny-mt"

hub_pid=""
# start_hub [OPTION...]: a fresh stand-in hub with these faults, its
# requests logged to hub.log, at HF_ENDPOINT
start_hub() {
  stop_hub
  rm -f port hub.log
  touch hub.log
  python3 "$QV_SOURCE/tests/e2e/hub_server.py" --fixture hub --port-file port --log hub.log --lifetime 90 "$@" &
  hub_pid=$!
  until_true 10 test -s port || fail "the stand-in hub did not start"
  export HF_ENDPOINT="http://127.0.0.1:$(cat port)"
}
stop_hub() {
  if [ -n "$hub_pid" ]; then
    kill "$hub_pid" 2>/dev/null || true
    wait "$hub_pid" 2>/dev/null || true
  fi
  hub_pid=""
}
trap 'stop_hub; cleanup' EXIT

# fetch ARGS...: runs qvtool model fetch; status in $status, output in
# out.txt and err.txt
fetch() {
  status=0
  "$QVTOOL" model fetch "$@" > out.txt 2> err.txt || status=$?
}
# blob_of FILE: the cache's blob name of a served file
sha256_of() { sha256sum "$1" | cut -d' ' -f1; }
git_blob_of() { git hash-object "$1"; }

# A first fetch: only the files a translation model needs, each a blob by
# its digest and linked relatively from the snapshot of the commit that
# refs/main names, with nothing left half done.
start_hub --renamed quorvane-test/old-mt=quorvane-test/tiny-mt
fetch quorvane-test/tiny-mt
[ "$status" = 0 ] || fail "fetch: status $status: $(cat err.txt)"
commit=$(cat "$repo/refs/main")
[[ $commit =~ ^[0-9a-f]{40}$ ]] || fail "refs/main holds '$commit'"
snapshot="$repo/snapshots/$commit"
grep -qx "quorvane-test/tiny-mt: 6 files, 310.1 kB (6 fetched now), in $snapshot" out.txt ||
  fail "fetch said: $(cat out.txt)"
[ ! -s err.txt ] || fail "fetch wrote to standard error that is a file: $(cat err.txt)"
[ "$(ls "$snapshot" | tr '\n' ' ')" = "config.json model.safetensors source.spm target.spm tokenizer_config.json vocab.json " ] ||
  fail "the snapshot holds: $(ls "$snapshot")"
for file in model.safetensors source.spm target.spm; do
  [ "$(readlink "$snapshot/$file")" = "../../blobs/$(sha256_of "$model/$file")" ] ||
    fail "$file links to $(readlink "$snapshot/$file")"
  cmp -s "$snapshot/$file" "$model/$file" || fail "$file differs from the served one"
done
for file in config.json vocab.json tokenizer_config.json; do
  [ "$(readlink "$snapshot/$file")" = "../../blobs/$(git_blob_of "$model/$file")" ] ||
    fail "$file links to $(readlink "$snapshot/$file")"
done
[ -z "$(find "$HF_HUB_CACHE" -name '*.incomplete')" ] || fail "a download left half done"
grep -q 'README.md\|tf_model.h5' hub.log && fail "files no translation model needs were fetched: $(cat hub.log)"

# Fetched again: nothing is downloaded; the cache is enough.
: > hub.log
fetch quorvane-test/tiny-mt
[ "$status" = 0 ] || fail "second fetch: status $status: $(cat err.txt)"
grep -q "(0 fetched now)" out.txt || fail "second fetch: $(cat out.txt)"
grep -q '^GET /cdn\|resolve' hub.log && fail "second fetch went to the files: $(cat hub.log)"

# A model by the name it had before it was renamed: the hub sends each
# request on, and the cache keeps the name asked for.
fetch quorvane-test/old-mt
[ "$status" = 0 ] || fail "renamed model: status $status: $(cat err.txt)"
grep -q "^HEAD /quorvane-test/tiny-mt/resolve/$commit/model.safetensors " hub.log ||
  fail "the renamed model's files were not asked for by the new name: $(cat hub.log)"
cmp -s "$HF_HUB_CACHE/models--quorvane-test--old-mt/snapshots/$commit/model.safetensors" "$model/model.safetensors" ||
  fail "the renamed model's weights differ"

# The PyTorch weights where there are no safetensors; a model without
# weights, a file or a model the hub lacks and a name that is not one are
# refused, each with one line.
fetch quorvane-test/torch-mt
[ "$status" = 0 ] || fail "torch-mt: status $status: $(cat err.txt)"
[ -L "$HF_HUB_CACHE/models--quorvane-test--torch-mt/snapshots/$(cat "$HF_HUB_CACHE/models--quorvane-test--torch-mt/refs/main")/pytorch_model.bin" ] ||
  fail "no pytorch_model.bin in the torch-mt snapshot"
while IFS='|' read -r expected_status message args; do
  read -ra words <<< "$args"
  fetch "${words[@]}"
  [ "$status" = "$expected_status" ] || fail "fetch $args: status $status, not $expected_status"
  [ "$(wc -l < err.txt)" = 1 ] && grep -q "^qvtool: $message" err.txt || fail "fetch $args said: $(cat err.txt)"
done <<'CASES'
1|the model quorvane-test/no-weights has no model.safetensors or pytorch_model.bin|quorvane-test/no-weights
1|the model quorvane-test/tiny-mt has no file missing.json|quorvane-test/tiny-mt --file missing.json
1|127.0.0.1:[0-9]* does not serve the model quorvane-test/absent (HTTP 404)|quorvane-test/absent
2|"../etc" is not a model's name|../etc
2|no model for the pair "xx-yy"|xx-yy
2|"../../refs/main" is not a file of a model|quorvane-test/tiny-mt --file ../../refs/main
2|"/etc/passwd" is not a file of a model|quorvane-test/tiny-mt --file /etc/passwd
CASES
[ -e "$HF_HUB_CACHE/models--quorvane-test--no-weights/refs/main" ] && fail "a refused model has a refs/main"

# A download cut short is kept as .incomplete and continued with a range
# by the next fetch, which ends with the whole file.
rm -rf "$HF_HUB_CACHE"
start_hub --cut model.safetensors:100000
fetch quorvane-test/tiny-mt
[ "$status" = 1 ] || fail "cut-short fetch: status $status"
grep -qx "qvtool: the download of model.safetensors stopped at 100000 of 300000 bytes (.*); the same command goes on from there" err.txt ||
  fail "cut-short fetch said: $(cat err.txt)"
digest=$(sha256_of "$model/model.safetensors")
[ "$(stat -c %s "$repo/blobs/$digest.incomplete")" = 100000 ] || fail "the cut-short part is not kept: $(ls -l "$repo/blobs")"
[ ! -e "$repo/blobs/$digest" ] || fail "a cut-short download took the blob's name"
[ ! -e "$repo/refs/main" ] || fail "refs/main moved before the model was whole"
fetch quorvane-test/tiny-mt
[ "$status" = 0 ] || fail "resumed fetch: status $status: $(cat err.txt)"
grep -q "^GET /cdn/quorvane-test/tiny-mt/model.safetensors range=bytes=100000- " hub.log ||
  fail "the download did not go on from 100000: $(cat hub.log)"
cmp -s "$repo/blobs/$digest" "$model/model.safetensors" || fail "the resumed file differs"
[ ! -e "$repo/blobs/$digest.incomplete" ] || fail "the .incomplete stayed"

# A damaged download is refused and removed, and names the digest; nothing
# links to it and refs/main does not move.
rm -rf "$HF_HUB_CACHE"
start_hub --damage model.safetensors
fetch quorvane-test/tiny-mt
[ "$status" = 1 ] || fail "damaged fetch: status $status"
grep -qx "qvtool: model.safetensors does not match its SHA-256 digest ($digest given, [0-9a-f]* received); the download was removed" err.txt ||
  fail "damaged fetch said: $(cat err.txt)"
[ -z "$(ls "$repo/blobs" | grep "^$digest")" ] || fail "the damaged download was kept: $(ls "$repo/blobs")"
[ ! -e "$repo/snapshots/$commit/model.safetensors" ] || fail "a link to the damaged download"
[ ! -e "$repo/refs/main" ] || fail "refs/main moved after a damaged download"

# A small file is checked against its git blob id in the same way.
rm -rf "$HF_HUB_CACHE"
start_hub --damage config.json
fetch quorvane-test/tiny-mt
[ "$status" = 1 ] || fail "fetch of a damaged config.json: status $status"
grep -qx "qvtool: config.json does not match its git blob id ($(git_blob_of "$model/config.json") given, [0-9a-f]* received); the download was removed" err.txt ||
  fail "fetch of a damaged config.json said: $(cat err.txt)"
[ -z "$(ls "$repo/blobs" | grep "^$(git_blob_of "$model/config.json")")" ] || fail "the damaged config.json was kept"

# A download that stalls ends after HF_HUB_DOWNLOAD_TIMEOUT seconds, and
# what came is kept for the next run.
rm -rf "$HF_HUB_CACHE"
start_hub --stall model.safetensors:50000
began=$SECONDS
HF_HUB_DOWNLOAD_TIMEOUT=1 fetch quorvane-test/tiny-mt
[ "$status" = 1 ] || fail "stalled fetch: status $status"
[ $((SECONDS - began)) -lt 15 ] || fail "a stalled download was waited for $((SECONDS - began)) s"
grep -q "stopped at 50000 of 300000 bytes" err.txt || fail "stalled fetch said: $(cat err.txt)"
[ "$(stat -c %s "$repo/blobs/$digest.incomplete")" = 50000 ] || fail "the stalled part is not kept"

# The token goes with the requests as a bearer token; a gated model
# asked for without one says which variable gives it.
start_hub --gated quorvane-test/tiny-mt
fetch quorvane-test/tiny-mt --file config.json
[ "$status" = 1 ] || fail "fetch of a gated model without a token: status $status"
grep -qx "qvtool: 127.0.0.1:[0-9]* serves the model quorvane-test/tiny-mt only with a token that may read it (HTTP 401): set HF_TOKEN" err.txt ||
  fail "fetch of a gated model without a token said: $(cat err.txt)"
HF_TOKEN=hub-secret fetch quorvane-test/tiny-mt
[ "$status" = 0 ] || fail "fetch with a token: status $status: $(cat err.txt)"
grep -q "^GET /api/models/quorvane-test/tiny-mt/revision/main .* authorization=Bearer hub-secret$" hub.log ||
  fail "no bearer token: $(cat hub.log)"

# No network: one line that names the host, nothing written to the cache.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
rm -rf "$HF_HUB_CACHE"
HF_ENDPOINT="http://127.0.0.1:$port" fetch quorvane-test/tiny-mt
[ "$status" = 1 ] || fail "fetch without a hub: status $status"
[ "$(wc -l < err.txt)" = 1 ] && grep -q "^qvtool: cannot reach 127.0.0.1:$port: " err.txt ||
  fail "fetch without a hub said: $(cat err.txt)"
[ ! -e "$repo" ] || fail "fetch without a hub wrote to the cache"

# Offline, the cache is all there is: no request, one line when the model
# is not whole there, its folder when it is.
start_hub
HF_HUB_OFFLINE=1 fetch quorvane-test/tiny-mt
[ "$status" = 1 ] || fail "offline fetch of an absent model: status $status"
grep -qx "qvtool: HF_HUB_OFFLINE is set and the model quorvane-test/tiny-mt is not whole in $HF_HUB_CACHE" err.txt ||
  fail "offline fetch said: $(cat err.txt)"
fetch quorvane-test/tiny-mt
: > hub.log
HF_HUB_OFFLINE=1 fetch quorvane-test/tiny-mt
[ "$status" = 0 ] || fail "offline fetch of a fetched model: status $status: $(cat err.txt)"
grep -q "in $snapshot$" out.txt || fail "offline fetch said: $(cat out.txt)"
[ ! -s hub.log ] || fail "offline fetch made requests: $(cat hub.log)"

# A model another client fetched, with a newline after its commit, is
# used as it is; the list shows it with the pairs and sizes.
other="$HF_HUB_CACHE/models--quorvane-test--torch-mt"
rm -rf "$other"
mkdir -p "$other/blobs" "$other/refs" "$other/snapshots/$(printf 'b%.0s' {1..40})"
cp hub/quorvane-test/torch-mt/config.json "$other/blobs/$(git_blob_of hub/quorvane-test/torch-mt/config.json)"
cp hub/quorvane-test/torch-mt/pytorch_model.bin "$other/blobs/$(sha256_of hub/quorvane-test/torch-mt/pytorch_model.bin)"
commit_b=$(printf 'b%.0s' {1..40})
ln -s "../../blobs/$(git_blob_of hub/quorvane-test/torch-mt/config.json)" "$other/snapshots/$commit_b/config.json"
ln -s "../../blobs/$(sha256_of hub/quorvane-test/torch-mt/pytorch_model.bin)" "$other/snapshots/$commit_b/pytorch_model.bin"
echo "$commit_b" > "$other/refs/main"
HF_HUB_OFFLINE=1 fetch quorvane-test/torch-mt
[ "$status" = 0 ] && grep -q "in $other/snapshots/$commit_b$" out.txt || fail "another client's model: $(cat out.txt err.txt)"
head -c 1234 /dev/zero > "$HF_HUB_CACHE/models--quorvane-test--torch-mt/blobs/$(printf 'c%.0s' {1..64}).incomplete"
"$QVTOOL" model list > list.txt 2> err.txt || fail "list: $(cat err.txt)"
cat > expected.txt <<EXPECTED
Models in $HF_HUB_CACHE:
MODEL                   PAIRS      SIZE
quorvane-test/tiny-mt   -      310.1 kB
quorvane-test/torch-mt  -        3.3 kB  (a download unfinished)
EXPECTED
diff expected.txt list.txt > /dev/null || fail "the list: $(diff expected.txt list.txt)"
HF_HUB_CACHE="$WORK/empty" "$QVTOOL" model list > list.txt || fail "list of an empty cache failed"
grep -qx "No models in $WORK/empty." list.txt || fail "the list of an empty cache: $(cat list.txt)"

# The cache folder follows the variables the hub's clients read, in their order.
rm -rf "$WORK/home"
while IFS='|' read -r variables expected; do
  env -u HF_HUB_CACHE -u HF_HOME -u XDG_CACHE_HOME $variables HOME="$WORK/home" "$QVTOOL" model list > list.txt
  grep -qx "No models in $expected." list.txt || fail "$variables: $(cat list.txt)"
done <<CASES
HF_HUB_CACHE=$WORK/a HF_HOME=$WORK/b XDG_CACHE_HOME=$WORK/c|$WORK/a
HF_HOME=$WORK/b XDG_CACHE_HOME=$WORK/c|$WORK/b/hub
XDG_CACHE_HOME=$WORK/c|$WORK/c/huggingface/hub
HF_HUB_CACHE= HF_HOME=|$WORK/home/.cache/huggingface/hub
CASES

# On a terminal a progress line counts a file's bytes while they come, and
# is gone at the end.
rm -rf "$HF_HUB_CACHE"
start_hub --slow model.safetensors
# The fetch waits until everything the terminal is sent is kept.
new_terminal "cd $(printf '%q' "$WORK") && until [ -e kept ]; do sleep 0.05; done; $(printf '%q' "$QVTOOL") model fetch quorvane-test/tiny-mt > term.txt; echo \$? > status; sleep 30"
t pipe-pane -t "$SESSION" -o "cat >> $(printf '%q' "$WORK/terminal.log")"
touch kept
until_true 30 test -s status || fail "fetch on a terminal did not end"
[ "$(cat status)" = 0 ] || fail "fetch on a terminal: status $(cat status)"
grep -aq "qvtool: model.safetensors: [0-9.]* kB of 300.0 kB, [0-9]*%" terminal.log ||
  fail "no progress line: $(tr -d '\033' < terminal.log | head -c 600)"
! screen_text | grep -q "kB of" || fail "the progress line is left on the screen"
echo "PASS"
