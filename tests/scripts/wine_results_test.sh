#!/usr/bin/env bash
# scripts/wine_results.sh on fixture reports: each case builds a results folder, runs the
# script and compares its exit status and summary line with the expected ones.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# junit NAME:STATUS... writes a CTest JUnit report holding these tests.
junit() {
  {
    echo '<testsuite>'
    for test in "$@"; do
      echo "  <testcase name=\"${test%%:*}\" classname=\"${test%%:*}\" time=\"1\" status=\"${test##*:}\">"
      echo '  </testcase>'
    done
    echo '</testsuite>'
  } >"$dir/ctest.junit"
}
# gtest NAME TESTS FAILURES writes a GoogleTest XML report.
gtest() {
  echo "<testsuites tests=\"$2\" failures=\"$3\" disabled=\"0\" errors=\"0\" name=\"AllTests\">" >"$dir/$1.xml"
}
expect() {  # expect CASE STATUS SUMMARY CTEST_STATUS PROGRAM...
  local name=$1 want_status=$2 want_line=$3 ctest_status=$4
  shift 4
  local out status
  out=$("$root/scripts/wine_results.sh" "$dir" "$ctest_status" "$@" 2>"$dir/stderr")
  status=$?
  if [ "$status" != "$want_status" ] || [ "$out" != "$want_line" ]; then
    echo "FAIL $name: status $status, \"$out\"; expected status $want_status, \"$want_line\"" >&2
    cat "$dir/stderr" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
new_case() { dir=$work/$1; mkdir -p "$dir"; }
programs=(test_win32_adapter test_win32_conformance --run tarvik_demo_pick)

new_case whole
junit test_win32_adapter:run test_win32_conformance:run tarvik_demo_pick:run
gtest test_win32_adapter 40 0; gtest test_win32_conformance 12 0
expect "every program ran" 0 "Wine suite: 53 passed, 0 failed" 0 "${programs[@]}"

new_case demo_only
junit tarvik_demo_pick:run
expect "test programs not built: the demo alone passes nothing" 1 "Wine suite: 1 passed, 2 failed" 0 "${programs[@]}"

new_case no_report
junit test_win32_adapter:fail test_win32_conformance:run tarvik_demo_pick:run
gtest test_win32_conformance 12 0
expect "a program that did not start writes no report" 1 "Wine suite: 13 passed, 1 failed" 8 "${programs[@]}"

new_case empty_program
junit test_win32_adapter:run test_win32_conformance:run tarvik_demo_pick:run
gtest test_win32_adapter 0 0; gtest test_win32_conformance 12 0
expect "a program with no cases" 1 "Wine suite: 13 passed, 1 failed" 0 "${programs[@]}"

new_case case_failed
junit test_win32_adapter:fail test_win32_conformance:run tarvik_demo_pick:run
gtest test_win32_adapter 40 3; gtest test_win32_conformance 12 0
expect "failed cases are counted" 1 "Wine suite: 50 passed, 3 failed" 8 "${programs[@]}"

new_case nothing
expect "no CTest report and no program named" 1 "Wine suite: 0 passed, 1 failed" 0

new_case ctest_failed
junit tarvik_demo_pick:run
expect "CTest failed although every counted case passed" 1 "Wine suite: 1 passed, 1 failed" 8

new_case silent_program
junit test_win32_adapter:run test_win32_conformance:run tarvik_demo_pick:run
gtest test_win32_conformance 12 0
expect "a program that passed without reporting its cases" 1 "Wine suite: 13 passed, 1 failed" 0 "${programs[@]}"

new_case narrowed
junit tarvik_demo_pick:run
expect "a run narrowed to the demo needs only the demo" 0 "Wine suite: 1 passed, 0 failed" 0

[ "$failures" = 0 ]
