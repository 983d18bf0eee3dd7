#!/usr/bin/env bash
# The long run under the sanitizers: the sanitizer build (build/debug, made by
# `make build`) plays level after level in one process with the bot, the
# scene reloading between them (a lost level is played again), for at least
# LEVELS runs (50 unless given), and LeakSanitizer looks for what was never
# freed when it quits. Exits non-zero on a leak, on any other sanitizer
# report or when fewer levels were played. Takes a few minutes: it is not
# part of `make test`.
#
#   scripts/leak-run.sh [LEVELS]
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-50}"
program=build/debug/src/app/squadrun
if [[ ! -x "$program" ]]; then
  echo "leak-run: no $program: run 'make build' first" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A level with its bonus run and panels takes under 60 s of game time.
seconds=$((levels * 60))
status=0
ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  "$program" sim --autoplay --seconds "$seconds" --data-dir "$work/data" \
  --trace "$work/trace.jsonl" >/dev/null 2>"$work/stderr" || status=$?
runs=$(grep -c '"event":"runStarted"' "$work/trace.jsonl" || true)
done_levels=$(grep -c '"event":"levelDone"' "$work/trace.jsonl" || true)
if grep -q "ERROR: LeakSanitizer\|ERROR: AddressSanitizer\|runtime error:" "$work/stderr"; then
  grep -A30 "ERROR: LeakSanitizer\|ERROR: AddressSanitizer\|runtime error:" "$work/stderr" >&2
  echo "leak-run: the sanitizers reported a fault after $runs runs" >&2
  exit 1
fi
if [[ $status -ne 0 ]]; then
  echo "leak-run: the run ended with code $status after $runs runs" >&2
  exit 1
fi
if [[ $runs -lt $levels ]]; then
  echo "leak-run: the bot played $runs levels of $levels in $seconds s" >&2
  exit 1
fi
echo "leak-run: $runs levels played ($done_levels won) in one process, nothing leaked"
