# Shared by the end-to-end tests. They run inside the display and Wine prefix
# that scripts/test started (DISPLAY and WINEPREFIX are set); each test starts
# its programs inside one Wine virtual desktop and stops them by process id.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/desktop.sh"

e2e_build="$1"
e2e_dir="$(mktemp -d "${TMPDIR:-/tmp}/tessiva-e2e.XXXXXX")"
# A test may name the desktop before sourcing this (Wine shows the task bar
# of a desktop named "shell" from the start, see README.md).
e2e_desktop="${E2E_DESKTOP:-e2e$$}"
e2e_pids=()

e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # Wine's virtual desktop stays up while any of its programs live.
  "$WINESERVER_BIN" -k </dev/null >/dev/null 2>&1 || true
  for pid in "${e2e_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$e2e_dir"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# winpath PATH — the Windows form (drive Z:) of a Linux path.
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }

# on_desktop PROGRAM ARGS... — starts a Windows program inside the test's
# virtual desktop (1920 x 1080) in the background.
on_desktop() {
  "$WINE_BIN" explorer "/desktop=$e2e_desktop,1920x1080" "$@" </dev/null >>"$e2e_dir/wine.log" 2>&1 &
  e2e_pids+=($!)
}

# wait_for FILE [SECONDS]
wait_for() {
  local i
  for i in $(seq 1 $(( ${2:-20} * 10 ))); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

# report_rect FILE — the first line of a test window's report: x y w h.
report_rect() { head -1 "$1" | tr -d '\r'; }

# The X window of the virtual desktop and its origin on the X screen.
desktop_origin() {
  local id
  id="$(xdotool search --name "$e2e_desktop" 2>/dev/null | head -1)"
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$X $Y"
}

# drag FROM_X FROM_Y TO_X TO_Y [KEY] — a left-button drag made of small steps,
# with KEY (an xdotool key name) held from before the press until after the
# release when given. Coordinates are on the virtual desktop.
drag() {
  local fx=$1 fy=$2 tx=$3 ty=$4 key="${5:-}" ox oy i steps=20
  read -r ox oy < <(desktop_origin)
  xdotool mousemove $((ox + fx)) $((oy + fy)); sleep 0.3
  [ -n "$key" ] && { xdotool keydown "$key"; sleep 0.2; }
  xdotool mousedown 1; sleep 0.3
  for i in $(seq 1 $steps); do
    xdotool mousemove $((ox + fx + (tx - fx) * i / steps)) $((oy + fy + (ty - fy) * i / steps))
    sleep 0.05
  done
  sleep 0.5
  xdotool mouseup 1; sleep 0.3
  [ -n "$key" ] && xdotool keyup "$key"
  sleep 0.2
}
