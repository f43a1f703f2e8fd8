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
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Debug -DTARVIK_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)"
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside-display "$@"
fi
shift

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installers in a test prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
started=$(date +%s)
wineboot -i >/dev/null 2>&1
# Every program runs in one 640 x 480 Wine desktop window: input injection (SendInput)
# reaches menus and dialogs there, and the screen size is the one the tests expect.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 640x480 /f >/dev/null 2>&1
wineserver -k || true
wineserver -w || true
wineserver -p
# The desktop window's process starts now, on its own output: started by the first test
# program it would hold CTest's output pipe open and the program would seem never to end.
wine explorer.exe /desktop=Default,640x480 </dev/null >/dev/null 2>&1 &
sleep 2
echo "test_wine: Wine prefix ready in $(( $(date +%s) - started )) s"

status=0
rm -rf "$build/wine-results"
(cd "$build" && timeout 540 ctest --output-on-failure "$@") || status=$?
wineserver -k || true
# The cases of every program, counted from GoogleTest's XML reports.
passed=0
failed=0
for report in "$build"/wine-results/*.xml; do
  [ -e "$report" ] || continue
  line=$(grep -m1 '<testsuites' "$report")
  tests=$(sed -n 's/.* tests="\([0-9]*\)".*/\1/p' <<<"$line")
  failures=$(sed -n 's/.* failures="\([0-9]*\)".*/\1/p' <<<"$line")
  passed=$((passed + tests - failures))
  failed=$((failed + failures))
done
[ "$status" = 0 ] || [ "$failed" != 0 ] || failed=1
echo "test_wine: finished in $(( $(date +%s) - started )) s"
echo "Wine suite: $passed passed, $failed failed"
exit $status
