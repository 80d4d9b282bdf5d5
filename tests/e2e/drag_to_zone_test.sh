#!/usr/bin/env bash
# The real tessiva.exe in Wine's virtual desktop, driven with xdotool against
# a window of another process:
#   - a title-bar drag with Shift held, released over zone 2, leaves the
#     window exactly on zone 2's target of the selected preset;
#   - the same drag without Shift, or released in the gap between zones, is an
#     ordinary move;
#   - Escape during a Shift drag cancels it;
#   - Alt+2 selects the preset in slot 2 (saved) and its zones fade in and out.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

settings="$e2e_dir/settings.json"
report="$e2e_dir/rect.txt"
cat >"$settings" <<'JSON'
{
  "schema": 3,
  "selected": "My workspace",
  "slots": ["My workspace", "Columns", null, null, null, null, null, null, null],
  "layouts": {
    "My workspace": {
      "zones": [
        {"x": 0, "y": 0, "w": 0.5, "h": 0.5}, {"x": 0.5, "y": 0, "w": 0.5, "h": 0.5},
        {"x": 0, "y": 0.5, "w": 0.5, "h": 0.5}, {"x": 0.5, "y": 0.5, "w": 0.5, "h": 0.5}
      ],
      "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10},
      "gap": 10
    },
    "Columns": {
      "zones": [{"x": 0, "y": 0, "w": 0.5, "h": 1}, {"x": 0.5, "y": 0, "w": 0.5, "h": 1}],
      "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10},
      "gap": 10
    }
  }
}
JSON

# The window exists before Tessiva starts, so it is never placed automatically.
on_desktop "$e2e_build/tests/test_window_program.exe" --movesize-shim --report "$(winpath "$report")" \
  --window "title=E2E;x=200;y=200;w=500;h=400;show=normal"
wait_for "$report" 90 || fail "the test window did not start"
# Hidden main window: its preset preview would show zone outlines too.
on_desktop "$e2e_build/tessiva.exe" --tray --config "$(winpath "$settings")"
sleep 10

grep -q '^work 0 0 1920 1080' "$report" || fail "unexpected work area: $(tail -1 "$report")"
# Targets of the 2 x 2 preset on that work area (margins 7/7/6/10, gap 10).
zone2="965 65 821 448"

rect() { report_rect "$report"; }
title_point() { local x y w h; read -r x y w h < <(rect); echo "$((x + 120)) $((y + 12))"; }

# 1. Shift drag released over zone 2.
read -r px py < <(title_point)
drag "$px" "$py" 1375 289 shift
sleep 1
[ "$(rect)" = "$zone2" ] || fail "Shift drag over zone 2 left the window at $(rect), expected $zone2"
echo "ok: Shift drag over zone 2 -> $(rect)"

# 2. The same drag without Shift is an ordinary move by the pointer's offset.
read -r x0 y0 w0 h0 < <(rect)
read -r px py < <(title_point)
drag "$px" "$py" $((px - 500)) $((py + 300))
sleep 1
read -r x1 y1 w1 h1 < <(rect)
[ "$w1 $h1" = "$w0 $h0" ] || fail "a plain drag resized the window to $w1 x $h1"
[ $((x1 - x0)) -eq -500 ] && [ $((y1 - y0)) -eq 300 ] || fail "a plain drag moved by $((x1 - x0)),$((y1 - y0))"
echo "ok: plain drag is an ordinary move -> $(rect)"

# 3. Shift drag released in the gap between zones 1 and 2 (x 955..965).
read -r x0 y0 w0 h0 < <(rect)
read -r px py < <(title_point)
drag "$px" "$py" 960 300 shift
sleep 1
read -r x1 y1 w1 h1 < <(rect)
[ "$w1 $h1" = "$w0 $h0" ] || fail "a drop in the gap resized the window to $w1 x $h1"
[ $((x1 - x0)) -eq $((960 - px)) ] && [ $((y1 - y0)) -eq $((300 - py)) ] || fail "a drop in the gap moved by $((x1 - x0)),$((y1 - y0))"
echo "ok: Shift drop in the gap is an ordinary move -> $(rect)"

# 4. Escape during a Shift drag over zone 2 cancels it: the window is not placed.
before="$(rect)"
read -r px py < <(title_point)
read -r ox oy < <(desktop_origin)
xdotool mousemove $((ox + px)) $((oy + py)); sleep 0.3
xdotool keydown shift; sleep 0.2
xdotool mousedown 1; sleep 0.3
for i in $(seq 1 20); do
  xdotool mousemove $((ox + px + (1375 - px) * i / 20)) $((oy + py + (289 - py) * i / 20)); sleep 0.05
done
sleep 0.5
xdotool key Escape; sleep 0.3
xdotool mouseup 1; sleep 0.3
xdotool keyup shift; sleep 1
[ "$(rect)" != "$zone2" ] || fail "Escape did not cancel the drop"
echo "ok: Escape cancels the drag (before $before, after $(rect))"

# 5. Alt+2 selects the preset in slot 2, which is saved, and its zones fade in and out.
shots="$e2e_dir/shots"; mkdir -p "$shots"
xdotool keydown alt; sleep 0.2; xdotool key 2; sleep 0.05; xdotool keyup alt
for i in 1 2 3 4 5 6; do import -window root "$shots/$i.png"; sleep 0.08; done
sleep 2
import -window root "$shots/after.png"
amber() { convert "$1" -fill black +opaque '#ffb300' -fill white -opaque '#ffb300' -format '%[fx:mean*w*h]' info: 2>/dev/null | cut -d. -f1; }
seen=0
for i in 1 2 3 4 5 6; do n="$(amber "$shots/$i.png")"; [ "${n:-0}" -gt 200 ] && seen=1; done
[ "$seen" -eq 1 ] || fail "no zone outline appeared after Alt+2"
[ "$(amber "$shots/after.png")" -lt 200 ] || fail "the preset preview did not fade out"
for _ in $(seq 1 20); do grep -q '"selected": "Columns"' "$settings" && break; sleep 0.2; done
grep -q '"selected": "Columns"' "$settings" || fail "Alt+2 did not select and save the preset in slot 2"
echo "ok: Alt+2 selected Columns and previewed its zones"
