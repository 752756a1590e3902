#!/usr/bin/env bash
# Stored placements that cannot be used as they stand, as rows: too few
# numbers, not numbers at all, an inverted rectangle, a rectangle far off
# every monitor, and usable rectangles with a hidden or a minimised show
# command. Each time the main dialog comes up visible and reachable (its
# caption on the work area), takes the keyboard, and the next close writes a
# valid placement: its rectangle, shown normally.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

read -r _ _ _ _ _ _ wl wt wr wb < <(system_metrics | tr '\t' ' ')
usable="300,200,786,550"

while IFS='|' read -r row stored expect; do
  reset_registry
  set_placement CZelkDlg-Saved-Position "$stored"
  start_zelk_and_wait
  read -r l t r b <<<"$MAIN_RECT"
  (( r > l && b > t )) || fail "$row: empty window $MAIN_RECT"
  # The caption strip can be grabbed: its top rows and 40 pixels of it lie
  # on the work area.
  (( t >= wt && t + 10 <= wb && (r < wr ? r : wr) - (l > wl ? l : wl) >= 40 )) ||
    fail "$row: window at $MAIN_RECT cannot be reached on the work area $wl $wt $wr $wb"
  if [[ -n "$expect" ]]; then
    [[ "$MAIN_RECT" == "${expect//,/ }" ]] || fail "$row: opened at $MAIN_RECT, not at the stored $expect"
  fi
  # What a person sees: the dialog's face where the window is.
  read -r cl ct cr cb <<<"$(client_rect Zelk)"
  wait_pixel "$row" $(( cr - 3 )) $(( cb - 3 )) "$(office_xp_face)" || fail "$row: the dialog is not painted"
  keys Escape
  wait_exit; rc=$?
  [[ $rc == 0 ]] || fail "$row: Zelk ended with exit code $rc"
  now=$(placement CZelkDlg-Saved-Position) || fail "$row: nothing stored at the close"
  [[ "$now" == "${MAIN_RECT// /,},1,0" ]] || fail "$row: stored '$now' for the window at $MAIN_RECT"
  echo "$row: '$stored' -> window $MAIN_RECT, stored $now"
done <<ROWS
too-few-numbers|1,2,3|
not-numbers|abc|
inverted|786,550,300,200,1,0|
far-off-screen|5000,5000,5486,5350,1,0|
hidden|$usable,0,0|$usable
minimised|$usable,2,0|$usable
ROWS
