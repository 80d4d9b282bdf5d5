#!/usr/bin/env bash
# The real tessiva.exe with Wine's own regedit and wordpad placed side by side
# by a preset that resizes neighbours together (gap 13): regedit's right edge
# is pulled 60 pixels out and then 200 back in 4-pixel steps, once at 30 ms
# and once at 8 ms per step (a 125 Hz mouse), at 96 and at 144 DPI. The
# pointer moves on while Tessiva writes wordpad; still, after each half of a
# drag the facing edges stand exactly one scaled gap (13, 20) apart, and
# regedit follows the pointer all the way back, so it stays resizable.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

join_shell_desktop

settings="$e2e_dir/settings.json"
watch="$e2e_dir/watch.txt"
cat >"$settings" <<'JSON'
{
  "schema": 3,
  "selected": "Together",
  "slots": ["Together", null, null, null, null, null, null, null, null],
  "placement": {"enabled": false, "overflow_target": [0.25, 0.25]},
  "layouts": {
    "Together": {
      "zones": [{"x": 0, "y": 0, "w": 0.5, "h": 1}, {"x": 0.5, "y": 0, "w": 0.5, "h": 1}],
      "margins": {"left": 5, "right": 5, "top": 10, "bottom": 10},
      "gap": 13,
      "together": true
    }
  }
}
JSON

set_dpi() {
  if [ "$1" = 96 ]; then
    "$WINE_BIN" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  else
    "$WINE_BIN" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  fi
  # A fresh server reads the DPI; the programs of the last round end with it.
  "$WINESERVER_BIN" -k </dev/null >/dev/null 2>&1 || true
  e2e_pids=()
  start_wine "$WINEPREFIX"
}
on_exit '"$WINE_BIN" reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f >/dev/null 2>&1'

# The facing edges of regedit (left) and wordpad (right): "regedit_right wordpad_x".
edges() {
  local rx ry rw rh wx wy ww wh
  read -r rx ry rw rh < <(rect RegEdit_RegEdit)
  read -r wx wy ww wh < <(rect WORDPADTOP)
  echo "$((rx + rw)) $wx"
}

# pull X Y STEP_SECONDS STEP_PX STEPS [STEP_PX STEPS]... — presses at (X, Y)
# on the desktop, then for each pair moves the pointer STEPS times by STEP_PX,
# STEP_SECONDS apart, all from one xdotool so that the steps keep their pace,
# rests 0.6 s with the button held and adds the edges to mid_edges; then
# releases.
pull() {
  local x=$1 y=$2 pace=$3 ox oy i args=(); shift 3
  read -r ox oy < <(desktop_origin)
  xdotool mousemove $((ox + x)) $((oy + y)) sleep 0.3 mousedown 1 sleep 0.4
  while [ $# -ge 2 ]; do
    args=()
    for i in $(seq 1 "$2"); do
      x=$((x + $1))
      args+=(mousemove $((ox + x)) $((oy + y)) sleep "$pace")
    done
    xdotool "${args[@]}"
    sleep 0.6
    mid_edges+=("$(edges)")
    shift 2
  done
  xdotool mouseup 1
  sleep 0.8
}

run_at() {
  local dpi=$1 gap=$2 rx ry rw rh wx right wx0 pace before mr mw
  set_dpi "$dpi"
  # Both reopen where they were last closed: start them at known places.
  "$WINE_BIN" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Applets\Regedit' /f >/dev/null 2>&1
  "$WINE_BIN" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Applets\Wordpad' /f >/dev/null 2>&1
  rm -f "$watch"
  start_watcher "$watch" RegEdit_RegEdit WORDPADTOP
  on_desktop regedit
  until_true 20 shown RegEdit_RegEdit || fail "regedit did not open"
  on_desktop "C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe"
  until_true 30 shown WORDPADTOP || fail "wordpad did not open"
  sleep 2
  on_desktop "$e2e_build/tessiva.exe" --tray --config "$(winpath "$settings")"
  sleep 10

  # Shift drags place wordpad (opened over regedit) into the right zone and
  # regedit into the left one.
  read -r rx ry rw rh < <(rect WORDPADTOP)
  drag $((rx + 150)) $((ry + 10)) 1400 500 shift
  read -r rx ry rw rh < <(rect RegEdit_RegEdit)
  drag $((rx + 150)) $((ry + 10)) 500 500 shift
  read -r right wx0 < <(edges)
  echo "dpi $dpi: placed regedit $(rect RegEdit_RegEdit), wordpad $(rect WORDPADTOP)"
  [ $((wx0 - right)) -eq "$gap" ] || fail "at $dpi DPI the placed windows stand $((wx0 - right)) apart, expected $gap"

  for pace in 0.030 0.008; do
    mid_edges=()
    before="$right"
    read -r rx ry rw rh < <(rect RegEdit_RegEdit)
    pull $((right - 2)) $((ry + rh / 2)) "$pace" 4 15 -4 50
    read -r right wx < <(edges)
    echo "dpi $dpi, ${pace}s steps: 60 out -> ${mid_edges[0]}, 200 back -> $right $wx"
    read -r mr mw <<<"${mid_edges[0]}"
    [ "$mr" -eq $((before + 60)) ] || fail "at $dpi DPI and ${pace}s steps regedit's edge went to $mr, expected $((before + 60))"
    [ $((mw - mr)) -eq "$gap" ] || fail "at $dpi DPI and ${pace}s steps, 60 out, the edges stand $((mw - mr)) apart, expected $gap"
    [ "$right" -eq $((before - 140)) ] || fail "at $dpi DPI and ${pace}s steps regedit ended at $right, expected $((before - 140))"
    [ $((wx - right)) -eq "$gap" ] || fail "at $dpi DPI and ${pace}s steps, 200 back, the edges stand $((wx - right)) apart, expected $gap"
  done
  echo "ok: at $dpi DPI the facing edges stay $gap apart at 30 ms and 8 ms steps"
}

run_at 96 13
run_at 144 20
