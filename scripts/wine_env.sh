# Sourced by the scripts that run the Win32 build under Wine (on an X display already set):
# wine_start PREFIX makes a fresh Wine prefix whose programs all run in one 640 x 480 Wine
# desktop window, where SendInput reaches menus and dialogs; wine_stop ends its server.
export WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installers in a throw-away prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

wine_start() {
  export WINEPREFIX=$1
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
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
