#!/usr/bin/env bash
# The real tessiva.exe with Wine's winemine, a window without a sizing frame:
#   - opened after Tessiva, it is placed automatically in zone 1 at its own
#     size, centred in the zone's target (not stretched to it);
#   - dropped with a Shift drag on zone 2, it again keeps its size, centred.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

join_shell_desktop

settings="$e2e_dir/settings.json"
watch="$e2e_dir/watch.txt"
cat >"$settings" <<'JSON'
{
  "schema": 3,
  "selected": "Columns",
  "slots": ["Columns", null, null, null, null, null, null, null, null],
  "layouts": {
    "Columns": {
      "zones": [{"x": 0, "y": 0, "w": 0.5, "h": 1}, {"x": 0.5, "y": 0, "w": 0.5, "h": 1}],
      "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10},
      "gap": 10
    }
  }
}
JSON
# Winemine reopens where it was closed; its place does not matter here.
"$WINE_BIN" reg delete 'HKCU\Software\Wine\WineMine' /f >/dev/null 2>&1

start_watcher "$watch" WineMine
wait_for_taskbar
on_desktop "$e2e_build/tessiva.exe" --tray --config "$(winpath "$settings")"
sleep 8

# Zone targets of Columns on the work area (0, 0, 1920, 1060), margins
# 7/7/6/10 percent, gap 10.
zone1=(134 64 821 890)
zone2=(965 64 821 890)
# centred_in X Y W H ZX ZY ZW ZH: the window's own size, centred (to a pixel).
centred_in() {
  local cx=$(($1 * 2 + $3)) cy=$(($2 * 2 + $4)) zx=$(($5 * 2 + $7)) zy=$(($6 * 2 + $8))
  [ $((cx - zx)) -ge -2 ] && [ $((cx - zx)) -le 2 ] && [ $((cy - zy)) -ge -2 ] && [ $((cy - zy)) -le 2 ]
}

on_desktop winemine
for _ in $(seq 1 100); do [ -n "$(rect WineMine)" ] && break; sleep 0.2; done
[ -n "$(rect WineMine)" ] || fail "winemine did not open"
sleep 1
read -r x0 y0 w0 h0 < <(rect WineMine)
placed_in_zone1() {
  local x y w h
  read -r x y w h < <(rect WineMine)
  [ "$w" = "$w0" ] && [ "$h" = "$h0" ] && centred_in "$x" "$y" "$w" "$h" "${zone1[@]}"
}
until_true 10 placed_in_zone1 || fail "winemine was not centred in zone 1 at its size ${w0}x${h0}: $(rect WineMine)"
[ "$w0" -lt 821 ] || fail "winemine opened as wide as a zone: $(rect WineMine)"
echo "ok: winemine was placed at its own size ${w0}x${h0}, centred in zone 1: $(rect WineMine)"

# A Shift drag of its title bar onto zone 2.
read -r x y w h < <(rect WineMine)
read -r ox oy < <(desktop_origin)
px=$((x + w / 2)); py=$((y + 10))
xdotool mousemove $((ox + px)) $((oy + py)); sleep 0.3
xdotool keydown shift; sleep 0.2
xdotool mousedown 1; sleep 0.3
for i in $(seq 1 20); do
  xdotool mousemove $((ox + px + (1375 - px) * i / 20)) $((oy + py + (500 - py) * i / 20)); sleep 0.03
done
sleep 0.3
xdotool mouseup 1; sleep 0.2
xdotool keyup shift
placed_in_zone2() {
  local x y w h
  read -r x y w h < <(rect WineMine)
  [ "$w" = "$w0" ] && [ "$h" = "$h0" ] && centred_in "$x" "$y" "$w" "$h" "${zone2[@]}"
}
until_true 10 placed_in_zone2 || fail "the drop did not centre winemine in zone 2 at its size: $(rect WineMine)"
echo "ok: dropped on zone 2, winemine kept its size, centred: $(rect WineMine)"
