#!/usr/bin/env bash
# Builds everything and runs the tarvik command: `tarvik demo` by default, or the subcommand
# and arguments given (./run.sh info, ./run.sh show FORM.frm --pick File/Open, ...).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --native
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The build's own output is shown only when it fails.
if ! cmake --build build -j"$(nproc)" >build/build.log 2>&1; then
  cat build/build.log
  exit 1
fi
exec build/bin/tarvik "${@:-demo}"
