#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs them on their corpora
# (tests/fuzz/corpus/<target>), all at once, each for a bounded time.
#
#   scripts/fuzz.sh [--ci] [--time SECONDS] [--merge] [--coverage] [TARGET...]
#
#   --ci          every target for 25 seconds from the repository's corpus alone (the CI run);
#                 the default is 60 seconds, adding to build-fuzz/corpus
#   --time N      every target for N seconds
#   --merge       afterwards, add the inputs that reached new code to the repository's corpus
#   --coverage    instead of fuzzing, replay both corpora once in a coverage build
#                 (build-fuzz-cov) and print the lines and branches covered in each target's
#                 own code (the files listed below); with every target, also writes that
#                 table and the corpus's size into docs/RELIABILITY.md
#   TARGET        only these targets (form_file menu_property properties list_line build_list
#                 scenario); all of them by default
#
# New inputs go to build-fuzz/corpus/<target>, crashes to build-fuzz/artifacts/; the
# repository's corpus is only read (unless --merge). Prints executions and coverage per target
# and exits non-zero when a target found a fault.
#
# A target's corpus folder holds seeds named after what they hold, regression_* cases (each
# a fault found and fixed: the input that showed it, minimised), and found/: the inputs that
# fuzzing found to reach code the seeds do not (--merge adds to it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${TARVIK_FUZZ_BUILD:-build-fuzz}
seconds=60
merge=0
ci=0
coverage_only=0
targets=()
all_targets=(form_file menu_property properties list_line build_list scenario)
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) seconds=25; ci=1 ;;
    --time) seconds="$2"; shift ;;
    --merge) merge=1 ;;
    --coverage) coverage_only=1 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
# The code each target is aimed at, for --coverage.
declare -A target_files=(
  [form_file]="host/form_text.cpp host/form_load.cpp host/form_binary.cpp host/file_io.cpp host/form_commit.cpp host/form_lock.cpp"
  [menu_property]="control/properties/menu_record.cpp host/form_io.cpp"
  [properties]="control/properties/item_properties.cpp control/menu/menu_list.cpp control/popup/build_menu.cpp control/popup/show_menu.cpp control/popup/fire_click.cpp"
  [list_line]="control/designer/list_line.cpp"
  [build_list]="control/designer/list_fill.cpp control/designer/dialog_items.cpp control/designer/list_line.cpp"
  [scenario]="tools/tarvik/scenario_parser.cpp tools/tarvik/user_action.cpp tools/tarvik/value_literal.cpp tools/tarvik/text_util.cpp"
)

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed for the libFuzzer targets" >&2; exit 2; }
# The libraries are shared, so they take the sanitizers' runtime as a shared library too;
# they carry libFuzzer's coverage instrumentation, the targets link libFuzzer itself.
runtime_dir=$(dirname "$(clang++ -print-file-name=libclang_rt.asan-x86_64.so)")
coverage="-fsanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp,pc-table -shared-libsan"
link="-shared-libsan -Wl,-rpath,$runtime_dir"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON -DTARVIK_FUZZ=ON \
  -DTARVIK_BENCHMARKS=OFF "-DCMAKE_C_FLAGS=$coverage" "-DCMAKE_CXX_FLAGS=$coverage" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$link" "-DCMAKE_EXE_LINKER_FLAGS=$link" >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

# libFuzzer's own runtime puts the C++ library ahead of the sanitizer's in the targets'
# needed libraries; the order does not matter here, so the sanitizer is told not to check it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts" "$build/logs"

if [ "$coverage_only" = 1 ]; then
  # Source-based coverage: the replay programs built with clang's coverage instrumentation
  # (no sanitizers, whose checks would count as code) run over both corpora.
  cov_build=${TARVIK_COVERAGE_BUILD:-build-fuzz-cov}
  flags="-fprofile-instr-generate -fcoverage-mapping"
  # No compiler launcher: ccache with a base_dir rewrites the source paths the coverage mapping
  # keeps, and the report below picks each target's files by their paths.
  CC=clang CXX=clang++ cmake -S . -B "$cov_build" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=OFF -DTARVIK_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_SHARED_LINKER_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=$flags" >/dev/null
  cmake --build "$cov_build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target $(printf 'replay_%s ' "${targets[@]}") >/dev/null
  profdata=$(command -v llvm-profdata-14 || command -v llvm-profdata)
  llvm_cov=$(command -v llvm-cov-14 || command -v llvm-cov)
  printf '%-14s %7s  %-16s %-16s %s\n' target inputs "lines" "branches" "in"
  thousands() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
  table="| target | inputs | lines | branches | code |
|---|---:|---:|---:|---|"
  for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    profiles="$cov_build/profiles/$target"
    rm -rf "$profiles" && mkdir -p "$profiles"
    LLVM_PROFILE_FILE="$profiles/%p-%m.profraw" "$cov_build/bin/replay_$target" "tests/fuzz/corpus/$target" "$build/corpus/$target" \
      >"$build/logs/$target.coverage.log" 2>&1
    inputs=$(sed -n 's/^replayed \([0-9]*\) inputs/\1/p' "$build/logs/$target.coverage.log")
    "$profdata" merge -o "$profiles/merged.profdata" "$profiles"/*.profraw
    objects=()
    for library in libtarvik.so libtarvik_host.so; do
      [ -e "$cov_build/bin/$library" ] && objects+=(-object "$cov_build/bin/$library")
    done
    total=$("$llvm_cov" report "$cov_build/bin/replay_$target" "${objects[@]}" -instr-profile="$profiles/merged.profdata" \
      ${target_files[$target]} 2>/dev/null | awk '$1 == "TOTAL" { printf "%d/%d %s|%d/%d %s", $8 - $9, $8, $10, $11 - $12, $11, $13 }')
    lines="${total%%|*}"; branches="${total##*|}"
    printf '%-14s %7s  %-16s %-16s %s\n' "$target" "${inputs:-?}" "$lines" "$branches" "${target_files[$target]}"
    # "564/599 94.2%" as "564/599 (94.2%)", the inputs with thousands separators.
    table+=$'\n'"| $target | $(thousands "${inputs:-0}") | ${lines/ / (}) | ${branches/ / (}) | ${target_files[$target]// /, } |"
  done
  if [ "${targets[*]}" = "${all_targets[*]}" ]; then
    printf '%s\n' "$table" | python3 scripts/doc_table.py docs/RELIABILITY.md fuzz-coverage
    files=$(find tests/fuzz/corpus -type f | wc -l)
    bytes=$(find tests/fuzz/corpus -type f -printf '%s\n' | awk '{ total += $1 } END { printf "%.1f", total / 1000000 }')
    printf 'The corpora in the repository: %s MB in %s files.\n' "$bytes" "$(thousands "$files")" \
      | python3 scripts/doc_table.py docs/RELIABILITY.md fuzz-corpus
  fi
  exit 0
fi

echo "fuzzing ${targets[*]} for ${seconds} s each"
pids=()
# Per-target libFuzzer options. The property target keeps hundreds of megabytes live, so
# libFuzzer's leak check after each input (a scan of the whole heap) costs it five times its
# running time; its own check of the window system and strings after every step stays, and
# the sanitizer suite's replay of its corpus checks for leaks at exit.
declare -A target_options=([properties]="-detect_leaks=0")

# A CI run starts from the repository's corpus alone, so that its time does not grow with
# what earlier local runs found.
corpus_root="$build/corpus"
if [ "$ci" = 1 ]; then
  corpus_root="$build/ci-corpus"
  rm -rf "$corpus_root"
fi
for target in "${targets[@]}"; do
  mkdir -p "$corpus_root/$target"
  "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 ${target_options[$target]:-} \
    -artifact_prefix="$build/artifacts/$target-" "$corpus_root/$target" "tests/fuzz/corpus/$target" \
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
    mkdir -p "tests/fuzz/corpus/$target/found"
    "$build/bin/fuzz_$target" -merge=1 "tests/fuzz/corpus/$target/found" "tests/fuzz/corpus/$target" "$build/corpus/$target" \
      >"$build/logs/$target.merge.log" 2>&1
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
