#!/usr/bin/env bash
# A headless run of the game built to WebAssembly, under node, must write the
# same dump and trace as the native build, byte for byte: the same C++ with the
# same seed and input plays the same game everywhere.
#   sim-matches-native.sh NATIVE_SQUADRUN WASM_SQUADRUN_JS
set -euo pipefail
native=$1
wasm=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=(
  "steer|--seed 7 --seconds 40 --script $here/../scenarios/start-and-steer.txt"
)
failed=0
passed=0
for run in "${runs[@]}"; do
  name=${run%%|*}
  read -r -a args <<<"${run#*|}"
  "$native" sim --data-dir "$work/$name-native-data" "${args[@]}" \
    --dump "$work/$name-native.json" --trace "$work/$name-native.trace" 2>"$work/$name-native.err"
  node --no-experimental-fetch "$wasm" sim "${args[@]}" \
    --dump "$work/$name-wasm.json" --trace "$work/$name-wasm.trace" 2>"$work/$name-wasm.err"
  if cmp "$work/$name-native.json" "$work/$name-wasm.json" &&
    cmp "$work/$name-native.trace" "$work/$name-wasm.trace" &&
    cmp "$work/$name-native.err" "$work/$name-wasm.err"; then
    echo "sim-matches-native: $name: dump ($(wc -c <"$work/$name-wasm.json") bytes), trace ($(wc -l <"$work/$name-wasm.trace") events) and messages equal"
    passed=$((passed + 1))
  else
    diff <(head -c 4000 "$work/$name-native.json") <(head -c 4000 "$work/$name-wasm.json") | head -20 || true
    echo "sim-matches-native: $name: the WebAssembly run differs from the native one" >&2
    failed=$((failed + 1))
  fi
done
echo "sim-matches-native: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
