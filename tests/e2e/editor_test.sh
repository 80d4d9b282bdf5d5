#!/usr/bin/env bash
# The zone editor in the real tessiva.exe, driven with xdotool:
#   - "Edit preset" opens it over the whole display;
#   - dragging zone 1's right edge near zone 2 snaps it there and the dashed
#     guide appears on a screenshot;
#   - "Add zone" splits the selected zone, a value typed into "Width %" with
#     Return sets it, and Save writes the preset to the settings file;
#   - Ctrl+Alt+E opens it again, and Escape after edits leaves the settings
#     file byte for byte as it was;
#   - by keyboard alone: Ctrl+Alt+E, Tab to a zone, arrows move it, Ctrl+Z
#     takes one step back, F6 and Tab reach Save and Return presses it.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

settings="$e2e_dir/settings.json"
shots="$e2e_dir/shots"; mkdir -p "$shots"
cat >"$settings" <<'JSON'
{
  "schema": 3,
  "selected": "Work",
  "slots": ["Work", null, null, null, null, null, null, null, null],
  "layouts": {
    "Work": {
      "zones": [{"x": 0, "y": 0, "w": 0.3, "h": 1}, {"x": 0.6, "y": 0, "w": 0.4, "h": 1}],
      "margins": {"left": 0, "right": 0, "top": 0, "bottom": 0},
      "gap": 0
    }
  }
}
JSON

# One probe answers where Tessiva's windows are; it starts before Tessiva.
start_window_probe
# click_on TITLE TEXT — a real click in the middle of a control.
click_on() {
  local x y w h v ox oy
  read -r x y w h v < <(where "$@")
  [ "${v:-0}" = 1 ] || fail "no visible \"$2\" in \"$1\""
  read -r ox oy < <(desktop_origin)
  xdotool mousemove $((ox + x + w / 2)) $((oy + y + h / 2)); sleep 0.3
  xdotool click 1; sleep 0.5
}
# until_visible TITLE [TEXT] — waits (up to about 20 s) until the window is shown.
until_visible() {
  local i
  for i in $(seq 1 40); do
    [ "$(where "$@" | awk '{print $5}')" = 1 ] && return 0
    sleep 0.5
  done
  return 1
}
amber_at() {  # SHOT X Y — true when the desktop pixel is the outline colour
  local ox oy c
  read -r ox oy < <(desktop_origin)
  c="$(convert "$1" -format "%[hex:p{$(($2 + ox)),$(($3 + oy))}]" info: 2>/dev/null)"
  [ "${c:0:6}" = "FFB300" ]
}

sleep 3
on_desktop "$e2e_build/tessiva.exe" --config "$(winpath "$settings")"
sleep 5
until_visible Tessiva "Edit preset" || fail "the main window with Edit preset did not appear"
sleep 2

# 1. "Edit preset" on the home view opens the editor over the display.
click_on Tessiva "Edit preset"
if ! until_visible "Tessiva editor"; then
  [ -n "${TESSIVA_E2E_SHOTS:-}" ] && import -window root "$TESSIVA_E2E_SHOTS/no-editor.png"
  fail "Edit preset did not open the editor (button at $(where Tessiva "Edit preset"))"
fi
sleep 1
editor="$(where "Tessiva editor")"
[ "$editor" = "0 0 1920 1080 1" ] || fail "the editor does not cover the display: $editor"
echo "ok: Edit preset opened the editor at $editor"

# 2. Zone 1's right edge (x 576) dragged to 6 px short of zone 2 (x 1152) snaps.
import -window root "$shots/before.png"
amber_at "$shots/before.png" 1152 1073 && fail "a guide shows before any drag"
read -r ox oy < <(desktop_origin)
xdotool mousemove $((ox + 576)) $((oy + 500)); sleep 0.3
xdotool mousedown 1; sleep 0.3
for i in $(seq 1 20); do xdotool mousemove $((ox + 576 + 570 * i / 20)) $((oy + 500)); sleep 0.05; done
sleep 0.5
import -window root "$shots/guide.png"
xdotool mouseup 1; sleep 0.5
# Below the work area only the guide is drawn there: 4 pixels on, 4 off.
amber_at "$shots/guide.png" 1152 1073 || fail "no guide at x 1152 on the screenshot"
amber_at "$shots/guide.png" 1152 1077 && fail "the guide at x 1152 is not dashed"
amber_at "$shots/guide.png" 1146 1073 && fail "the edge did not snap: the guide is at the pointer"
echo "ok: the right edge snapped to zone 2 with a dashed guide"

# 3. Split zone 1 (now 1152 x 1060 pixels: side by side); the new half is
#    selected and its height is typed in.
click_on "Tessiva editor" "Add zone"
height_field="$(where "Tessiva editor" "100.000")"
[ "$height_field" != none ] || fail "the height field of the new zone does not show 100.000"
click_on "Tessiva editor" "100.000"
xdotool key End; for _ in $(seq 1 8); do xdotool key BackSpace; done
xdotool type --delay 80 "50"; sleep 0.2
xdotool key Return; sleep 0.5
click_on "Tessiva editor" "Save"
sleep 1
[ "$(where "Tessiva editor" | awk '{print $5}')" != 1 ] || fail "Save did not close the editor"
python3 - "$settings" <<'PY' || fail "the saved preset is not what was edited: $(cat "$settings")"
import json, sys
zones = json.load(open(sys.argv[1]))["layouts"]["Work"]["zones"]
assert len(zones) == 3, zones
near = lambda a, b: abs(a - b) < 1e-9
assert near(zones[0]["w"], 0.3) and near(zones[0]["h"], 1), zones[0]
assert near(zones[1]["x"], 0.6) and near(zones[1]["w"], 0.4), zones[1]
assert near(zones[2]["x"], 0.3) and near(zones[2]["w"], 0.3) and near(zones[2]["h"], 0.5), zones[2]
PY
echo "ok: split, typed and saved: $(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['layouts']['Work']['zones'])" "$settings")"

# 4. Ctrl+Alt+E opens it again; Escape after edits leaves the file untouched.
cp "$settings" "$e2e_dir/saved.json"
sleep 1
xdotool key ctrl+alt+e
until_visible "Tessiva editor" || fail "Ctrl+Alt+E did not open the editor"
sleep 1
[ "$(where "Tessiva editor")" = "0 0 1920 1080 1" ] || fail "the editor opened by Ctrl+Alt+E does not cover the display"
click_on "Tessiva editor" "Four zones"
read -r ox oy < <(desktop_origin)
xdotool mousemove $((ox + 300)) $((oy + 300)); sleep 0.2
xdotool mousedown 1; xdotool mousemove $((ox + 400)) $((oy + 350)); sleep 0.2; xdotool mouseup 1; sleep 0.3
xdotool key shift+Right; sleep 0.2
xdotool key Escape; sleep 1
[ "$(where "Tessiva editor" | awk '{print $5}')" != 1 ] || fail "Escape did not close the editor"
sleep 1
cmp -s "$settings" "$e2e_dir/saved.json" || fail "Escape changed the settings file"
echo "ok: Ctrl+Alt+E opened the editor and Escape kept the file byte for byte"

# 5. Keyboard only. Tab on the zones selects zone 3 (x 0.3, w 0.3, h 0.5),
#    four Downs move it, Ctrl+Z undoes one; F6 goes to "Add zone", and past
#    Remove, Four zones, Two columns, Undo and Redo the sixth Tab is on Save.
sleep 1
xdotool key ctrl+alt+e
until_visible "Tessiva editor" || fail "Ctrl+Alt+E did not open the editor the third time"
sleep 1
read -r ox oy < <(desktop_origin)
xdotool mousemove $((ox + 960)) $((oy + 700)); sleep 0.2
xdotool key --delay 120 Tab Tab Down Down Down Down ctrl+z F6 Tab Tab Tab Tab Tab Tab Return
sleep 1.5
[ "$(where "Tessiva editor" | awk '{print $5}')" != 1 ] || fail "Return on Save did not close the editor"
python3 - "$settings" <<'PY' || fail "the keyboard edit was not saved: $(cat "$settings")"
import json, sys
zones = json.load(open(sys.argv[1]))["layouts"]["Work"]["zones"]
assert len(zones) == 3, zones
y = zones[2]["y"]
assert any(abs(y * height - 3) < 1e-6 for height in (1060, 1080)), zones[2]
assert abs(zones[2]["x"] - 0.3) < 1e-9 and abs(zones[2]["h"] - 0.5) < 1e-9, zones[2]
PY
echo "ok: by keyboard alone zone 3 moved down 3 pixels and was saved: $(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['layouts']['Work']['zones'][2])" "$settings")"
[ -n "${TESSIVA_E2E_SHOTS:-}" ] && cp "$shots"/*.png "$TESSIVA_E2E_SHOTS/" 2>/dev/null
exit 0
