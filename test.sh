#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole
# test suite; ends with CTest's summary. Installs what the build needs on a fresh machine.
# The optimised build of ./run.sh is compiled too (warnings differ with optimisation) and its
# demo run, so that the README's main command is proven as well.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc)

echo "== optimised build and tarvik demo"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_TESTS=OFF >/dev/null
cmake --build build -j"$jobs" >/dev/null
build/bin/tarvik demo >/dev/null
echo "tarvik demo: passed"

echo "== sanitizer build and test suite"
build=${TARVIK_TEST_BUILD:-build-test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600)
