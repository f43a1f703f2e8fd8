#!/usr/bin/env bash
# scripts/parts.sh: a part that could not run is a skip locally and a failure under CI, and
# the summary names every part with what became of it.
set -uo pipefail
root=$1
failures=0

# run CI PARTS... : runs a test command made of these parts ("ran:NAME:STATUS" or
# "missing:NAME:WHY") in a fresh shell with CI set as given; prints the summary, and
# its exit status is the summary's.
run() {
  local ci=$1
  shift
  CI=$ci bash -c '
    set -euo pipefail
    . "$0/scripts/parts.sh"
    for part in "$@"; do
      IFS=: read -r kind name detail <<<"$part"
      if [ "$kind" = ran ]; then part_ran "$name" "$detail"; else part_missing "$name" "$detail"; fi
    done
    parts_summary' "$root" "$@" 2>/dev/null
}
expect() {  # expect CASE STATUS TEXT CI PARTS...: the summary's status and a line it must hold
  local name=$1 want_status=$2 want_text=$3 out status
  shift 3
  out=$(run "$@")
  status=$?
  if [ "$status" != "$want_status" ] || ! grep -qF -- "$want_text" <<<"$out"; then
    echo "FAIL $name: status $status (expected $want_status), output:" >&2
    echo "$out" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect "every part ran and passed" 0 "fuzz targets             passed" "" "ran:suite:0" "ran:fuzz targets:0"
expect "a failed part fails the run" 1 "suite                    FAILED (status 8)" "" "ran:suite:8" "ran:fuzz targets:0"
expect "locally a missing tool is a skip" 0 "Wine suite               skipped: wine not installed" "" \
  "ran:suite:0" "missing:Wine suite:wine not installed"
expect "under CI a missing tool fails the run" 1 "Wine suite               NOT RUN, a failure under CI: wine not installed" true \
  "ran:suite:0" "missing:Wine suite:wine not installed"
expect "the summary names the parts that ran beside the one that did not" 1 "suite                    passed" true \
  "ran:suite:0" "missing:fuzz targets:no clang"
expect "CI set to anything but true is a local run" 0 "fuzz targets             skipped: no clang" false \
  "missing:fuzz targets:no clang"

[ "$failures" = 0 ]
