#!/usr/bin/env bash
# The Wine suite: cross-builds Tarvik for Win32 with MinGW (build-win32), then runs the Wine
# test programs through CTest under Wine, in a fresh Wine prefix inside the build folder and
# a 640 x 480 Wine desktop on a private Xvfb display. Ends with CTest's summary.
#   scripts/test_wine.sh            build and run everything
#   scripts/test_wine.sh -R Menu    pass CTest options through
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVIK_WIN32_BUILD:-$root/build-win32}

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(x86_64-w64-mingw32-g++-posix)
command -v wine >/dev/null || missing+=(wine)
command -v xvfb-run >/dev/null || missing+=(xvfb-run)
if [ ${#missing[@]} -gt 0 ]; then
  echo "test_wine: missing ${missing[*]}" >&2
  exit 2
fi

if [ "${1:-}" != --inside-display ]; then
  "$root/scripts/build_win32.sh"
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside-display "$@"
fi
shift

# shellcheck source=wine_env.sh
. "$root/scripts/wine_env.sh"
started=$(date +%s)
wine_start "$build/wineprefix"
echo "test_wine: Wine prefix ready in $(( $(date +%s) - started )) s"

status=0
rm -rf "$build/wine-results"
mkdir -p "$build/wine-results"
(cd "$build" && timeout 540 ctest --output-on-failure --output-junit "$build/wine-results/ctest.junit" "$@") || status=$?
wine_stop
# The cases of every program, counted from GoogleTest's XML reports; a program without one
# (the demo's smoke test) counts as one case, passed or failed as CTest saw it.
passed=0
failed=0
while read -r name result; do
  report=$build/wine-results/$name.xml
  if [ -e "$report" ]; then
    line=$(grep -m1 '<testsuites' "$report")
    tests=$(sed -n 's/.* tests="\([0-9]*\)".*/\1/p' <<<"$line")
    failures=$(sed -n 's/.* failures="\([0-9]*\)".*/\1/p' <<<"$line")
    passed=$((passed + tests - failures))
    failed=$((failed + failures))
  elif [ "$result" = run ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
done < <(sed -n 's/.*<testcase name="\([^"]*\)".* status="\([a-z]*\)".*/\1 \2/p' "$build/wine-results/ctest.junit" 2>/dev/null)
[ "$status" = 0 ] || [ "$failed" != 0 ] || failed=1
echo "test_wine: finished in $(( $(date +%s) - started )) s"
echo "Wine suite: $passed passed, $failed failed"
exit $status
