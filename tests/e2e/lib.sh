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
# Commands a test adds with on_exit; they run first when the test ends.
e2e_exit_commands=()

on_exit() { e2e_exit_commands+=("$1"); }

e2e_cleanup() {
  local pid command
  for command in "${e2e_exit_commands[@]}"; do eval "$command"; done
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

# until_true SECONDS COMMAND... — polls the command every 0.2 s.
until_true() {
  local limit=$(( $1 * 5 )) i; shift
  for i in $(seq 1 "$limit"); do "$@" && return 0; sleep 0.2; done
  return 1
}

# join_shell_desktop — the test's programs run in Wine's desktop named
# "shell", whose taskbar exists from the start, so the work area never changes
# under Tessiva. Plain starts join that desktop too, so windows opened later
# do not re-apply the desktop's size (which Tessiva would take for a display
# change).
leave_shell_desktop() {
  "$WINE_BIN" reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1
}
join_shell_desktop() {
  e2e_desktop=shell
  "$WINE_BIN" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1
  "$WINE_BIN" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1920x1080 /f >/dev/null 2>&1
  on_exit leave_shell_desktop
}

# click_point X Y — a real click at a point of the virtual desktop.
click_point() {
  local ox oy
  read -r ox oy < <(desktop_origin)
  xdotool mousemove $((ox + $1)) $((oy + $2)); sleep 0.15
  xdotool click 1; sleep 0.3
}

# probe ARGS... — runs the main-window probe on the desktop and prints what it
# found (see tests/support/ui_probe_program.cpp for its questions).
probe() {
  local out="$e2e_dir/probe.txt" i
  rm -f "$out"
  "$WINE_BIN" "$e2e_build/tests/ui_probe_program.exe" --out "$(winpath "$out")" "$@" \
    </dev/null >>"$e2e_dir/wine.log" 2>&1
  for i in $(seq 1 100); do grep -q '^end$' "$out" 2>/dev/null && break; sleep 0.1; done
  grep -v '^end$' "$out"
}
# wait_for_taskbar — waits until the "shell" desktop's taskbar has taken its
# strip off the work area, so Tessiva starts on the work area it keeps.
wait_for_taskbar() {
  local area i
  for i in $(seq 1 100); do
    area="$(probe --work-area)"
    [ "$area" = "0 0 1920 1060" ] && return 0
    sleep 0.2
  done
  fail "the desktop's taskbar did not appear: work area $area"
}
shown_text() { ! probe --find "$1" | grep -q '^none'; }
shown_prefix() { ! probe --find-prefix "$1" | grep -q '^none'; }

# click_control FIND_MODE TEXT [N] — clicks a control of the main window found
# by the probe (--find or --find-prefix), scrolling the page until it shows.
click_control() {
  local mode="$1" text="$2" nth="${3:-0}" x y w h shown attempt tx ty tw th ox oy
  for attempt in $(seq 1 12); do
    probe --raise >/dev/null
    read -r x y w h shown < <(probe "$mode" "$text" "$nth")
    [ "$x" = "none" ] && { sleep 0.5; continue; }
    if [ "$shown" = "1" ]; then click_point $((x + w / 2)) $((y + h / 2)); return 0; fi
    read -r tx ty tw th < <(probe --rects Tessiva)
    read -r ox oy < <(desktop_origin)
    xdotool mousemove $((ox + tx + tw / 2)) $((oy + ty + th / 2))
    if [ $((y + h / 2)) -gt $((ty + th / 2)) ]; then xdotool click --repeat 4 5; else xdotool click --repeat 4 4; fi
    sleep 0.4
  done
  fail "no control '$text' could be clicked: $(probe "$mode" "$text" "$nth")"
}

# select_row TEXT — clicks the window list's row that contains TEXT.
select_row() {
  local x y w h shown i
  for i in $(seq 1 10); do
    probe --raise >/dev/null
    read -r x y w h shown < <(probe --row "$1")
    if [ "$x" != "none" ] && [ "$shown" = "1" ]; then click_point $((x + 40)) $((y + h / 2)); return 0; fi
    # The list refreshes every 700 ms; the page may also need scrolling to it.
    click_control --find "Visible windows" >/dev/null 2>&1 || true
    sleep 0.5
  done
  fail "no row with '$1': $(probe --rows)"
}

# start_window_probe — starts the probe that answers where the windows of
# Tessiva and their controls are (it must start before Tessiva).
e2e_where="$e2e_dir/where"
start_window_probe() {
  mkdir -p "$e2e_where"
  on_desktop "$e2e_build/tests/window_probe_program.exe" "$(winpath "$e2e_where")"
  on_exit ': >"$e2e_where/stop"'
}

# where TITLE [TEXT] — "x y w h visible" of a window of Tessiva (or of one of
# its controls), or "none".
where() {
  local i
  rm -f "$e2e_where/answer"
  if [ $# -eq 2 ]; then printf '%s\t%s\n' "$1" "$2" >"$e2e_where/question.part"
  else printf '%s\n' "$1" >"$e2e_where/question.part"; fi
  mv "$e2e_where/question.part" "$e2e_where/question"
  for i in $(seq 1 100); do [ -s "$e2e_where/answer" ] && break; sleep 0.1; done
  if [ -s "$e2e_where/answer" ]; then tr -d '\r' <"$e2e_where/answer"; else echo none; fi
}

# start_watcher FILE CLASS... — the watcher program in the desktop writes the
# rectangles of those classes' windows to FILE (and `rect` reads them).
start_watcher() {
  watch="$1"; shift
  on_desktop "$e2e_build/tests/window_watch_program.exe" "$(winpath "$watch")" "$@"
  wait_for "$watch" 90 || fail "the watcher did not start"
}
# rect CLASS — "x y w h" of the watched window; empty while it is not shown.
rect() { grep "^$1 " "$watch" 2>/dev/null | head -1 | awk '$2 != "none" { print $2, $3, $4, $5 }'; }
shown() { [ -n "$(rect "$1")" ]; }
