#!/usr/bin/env bash
# Runs every benchmark and writes docs/BENCHMARKS.md from the results:
#   1. builds the Google Benchmark programs (tests/benchmarks/*_bench.cpp) in a Release
#      configuration in build-bench and runs each, keeping its JSON output;
#   2. when MinGW and Wine are installed, cross-builds the Win32 timing harness in
#      build-benchwin32 and runs it under Wine (no display needed: menus need none);
#   3. when perf can record, takes a call-graph profile of the 667-entry form load, from
#      which the report takes the shares it gives should that figure miss its goal; when
#      valgrind is installed, counts the instructions of the operations with goals near their
#      limits (callgrind, collected inside the measured function only), by what they call,
#      and when strace is installed, the save's system calls;
#   4. writes docs/BENCHMARKS.md with the machine, this command, every figure, its ratio and
#      whether its goal was met (tests/benchmarks/report.py).
# Usage: scripts/bench.sh
# Settings (environment): TARVIK_BENCH_REPETITIONS (default 5), TARVIK_BENCH_MIN_TIME
# (seconds per repetition, default 0.5), TARVIK_BENCH_WINE_ROUNDS (default 300),
# TARVIK_BENCH_NO_WINE=1 to leave Wine out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
if ! command -v python3 >/dev/null; then
  if command -v apt-get >/dev/null && [ "$(id -u)" = 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq python3 >/dev/null
  else
    echo "bench: python3 is missing; install it and run again" >&2
    exit 1
  fi
fi

repetitions=${TARVIK_BENCH_REPETITIONS:-5}
min_time=${TARVIK_BENCH_MIN_TIME:-0.5}
rounds=${TARVIK_BENCH_WINE_ROUNDS:-300}
build=$root/build-bench
results=$build/results
# GCC 12 at -O3 reports a false -Wrestrict in a std::string copy of platform/sim, which
# -Werror would turn into a failed build.
release_flags=-Wno-restrict

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$release_flags" -DTARVIK_BENCHMARKS=ON >/dev/null
targets=()
for source in tests/benchmarks/*_bench.cpp; do
  stem=$(basename "$source" .cpp)
  targets+=("bench_${stem%_bench}")
done
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}"

rm -rf "$results"
mkdir -p "$results"
# A program whose workload check fails ends with status 1; the report then shows no figure
# for it, and this script ends with status 1 after writing the report.
failed=()
for target in "${targets[@]}"; do
  echo "bench: running $target"
  "$build/bin/$target" --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$target.json" --benchmark_out_format=json || failed+=("$target")
done

# The profile of the 667-entry load: the shares of its stretches, counted with what they call.
profile=$results/form_load_profile.txt
# DWARF call graphs: the Release build keeps no frame pointers.
if command -v perf >/dev/null && perf record -q --call-graph dwarf -o "$build/perf.data" -- "$build/bin/bench_form_file" \
     --benchmark_filter='^form/load/667$' --benchmark_min_time="$min_time" >/dev/null 2>&1; then
  perf report -i "$build/perf.data" --stdio --children --sort symbol -g none --percent-limit 0.1 >"$profile" 2>/dev/null \
    || rm -f "$profile"
else
  echo "bench: no profile of the form load (perf is missing or cannot record)"
fi

# Call profiles: where the instructions of a measured operation go, by what it calls.
#   call_profile NAME PROGRAM FILTER FUNCTION   (FUNCTION: callgrind's --toggle-collect pattern)
call_profile() {
  local out=$build/callgrind.$1
  if valgrind --tool=callgrind --toggle-collect="$4" --callgrind-out-file="$out" "$build/bin/$2" \
       --benchmark_filter="$3" --benchmark_min_time=0.01 --benchmark_repetitions=1 >/dev/null 2>&1; then
    callgrind_annotate --tree=calling --threshold=100 "$out" >"$results/profile_$1.txt" 2>/dev/null || rm -f "$results/profile_$1.txt"
  fi
  rm -f "$out"
}
if command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null; then
  echo "bench: counting instructions with callgrind"
  call_profile ok bench_design_dialog '^dialog/ok_against_build$' '*::on_ok(*'
  call_profile fill bench_design_dialog '^dialog/fill$' 'tarvik::TARVIK::FILLLIST*'
  call_profile load bench_form_file '^form/controls_bare/10000$' 'host::read_form_files*'
  call_profile real_load bench_form_file '^form/real/load$' 'host::read_form_files*'
else
  echo "bench: no call profiles (valgrind is missing)"
fi
# The save spends its time in system calls (fsync above all): strace counts them, and times
# them on the wall clock, over a short run of the 667-entry save.
if command -v strace >/dev/null; then
  echo "bench: counting the save's system calls with strace"
  strace -f -c -w -o "$results/syscalls_save.txt" "$build/bin/bench_form_file" --benchmark_filter='^form/save/667$' \
    --benchmark_min_time=0.2 --benchmark_repetitions=1 >/dev/null 2>&1 || rm -f "$results/syscalls_save.txt"
else
  echo "bench: no count of the save's system calls (strace is missing)"
fi

# The Win32 side: the menu-building figure under Wine.
wine_build=$root/build-benchwin32
wine_results=$wine_build/results.jsonl
wine_status="not run"
rm -f "$wine_results"
if [ "${TARVIK_BENCH_NO_WINE:-}" = 1 ]; then
  wine_status="left out (TARVIK_BENCH_NO_WINE=1)"
elif ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
  wine_status="MinGW (x86_64-w64-mingw32-g++-posix) or Wine is not installed"
elif ! cmake -S . -B "$wine_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
       -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$release_flags" -DTARVIK_TESTS=OFF -DTARVIK_BENCHMARKS=ON >/dev/null \
     || ! cmake --build "$wine_build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target bench_wine_builder; then
  wine_status="the Win32 cross build failed (see the output above)"
else
  export WINEPREFIX=$wine_build/wineprefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
  [ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1 || true
  echo "bench: running bench_wine_builder.exe under Wine ($rounds rounds)"
  if (cd "$wine_build/bin" && env -u DISPLAY wine bench_wine_builder.exe "$rounds" >"$wine_results"); then
    wine_status="ran"
    cat "$wine_results"
  else
    wine_status="the harness failed under Wine"
    failed+=(bench_wine_builder)
  fi
  wineserver -k 2>/dev/null || true
fi

machine=$build/machine.txt
{
  echo "processors (nproc): $(nproc)"
  echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
  echo "system: $(uname -sr)"
  echo "compiler: $(c++ --version | head -1)"
  if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    echo "cross compiler: $(x86_64-w64-mingw32-g++-posix --version | head -1)"
  fi
  if command -v wine >/dev/null; then
    echo "Wine: $(wine --version 2>/dev/null)"
  fi
  echo "Google Benchmark: $(dpkg-query -W -f '${Version}' libbenchmark-dev 2>/dev/null || echo unknown)"
} >"$machine"

python3 tests/benchmarks/report.py --results "$results" --wine "$wine_results" --wine-status "$wine_status" --profile "$profile" \
  --machine "$machine" --command "scripts/bench.sh" --repetitions "$repetitions" --out docs/BENCHMARKS.md
echo "bench: wrote docs/BENCHMARKS.md"
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench: workload checks failed in ${failed[*]}" >&2
  exit 1
fi
