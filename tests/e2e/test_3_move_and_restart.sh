#!/usr/bin/env bash
# Dragging the caption moves the main dialog; after closing and starting
# again it opens where it was left, at the same size.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

reset_registry
start_zelk_and_wait
read -r l t r b <<<"$MAIN_RECT"
read -r _ ct _ _ <<<"$(client_rect Zelk)"
# A point of the caption away from the icon and the close button.
x=$(( (l + r) / 2 )); y=$(( (t + ct) / 2 ))
dx=-180; dy=-150
xdotool mousemove $x $y; sleep 0.2
xdotool mousedown 1; sleep 0.2
for i in 1 2 3 4 5 6; do
  xdotool mousemove $(( x + dx * i / 6 )) $(( y + dy * i / 6 )); sleep 0.1
done
sleep 0.2
xdotool mouseup 1; sleep 0.5
moved=$(window_rect Zelk) || fail "the dialog went away while being dragged"
expected="$(( l + dx )) $(( t + dy )) $(( r + dx )) $(( b + dy ))"
[[ "$moved" == "$expected" ]] || fail "dragged to $moved, expected $expected"
keys Escape
wait_exit; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
[[ "$(placement CZelkDlg-Saved-Position)" == "${moved// /,},1,0" ]] || fail "stored '$(placement CZelkDlg-Saved-Position)'"

start_zelk_and_wait
[[ "$MAIN_RECT" == "$moved" ]] || fail "reopened at $MAIN_RECT, left at $moved"
screenshot reopened >/dev/null
keys Escape
wait_exit; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
echo "moved from $l $t $r $b to $moved; reopened there"
