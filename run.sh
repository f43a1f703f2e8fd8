#!/usr/bin/env bash
# Builds everything and runs the tarvik command on the bundled example.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
exec build/bin/tarvik "${@:-demo}"
