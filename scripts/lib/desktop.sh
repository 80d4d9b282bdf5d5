# Shared by scripts/test, scripts/run and the end-to-end tests: a private Xvfb
# display and a Wine prefix with its wineserver, all started detached from the
# caller's pipes (CTest waits for every process that holds its output pipe)
# and stopped again by process id.

TESSIVA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WINE_BIN="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
WINESERVER_BIN="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
export WINEDEBUG="${WINEDEBUG:--all}"
# Keep Wine from asking to install Mono or Gecko, which are not needed.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

desktop_pids=()

# start_xvfb [WIDTHxHEIGHT] — exports DISPLAY of a new private display.
# Xvfb picks a free display number itself (-displayfd), so two runs that
# start at the same moment never end up on one display.
start_xvfb() {
  local size="${1:-1920x1080}" fifo n=""
  fifo="$(mktemp -u "${TMPDIR:-/tmp}/tessiva-xvfb.XXXXXX")"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -nolisten unix 3>"$fifo" >/dev/null 2>&1 </dev/null &
  desktop_pids+=($!)
  read -r -t 20 n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then echo "desktop: Xvfb did not start" >&2; return 1; fi
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    if xdpyinfo >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "desktop: Xvfb on :$n did not answer" >&2
  return 1
}

# start_wine PREFIX — makes the prefix if needed and starts its wineserver.
start_wine() {
  export WINEPREFIX="$1"
  mkdir -p "$WINEPREFIX"
  "$WINESERVER_BIN" -f -p 300 </dev/null >/dev/null 2>&1 &
  desktop_pids+=($!)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINE_BIN" wineboot -i </dev/null >/dev/null 2>&1 || true
  fi
  # Start Wine's services now, outside any test runner's pipes.
  "$WINE_BIN" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# unmanaged_windows PROGRAM.exe — that program's top-level windows without a
# window manager's care. A bare test display has no manager, and Wine then
# waits 2 s for one at every top-level window it hides for good; the
# interface tests close a main window in every test. Other programs (the
# input tests, the end-to-end runs in Wine's own desktop) stay as they are.
unmanaged_windows() {
  "$WINE_BIN" reg add "HKCU\\Software\\Wine\\AppDefaults\\$1\\X11 Driver" /v Managed /t REG_SZ /d N /f \
    </dev/null >/dev/null 2>&1 || true
}

stop_desktop() {
  local pid
  # Ends the Wine processes of our own prefix before the server itself.
  if [ -n "${WINEPREFIX:-}" ]; then "$WINESERVER_BIN" -k </dev/null >/dev/null 2>&1 || true; fi
  for pid in "${desktop_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${desktop_pids[@]}"; do
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  desktop_pids=()
}
