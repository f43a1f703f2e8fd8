# Sourced by the scripts that run the Win32 build under Wine (on an X display already set):
# wine_start PREFIX makes a fresh Wine prefix whose programs all run in one 640 x 480 Wine
# desktop window, where SendInput reaches menus and dialogs; wine_stop ends its server.
export WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installers in a throw-away prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The fonts of Debian's fonts-wine; the sim measures with the same files.
wine_font_dir() {
  local dir=${TARVIK_WINE_FONT_DIR:-/usr/share/wine/fonts}
  if [ ! -e "$dir/tahoma.ttf" ]; then
    echo "wine_env: no Wine fonts in $dir (package fonts-wine; scripts/setup.sh installs it)" >&2
    return 1
  fi
  echo "$dir"
}

wine_start() {
  export WINEPREFIX=$1
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  # Wine's own fonts (Tahoma for the menu and dialog fonts, Marlett for check marks and
  # arrows) in the prefix's font folder: this Wine build does not load them from its data
  # folder, and would draw every text in a fallback face and check marks as letters.
  cp "$(wine_font_dir)"/* "$WINEPREFIX/drive_c/windows/Fonts/"
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 640x480 /f >/dev/null 2>&1
  wineserver -k || true
  wineserver -w || true
  wineserver -p
  # The desktop window's process starts now, on its own output: started by the first
  # program it would hold that program's output pipe open after the program ended.
  wine explorer.exe /desktop=Default,640x480 </dev/null >/dev/null 2>&1 &
  sleep 2
}

wine_stop() {
  wineserver -k || true
}
