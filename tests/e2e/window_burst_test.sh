#!/usr/bin/env bash
# A program that opens 60 windows at once and answers no message until it
# has opened them all and then spent 2 s more on them, every 10th of them
# untitled and hidden for a second after that: the real tessiva.exe (in the
# tray, with its default settings, so new windows are placed automatically)
# places every one of them once the program answers.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

join_shell_desktop
churn="$e2e_build/tests/window_churn_program.exe"
# A window open before Tessiva keeps the desktop (and its taskbar) up.
on_desktop "$e2e_build/tests/test_window_program.exe" --window "title=Before;x=1500;y=700;w=300;h=200;show=normal"
wait_for_taskbar
on_desktop "$e2e_build/tessiva.exe" --tray --config "$(winpath "$e2e_dir/settings.json")"

# Tessiva places new windows once its start-up is over: one window at a time
# until one is placed.
ready="$e2e_dir/ready.txt"
placed_one() {
  rm -f "$ready"
  "$WINE_BIN" "$churn" --cycles 1 --timeout 3 --out "$(winpath "$ready")" </dev/null >>"$e2e_dir/wine.log" 2>&1
  grep -q "^done 1 placed 1" "$ready" 2>/dev/null
}
until_true 90 placed_one || fail "Tessiva placed no new window: $(cat "$ready" 2>/dev/null)"
echo "ok: Tessiva places new windows"

out="$e2e_dir/burst.txt"
"$WINE_BIN" "$churn" --burst 60 --late 10 --busy 2 --wait 30 --out "$(winpath "$out")" </dev/null >>"$e2e_dir/wine.log" 2>&1
result="$(tr -d '\r' <"$out" 2>/dev/null | head -1)"
[ "$result" = "placed 60 of 60" ] || fail "not every window of the burst was placed: $(tr -d '\r' <"$out" 2>/dev/null)"
echo "ok: every window of a burst of 60 was placed"
