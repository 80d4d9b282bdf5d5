#!/usr/bin/env bash
# One instance per user session, with the real tessiva.exe:
#   - --quit with no instance running exits at once without starting one;
#   - a second launch only signals the first, which shows its main window,
#     and exits;
#   - --quit ends the running instance and returns after it has gone.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

settings="$e2e_dir/settings.json"
exe="$e2e_build/tessiva.exe"
cfg="$(winpath "$settings")"
probe="$e2e_build/tests/test_window_program.exe"

# Wine's processes show their Windows command line to ps.
running() { pgrep -f "^$exe --tray --config" >/dev/null; }
# Outside a virtual desktop each shown Wine window is an X window.
main_window_shown() { xdotool search --onlyvisible --name '^Tessiva$' >/dev/null 2>&1; }

timeout 60 "$WINE_BIN" "$exe" --quit </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "--quit with nothing running exited $rc"
[ ! -e "$settings" ] || fail "--quit created a settings file"
echo "ok: --quit with nothing running exits 0"

"$WINE_BIN" "$exe" --tray --config "$cfg" </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
timeout 120 "$WINE_BIN" "$probe" --wait-instance 90 </dev/null >/dev/null 2>&1 || fail "the first instance did not start"
sleep 2
main_window_shown && fail "--tray showed the main window"

timeout 60 "$WINE_BIN" "$exe" </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "the second launch exited $rc"
running || fail "the second launch ended the first instance"
[ "$(pgrep -f "^$exe" | wc -l)" -eq 1 ] || fail "a second instance is running"
for _ in $(seq 1 50); do main_window_shown && break; sleep 0.2; done
main_window_shown || fail "the first instance did not show its main window"
echo "ok: a second launch shows the first instance's window and exits"

timeout 60 "$WINE_BIN" "$exe" --quit </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "--quit exited $rc"
# --quit returns once the instance has released its mutex at the very end of
# its shut-down; the process itself is gone a moment later.
for _ in $(seq 1 50); do running || break; sleep 0.1; done
if running; then fail "the running instance did not quit"; fi
echo "ok: --quit ended the running instance"
