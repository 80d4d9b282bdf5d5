#!/usr/bin/env bash
# The whole program in one session: the real tessiva.exe (shown, in real mode)
# in Wine's "shell" desktop with Wine's notepad, winemine and regedit open
# before it starts, so none of them is a new window:
#   1. a new notepad window opens in the first empty zone (zone 1);
#   2. a second new window opens in the next empty zone (zone 2);
#   3. a Shift drag puts the first notepad into zone 4;
#   4. Alt+2 on an empty slot gives its notice; Alt+3 on a filled slot
#      switches and saves, Alt+1 switches back;
#   5. Ctrl+Alt+P pauses: a window opened meanwhile stays where it opened,
#      also after Ctrl+Alt+P resumes;
#   6. Ctrl+Alt+Space expands the placed windows and restores them;
#   7. a Keep rule made in the Windows & rules view holds a window that moves
#      itself;
#   8. the editor narrows zone 3 and the next new window takes the new zone;
#   9. Quit from the tray menu writes a change whose debounced save is still
#      pending.
# The settings file must parse after every step. The preset is the 2 x 2 grid
# with margins 7/7/6/10 percent and gap 10; the "shell" desktop's work area is
# (0, 0, 1920, 1060), which gives the zone targets below.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

join_shell_desktop

zone1="134 64 821 440"; zone2="965 64 821 440"; zone3="134 514 821 440"; zone4="965 514 821 440"
# Expanded: no outer margins, the gap stays.
wide1="0 0 955 525"; wide2="965 0 955 525"; wide4="965 535 955 525"
# Zone 3 after the editor took 100 workspace pixels off its right edge.
narrow3="134 514 721 440"
# Where every new notepad opens (notepad reopens where it was last closed).
notepad_home="1400 600 440 300"

settings="$e2e_dir/settings.json"
cat >"$settings" <<'JSON'
{
  "schema": 3,
  "selected": "Grid",
  "slots": ["Grid", null, "Columns", null, null, null, null, null, null],
  "layouts": {
    "Grid": {
      "zones": [
        {"x": 0, "y": 0, "w": 0.5, "h": 0.5}, {"x": 0.5, "y": 0, "w": 0.5, "h": 0.5},
        {"x": 0, "y": 0.5, "w": 0.5, "h": 0.5}, {"x": 0.5, "y": 0.5, "w": 0.5, "h": 0.5}
      ],
      "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10},
      "gap": 10,
      "expand_outer": true,
      "expand_inner": false
    },
    "Columns": {
      "zones": [{"x": 0, "y": 0, "w": 0.5, "h": 1}, {"x": 0.5, "y": 0, "w": 0.5, "h": 1}],
      "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10},
      "gap": 10
    }
  }
}
JSON

valid_settings() {
  python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$settings" 2>/dev/null ||
    fail "the settings file does not parse after $1: $(cat "$settings")"
}
setting() { python3 -c "import json, sys; d = json.load(open(sys.argv[1])); print($1)" "$settings"; }

# Known places for the programs that are open before Tessiva: all of them in
# the lower right, so zones 1 to 3 start empty.
"$WINE_BIN" reg delete 'HKCU\Software\Microsoft\Notepad' /f >/dev/null 2>&1
for v in "iWindowPosX 1400" "iWindowPosY 600" "iWindowPosDX 440" "iWindowPosDY 300"; do
  set -- $v
  "$WINE_BIN" reg add 'HKCU\Software\Microsoft\Notepad' /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1
done
"$WINE_BIN" reg add 'HKCU\Software\Microsoft\WinMine' /v Xpos /t REG_DWORD /d 1740 /f >/dev/null 2>&1
"$WINE_BIN" reg add 'HKCU\Software\Microsoft\WinMine' /v Ypos /t REG_DWORD /d 720 /f >/dev/null 2>&1
"$WINE_BIN" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Applets\Regedit' /f >/dev/null 2>&1

watch="$e2e_dir/watch.txt"
start_watcher "$watch" Notepad WineMine RegEdit_RegEdit
"$WINE_BIN" notepad.exe </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
until_true 30 shown Notepad || fail "notepad did not open"
"$WINE_BIN" winemine.exe </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
until_true 30 shown WineMine || fail "winemine did not open"
"$WINE_BIN" regedit.exe </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
until_true 30 shown RegEdit_RegEdit || fail "regedit did not open"
[ "$(rect Notepad)" = "$notepad_home" ] || fail "notepad opened at $(rect Notepad)"
# Regedit always opens at (0, 0, 1440, 795): size it down and move it away
# with Wine's own move loop before Tessiva runs.
read -r rx ry rw rh < <(rect RegEdit_RegEdit)
drag $((rx + rw - 3)) $((ry + rh - 3)) $((rx + 437)) $((ry + 297))
read -r rx ry rw rh < <(rect RegEdit_RegEdit)
drag $((rx + 200)) $((ry + 10)) $((1420 + 200)) $((700 + 10))
regedit_lower_right() { local x y w h; read -r x y w h < <(rect RegEdit_RegEdit); [ "$x" -ge 965 ] && [ "$y" -ge 514 ] && [ $((x + w)) -le 1920 ]; }
until_true 5 regedit_lower_right || fail "regedit could not be moved out of the upper zones: $(rect RegEdit_RegEdit)"
read -r mx my _ _ < <(rect WineMine)
[ "$mx" -ge 965 ] && [ "$my" -ge 514 ] || fail "winemine opened in the upper zones: $(rect WineMine)"
first_notepad="$notepad_home"
echo "ok: notepad, winemine and regedit are open: $(rect Notepad); $(rect WineMine); $(rect RegEdit_RegEdit)"

notepads() { probe --rects "Untitled - Notepad" | sort | uniq -c | sed 's/^ *//' | tr '\n' ';'; }
notepads_are() { [ "$(notepads)" = "$1" ]; }
# set_of RECT... — the notepads() form of these rectangles, one window each.
set_of() { printf '1 %s\n' "$@" | sort | tr '\n' ';'; }

# The editor's buttons are found by a probe that starts before Tessiva.
start_window_probe
click_on_editor() {
  local x y w h v
  read -r x y w h v < <(where "Tessiva editor" "$1")
  [ "${v:-0}" = 1 ] || fail "no visible \"$1\" in the editor"
  click_point $((x + w / 2)) $((y + h / 2))
}
sleep 2

wait_for_taskbar
on_desktop "$e2e_build/tessiva.exe" --config "$(winpath "$settings")"
until_true 60 shown_text "Windows & rules" || fail "Tessiva's main window did not show"
sleep 2
valid_settings "start-up"

# 1. A new notepad window: zone 1, the first empty zone.
"$WINE_BIN" notepad.exe </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
until_true 20 notepads_are "$(set_of "$first_notepad" "$zone1")" || fail "the new notepad was not placed in zone 1: $(notepads)"
valid_settings "the first placement"
echo "ok: a new notepad window was placed in zone 1 -> $zone1"

# 2. A second new window: zone 2, the next empty one.
mover="$e2e_dir/mover.txt"
"$WINE_BIN" "$e2e_build/tests/test_window_program.exe" --report "$(winpath "$mover")" \
  --window "title=Mover;x=1450;y=560;w=360;h=260;show=normal" </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
mover_is() { [ "$(report_rect "$mover" 2>/dev/null)" = "$1" ]; }
until_true 20 mover_is "$zone2" || fail "the second new window was not placed in zone 2: $(report_rect "$mover")"
valid_settings "the second placement"
echo "ok: a second new window was placed in zone 2 -> $zone2"

# 3. A Shift drag of the first notepad's title bar into zone 4.
read -r nx ny _ _ <<<"$first_notepad"
drag $((nx + 150)) $((ny + 10)) 1375 734 shift
until_true 5 notepads_are "$(set_of "$zone1" "$zone4")" || fail "the Shift drag did not put notepad into zone 4: $(notepads)"
valid_settings "the Shift drag"
echo "ok: a Shift drag put the first notepad into zone 4 -> $zone4"

# 4. Preset chords.
xdotool key alt+2
until_true 5 shown_text "Preset 2 is empty. Create it from Home." || fail "Alt+2 on an empty slot gave no notice: $(probe --texts | tail -5)"
[ "$(setting 'd["selected"]')" = "Grid" ] || fail "Alt+2 on an empty slot changed the selection"
xdotool key alt+3
until_true 5 bash -c "python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1]))[\"selected\"] != \"Columns\")' '$settings' 2>/dev/null" ||
  fail "Alt+3 did not switch to the preset of slot 3: $(setting 'd["selected"]')"
valid_settings "Alt+3"
notepads_are "$(set_of "$zone1" "$zone4")" && mover_is "$zone2" || fail "switching presets moved placed windows: $(notepads) $(report_rect "$mover")"
sleep 1
xdotool key alt+1
until_true 5 bash -c "python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1]))[\"selected\"] != \"Grid\")' '$settings' 2>/dev/null" ||
  fail "Alt+1 did not switch back"
valid_settings "Alt+1"
echo "ok: Alt+2 on an empty slot gave its notice; Alt+3 switched and saved; Alt+1 switched back"

# 5. Pause: a window opened meanwhile stays where it opened, also after resuming.
sleep 1
xdotool key ctrl+alt+p
until_true 5 shown_text "Management paused." || fail "Ctrl+Alt+P did not pause: $(probe --texts | tail -5)"
"$WINE_BIN" notepad.exe </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
until_true 20 notepads_are "$(set_of "$notepad_home" "$zone1" "$zone4")" ||
  fail "the notepad opened while paused did not appear: $(notepads)"
sleep 2
paused_set="$(set_of "$notepad_home" "$zone1" "$zone4")"
notepads_are "$paused_set" || fail "a window opened while paused was moved: $(notepads)"
xdotool key ctrl+alt+p
until_true 5 shown_text "Management resumed." || fail "Ctrl+Alt+P did not resume: $(probe --texts | tail -5)"
sleep 2
notepads_are "$paused_set" || fail "resuming moved the window opened while paused: $(notepads)"
valid_settings "pause and resume"
echo "ok: Ctrl+Alt+P paused, a notepad opened meanwhile stayed at $notepad_home, and resumed"

# 6. Expand and restore the placed windows.
xdotool key ctrl+alt+space
wide_set="$(set_of "$notepad_home" "$wide1" "$wide4")"
until_true 5 notepads_are "$wide_set" || fail "Ctrl+Alt+Space did not expand the notepads: $(notepads)"
until_true 5 mover_is "$wide2" || fail "Ctrl+Alt+Space did not expand the second window: $(report_rect "$mover")"
xdotool key ctrl+alt+space
until_true 5 notepads_are "$paused_set" || fail "a second Ctrl+Alt+Space did not restore the notepads: $(notepads)"
until_true 5 mover_is "$zone2" || fail "a second Ctrl+Alt+Space did not restore the second window: $(report_rect "$mover")"
valid_settings "expand and restore"
echo "ok: Ctrl+Alt+Space expanded the placed windows and restored them"

# 7. A Keep rule made in the Windows & rules view holds a window that moves itself.
click_control --find "Windows & rules"
until_true 10 shown_text "Place window" || fail "the Windows & rules view did not open: $(probe --texts | tail -5)"
select_row "Mover"
# Zone 2's centre on the zone map, which shows the 1920 x 1080 screen.
click_control --find "Zone map"
read -r x y w h _ < <(probe --find "Zone map")
read -r px py < <(awk -v w="$w" -v h="$h" 'BEGIN {
  s = (w - 16) / 1920; if ((h - 16) / 1080 < s) s = (h - 16) / 1080
  printf "%d %d\n", (w - 1920 * s) / 2 + 1375 * s, (h - 1080 * s) / 2 + 284 * s }')
click_point $((x + px)) $((y + py))
until_true 3 shown_text "Zone 2" || fail "the destination did not become Zone 2"
click_control --find-prefix "Keep in zone "
click_control --find "Place window"
until_true 5 grep -q '"keep": true' "$settings" || fail "the Keep rule was not saved"
valid_settings "the Keep rule"
grep -q 'test_window_program' "$settings" || fail "the Keep rule does not name the program: $(cat "$settings")"
until_true 5 mover_is "$zone2" || fail "the kept window is not in zone 2: $(report_rect "$mover")"
[ "$(probe --post-move Mover 300 300)" = "posted" ] || fail "the move request could not be posted"
until_true 5 mover_is "$zone2" || fail "the kept window was not put back after moving itself: $(report_rect "$mover")"
sleep 1
mover_is "$zone2" || fail "the kept window left zone 2 again: $(report_rect "$mover")"
echo "ok: a Keep rule made in the Windows & rules view held the window that moved itself"

# 8. The editor narrows zone 3 (Tab twice selects it; Shift+Left takes one
#    workspace pixel off its right edge), and the next new window takes it.
xdotool key Escape; sleep 0.5
xdotool key ctrl+alt+e
editor_shown() { probe --rects "Tessiva editor" | grep -q .; }
until_true 15 editor_shown || fail "Ctrl+Alt+E did not open the editor"
sleep 1
xdotool key Tab; sleep 0.2; xdotool key Tab; sleep 0.2
xdotool key --delay 15 --repeat 100 shift+Left; sleep 1
click_on_editor "Save"
editor_gone() { ! editor_shown; }
until_true 10 editor_gone || fail "Save did not close the editor"
python3 - "$settings" <<'PY' || fail "the saved preset is not the edited one: $(cat "$settings")"
import json, sys
zones = json.load(open(sys.argv[1]))["layouts"]["Grid"]["zones"]
assert len(zones) == 4, zones
assert abs(zones[2]["w"] - (0.5 - 100 / 1652)) < 1e-9, zones[2]
assert zones[2]["x"] == 0 and zones[2]["y"] == 0.5 and zones[2]["h"] == 0.5, zones[2]
assert [z["w"] for z in (zones[0], zones[1], zones[3])] == [0.5, 0.5, 0.5], zones
PY
valid_settings "the editor's Save"
# A notepad: a window of the test window program would follow its Keep rule.
"$WINE_BIN" notepad.exe </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
until_true 20 notepads_are "$(set_of "$notepad_home" "$zone1" "$zone4" "$narrow3")" ||
  fail "the next new window did not take the edited zone 3: $(notepads)"
echo "ok: the editor narrowed zone 3 and the next new window took it -> $narrow3"

# 9. Quit from the tray menu while a debounced save is pending. The menu is
#    opened first; then the slider "Editor magnetic tolerance" (10 in the
#    file) is pressed Right every 150 ms, each press restarting the 350 ms
#    save delay, and Quit is chosen while that goes on. The file must then hold
#    exactly the value of the last press Tessiva took.
click_control --find "Settings"
until_true 10 shown_text "Editor magnetic tolerance" || fail "the settings view did not open: $(probe --texts | tail -5)"
[ "$(setting 'd.get("snap_tolerance", 10)')" = "10" ] || fail "the tolerance is not 10 before the test"
# The tray icon sits at the right end of the desktop's taskbar; its menu
# opens up and to the left of the pointer, "Quit" last (below the presets).
read -r ox oy < <(desktop_origin)
pixel() { import -window root -crop "1x1+$((ox + $1))+$((oy + $2))" -depth 8 txt:- 2>/dev/null | tail -1 | awk '{print $3}'; }
before_menu="$(pixel 1770 1047)"
xdotool mousemove $((ox + 1905)) $((oy + 1070)); sleep 0.3
xdotool click 3
menu_open() { [ "$(pixel 1770 1047)" != "$before_menu" ]; }
until_true 10 menu_open || fail "right-clicking the tray icon opened no menu"
sleep 0.5
nudged="$e2e_dir/nudged.txt"
"$WINE_BIN" "$e2e_build/tests/ui_probe_program.exe" --out "$(winpath "$nudged")" \
  --nudge "Editor magnetic tolerance" 25 150 </dev/null >>"$e2e_dir/wine.log" 2>&1 &
nudger=$!
e2e_pids+=($nudger)
nudges() { cat "$nudged" 2>/dev/null | tr -d '\r' | awk '/^nudged/ { n = $2 } END { print n + 0 }'; }
some_nudges() { [ "$(nudges)" -ge 2 ]; }
until_true 20 some_nudges || fail "the slider could not be pressed: $(cat "$nudged" 2>/dev/null)"
cp "$settings" "$e2e_dir/before-quit.json"
xdotool mousemove $((ox + 1770)) $((oy + 1047)); sleep 0.2
xdotool click 1
tessiva_gone() { ! probe --rects Tessiva | grep -q .; }
until_true 20 tessiva_gone || fail "Quit from the tray menu did not end Tessiva"
for _ in $(seq 1 100); do grep -q '^end' "$nudged" 2>/dev/null && break; sleep 0.1; done
taken="$(nudges)"
[ "$taken" -lt 25 ] || fail "Quit came only after all presses; nothing was pending"
valid_settings "Quit"
[ "$(setting 'd["snap_tolerance"]')" = "$((10 + taken))" ] ||
  fail "Quit did not write the pending change: tolerance $(setting 'd["snap_tolerance"]'), expected $((10 + taken))"
echo "ok: Quit from the tray menu wrote the pending change (tolerance $((10 + taken)))"
