#!/usr/bin/env bash
# The real tessiva.exe with Wine's notepad on the list of programs never
# placed automatically and regedit not on it, both opened after Tessiva:
#   - notepad stays where it opened, also after several scans;
#   - regedit is placed in the first empty zone, exactly.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

join_shell_desktop

settings="$e2e_dir/settings.json"
watch="$e2e_dir/watch.txt"
# Program keys as the program records them: lower-case full paths. Wine's
# notepad may run from either system folder.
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
  },
  "never_place": ["c:\\windows\\system32\\notepad.exe", "c:\\windows\\syswow64\\notepad.exe"]
}
JSON

# Notepad reopens where it was last closed: start it at a known place.
for v in "iWindowPosX 1460" "iWindowPosY 300" "iWindowPosDX 440" "iWindowPosDY 400"; do
  set -- $v
  "$WINE_BIN" reg add 'HKCU\Software\Microsoft\Notepad' /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1
done

start_watcher "$watch" Notepad RegEdit_RegEdit
wait_for_taskbar
on_desktop "$e2e_build/tessiva.exe" --tray --config "$(winpath "$settings")"
sleep 8

zone1="134 64 821 890"

on_desktop notepad
until_true 20 shown Notepad || fail "notepad did not open"
# Where the registry values above open it; placement would have moved it
# within a second, so several scans pass first.
opened="1460 300 440 400"
sleep 5
[ "$(rect Notepad)" = "$opened" ] || fail "notepad, never placed, is at $(rect Notepad), not $opened"
echo "ok: notepad stayed where it opened: $opened"

on_desktop regedit
until_true 20 shown RegEdit_RegEdit || fail "regedit did not open"
placed() { [ "$(rect RegEdit_RegEdit)" = "$zone1" ]; }
until_true 10 placed || fail "regedit was not placed in zone 1: $(rect RegEdit_RegEdit)"
echo "ok: regedit was placed in zone 1: $(rect RegEdit_RegEdit)"
[ "$(rect Notepad)" = "$opened" ] || fail "notepad moved when regedit was placed: $(rect Notepad)"
echo "ok: notepad is still where it opened"
