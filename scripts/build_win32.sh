#!/usr/bin/env bash
# Cross-builds Tarvik for 64-bit Windows with MinGW into build-win32 (or $TARVIK_WIN32_BUILD):
# tarvik.dll with its resources, the platform and host DLLs, the demo and the Wine tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVIK_WIN32_BUILD:-$root/build-win32}
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "build_win32: x86_64-w64-mingw32-g++-posix not found (package g++-mingw-w64-x86-64)" >&2
  exit 2
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Debug -DTARVIK_BENCHMARKS=OFF >/dev/null
# The job count: $CMAKE_BUILD_PARALLEL_LEVEL when set, else every core.
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
