#!/usr/bin/env bash
# Zelk opens its main dialog "Zelk" on the display, closes on Escape and
# exits with 0.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_zelk
wait_window '^Zelk$' >/dev/null || fail "no window named Zelk appeared"
sleep 0.5
screenshot zelk-open
xdotool key Escape
wait_exit "$ZELK_PID"; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
echo "Zelk opened and closed with exit code 0"
