#!/usr/bin/env bash
# Builds the tarvik command and the control module (no tests, no benchmarks) and runs the
# command: `tarvik demo` by default, or the subcommand and arguments given:
#   ./run.sh info
#   ../tarvik/run.sh show shop.frm --pick "File/Open..."     (paths from the calling folder)
# Shows the build's progress on standard error; the job count is $CMAKE_BUILD_PARALLEL_LEVEL,
# else every core. The full build log is build/build.log, printed when the build fails.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=${TARVIK_RUN_BUILD:-$root/build}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
"$root/scripts/setup.sh" --native

mkdir -p "$build"
log=$build/build.log
echo "run.sh: configuring $build" >&2
if ! cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_TESTS=OFF -DTARVIK_BENCHMARKS=OFF >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
echo "run.sh: building the tarvik command and the module with $jobs jobs" >&2
# CMake's "[ 42%]" steps, on one line on a terminal, one line each tenth otherwise.
progress() {
  local shown=-10 line percent
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    [[ $line =~ ^\[\ *([0-9]+)%\] ]] || continue
    percent=${BASH_REMATCH[1]}
    if [ -t 2 ]; then
      printf '\rrun.sh: %3d%%' "$percent" >&2
    elif [ "$percent" -ge $((shown + 10)) ]; then
      echo "run.sh: $percent%" >&2
      shown=$percent
    fi
  done
  [ -t 2 ] && echo >&2
  return 0
}
started=$(date +%s)
if ! cmake --build "$build" --target tarvik_tool tarvik -j"$jobs" 2>&1 | progress; then
  cat "$log" >&2
  exit 1
fi
echo "run.sh: built in $(( $(date +%s) - started )) s" >&2
exec "$build/bin/tarvik" "${@:-demo}"
