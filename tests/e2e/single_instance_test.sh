#!/usr/bin/env bash
# One instance per user session, with the real tessiva.exe:
#   - --quit with no instance running exits at once without starting one;
#   - a second launch only signals the first, which shows its main window,
#     and exits;
#   - --quit ends the running instance and returns after it has gone;
#   - a stray process that holds the lock without answering makes --quit and
#     a second launch say so (on standard error, in a box) and exit 1;
#   - in Wine's "shell" desktop (there, as on Windows, Alt alone starts a
#     menu mode and a title-bar drag runs the system's move loop): Alt+F4
#     still closes the main window, Alt or F10 alone start no menu mode in
#     it, Alt+Space opens its system menu, and --quit ends the program with
#     Alt tapped, with the system menu open, with the title bar held in a
#     drag and with the name dialog in its menu mode; the tray's Quit ends it
#     while a question box is open, and the question stays unanswered.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

settings="$e2e_dir/settings.json"
exe="$e2e_build/tessiva.exe"
cfg="$(winpath "$settings")"
probe="$e2e_build/tests/test_window_program.exe"

# Wine's processes show their Windows command line to ps.
running() { pgrep -f "^$exe --tray --config" >/dev/null; }
# Outside a virtual desktop each shown Wine window is an X window.
main_window_shown() { xdotool search --onlyvisible --name '^Tessiva$' >/dev/null 2>&1; }

timeout 60 "$WINE_BIN" "$exe" --quit </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "--quit with nothing running exited $rc"
[ ! -e "$settings" ] || fail "--quit created a settings file"
echo "ok: --quit with nothing running exits 0"

"$WINE_BIN" "$exe" --tray --config "$cfg" </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
timeout 120 "$WINE_BIN" "$probe" --wait-instance 90 </dev/null >/dev/null 2>&1 || fail "the first instance did not start"
sleep 2
main_window_shown && fail "--tray showed the main window"

timeout 60 "$WINE_BIN" "$exe" </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "the second launch exited $rc"
running || fail "the second launch ended the first instance"
[ "$(pgrep -f "^$exe" | wc -l)" -eq 1 ] || fail "a second instance is running"
for _ in $(seq 1 50); do main_window_shown && break; sleep 0.2; done
main_window_shown || fail "the first instance did not show its main window"
echo "ok: a second launch shows the first instance's window and exits"

timeout 60 "$WINE_BIN" "$exe" --quit </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "--quit exited $rc"
# --quit returns once the instance has released its mutex at the very end of
# its shut-down; the process itself is gone a moment later.
for _ in $(seq 1 50); do running || break; sleep 0.1; done
if running; then fail "the running instance did not quit"; fi
echo "ok: --quit ended the running instance"

# --- A stray process holding the lock -------------------------------------
lock_exists() { timeout 30 "$WINE_BIN" "$probe" --wait-instance "$1" </dev/null >/dev/null 2>&1; }
refused_quit="Another process holds Tessiva's single-instance lock without answering, so there is no running Tessiva to ask to quit."
refused_start="Tessiva cannot start because another process holds its single-instance lock without answering; end that process or sign out and back in."
for objects in "" events; do
  "$WINE_BIN" "$probe" --squat 120 $objects </dev/null >/dev/null 2>&1 &
  squatter=$!
  e2e_pids+=($squatter)
  lock_exists 60 || fail "the stray process did not take the lock"
  err="$(timeout 60 "$WINE_BIN" "$exe" --quit 2>&1 >/dev/null </dev/null)"; rc=$?
  [ "$rc" -eq 1 ] || fail "--quit beside a stray lock ($objects) exited $rc"
  [ "$(tr -d '\r' <<<"$err")" = "$refused_quit" ] || fail "--quit beside a stray lock said: $err"
  echo "ok: --quit beside a lock held ${objects:+with its events }by a stray process says so and exits 1"
  if [ -z "$objects" ]; then
    "$WINE_BIN" "$exe" --config "$cfg" </dev/null >>"$e2e_dir/wine.log" 2>&1 &
    launch=$!
    e2e_pids+=($launch)
    until_true 30 main_window_shown || fail "the launch beside a stray lock showed no box"
    box_texts="$(probe --texts | tr -d '\r')"
    grep -qxF "Static: $refused_start" <<<"$box_texts" || fail "the box said: $box_texts"
    box="$(xdotool search --onlyvisible --name '^Tessiva$' | head -1)"
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.2
    xdotool key Return
    for _ in $(seq 1 50); do kill -0 "$launch" 2>/dev/null || break; sleep 0.1; done
    wait "$launch"; rc=$?
    [ "$rc" -eq 1 ] || fail "the launch beside a stray lock exited $rc"
    echo "ok: a launch beside a stray lock says so in a box and exits 1"
  fi
  kill "$squatter"; wait "$squatter" 2>/dev/null
done

# --- Quitting from the loops Windows runs, in the "shell" desktop ---------
join_shell_desktop
instance_gone() { ! pgrep -f "^$exe --config" >/dev/null; }

# start_in_desktop — starts Tessiva in the desktop and clicks its title bar,
# so it is the active window and keys reach it.
start_in_desktop() {
  local x y w h
  on_desktop "$exe" --config "$cfg"
  lock_exists 90 || fail "Tessiva did not start in the desktop"
  until_true 20 shown_text "Rename" || fail "the main window did not show"
  read -r x y w h < <(probe --rects Tessiva | head -1)
  title_x=$((x + w / 2)); title_y=$((y + 8))
  click_point "$title_x" "$title_y"
}

# quit_from WHAT — --quit must succeed and the instance be gone; prints the time.
quit_from() {
  local start ms rc
  start=$(date +%s%N)
  timeout 60 "$WINE_BIN" "$exe" --quit </dev/null >/dev/null 2>&1; rc=$?
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$rc" -eq 0 ] || fail "--quit with $1 exited $rc"
  until_true 5 instance_gone || fail "--quit with $1 left the instance running"
  printf 'ok: --quit with %s ended the program (%d ms)\n' "$1" "$ms"
}

start_in_desktop
# Alt+F4 closes the main window as ever; the program keeps running.
xdotool key alt+F4; sleep 0.5
[ -z "$(probe --rects Tessiva)" ] || fail "Alt+F4 did not close the main window"
instance_gone && fail "Alt+F4 ended the program"
echo "ok: Alt+F4 closes the main window and the program keeps running"
timeout 60 "$WINE_BIN" "$exe" </dev/null >/dev/null 2>&1 || fail "the launch after Alt+F4 failed"
until_true 10 test -n "$(probe --rects Tessiva)" || fail "the main window did not come back"
click_point "$title_x" "$title_y"
for key in alt F10; do
  xdotool key "$key"; sleep 0.4
  [ "$(probe --modes)" = "menu 0 movesize 0" ] || fail "$key alone started a mode: $(probe --modes)"
done
echo "ok: Alt or F10 alone start no menu mode in the main window"
quit_from "Alt tapped"

start_in_desktop
xdotool key alt+space; sleep 0.4
[ "$(probe --modes)" = "menu 1 movesize 0" ] || fail "Alt+Space opened no system menu: $(probe --modes)"
quit_from "the system menu open"

start_in_desktop
read -r ox oy < <(desktop_origin)
xdotool mousemove $((ox + title_x)) $((oy + title_y)); sleep 0.2
xdotool mousedown 1; sleep 0.3
xdotool mousemove $((ox + title_x + 40)) $((oy + title_y + 30)); sleep 0.4
[ "$(probe --modes)" = "menu 0 movesize 1" ] || fail "the title-bar drag is not Windows' move loop: $(probe --modes)"
quit_from "the title bar held in a drag"
xdotool mouseup 1

start_in_desktop
click_control --find "Rename"
until_true 10 test -n "$(probe --rects 'Rename preset')" || fail "the name dialog did not open"
read -r x y w h < <(probe --rects 'Rename preset' | head -1)
click_point $((x + w / 2)) $((y + 8))
xdotool key alt; sleep 0.4
[ "$(probe --modes)" = "menu 1 movesize 0" ] || fail "Alt in the name dialog started no menu mode: $(probe --modes)"
quit_from "the name dialog in its menu mode"

# With two presets Delete asks first; the tray's Quit comes while it asks.
cat >"$settings" <<'JSON'
{"schema": 3, "selected": "Work",
 "slots": ["My workspace", "Work", null, null, null, null, null, null, null],
 "layouts": {"My workspace": {"zones": [{"x": 0, "y": 0, "w": 1, "h": 1}], "margins": {"left": 0, "right": 0, "top": 0, "bottom": 0}, "gap": 0},
             "Work": {"zones": [{"x": 0, "y": 0, "w": 0.5, "h": 1}, {"x": 0.5, "y": 0, "w": 0.5, "h": 1}], "margins": {"left": 0, "right": 0, "top": 0, "bottom": 0}, "gap": 0}}}
JSON
start_in_desktop
click_control --find "Delete"
until_true 10 test -n "$(probe --rects 'Delete preset')" || fail "the question box did not open"
# The tray icon sits at the right end of the desktop's task bar (y 1060-1080).
read -r ox oy < <(desktop_origin)
xdotool mousemove $((ox + 1910)) $((oy + 1070)); sleep 0.3
xdotool click 3
until_true 5 test "$(probe --menu)" != none || fail "the tray menu did not open"
read -r x y w h < <(probe --menu)
# Quit is the last item.
xdotool mousemove $((ox + x + w / 2)) $((oy + y + h - h / 8)); sleep 0.3
xdotool click 1
until_true 10 instance_gone || fail "the tray's Quit did not end the program while a box was open"
grep -q '"Work"' "$settings" || fail "quitting answered the question: the preset is gone"
echo "ok: the tray's Quit ends the program while a question box is open"
