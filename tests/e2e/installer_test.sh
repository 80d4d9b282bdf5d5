#!/usr/bin/env bash
# The setup program, silently, in a fresh Wine prefix:
#   - install: program files, Start-menu shortcut, Uninstall entry, the Run
#     value written as the program writes it, and tessiva.exe starts from the
#     install folder;
#   - install again over a running copy: it is asked to quit, settings survive;
#   - the setup-file clean-up deletes a setup file only when its digest matches,
#     never through a device or literal spelling of its path, never the
#     uninstaller, and the setup program's own digest (computed by the
#     installer) matches;
#   - a cancelled uninstaller leaves a running copy running;
#   - uninstall: everything gone but the settings.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

TESSIVA_PACKAGE_NO_BUILD=1 TESSIVA_WINDOWS_BUILD="$e2e_build" "$root/scripts/package" >"$e2e_dir/package.log" 2>&1 || { cat "$e2e_dir/package.log"; fail "scripts/package failed"; }
setup="$root/build/dist/Tessiva-1.0.0-setup.exe"
[ -f "$setup" ] || fail "no setup program was built"
[ -f "$root/build/dist/Tessiva-1.0.0-portable.zip" ] || fail "no portable zip was built"
python3 -c "import zipfile,sys; n=zipfile.ZipFile(sys.argv[1]).namelist(); assert 'Tessiva/tessiva.exe' in n and 'Tessiva/resources/LICENSE' in n, n" \
  "$root/build/dist/Tessiva-1.0.0-portable.zip" || fail "the portable zip lacks the program or its resources"
echo "ok: scripts/package built the setup program and the portable zip"

# A prefix of its own, so nothing of an earlier run is installed.
export WINEPREFIX="$e2e_dir/prefix"
"$WINE_BIN" wineboot -i </dev/null >/dev/null 2>&1 || true
wine_user="$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -1)"
local_app_data="$WINEPREFIX/drive_c/users/$wine_user/AppData/Local"
install_dir="$local_app_data/Programs/Tessiva"
win_install_dir="C:\\users\\$wine_user\\AppData\\Local\\Programs\\Tessiva"
settings_dir="$local_app_data/Velkorin/Tessiva"
shortcut="$WINEPREFIX/drive_c/users/$wine_user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tessiva.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessiva'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
exe="$install_dir/tessiva.exe"
probe="$e2e_build/tests/test_window_program.exe"

reg_value() {  # KEY NAME — the data of one registry value, or nothing
  "$WINE_BIN" reg query "$1" /v "$2" 2>/dev/null </dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# Wine's processes show their Windows command line to ps.
installed_pid() { pgrep -f '^C:.users.*Tessiva.tessiva\.exe' | head -1; }

cp "$setup" "$e2e_dir/setup.exe"
timeout 120 "$WINE_BIN" "$e2e_dir/setup.exe" /S /STARTUP </dev/null >/dev/null 2>&1 || fail "the silent installation failed"
for f in tessiva.exe unins000.exe resources/LICENSE resources/tessiva.ico resources/family-interface.json; do
  [ -f "$install_dir/$f" ] || fail "$f was not installed"
done
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
[ "$(reg_value "$uninstall_key" DisplayName)" = "Tessiva" ] || fail "the Uninstall entry has no name"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "1.0.0" ] || fail "the Uninstall entry has no version"
[ -n "$(reg_value "$uninstall_key" Publisher)" ] || fail "the Uninstall entry has no publisher"
[ -n "$(reg_value "$uninstall_key" DisplayIcon)" ] || fail "the Uninstall entry has no icon"
[ "$(reg_value "$uninstall_key" UninstallString)" = "\"$win_install_dir\\unins000.exe\"" ] || fail "wrong uninstall string: $(reg_value "$uninstall_key" UninstallString)"
size="$(reg_value "$uninstall_key" EstimatedSize)"
[ -n "$size" ] && [ $((size)) -gt 1000 ] || fail "implausible estimated size '$size'"
# The program quotes its path only when it needs quotes; this one does not.
[ "$(reg_value "$run_key" Tessiva)" = "$win_install_dir\\tessiva.exe --tray" ] || fail "wrong Run value: $(reg_value "$run_key" Tessiva)"
echo "ok: the installation put the files, shortcut, Uninstall entry and Run value in place"

on_desktop "$win_install_dir\\tessiva.exe" --tray
timeout 120 "$WINE_BIN" "$probe" --wait-instance 90 </dev/null >/dev/null 2>&1 || fail "the installed program did not start"
for _ in $(seq 1 100); do [ -f "$settings_dir/settings.json" ] && break; sleep 0.2; done
echo "ok: the installed program runs from the install folder"

# Settings the user made: they must survive an upgrade over a running copy.
timeout 60 "$WINE_BIN" "$exe" --quit </dev/null >/dev/null 2>&1 || fail "--quit failed"
mkdir -p "$settings_dir"
python3 - "$settings_dir/settings.json" <<'PY'
import json, sys
path = sys.argv[1]
try:
    doc = json.load(open(path, encoding="utf-8"))
except FileNotFoundError:
    doc = {"schema": 3}
doc["snap_tolerance"] = 17
json.dump(doc, open(path, "w", encoding="utf-8"), indent=2)
PY
cp "$settings_dir/settings.json" "$e2e_dir/settings-before.json"
on_desktop "$win_install_dir\\tessiva.exe" --tray
timeout 120 "$WINE_BIN" "$probe" --wait-instance 90 </dev/null >/dev/null 2>&1 || fail "the program did not start again"
pid_before="$(installed_pid)"
[ -n "$pid_before" ] || fail "no process of the installed program"
timeout 120 "$WINE_BIN" "$e2e_dir/setup.exe" /S </dev/null >/dev/null 2>&1 || fail "the second installation failed"
for _ in $(seq 1 50); do kill -0 "$pid_before" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid_before" 2>/dev/null && fail "the running copy was not asked to quit"
python3 -c "import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8')); assert d['snap_tolerance']==17, d.get('snap_tolerance')" \
  "$settings_dir/settings.json" || fail "the settings did not survive the upgrade"
echo "ok: installing over a running copy quits it and keeps the settings"

# The clean-up of a downloaded setup file.
mkdir -p "$WINEPREFIX/drive_c/Downloads"
cp "$setup" "$WINEPREFIX/drive_c/Downloads/Tessiva-setup.exe"
digest="$(sha256sum "$setup" | cut -d' ' -f1)"
wrong="$(printf '%s' "$digest" | tr '0-9a-f' '1-9a-f0')"
timeout 90 "$WINE_BIN" "$exe" --cleanup-setup 999999 "$wrong" 'C:\Downloads\Tessiva-setup.exe' </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 1 ] || fail "a clean-up with the wrong digest exited $rc"
[ -f "$WINEPREFIX/drive_c/Downloads/Tessiva-setup.exe" ] || fail "a clean-up with the wrong digest deleted the file"
# The same file spelt as a device or literal path with a forward slash (which
# Windows reads as \\.\ and \\?\) is refused even with the right digest.
for form in '\\./C:\Downloads\Tessiva-setup.exe' '\\?/C:\Downloads\Tessiva-setup.exe' '//./C:/Downloads/Tessiva-setup.exe'; do
  timeout 90 "$WINE_BIN" "$exe" --cleanup-setup 999999 "$digest" "$form" </dev/null >/dev/null 2>&1; rc=$?
  [ "$rc" -eq 1 ] || fail "a clean-up of $form exited $rc"
  [ -f "$WINEPREFIX/drive_c/Downloads/Tessiva-setup.exe" ] || fail "a clean-up of $form deleted the setup file"
done
# The uninstaller beside the program, reached through "..", with its own
# digest: it is recognised as the file itself, not by its name.
uninstaller_digest="$(sha256sum "$install_dir/unins000.exe" | cut -d' ' -f1)"
form="$win_install_dir\\..\\Tessiva\\unins000.exe"
timeout 90 "$WINE_BIN" "$exe" --cleanup-setup 999999 "$uninstaller_digest" "$form" </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 1 ] || fail "a clean-up of $form exited $rc"
[ -f "$install_dir/unins000.exe" ] || fail "a clean-up of $form deleted the uninstaller"
echo "ok: device and literal spellings of the setup file and the uninstaller reached through '..' are left alone"
timeout 90 "$WINE_BIN" "$exe" --cleanup-setup 999999 "$digest" 'C:\Downloads\Tessiva-setup.exe' </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "a clean-up with the right digest exited $rc"
[ ! -e "$WINEPREFIX/drive_c/Downloads/Tessiva-setup.exe" ] || fail "a clean-up with the right digest left the file"
echo "ok: the clean-up deletes the setup file only when its digest matches"

# The setup program's own request: its digest, computed while it runs.
cp "$setup" "$WINEPREFIX/drive_c/Downloads/Tessiva-setup.exe"
timeout 120 "$WINE_BIN" 'C:\Downloads\Tessiva-setup.exe' /S /CLEANUP </dev/null >/dev/null 2>&1 || fail "the installation with /CLEANUP failed"
for _ in $(seq 1 150); do [ -e "$WINEPREFIX/drive_c/Downloads/Tessiva-setup.exe" ] || break; sleep 0.2; done
[ ! -e "$WINEPREFIX/drive_c/Downloads/Tessiva-setup.exe" ] || fail "the setup program's own clean-up request left it in place"
echo "ok: the setup program hands its own digest and path to the clean-up"

# "Uninstall Tessiva" only starts the uninstaller; the uninstaller asks the
# running copy to quit once the user has confirmed it. Cancelled, it leaves
# the copy running and everything installed.
start_window_probe
on_desktop "$win_install_dir\\tessiva.exe" --tray
timeout 120 "$WINE_BIN" "$probe" --wait-instance 90 </dev/null >/dev/null 2>&1 || fail "the program did not start before the uninstaller"
pid_running="$(installed_pid)"
on_desktop "$win_install_dir\\unins000.exe"
for _ in $(seq 1 100); do [ "$(where "Tessiva Uninstall" | cut -d' ' -f1)" != none ] && break; sleep 0.2; done
[ "$(where "Tessiva Uninstall" | cut -d' ' -f1)" != none ] || fail "the uninstaller's window (titled exactly 'Tessiva Uninstall') did not open"
kill -0 "$pid_running" 2>/dev/null || fail "the running copy quit before the uninstallation was confirmed"
xdotool key Escape
for _ in $(seq 1 100); do [ "$(where "Tessiva Uninstall" | cut -d' ' -f1)" = none ] && break; sleep 0.2; done
[ "$(where "Tessiva Uninstall" | cut -d' ' -f1)" = none ] || fail "Escape did not cancel the uninstaller"
sleep 1
kill -0 "$pid_running" 2>/dev/null || fail "cancelling the uninstaller quit the running copy"
[ -f "$install_dir/tessiva.exe" ] && [ -f "$install_dir/unins000.exe" ] || fail "a cancelled uninstallation removed files"
echo "ok: a cancelled uninstaller leaves the running copy and its files alone"

# Uninstall while the program runs.
on_desktop "$win_install_dir\\tessiva.exe" --tray
timeout 120 "$WINE_BIN" "$probe" --wait-instance 90 </dev/null >/dev/null 2>&1 || fail "the program did not start before the uninstallation"
timeout 120 "$WINE_BIN" "$install_dir/unins000.exe" /S </dev/null >/dev/null 2>&1 || fail "the silent uninstallation failed"
# The uninstaller runs from a copy of itself and returns at once.
for _ in $(seq 1 150); do [ -e "$install_dir" ] || break; sleep 0.2; done
[ ! -e "$install_dir" ] || fail "the install folder is still there: $(ls -R "$install_dir" | head)"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
[ -z "$(reg_value "$uninstall_key" DisplayName)" ] || fail "the Uninstall entry is still there"
[ -z "$(reg_value "$run_key" Tessiva)" ] || fail "the Run value is still there"
python3 -c "import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8')); assert d['snap_tolerance']==17" \
  "$settings_dir/settings.json" || fail "the uninstallation removed the settings"
[ -n "$(installed_pid)" ] && fail "the running copy was not asked to quit"
echo "ok: the uninstallation removes everything but the settings"
