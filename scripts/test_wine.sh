#!/usr/bin/env bash
# The Wine suite: cross-builds Tarvik for Win32 with MinGW (build-win32), then runs the Wine
# test programs through CTest under Wine, in a fresh Wine prefix inside the build folder and
# a 640 x 480 Wine desktop on a private Xvfb display. Ends with CTest's summary.
#   scripts/test_wine.sh            build and run everything
#   scripts/test_wine.sh -R Menu    pass CTest options through
#   TARVIK_RECORD_PLATFORM=1 scripts/test_wine.sh -R conformance
#                                   rewrite the platform records of tests/conformance/platform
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
# The pixel comparison: the native build's sim paints the same screens and compares them
# with the captures just taken (share of identical pixels, difference images beside them).
native=${TARVIK_NATIVE_BUILD:-$root/build-dev}
captures=$build/wine-results/captures
if [ -x "$native/bin/test_conformance" ]; then
  TARVIK_WINE_CAPTURES=$captures TARVIK_CAPTURE_DIR=$captures "$native/bin/test_conformance" --gtest_filter='*PictureTest.*' \
    >"$captures/comparison.log" 2>&1 || status=1
  grep -E '^[a-z_]+: against' "$captures/comparison.log" || echo "test_wine: pictures not compared, see $captures/comparison.log"
else
  echo "test_wine: no native build at $native: pictures not compared (set TARVIK_NATIVE_BUILD)"
fi
echo "test_wine: finished in $(( $(date +%s) - started )) s"
# The programs a whole run must hold; a run narrowed by CTest options needs only its own.
programs=()
[ $# -gt 0 ] || programs=(test_win32_adapter test_win32_conformance --run tarvik_demo_pick)
"$root/scripts/wine_results.sh" "$build/wine-results" "$status" "${programs[@]}"
