#!/usr/bin/env bash
# Paints the arrow buttons (raised, pressed, focused, pressed and focused) with the control's
# own painting code and writes them, the arrow bitmaps and the toolbox pictures as enlarged
# PNG files into docs/images/ (or the folder given).
#
# Usage: scripts/paint_images.sh [output-folder] [scale]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
out=${1:-docs/images}
scale=${2:-8}
build=${TARVIK_PAINT_BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target paintshots -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
mkdir -p "$out"
"$build"/bin/paintshots --scale "$scale" "$out"
