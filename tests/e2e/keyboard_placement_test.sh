#!/usr/bin/env bash
# The real tessiva.exe with Wine's notepad, placed from the keyboard with the
# default keys (Shift + Ctrl + Alt with 1-9, Page Down and Page Up) in a
# preset whose zones are listed out of reading order: a right column first,
# then a left column, then a 40-pixel strip between them.
#   - Shift+Ctrl+Alt+1 puts notepad exactly on zone 1's target (the right column);
#   - Page Down wraps from the last zone in reading order to the first, the
#     left column, exactly;
#   - Page Down again and Shift+Ctrl+Alt+3 ask for the strip, narrower than
#     notepad's minimum: the move is refused and notepad stays where it was;
#   - Page Up from the left column wraps back to the right column.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

join_shell_desktop

settings="$e2e_dir/settings.json"
watch="$e2e_dir/watch.txt"
cat >"$settings" <<'JSON'
{
  "schema": 3,
  "selected": "Keys",
  "slots": ["Keys", null, null, null, null, null, null, null, null],
  "layouts": {
    "Keys": {
      "zones": [{"x": 0.5, "y": 0, "w": 0.5, "h": 1}, {"x": 0, "y": 0, "w": 0.47, "h": 1},
                {"x": 0.47, "y": 0, "w": 0.03, "h": 1}],
      "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10},
      "gap": 10
    }
  },
  "keyboard_placement": true
}
JSON

# Notepad reopens where it was last closed: start it at a known place.
for v in "iWindowPosX 1460" "iWindowPosY 300" "iWindowPosDX 440" "iWindowPosDY 400"; do
  set -- $v
  "$WINE_BIN" reg add 'HKCU\Software\Microsoft\Notepad' /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1
done

# Started before Tessiva, so it is not placed automatically.
start_watcher "$watch" Notepad
on_desktop notepad
for _ in $(seq 1 100); do [ -n "$(rect Notepad)" ] && break; sleep 0.2; done
[ "$(rect Notepad)" = "1460 300 440 400" ] || fail "notepad opened at $(rect Notepad)"
wait_for_taskbar
# The main window shows, so that its notices can be read.
on_desktop "$e2e_build/tessiva.exe" --config "$(winpath "$settings")"
sleep 10

# Zone targets of Keys on the work area (0, 0, 1920, 1060) of the "shell"
# desktop, margins 7/7/6/10 percent, gap 10. Reading order: 2, 3, 1.
zone1="965 64 821 890"
zone2="134 64 771 890"

# Notepad in front, with the pointer on it (keys reach Wine only there);
# Tessiva's main window opened in front of it.
read -r x y w h < <(rect Notepad)
click_point $((x + 150)) $((y + 10))
sleep 0.5

keys() { xdotool key --delay 80 "ctrl+alt+shift+$1"; }
at() { [ "$(rect Notepad)" = "$1" ]; }

keys 1
until_true 10 at "$zone1" || fail "Shift+Ctrl+Alt+1 left notepad at $(rect Notepad), not on zone 1 ($zone1)"
echo "ok: Shift+Ctrl+Alt+1 put notepad on zone 1: $(rect Notepad)"

keys Next
until_true 10 at "$zone2" || fail "Page Down left notepad at $(rect Notepad), not on zone 2 ($zone2)"
echo "ok: Page Down wrapped from the last zone in reading order to zone 2: $(rect Notepad)"

# The strip is narrower than notepad's smallest width: both moves are refused.
too_small="This app needs a larger window. Enlarge that zone or reduce its margins and gap."
notice_gone() { ! shown_text "$too_small"; }
for asked in Next 3; do
  keys "$asked"
  until_true 5 shown_text "$too_small" || fail "asking for the strip ($asked) gave no minimum-size notice"
  at "$zone2" || fail "asking for the 40-pixel strip ($asked) moved notepad to $(rect Notepad)"
  # The notice lasts 4.5 s; the next request must bring its own.
  until_true 8 notice_gone || fail "the minimum-size notice did not end"
done
echo "ok: the too-small strip was refused twice and notepad stayed on zone 2: $(rect Notepad)"

keys Prior
until_true 10 at "$zone1" || fail "Page Up left notepad at $(rect Notepad), not on zone 1 ($zone1)"
echo "ok: Page Up wrapped back to zone 1: $(rect Notepad)"
