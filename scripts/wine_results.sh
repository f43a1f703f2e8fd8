#!/usr/bin/env bash
# Counts the Wine suite's cases and prints "Wine suite: P passed, F failed".
#   scripts/wine_results.sh RESULTS CTEST_STATUS [PROGRAM...] [--run TEST...]
# RESULTS is the folder holding CTest's JUnit report (ctest.junit) and each GoogleTest
# program's own report (<program>.xml); a test without a report of its own (the demo's
# smoke test) counts as one case, passed or failed as CTest saw it. Every GoogleTest PROGRAM
# named must have run and reported at least one case, and every TEST after --run must have
# run: a suite whose programs were not built or did not start must not pass on the tests
# that remain. Exits non-zero when a case failed,
# a named program is missing, no case ran at all, or CTEST_STATUS is not 0.
set -euo pipefail
results=$1
status=$2
shift 2
programs=()
plain=()
while [ $# -gt 0 ]; do
  if [ "$1" = --run ]; then plain+=("${@:2}"); break; fi
  programs+=("$1")
  shift
done
passed=0
failed=0
declare -A seen=()
junit=$results/ctest.junit
if [ -e "$junit" ]; then
  while read -r name result; do
    seen[$name]=$result
    report=$results/$name.xml
    if [ -e "$report" ]; then
      line=$(grep -m1 '<testsuites' "$report" || true)
      tests=$(sed -n 's/.* tests="\([0-9]*\)".*/\1/p' <<<"$line")
      failures=$(sed -n 's/.* failures="\([0-9]*\)".*/\1/p' <<<"$line")
      if [ -z "$tests" ] || [ "$tests" = 0 ]; then
        echo "wine_results: $name reported no cases" >&2
        failed=$((failed + 1))
        continue
      fi
      passed=$((passed + tests - ${failures:-0}))
      failed=$((failed + ${failures:-0}))
    elif [ "$result" = run ]; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
    fi
  done < <(sed -n 's/.*<testcase name="\([^"]*\)".* status="\([a-z]*\)".*/\1 \2/p' "$junit")
else
  echo "wine_results: no CTest report at $junit" >&2
fi
for test in "${programs[@]}" "${plain[@]}"; do
  if [ -z "${seen[$test]:-}" ]; then
    echo "wine_results: $test did not run (not built, or not registered with CTest)" >&2
    failed=$((failed + 1))
  fi
done
# A GoogleTest program that CTest saw pass without a report of its cases counted as one
# passed case above; it ran none that can be counted.
for program in "${programs[@]}"; do
  if [ "${seen[$program]:-}" = run ] && [ ! -e "$results/$program.xml" ]; then
    echo "wine_results: $program wrote no GoogleTest report" >&2
    passed=$((passed - 1))
    failed=$((failed + 1))
  fi
done
if [ $((passed + failed)) = 0 ]; then
  echo "wine_results: no case ran" >&2
  failed=1
fi
[ "$status" = 0 ] || [ "$failed" != 0 ] || failed=1
echo "Wine suite: $passed passed, $failed failed"
[ "$failed" = 0 ]
