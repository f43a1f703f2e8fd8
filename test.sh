#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole
# test suite. Installs what the build needs on a fresh machine. First it checks that the
# C++ sources are formatted as .clang-format says (scripts/check_format.sh).
# The optimised build of ./run.sh is compiled too (warnings differ with optimisation) and its
# demo run, so that the README's main command is proven as well. The Wine suite and a bounded
# fuzz run come next when their tools are there; the sanitizer suite runs last. Ends with a
# summary of the parts that ran and those that could not. A part whose tools are missing is
# skipped locally, and fails the run under CI (CI=true).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
# shellcheck source=scripts/parts.sh
. scripts/parts.sh
# The job count is $CMAKE_BUILD_PARALLEL_LEVEL, else every core; the scripts it runs inherit it.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

echo "== source format"
if command -v clang-format-14 >/dev/null || command -v clang-format >/dev/null; then
  format_status=0
  scripts/check_format.sh || format_status=$?
  part_ran "source format" "$format_status"
else
  part_missing "source format" "clang-format is not installed"
fi

echo "== optimised build and tarvik demo"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_TESTS=OFF -DTARVIK_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$jobs" >/dev/null
build/bin/tarvik demo >/dev/null
echo "tarvik demo: passed"
part_ran "optimised build, demo" 0

# ---------------------------------------------------------------------------------------
# The Wine suite: the MinGW cross build run under Wine (scripts/test_wine.sh), when the
# cross compiler, Wine and Xvfb are installed; otherwise it could not run, and the output says so.
echo "== Wine suite"
wine_missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || wine_missing+=(x86_64-w64-mingw32-g++-posix)
command -v wine >/dev/null || wine_missing+=(wine)
command -v xvfb-run >/dev/null || wine_missing+=(xvfb-run)
if [ ${#wine_missing[@]} -eq 0 ]; then
  wine_status=0
  scripts/test_wine.sh || wine_status=$?
  part_ran "Wine suite" "$wine_status"
else
  part_missing "Wine suite" "${wine_missing[*]} not installed"
fi

# ---------------------------------------------------------------------------------------------
# Fuzzing (tests/fuzz): every libFuzzer target runs for 25 s
# on its corpus, all targets at once, in a clang build of its own (build-fuzz). The corpora
# are replayed by the sanitizer suite below with any compiler; this step needs clang.
echo "== fuzz targets"
if command -v clang++ >/dev/null && [ -e "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
  fuzz_status=0
  scripts/fuzz.sh --ci || fuzz_status=$?
  part_ran "fuzz targets" "$fuzz_status"
else
  part_missing "fuzz targets" "clang with libFuzzer (libclang-rt-14-dev) is not installed"
fi

echo "== sanitizer build and test suite"
build=${TARVIK_TEST_BUILD:-build-test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
suite_status=0
(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600) || suite_status=$?
part_ran "sanitizer suite" "$suite_status"

parts_summary
