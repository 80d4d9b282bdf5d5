#!/usr/bin/env bash
# The real tessiva.exe under Wine: a bad command line prints the usage line on
# standard error and exits with status 2; --help exits 0 without the hidden
# clean-up option. Settings that cannot be loaded show the error box, which
# names the file; the file stays as it was and the program exits with status 1.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
exe="$e2e_build/tessiva.exe"

check_refused() {
  local err rc
  err="$("$WINE_BIN" "$exe" "$@" 2>&1 >/dev/null </dev/null)"; rc=$?
  [ "$rc" -eq 2 ] || fail "$* exited $rc, expected 2"
  grep -q '^usage: tessiva' <<<"$err" || fail "$* printed no usage line: $err"
  echo "ok: $* -> 2"
}
check_refused --no-such-option
check_refused --config
check_refused --cleanup-setup 1 2
check_refused stray

out="$("$WINE_BIN" "$exe" --help 2>/dev/null </dev/null)"; rc=$?
[ "$rc" -eq 0 ] || fail "--help exited $rc"
grep -q -- '--config PATH' <<<"$out" || fail "--help lacks --config"
if grep -q -- 'cleanup' <<<"$out"; then fail "--help shows the hidden option"; fi
echo "ok: --help"

# Outside a virtual desktop each shown Wine window is an X window; the main
# window is never shown when the settings fail, so a shown "Tessiva" is the box.
box_shown() { xdotool search --onlyvisible --name '^Tessiva$' >/dev/null 2>&1; }

# refused_at_start CONFIG SENTENCE... — starts Tessiva on CONFIG and expects
# the box with each SENTENCE, then presses its OK button and expects exit
# status 1.
refused_at_start() {
  local config="$1" sentence pid rc texts x y w h shown; shift
  "$WINE_BIN" "$exe" --config "$(winpath "$config")" </dev/null >>"$e2e_dir/wine.log" 2>&1 &
  pid=$!; e2e_pids+=("$pid")
  until_true 60 box_shown || fail "no error box for $config"
  texts="$(probe --texts)"
  grep -qF 'Your saved settings could not be loaded. They have been left unchanged.' <<<"$texts" ||
    fail "the box for $config lacks its first line: $texts"
  for sentence in "$@"; do
    grep -qF -- "$sentence" <<<"$texts" || fail "the box for $config does not say: $sentence; it shows: $texts"
  done
  read -r x y w h shown < <(probe --find OK)
  [ "${shown:-0}" = 1 ] || fail "the box for $config has no OK button to press"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)); sleep 0.2; xdotool click 1
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"; rc=$?
  [ "$rc" -eq 1 ] || fail "start-up on $config exited $rc, expected 1"
}

q=$'\xE2\x80\x9C' p=$'\xE2\x80\x9D'
mkdir -p "$e2e_dir/twice"
twice="$e2e_dir/twice/settings.json"
printf '%s' '{"schema": 3, "selected": "Work", "slots": ["Work", null, null, null, null, null, null, null, null],
 "layouts": {"Work": {"zones": [{"x": 0, "y": 0, "w": 1, "h": 1}], "margins": {"left": 1, "right": 1, "top": 1, "bottom": 1}, "gap": 1},
             "Work": {"zones": [{"x": 0, "y": 0, "w": 0.5, "h": 1}], "margins": {"left": 2, "right": 2, "top": 2, "bottom": 2}, "gap": 2}}}' \
  >"$twice"
cp "$twice" "$e2e_dir/twice.orig"
refused_at_start "$twice" "The settings file names the preset ${q}Work${p} twice." \
  "The settings file is ${q}$(winpath "$twice")${p}."
cmp -s "$twice" "$e2e_dir/twice.orig" || fail "the settings file naming a preset twice was changed"
[ "$(ls -A "$e2e_dir/twice")" = settings.json ] || fail "start-up left files beside the settings: $(ls -A "$e2e_dir/twice")"
echo "ok: a settings file naming a preset twice is refused at start-up and left as it was"

folder="$e2e_dir/folder.json"
mkdir -p "$folder"
refused_at_start "$folder" "The settings path ${q}$(winpath "$folder")${p} names a folder, not a file."
[ -d "$folder" ] && [ -z "$(ls -A "$folder")" ] || fail "the folder named by --config was changed"
echo "ok: --config naming a folder is refused with a sentence naming it"
