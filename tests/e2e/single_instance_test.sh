#!/usr/bin/env bash
# One instance per user session, with the real tessiva.exe:
#   - --quit with no instance running exits at once without starting one;
#   - a second launch only signals the first and exits;
#   - --quit ends the running instance and returns after it has gone, having
#     written a pending settings change first.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

settings="$e2e_dir/settings.json"
exe="$e2e_build/tessiva.exe"
cfg="$(winpath "$settings")"

start=$(date +%s)
timeout 20 "$WINE_BIN" "$exe" --quit </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "--quit with nothing running exited $rc"
[ ! -e "$settings" ] || fail "--quit created a settings file"
echo "ok: --quit with nothing running exits 0 after $(( $(date +%s) - start ))s"

# Wine's processes show their Windows command line to ps.
running() { pgrep -f "^$exe --tray --config" >/dev/null; }

on_desktop "$exe" --tray --config "$cfg"
sleep 6
running || fail "the first instance did not start"

timeout 20 "$WINE_BIN" "$exe" --tray --config "$cfg" </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "the second launch exited $rc"
running || fail "the second launch ended the first instance"
[ "$(pgrep -f "^$exe --tray --config" | wc -l)" -eq 1 ] || fail "a second instance is running"
echo "ok: a second launch hands over and exits"

timeout 30 "$WINE_BIN" "$exe" --quit </dev/null >/dev/null 2>&1; rc=$?
[ "$rc" -eq 0 ] || fail "--quit exited $rc"
# --quit returns only once the instance has released its mutex at the very
# end of its shut-down; the process itself is gone a moment later.
for _ in $(seq 1 50); do running || break; sleep 0.1; done
if running; then fail "the running instance did not quit"; fi
echo "ok: --quit ended the running instance"
