#!/usr/bin/env bash
# Runs every example scenario (examples/*.scn) through the tarvik command under valgrind's
# memcheck, on a build without sanitizers (build-valgrind). Fails on any memory error or
# leak, and prints one line per scenario with valgrind's figures; when every scenario ran
# clean, writes their table into docs/RELIABILITY.md.
#
#   scripts/valgrind.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
command -v valgrind >/dev/null || { echo "valgrind.sh: valgrind is not installed" >&2; exit 2; }
build=$(realpath -m "${TARVIK_VALGRIND_BUILD:-build-valgrind}")
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=OFF -DTARVIK_TESTS=OFF -DTARVIK_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target tarvik_tool tarvik >/dev/null
mkdir -p "$build/valgrind"
status=0
table="| scenario | errors | in use at exit | heap |
|---|---:|---|---|"
cd "$root/examples"
for scenario in *.scn; do
  log="$build/valgrind/${scenario%.scn}.log"
  # The scenarios load and save forms beside themselves; a scratch copy keeps examples/ clean.
  scratch=$(mktemp -d)
  cp -r . "$scratch/"
  set +e
  (cd "$scratch" && valgrind --tool=memcheck --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
      --track-origins=yes --error-exitcode=99 --log-file="$log" "$build/bin/tarvik" run "$scenario" --out . >/dev/null 2>&1)
  rc=$?
  set -e
  rm -rf "$scratch"
  errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$log" | tail -1)
  in_use=$(sed -n 's/.*in use at exit: \(.*\)$/\1/p' "$log" | tail -1)
  allocs=$(sed -n 's/.*total heap usage: \(.*\)$/\1/p' "$log" | tail -1)
  printf '%-22s exit %-3s errors %-3s in use at exit: %-28s heap: %s\n' "$scenario" "$rc" "${errors:-?}" "${in_use:-?}" "${allocs:-?}"
  table+=$'\n'"| $scenario | ${errors:-?} | ${in_use:-?} | ${allocs%, * bytes allocated} |"
  if [ "$rc" = 99 ] || [ "${errors:-1}" != 0 ]; then
    status=1
    echo "  see $log" >&2
  elif [ "$rc" != 0 ]; then
    status=1
    echo "  the scenario itself failed (exit $rc)" >&2
  fi
done
[ "$status" = 0 ] && printf '%s\n' "$table" | python3 "$root/scripts/doc_table.py" "$root/docs/RELIABILITY.md" valgrind
exit $status
