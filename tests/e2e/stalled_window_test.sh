#!/usr/bin/env bash
# Windows of another program that stall for 5 s whenever someone else moves
# them never freeze the real tessiva.exe. While each stall lasts, Tessiva's UI
# thread keeps taking posted messages (the probe's every answer within
# 200 ms):
#   1. a Shift drop of a window that sleeps in WM_WINDOWPOSCHANGING; the window
#      lands in zone 2 once it wakes;
#   2. the automatic placement of such a window opened after Tessiva; it lands
#      in the empty zone 1 once it wakes;
#   3. the automatic placement of a window that sleeps in WM_GETMINMAXINFO; it
#      is left where it opened;
#   4. with the window of step 2 closed, Ctrl+Alt+Space, which moves the
#      window of step 1 (so Tessiva counts it as placed, though its drop
#      finished late); tessiva.exe --quit, run while that window still
#      sleeps, ends the program within 2 s.
# Every figure is printed ("measured: ..."), and all checks run even when an
# earlier one failed, so a run against an older build shows the same figures.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

join_shell_desktop

settings="$e2e_dir/settings.json"
cat >"$settings" <<'JSON'
{
  "schema": 3,
  "selected": "My workspace",
  "slots": ["My workspace", null, null, null, null, null, null, null, null],
  "layouts": {
    "My workspace": {
      "zones": [
        {"x": 0, "y": 0, "w": 0.5, "h": 0.5}, {"x": 0.5, "y": 0, "w": 0.5, "h": 0.5},
        {"x": 0, "y": 0.5, "w": 0.5, "h": 0.5}, {"x": 0.5, "y": 0.5, "w": 0.5, "h": 0.5}
      ],
      "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10},
      "gap": 10,
      "expand_outer": true
    }
  }
}
JSON
# Targets of that preset on the work area (0, 0, 1920, 1060) of the "shell" desktop.
zone1="134 64 821 440"
zone2="965 64 821 440"

failures=0
# check MESSAGE COMMAND... — counts a failure and goes on.
check() {
  local message="$1"; shift
  "$@" || { echo "FAIL: $message"; failures=$((failures + 1)); }
}

exe="$e2e_build/tessiva.exe"
running() { pgrep -f "^$exe --tray" >/dev/null; }

stall=5000
report_a="$e2e_dir/a.txt"; report_b="$e2e_dir/b.txt"; report_c="$e2e_dir/c.txt"
# Window A exists before Tessiva starts, so it is only ever placed by the drop.
on_desktop "$e2e_build/tests/test_window_program.exe" --movesize-shim --report "$(winpath "$report_a")" \
  --window "title=Sleeper A;x=300;y=600;w=500;h=380;stall=$stall;show=normal"
wait_for "$report_a" 90 || fail "the test window did not start"
wait_for_taskbar
on_desktop "$exe" --tray --config "$(winpath "$settings")"
tessiva_up() { ! probe --latency 0 | grep -q '^none'; }
until_true 60 tessiva_up || fail "Tessiva did not start"
sleep 3

rect() { report_rect "$1"; }
# latency_during SECONDS NAME — starts the probe in the background.
latency_during() {
  "$WINE_BIN" "$e2e_build/tests/ui_probe_program.exe" --out "$(winpath "$e2e_dir/$2.txt")" --latency "$1" \
    </dev/null >>"$e2e_dir/wine.log" 2>&1 &
  e2e_pids+=($!)
}
# longest_of NAME — waits for the probe and prints its slowest answer in ms.
longest_of() {
  local i
  for i in $(seq 1 300); do grep -q '^end' "$e2e_dir/$1.txt" 2>/dev/null && break; sleep 0.1; done
  grep -q '^samples' "$e2e_dir/$1.txt" 2>/dev/null || { echo 99999; return; }
  echo "measured: $1 $(tr -d '\r' <"$e2e_dir/$1.txt" | grep -v '^end' | tr '\n' ' ')" >&2
  tr -d '\r' <"$e2e_dir/$1.txt" | awk '/^longest/ { print $2 }'
}
within() { [ "$1" -le "$2" ]; }
is_at() { [ "$(rect "$1")" = "$2" ]; }

# 1. A Shift drop of the sleeper into zone 2.
latency_during 10 drop
sleep 0.5
read -r x y w h < <(rect "$report_a")
drag $((x + 120)) $((y + 12)) 1375 289 shift
dropped=$(date +%s.%N)
longest="$(longest_of drop)"
check "during the stalled drop the UI took ${longest} ms to answer" within "$longest" 200
until_true 15 is_at "$report_a" "$zone2"
check "the stalled window did not land in zone 2: $(rect "$report_a")" is_at "$report_a" "$zone2"
# The report is written when the window has moved.
echo "measured: the dropped window reached zone 2 $(awk -v a="$dropped" -v b="$(date -r "$report_a" +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s after the drop"
echo "ok: drop of a window that sleeps ${stall} ms in WM_WINDOWPOSCHANGING (longest answer ${longest} ms)"

# 2. A sleeper opened after Tessiva is placed automatically in the empty zone 1.
latency_during 9 automatic
sleep 0.5
"$WINE_BIN" "$e2e_build/tests/test_window_program.exe" --report "$(winpath "$report_b")" \
  --window "title=Sleeper B;x=1300;y=600;w=420;h=300;stall=$stall;show=normal" </dev/null >>"$e2e_dir/wine.log" 2>&1 &
sleeper_b=$!
e2e_pids+=($sleeper_b)
wait_for "$report_b" 30 || fail "the second test window did not start"
longest="$(longest_of automatic)"
check "during the stalled automatic placement the UI took ${longest} ms to answer" within "$longest" 200
until_true 15 is_at "$report_b" "$zone1"
check "the stalled new window did not land in zone 1: $(rect "$report_b")" is_at "$report_b" "$zone1"
echo "ok: automatic placement of a window that sleeps in WM_WINDOWPOSCHANGING (longest answer ${longest} ms)"

# 3. A window that sleeps in WM_GETMINMAXINFO is asked for its minimum, gets no
#    move and stays where it opened.
latency_during 8 minimum
sleep 0.5
"$WINE_BIN" "$e2e_build/tests/test_window_program.exe" --report "$(winpath "$report_c")" \
  --window "title=Sleeper C;x=1350;y=650;w=400;h=280;stall_minmax=$stall;show=normal" </dev/null >>"$e2e_dir/wine.log" 2>&1 &
e2e_pids+=($!)
wait_for "$report_c" 30 || fail "the third test window did not start"
opened_c="$(rect "$report_c")"
longest="$(longest_of minimum)"
check "during the stalled minimum the UI took ${longest} ms to answer" within "$longest" 200
sleep 1
check "the window that sleeps in WM_GETMINMAXINFO was moved: $(rect "$report_c")" is_at "$report_c" "$opened_c"
echo "ok: a window that sleeps in WM_GETMINMAXINFO stays at $(rect "$report_c") (longest answer ${longest} ms)"

# 4. Ctrl+Alt+Space moves the placed A (B has gone: each stalled window of a
#    batch costs one wait); --quit while A sleeps.
kill "$sleeper_b" 2>/dev/null
sleep 1
latency_during 3 expand
read -r ox oy < <(desktop_origin)
xdotool mousemove $((ox + 960)) $((oy + 1000)); sleep 0.2
xdotool key ctrl+alt+space
sleep 0.7
start=$(date +%s.%N)
timeout 60 "$WINE_BIN" "$exe" --quit </dev/null >/dev/null 2>&1
for _ in $(seq 1 600); do running || break; sleep 0.05; done
quit_ms=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%d", (b - a) * 1000 }')
echo "measured: --quit 0.7 s into the stalled expand ended Tessiva after ${quit_ms} ms"
check "--quit took ${quit_ms} ms" within "$quit_ms" 2000
# The probe stops once Tessiva's window has gone.
longest="$(longest_of expand)"
check "during the stalled expand the UI took ${longest} ms to answer" within "$longest" 200
# Its move reaches the sleeper once it wakes: the late drop had made it placed.
moved_a() { ! is_at "$report_a" "$zone2"; }
until_true 15 moved_a
check "Ctrl+Alt+Space did not move the window whose drop finished late" moved_a
echo "ok: Ctrl+Alt+Space moved the late-dropped window to $(rect "$report_a"); --quit took ${quit_ms} ms"

[ "$failures" -eq 0 ] || fail "$failures check(s) failed"
