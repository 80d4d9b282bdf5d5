#!/usr/bin/env bash
# The real tessiva.exe under Wine: a bad command line prints the usage line on
# standard error and exits with status 2; --help exits 0 without the hidden
# clean-up option.
set -uo pipefail
build="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/desktop.sh"
exe="$build/tessiva.exe"
fail() { echo "FAIL: $*"; exit 1; }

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
