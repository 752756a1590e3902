#!/usr/bin/env bash
# Zelk opens its window "Zelk" on the display, closes on Escape and exits with 0.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_zelk
wid=$(wait_window '^Zelk$') || fail "no window named Zelk appeared"
import -window root "$BUILD_DIR/e2e-zelk-open.png" 2>/dev/null || true
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.3
xdotool key --window "$wid" Escape
wait_exit "$ZELK_PID"; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
echo "Zelk opened and closed with exit code 0"
