#!/usr/bin/env bash
# Checks that every C++ source in the repository is formatted as .clang-format says, with
# the clang-format Debian ships (version 14; other versions format some lines differently).
#   scripts/check_format.sh         lists the files that differ, exits 1 if any
#   scripts/check_format.sh --fix   formats them in place
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$tool" ]; then
  echo "check_format: clang-format is not installed (Debian package clang-format)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
differ=()
for file in "${files[@]}"; do
  if ! "$tool" --dry-run --Werror "$file" >/dev/null 2>&1; then
    differ+=("$file")
  fi
done
if [ ${#differ[@]} -gt 0 ]; then
  printf 'check_format: not formatted: %s\n' "${differ[@]}" >&2
  echo "check_format: ${#differ[@]} of ${#files[@]} files differ; scripts/check_format.sh --fix formats them" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted as .clang-format says ($("$tool" --version | head -1))"
