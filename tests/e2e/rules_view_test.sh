#!/usr/bin/env bash
# The Windows & rules view of the real tessiva.exe in Wine's "shell" desktop,
# driven with xdotool against windows of other processes (the test window
# program, a copy of it under another name, and Wine's notepad):
#   1. placing a window once moves it into the chosen zone;
#   2. Remember then Keep holds notepad in its zone, and a new notepad window
#      opens there;
#   3. a window of a Keep program that moves itself is put back;
#   4. dragging a Keep window away by hand releases it, with the controller's
#      status text in the view;
#   5. raising a Keep rule above another whose point shares its zone moves the
#      promoted program in and the other one out;
#   6. by keyboard alone on the home view: the focus is back on "Rename" after
#      the name dialog is cancelled with Escape, and on "Delete" after the
#      Delete question is answered No with Return (a real message box).
# The preset is four quadrants without margins or gaps, so the zones of the
# 1920 x 1060 work area are plain quarters; a second preset ("Spare") is
# there for the Delete question.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

join_shell_desktop
# Notepad reopens where it was last closed; the test needs its default place.
"$WINE_BIN" reg delete 'HKCU\Software\Microsoft\Notepad' /f >/dev/null 2>&1

zone1="0 0 960 530"; zone2="960 0 960 530"; zone3="0 530 960 530"
settings="$e2e_dir/settings.json"
cat >"$settings" <<'JSON'
{
  "schema": 3,
  "selected": "Quadrants",
  "slots": ["Quadrants", "Spare", null, null, null, null, null, null, null],
  "placement": {"enabled": false, "overflow_target": [0.25, 0.25]},
  "layouts": {
    "Quadrants": {
      "zones": [
        {"x": 0, "y": 0, "w": 0.5, "h": 0.5}, {"x": 0.5, "y": 0, "w": 0.5, "h": 0.5},
        {"x": 0, "y": 0.5, "w": 0.5, "h": 0.5}, {"x": 0.5, "y": 0.5, "w": 0.5, "h": 0.5}
      ],
      "margins": {"left": 0, "right": 0, "top": 0, "bottom": 0},
      "gap": 0
    },
    "Spare": {
      "zones": [{"x": 0, "y": 0, "w": 1, "h": 1}],
      "margins": {"left": 0, "right": 0, "top": 0, "bottom": 0},
      "gap": 0
    }
  }
}
JSON

report_a="$e2e_dir/a.txt"; report_b="$e2e_dir/b.txt"
# A second program: the same test window under another executable name.
cp "$e2e_build/tests/test_window_program.exe" "$e2e_dir/other_program.exe"
on_desktop "$e2e_build/tests/test_window_program.exe" --movesize-shim --report "$(winpath "$report_a")" \
  --window "title=Rules A;x=1450;y=650;w=420;h=320;show=normal"
on_desktop "$e2e_dir/other_program.exe" --movesize-shim --report "$(winpath "$report_b")" \
  --window "title=Rules B;x=1500;y=720;w=400;h=300;show=normal"
wait_for "$report_a" 90 || fail "the first test window did not start"
wait_for "$report_b" 30 || fail "the second test window did not start"
on_desktop notepad.exe
sleep 2

# choose_zone N — clicks zone N (from 1) on the zone map. The map shows the
# 1920 x 1080 screen; the zone's centre is that of its quarter of the work area.
choose_zone() {
  local centres=("480 265" "1440 265" "480 795" "1440 795") x y w h shown cx cy px py
  click_control --find "Zone map"
  read -r x y w h shown < <(probe --find "Zone map")
  read -r cx cy <<<"${centres[$(( $1 - 1 ))]}"
  read -r px py < <(awk -v w="$w" -v h="$h" -v cx="$cx" -v cy="$cy" 'BEGIN {
    s = (w - 16) / 1920; if ((h - 16) / 1080 < s) s = (h - 16) / 1080
    printf "%d %d\n", (w - 1920 * s) / 2 + cx * s, (h - 1080 * s) / 2 + cy * s }')
  click_point $((x + px)) $((y + py))
  until_true 3 shown_text "Zone $1" || fail "the destination did not become Zone $1"
}

rect_a() { report_rect "$report_a"; }
rect_b() { report_rect "$report_b"; }
notepads() { probe --rects "Untitled - Notepad" | sort | uniq -c | sed 's/^ *//'; }
a_is() { [ "$(rect_a)" = "$1" ]; }
b_is() { [ "$(rect_b)" = "$1" ]; }
notepads_are() { [ "$(notepads)" = "$1" ]; }

wait_for_taskbar
on_desktop "$e2e_build/tessiva.exe" --config "$(winpath "$settings")"
until_true 40 shown_text "Windows & rules" || fail "Tessiva's main window did not show"
click_control --find "Windows & rules"
until_true 10 shown_text "Place window" || fail "the Windows & rules view did not open: $(probe --texts)"
echo "ok: the Windows & rules view opened"

# 1. Place once.
select_row "Rules A"
choose_zone 2
click_control --find "Place window"
until_true 5 a_is "$zone2" || fail "placing once left the window at $(rect_a), expected $zone2 (work area now $(probe --work-area))"
placed_a="Placed $(printf '\xe2\x80\x9c')Rules A$(printf '\xe2\x80\x9d') in zone 2."
until_true 3 shown_text "$placed_a" || fail "no placement status: $(probe --texts | tail -30)"
! grep -q 'test_window_program' "$settings" || fail "placing once saved a rule"
echo "ok: Place window moved Rules A into zone 2 -> $(rect_a)"

# 2. Remember then Keep holds notepad, and a new notepad window opens in its zone.
select_row "Notepad"
choose_zone 3
click_control --find-prefix "Keep in zone "  # Keep sets Remember as well
click_control --find "Place window"
until_true 5 notepads_are "1 $zone3" || fail "notepad was not kept in zone 3: $(notepads)"
until_true 5 grep -q '"keep": true' "$settings" || fail "the Keep rule was not saved"
grep -qi 'notepad' "$settings" || fail "the rule does not name notepad"
until_true 5 shown_prefix "1. notepad" || fail "the rule list does not show notepad: $(probe --texts | tail -30)"
"$WINE_BIN" notepad.exe </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
until_true 10 notepads_are "2 $zone3" || fail "a new notepad window did not open in zone 3: $(notepads)"
echo "ok: Remember + Keep hold notepad in zone 3, and a new notepad window opened there"

# 3. A Keep window that moves itself is put back. The move request is shown
#    to work on a window without a rule first.
[ "$(probe --post-move "Rules B" 700 400)" = "posted" ] || fail "the move request could not be posted"
until_true 5 b_is "700 400 400 300" || fail "Rules B did not move itself: $(rect_b)"
select_row "Rules A"
choose_zone 1
click_control --find-prefix "Keep in zone "
click_control --find "Place window"
until_true 5 a_is "$zone1" || fail "Rules A was not kept in zone 1: $(rect_a)"
probe --post-move "Rules A" 300 300 >/dev/null
until_true 5 a_is "$zone1" || fail "Rules A was not corrected after moving itself: $(rect_a)"
sleep 1
a_is "$zone1" || fail "Rules A left zone 1 again: $(rect_a)"
echo "ok: Rules A moved itself and was put back into zone 1"

# 4. Dragging it away by hand releases it; the view shows the controller's text.
drag 120 12 520 412
sleep 2
read -r ax ay aw ah < <(rect_a)
[ "$ax $ay" != "0 0" ] || fail "the dragged window was pulled back into its zone"
[ "$aw $ah" = "960 530" ] || fail "the drag resized the window to $aw x $ah"
select_row "Rules A"
released() { probe --texts | grep -qx "TessivaPanel: Released by you $(printf '\xe2\x80\x94') Reapply to keep it in its zone again."; }
until_true 5 released || fail "no release status: $(probe --texts | tail -30)"
a_is "$ax $ay $aw $ah" || fail "the released window moved again: $(rect_a)"
echo "ok: dragging Rules A away released it -> $(rect_a)"

# 5. Rules B with Keep in zone 3, whose point notepad's rule holds: B takes the
#    nearest free zone; raised above notepad it takes zone 3, notepad moves out.
select_row "Rules B"
choose_zone 3
click_control --find-prefix "Keep in zone "
click_control --find "Place window"
until_true 5 b_is "$zone1" || fail "Rules B did not take the free zone 1 below notepad: $(rect_b)"
notepads_are "2 $zone3" || fail "notepad lost zone 3 to a lower rule: $(notepads)"
until_true 5 shown_prefix "3. other_program" || fail "the third rule is missing: $(probe --texts | tail -40)"
click_control --find Up 1  # the third rule's Up
until_true 5 shown_prefix "2. other_program" || fail "the rule did not move up"
b_is "$zone1" || fail "Rules B moved while still below notepad: $(rect_b)"
click_control --find Up 0  # now the second rule's Up
until_true 5 shown_prefix "1. other_program" || fail "the rule did not reach the top"
until_true 5 b_is "$zone3" || fail "the promoted program did not move into zone 3: $(rect_b)"
until_true 5 notepads_are "2 $zone1" || fail "notepad did not move to the free zone: $(notepads)"
echo "ok: raising Rules B above notepad moved it into zone 3 and notepad to zone 1"

# 6. Keyboard only: Escape leads home, Tab reaches the opener, Return opens.
# tab_to TEXT — presses Tab until the focused control is the button TEXT.
tab_to() {
  local i
  for i in $(seq 1 40); do
    [ "$(probe --focus)" = "focus Button: $1" ] && return 0
    xdotool key Tab; sleep 0.2
  done
  return 1
}
probe --raise >/dev/null
xdotool key Escape; sleep 1
until_true 5 shown_text "Rename" || fail "Escape did not lead to the home view"
tab_to "Rename" || fail "Tab never reached Rename: $(probe --focus)"
xdotool key Return
until_true 5 eval '[ "$(probe --rects "Rename preset")" != "" ]' || fail "Return on Rename opened no dialog"
in_dialog="$(probe --focus)"
xdotool key Escape; sleep 1
[ "$(probe --focus)" = "focus Button: Rename" ] ||
  fail "after the name dialog ($in_dialog) the focus is on $(probe --focus), not Rename"
echo "ok: the focus came back to Rename after the name dialog was cancelled"
tab_to "Delete" || fail "Tab never reached Delete: $(probe --focus)"
xdotool key Return
until_true 5 eval '[ "$(probe --focus)" != "focus Button: Delete" ]' || fail "Return on Delete asked nothing"
in_box="$(probe --focus)"
xdotool key Return; sleep 1
[ "$(probe --focus)" = "focus Button: Delete" ] ||
  fail "after the Delete question ($in_box) the focus is on $(probe --focus), not Delete"
grep -q '"Quadrants"' "$settings" || fail "Return on the Delete question deleted the preset"
echo "ok: the focus came back to Delete after the question was answered No"
