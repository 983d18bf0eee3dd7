#!/usr/bin/env bash
# A headless run of the game built to WebAssembly, under node, must write the
# same dump and trace as the native build, byte for byte: the same C++ with the
# same seed and input plays the same game everywhere. The native build is GCC
# with libstdc++, the WebAssembly one clang with libc++, so a difference in
# the order of evaluation, of sorting ties or of hash maps shows up here.
#   sim-matches-native.sh NATIVE_SQUADRUN WASM_SQUADRUN_JS
set -euo pipefail
native=$1
wasm=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A scripted run, and the bot playing from several levels: shots, broken and
# shattered blocks, money counted up with random waits, the finish, the next
# level's load. The first autoplay run is long enough to reach a level's end.
runs=(
  "steer|--seed 7 --seconds 40 --script $here/../scenarios/start-and-steer.txt"
  "autoplay-level1|--seed 3 --seconds 75 --autoplay --set level=1"
  "autoplay-level2|--seed 5 --seconds 30 --autoplay --set level=2 --set Money=500"
  "autoplay-level4|--seed 11 --seconds 30 --autoplay --set level=4"
)

play() {
  local name=$1
  shift
  "$native" sim --data-dir "$work/$name-native-data" "$@" \
    --dump "$work/$name-native.json" --trace "$work/$name-native.trace" \
    2>"$work/$name-native.err" &
  local pid=$!
  node --no-experimental-fetch "$wasm" sim "$@" \
    --dump "$work/$name-wasm.json" --trace "$work/$name-wasm.trace" 2>"$work/$name-wasm.err"
  wait "$pid"
  # Messages name files by the folder each program found its assets in.
  sed -E -i 's#[^ "]*/assets/#assets/#g' "$work/$name-native.err" "$work/$name-wasm.err"
}

failed=0
passed=0
for run in "${runs[@]}"; do
  name=${run%%|*}
  read -r -a args <<<"${run#*|}"
  play "$name" "${args[@]}"
  if cmp "$work/$name-native.json" "$work/$name-wasm.json" &&
    cmp "$work/$name-native.trace" "$work/$name-wasm.trace" &&
    cmp "$work/$name-native.err" "$work/$name-wasm.err"; then
    echo "sim-matches-native: $name: dump ($(wc -c <"$work/$name-wasm.json") bytes), trace ($(wc -l <"$work/$name-wasm.trace") events) and messages equal"
    passed=$((passed + 1))
  else
    diff "$work/$name-native.trace" "$work/$name-wasm.trace" | head -10 || true
    diff <(head -c 4000 "$work/$name-native.json") <(head -c 4000 "$work/$name-wasm.json") | head -10 || true
    echo "sim-matches-native: $name: the WebAssembly run differs from the native one" >&2
    failed=$((failed + 1))
  fi
done
echo "sim-matches-native: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
