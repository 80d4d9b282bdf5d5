#!/usr/bin/env bash
# The real tessiva.exe with Wine's own regedit in the "shell" desktop:
#   1. a Shift drag of regedit's title bar with Ctrl pressed over zone 1 and
#      the pointer moved on to zone 2 lights the union of the two (its
#      outline runs across the gap between them) and drops regedit exactly on
#      that union: zone 1's left edge to zone 2's right edge, the gap between
#      them covered, the gap to zone 3 kept;
#   2. Restore original positions from the main window puts regedit back where
#      the drag began.
# The pointer moves in 12 ms steps, as a hand on a mouse does; a watcher
# program in the same desktop reports regedit's rectangle.
set -uo pipefail
E2E_DESKTOP=shell
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

join_shell_desktop

settings="$e2e_dir/settings.json"
watch="$e2e_dir/watch.txt"
cat >"$settings" <<'JSON'
{
  "schema": 3,
  "selected": "Thirds",
  "slots": ["Thirds", null, null, null, null, null, null, null, null],
  "placement": {"enabled": false, "overflow_target": [0.25, 0.25]},
  "layouts": {
    "Thirds": {
      "zones": [
        {"x": 0, "y": 0, "w": 0.3333333333333333, "h": 1},
        {"x": 0.3333333333333333, "y": 0, "w": 0.3333333333333333, "h": 1},
        {"x": 0.6666666666666666, "y": 0, "w": 0.3333333333333334, "h": 1}
      ],
      "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10},
      "gap": 10
    }
  }
}
JSON

# regedit reopens where it was last closed: start it at its default place.
"$WINE_BIN" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Applets\Regedit' /f >/dev/null 2>&1

start_watcher "$watch" RegEdit_RegEdit
on_desktop regedit
for _ in $(seq 1 100); do [ -n "$(rect RegEdit_RegEdit)" ] && break; sleep 0.2; done
[ -n "$(rect RegEdit_RegEdit)" ] || fail "regedit did not open"
wait_for_taskbar
on_desktop "$e2e_build/tessiva.exe" --tray --config "$(winpath "$settings")"
sleep 10
before="$(rect RegEdit_RegEdit)"

# Targets of Thirds on the work area (0, 0, 1920, 1060): margins 7/7/6/10
# percent give the area x 134..1786, y 64..954; the gap of 10 splits 5/5.
zone1="134 64 546 890"
zone2="690 64 540 890"
zone3="1240 64 546 890"
span12="134 64 1096 890"  # zone 1's left edge to zone 2's right edge
amber() { convert "$1" -fill black +opaque '#ffb300' -fill white -opaque '#ffb300' -format '%[fx:mean*w*h]' info: 2>/dev/null | cut -d. -f1; }

# steps FROM_X FROM_Y TO_X TO_Y — the pointer in 12 ms steps of about 20 pixels.
steps() {
  local fx=$1 fy=$2 tx=$3 ty=$4 n i
  n=$(( ( (tx > fx ? tx - fx : fx - tx) + (ty > fy ? ty - fy : fy - ty) ) / 20 + 1 ))
  for i in $(seq 1 "$n"); do
    xdotool mousemove $((ox + fx + (tx - fx) * i / n)) $((oy + fy + (ty - fy) * i / n)); sleep 0.012
  done
}

# 1. Shift held, regedit grabbed by its title bar and dragged over zone 1;
#    Ctrl goes down there, the pointer moves on to zone 2.
read -r x y w h <<<"$before"
px=$((x + 150)); py=$((y + 10))
read -r ox oy < <(desktop_origin)
xdotool mousemove $((ox + px)) $((oy + py)); sleep 0.3
xdotool keydown shift; sleep 0.2
xdotool mousedown 1; sleep 0.3
steps "$px" "$py" 400 500
sleep 0.3
xdotool keydown ctrl; sleep 0.3
steps 400 500 960 520
# The union's outline crosses the gap between zones 1 and 2 at the top edge,
# where the zones' own outlines leave the shade.
union_seen=0
for _ in $(seq 1 10); do
  sleep 0.3
  import -window root "$e2e_dir/during.png"
  convert "$e2e_dir/during.png" -crop "6x5+$((ox + 682))+$((oy + 63))" +repage "$e2e_dir/gap.png"
  [ "$(amber "$e2e_dir/gap.png")" -gt 0 ] && { union_seen=1; break; }
done
xdotool mouseup 1; sleep 0.3
xdotool keyup ctrl; xdotool keyup shift; sleep 1
[ "$union_seen" = 1 ] || fail "the union of zones 1 and 2 was not shown across their gap"
[ "$(rect RegEdit_RegEdit)" = "$span12" ] ||
  fail "a Ctrl span over zones 1-2 left regedit at $(rect RegEdit_RegEdit), expected $span12"
echo "ok: Ctrl span of regedit over zones 1-2 -> $(rect RegEdit_RegEdit) (zone 1 $zone1, zone 2 $zone2, zone 3 $zone3)"

# 2. A second launch shows the running copy's window; Restore original
#    positions puts regedit back where the drag began.
on_desktop "$e2e_build/tessiva.exe" --config "$(winpath "$settings")"
until_true 40 shown_text "Restore original positions" || fail "Tessiva's main window did not show"
click_control --find "Restore original positions"
regedit_is() { [ "$(rect RegEdit_RegEdit)" = "$1" ]; }
until_true 5 regedit_is "$before" || fail "restore left regedit at $(rect RegEdit_RegEdit), expected $before"
echo "ok: Restore original positions put regedit back -> $(rect RegEdit_RegEdit)"
