#!/usr/bin/env bash
# Paints the arrow buttons (raised, pressed, focused, pressed and focused) with the control's
# own painting code and writes them, the arrow bitmaps and the toolbox pictures as enlarged
# PNG files into docs/images/ (or the folder given); then the screens of the conformance
# pictures: the sim's open cascade, design window, scrolled list and message box beside the
# platform's recorded captures of the same screens and the difference images, enlarged twice.
#
# Usage: scripts/paint_images.sh [output-folder] [scale]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
out=${1:-docs/images}
scale=${2:-8}
build=${TARVIK_PAINT_BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target paintshots tarvik_tool -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
mkdir -p "$out"
# shellcheck source=png_files.sh
. scripts/png_files.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/painted" "$work/captures"
"$build"/bin/paintshots --scale "$scale" "$work/painted" >/dev/null
for picture in "$work"/painted/*.png; do
  put_png "$picture" "$out/$(basename "$picture")"
done

# The README's first picture: the tour's pick as `tarvik show --png` paints it, cut to the open
# menus (their rectangles from the `open menu` lines) with 8 pixels around them.
"$build"/bin/tarvik show examples/forms/file_menu.frm --x 1500 --y 1200 --pick "File/Open Recent/notes.txt" \
  --png "$work/tour.png" >"$work/tour.txt"
crop=$(awk -F'[ :,]+' '/^open menu/ {
    if (!n++ || $4 < l) l = $4; if (n == 1 || $5 < t) t = $5; if ($6 > r) r = $6; if ($7 > b) b = $7 }
  END { printf "%dx%d+%d+%d", r - l + 16, b - t + 16, l - 8, t - 8 }' "$work/tour.txt")
convert "$work/tour.png" -crop "$crop" +repage "$work/tour_menu.png"
put_png "$work/tour_menu.png" "$out/tour_menu.png" 200%

# The screens come from the conformance suite, built as the tests are (a Debug build).
tests=${TARVIK_TEST_BUILD:-build-dev}
cmake -S . -B "$tests" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$tests" --target test_conformance -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null

captures=$work/captures
TARVIK_CAPTURE_DIR=$captures "$tests"/bin/test_conformance --gtest_filter='*PictureTest.*' >"$captures/log" 2>&1 || {
  cat "$captures/log" >&2
  exit 1
}
for name in cascade design design_scrolled message_box; do
  put_png "$captures/sim_$name.png" "$out/screen_${name}_sim.png" 200%
  put_png "tests/conformance/platform/screen_$name.png" "$out/screen_${name}_wine.png" 200%
  put_png "$captures/sim_${name}_difference.png" "$out/screen_${name}_difference.png" 200%
done
grep 'against the platform' "$captures/log"
