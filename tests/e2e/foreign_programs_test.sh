#!/usr/bin/env bash
# The real tessiva.exe with Wine's own notepad and regedit, whose move loop
# raises no move/size events (the drag is seen from the press and the
# window's rectangle):
#   - a Shift drag of notepad's title bar over zone 2 shows the zones and
#     leaves notepad exactly on zone 2's target;
#   - a plain drag just moves it, and it is no longer placed: Ctrl+Alt+Space
#     expands the placed regedit but leaves notepad alone;
#   - with regedit and notepad placed side by side, pulling regedit's edge
#     toward notepad stops one gap away;
#   - with the preset of slot 2 (the same columns, resizing neighbours
#     together), widening regedit by 40 pixels moves notepad's facing edge
#     along and narrows it;
#   - Alt+1 with notepad in front leaves notepad's menu bar alone.
# A watcher program in the same desktop reports the windows' rectangles and
# which window events reached it from the other processes.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

join_shell_desktop

settings="$e2e_dir/settings.json"
watch="$e2e_dir/watch.txt"
cat >"$settings" <<'JSON'
{
  "schema": 3,
  "selected": "Columns",
  "slots": ["Columns", "Together", null, null, null, null, null, null, null],
  "layouts": {
    "Columns": {
      "zones": [{"x": 0, "y": 0, "w": 0.5, "h": 1}, {"x": 0.5, "y": 0, "w": 0.5, "h": 1}],
      "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10},
      "gap": 10
    },
    "Together": {
      "zones": [{"x": 0, "y": 0, "w": 0.5, "h": 1}, {"x": 0.5, "y": 0, "w": 0.5, "h": 1}],
      "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10},
      "gap": 10,
      "together": true
    }
  }
}
JSON

# Both reopen where they were last closed: start them at known places.
"$WINE_BIN" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Applets\Regedit' /f >/dev/null 2>&1
for v in "iWindowPosX 1460" "iWindowPosY 300" "iWindowPosDX 440" "iWindowPosDY 400"; do
  set -- $v
  "$WINE_BIN" reg add 'HKCU\Software\Microsoft\Notepad' /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1
done

# Started before Tessiva, so neither is placed automatically.
start_watcher "$watch" Notepad RegEdit_RegEdit
on_desktop notepad
for _ in $(seq 1 100); do [ -n "$(rect Notepad)" ] && break; sleep 0.2; done
on_desktop regedit
for _ in $(seq 1 100); do [ -n "$(rect RegEdit_RegEdit)" ] && break; sleep 0.2; done
[ "$(rect Notepad)" = "1460 300 440 400" ] || fail "notepad opened at $(rect Notepad)"
[ -n "$(rect RegEdit_RegEdit)" ] || fail "regedit did not open"
wait_for_taskbar
on_desktop "$e2e_build/tessiva.exe" --tray --config "$(winpath "$settings")"
sleep 10

# Zone targets of Columns on the work area (0, 0, 1920, 1060) of the "shell"
# desktop, margins 7/7/6/10 percent, gap 10.
zone1="134 64 821 890"
zone2="965 64 821 890"
title_point() { local x y w h; read -r x y w h < <(rect "$1"); echo "$((x + 150)) $((y + 10))"; }
amber() { convert "$1" -fill black +opaque '#ffb300' -fill white -opaque '#ffb300' -format '%[fx:mean*w*h]' info: 2>/dev/null | cut -d. -f1; }

# 1. Shift drag of notepad over zone 2; a screenshot before the release shows the zones.
read -r px py < <(title_point Notepad)
read -r ox oy < <(desktop_origin)
xdotool mousemove $((ox + px)) $((oy + py)); sleep 0.3
xdotool keydown shift; sleep 0.2
xdotool mousedown 1; sleep 0.3
for i in $(seq 1 20); do
  xdotool mousemove $((ox + px + (1375 - px) * i / 20)) $((oy + py + (500 - py) * i / 20)); sleep 0.05
done
# The zones fade in; on a loaded machine that can take a few frames more.
zones_seen=0
for _ in $(seq 1 10); do
  sleep 0.3
  import -window root "$e2e_dir/during.png"
  [ "$(amber "$e2e_dir/during.png")" -gt 200 ] && { zones_seen=1; break; }
done
xdotool mouseup 1; sleep 0.3
xdotool keyup shift; sleep 1
[ "$zones_seen" = 1 ] || fail "no zones were shown during the Shift drag"
[ "$(rect Notepad)" = "$zone2" ] || fail "Shift drag over zone 2 left notepad at $(rect Notepad), expected $zone2"
echo "ok: Shift drag of notepad over zone 2 -> $(rect Notepad)"

# 2. regedit into zone 1, then a plain drag of notepad: an ordinary move, and
#    notepad is no longer placed, so Ctrl+Alt+Space only expands regedit.
read -r px py < <(title_point RegEdit_RegEdit)
drag "$px" "$py" 500 400 shift
[ "$(rect RegEdit_RegEdit)" = "$zone1" ] || fail "Shift drag over zone 1 left regedit at $(rect RegEdit_RegEdit)"
read -r x0 y0 w0 h0 < <(rect Notepad)
read -r px py < <(title_point Notepad)
drag "$px" "$py" $((px - 300)) $((py + 100))
read -r x1 y1 w1 h1 < <(rect Notepad)
[ "$w1 $h1" = "$w0 $h0" ] || fail "a plain drag resized notepad to $w1 x $h1"
[ $((x1 - x0)) -eq -300 ] && [ $((y1 - y0)) -eq 100 ] || fail "a plain drag moved notepad by $((x1 - x0)),$((y1 - y0))"
moved="$(rect Notepad)"
xdotool key ctrl+alt+space; sleep 1
[ "$(rect RegEdit_RegEdit)" != "$zone1" ] || fail "Ctrl+Alt+Space did not expand the placed regedit"
[ "$(rect Notepad)" = "$moved" ] || fail "Ctrl+Alt+Space moved notepad after it was dragged away: $(rect Notepad)"
xdotool key ctrl+alt+space; sleep 1
[ "$(rect RegEdit_RegEdit)" = "$zone1" ] || fail "a second Ctrl+Alt+Space did not restore regedit: $(rect RegEdit_RegEdit)"
echo "ok: a plain drag is an ordinary move and releases notepad -> $moved"

# 3. Notepad back into zone 2; regedit's right edge (x 955) pulled toward it.
read -r px py < <(title_point Notepad)
drag "$px" "$py" 1375 500 shift
[ "$(rect Notepad)" = "$zone2" ] || fail "notepad did not return to zone 2: $(rect Notepad)"
drag 953 500 853 500  # away from notepad: allowed
[ "$(rect RegEdit_RegEdit)" = "134 64 721 890" ] || fail "narrowing regedit gave $(rect RegEdit_RegEdit)"
drag 853 500 1103 500  # 250 pixels toward notepad: stops one gap (10) away
[ "$(rect RegEdit_RegEdit)" = "$zone1" ] || fail "widening regedit toward notepad gave $(rect RegEdit_RegEdit), expected $zone1"
[ "$(rect Notepad)" = "$zone2" ] || fail "notepad moved while regedit was resized: $(rect Notepad)"
echo "ok: regedit's edge stops one gap from notepad -> $(rect RegEdit_RegEdit)"

# 4. The same columns with "together": both windows dropped again (a placed
#    window keeps the preset it was placed with), then regedit's right edge
#    pulled 40 pixels toward notepad takes notepad's left edge along.
xdotool key alt+2; sleep 1
read -r px py < <(title_point RegEdit_RegEdit)
drag "$px" "$py" 500 400 shift
read -r px py < <(title_point Notepad)
drag "$px" "$py" 1375 500 shift
[ "$(rect RegEdit_RegEdit) / $(rect Notepad)" = "$zone1 / $zone2" ] ||
  fail "dropping again with the second preset gave $(rect RegEdit_RegEdit) / $(rect Notepad)"
drag 953 500 993 500
[ "$(rect RegEdit_RegEdit)" = "134 64 861 890" ] || fail "widening regedit together gave $(rect RegEdit_RegEdit)"
[ "$(rect Notepad)" = "1005 64 781 890" ] || fail "notepad's facing edge did not follow: $(rect Notepad)"
echo "ok: with together, regedit's edge takes notepad's along -> $(rect RegEdit_RegEdit) / $(rect Notepad)"

# 5. Alt+1 with notepad in front switches the preset without leaving notepad's
#    menu bar holding the keyboard: a Down afterwards opens no menu.
read -r px py < <(title_point Notepad)
click_point "$px" "$py"
xdotool key alt+1; sleep 1
xdotool key Down; sleep 0.5
menu="$(probe --menu)"
[ "$menu" = none ] || { xdotool key Escape Escape; fail "after Alt+1 notepad was in menu mode: Down opened a menu at $menu"; }
echo "ok: Alt+1 leaves notepad out of menu mode"

# What reached the watcher across processes during all this.
echo "note: window events from Wine's programs: $(tr '\n' ';' <"$watch")"
