#!/usr/bin/env bash
# Takes the Win32 screenshots of docs/images under Xvfb: the demo's pop-up menu with a submenu
# cascaded (win32_popup.png) and its design window (win32_design.png), each shown by the demo
# program driving itself (tarvik_demo --show), captured with ImageMagick's import.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVIK_WIN32_BUILD:-$root/build-win32}
out=$root/docs/images

for tool in wine xvfb-run import; do
  command -v "$tool" >/dev/null || {
    echo "screenshots: $tool not found; scripts/setup.sh installs it (packages wine, xvfb, imagemagick)" >&2
    exit 2
  }
done

if [ "${1:-}" != --inside-display ]; then
  "$root/scripts/build_win32.sh" >/dev/null
  # The X screen is exactly the Wine desktop, so the root window is what a user sees.
  exec xvfb-run -a -s "-screen 0 640x480x24" "$0" --inside-display
fi

# shellcheck source=wine_env.sh
. "$root/scripts/wine_env.sh"
# shellcheck source=png_files.sh
. "$root/scripts/png_files.sh"
wine_start "$build/wineprefix-screenshots"
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
cp "$root/examples/forms/file_menu.frm" "$work/demo.frm"
cp "$root/examples/forms/file_menu.frx" "$work/file_menu.frx"  # the name the form gives it
mkdir -p "$out"

# shot VIEW FILE: runs the demo until it shows VIEW, captures the screen into FILE.
shot() {
  local view=$1 file=$2 signal=$work/$1
  (cd "$build/bin" && timeout 60 wine tarvik_demo.exe "$work/demo.frm" --show "$view" --signal "$signal" \
    </dev/null >"$work/$view.log" 2>&1) &
  local demo=$!
  for _ in $(seq 1 300); do
    [ -e "$signal.ready" ] && break
    sleep 0.1
  done
  if [ ! -e "$signal.ready" ]; then
    echo "screenshots: the demo never showed its $view view" >&2
    cat "$work/$view.log" >&2
    exit 1
  fi
  import -window root "$work/$view.png"
  touch "$signal.done"
  wait "$demo" || true
  put_png "$work/$view.png" "$file"
}

shot popup "$out/win32_popup.png"
shot design "$out/win32_design.png"
