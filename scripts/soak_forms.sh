#!/usr/bin/env bash
# Kill soak of form saves (not in CI): starts real saving processes
# (tests/reliability/form_saver, saving one form over and over), kills them with SIGKILL at
# random moments, and loads the form after every round: it must be one complete save, never a
# mix of two and never unloadable. Odd rounds run one saver, even rounds two at once on the
# same form (they take turns at its lock; a killed holder leaves a stale lock).
#   scripts/soak_forms.sh [ROUNDS] [BUILD_DIR]     defaults: 700 rounds (1,050 kills), build-dev
# Ends with "soak_forms: kills K, mixed M, unloadable U, ..." and exits 1 when M or U is not 0.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-700}
build=${2:-$root/build-dev}
max_delay_ms=${TARVIK_SOAK_MAX_DELAY_MS:-300}

[ -d "$build" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
# The job count: $CMAKE_BUILD_PARALLEL_LEVEL when set, else every core.
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target form_saver >/dev/null
saver=$build/bin/form_saver
folder=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-soak-XXXXXX")
trap 'rm -rf "$folder"' EXIT
"$saver" save "$folder" 1

kills=0 mixed=0 unloadable=0 recovered=0 leftovers=0
started=$(date +%s)
for ((round = 1; round <= rounds; round++)); do
  savers=$((1 + (round % 2 == 0)))
  pids=()
  for ((i = 0; i < savers; i++)); do
    "$saver" save "$folder" 2>/dev/null &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    sleep "$(printf '0.%03d' $((RANDOM % max_delay_ms)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    kills=$((kills + 1))
  done
  status=0
  result=$("$saver" check "$folder") || status=$?
  case $status in
    0) [[ $result == *recovered* ]] && recovered=$((recovered + 1)) ;;
    1) mixed=$((mixed + 1)); echo "round $round: $result" >&2 ;;
    *) unloadable=$((unloadable + 1)); echo "round $round: $result" >&2 ;;
  esac
  # Files beside the form other than the form, its lock and a killed save's fresh files.
  for file in "$folder"/*; do
    case $(basename "$file") in
      Form1.frm | Form1.frx | Form1.frm.lock | Form1.frm.commit | Form1.fr[mx].*.tmp) ;;
      *) leftovers=$((leftovers + 1)); echo "round $round: unexpected file $file" >&2 ;;
    esac
  done
done
echo "soak_forms: kills $kills, mixed $mixed, unloadable $unloadable, loads that finished a cut-short save $recovered, unexpected files $leftovers ($rounds rounds, kills within ${max_delay_ms} ms of each start, $(($(date +%s) - started)) s, $(uname -sr), $(df -T "$folder" | awk 'NR == 2 { print $2 }'))"
[ "$mixed" = 0 ] && [ "$unloadable" = 0 ] && [ "$leftovers" = 0 ]
