#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs them on their corpora
# (tests/fuzz/corpus/<target>), all at once, each for a bounded time.
#
#   scripts/fuzz.sh [--ci] [--time SECONDS] [--merge] [TARGET...]
#
#   --ci          every target for 25 seconds (the CI run); the default is 60 seconds
#   --time N      every target for N seconds
#   --merge       afterwards, add the inputs that reached new code to the repository's corpus
#   TARGET        only these targets (form_file menu_property properties list_line build_list
#                 scenario); all of them by default
#
# New inputs go to build-fuzz/corpus/<target>, crashes to build-fuzz/artifacts/; the
# repository's corpus is only read (unless --merge). Prints executions and coverage per target
# and exits non-zero when a target found a fault. A crash input belongs in the target's
# corpus folder as a regression case once the fault is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${TARVIK_FUZZ_BUILD:-build-fuzz}
seconds=60
merge=0
targets=()
all_targets=(form_file menu_property properties list_line build_list scenario)
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) seconds=25 ;;
    --time) seconds="$2"; shift ;;
    --merge) merge=1 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed for the libFuzzer targets" >&2; exit 2; }
# The libraries are shared, so they take the sanitizers' runtime as a shared library too;
# they carry libFuzzer's coverage instrumentation, the targets link libFuzzer itself.
runtime_dir=$(dirname "$(clang++ -print-file-name=libclang_rt.asan-x86_64.so)")
coverage="-fsanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp,pc-table -shared-libsan"
link="-shared-libsan -Wl,-rpath,$runtime_dir"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON -DTARVIK_FUZZ=ON \
  -DTARVIK_BENCHMARKS=OFF "-DCMAKE_C_FLAGS=$coverage" "-DCMAKE_CXX_FLAGS=$coverage" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$link" "-DCMAKE_EXE_LINKER_FLAGS=$link" >/dev/null
cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

# libFuzzer's own runtime puts the C++ library ahead of the sanitizer's in the targets'
# needed libraries; the order does not matter here, so the sanitizer is told not to check it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts" "$build/logs"
echo "fuzzing ${targets[*]} for ${seconds} s each"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$build/corpus/$target" "tests/fuzz/corpus/$target" \
    >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed+=("${targets[$i]}")
done

printf '%-14s %12s %8s %8s %8s\n' target executions cov ft corpus
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  status=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$status")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$status")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$status")
  printf '%-14s %12s %8s %8s %8s\n' "$target" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}"
done

if [ "$merge" = 1 ] && [ ${#failed[@]} -eq 0 ]; then
  for target in "${targets[@]}"; do
    "$build/bin/fuzz_$target" -merge=1 "tests/fuzz/corpus/$target" "$build/corpus/$target" >"$build/logs/$target.merge.log" 2>&1
    echo "merged into tests/fuzz/corpus/$target: $(ls "tests/fuzz/corpus/$target" | wc -l) inputs"
  done
fi

if [ ${#failed[@]} -gt 0 ]; then
  for target in "${failed[@]}"; do
    echo "fuzz_$target found a fault; its log ($build/logs/$target.log) ends:" >&2
    tail -40 "$build/logs/$target.log" >&2
  done
  ls "$build/artifacts" >&2 || true
  exit 1
fi
echo "no faults found"
