#!/usr/bin/env bash
# The system menu is the kit's popup menu, not the system's: Alt+Space, a
# click on the window icon and a right click on the caption open it, with the
# layered shadow 4 pixels larger to the right and below, collapsed (the
# expand strip with its chevron at the bottom, "About Zelk..." hidden).
# Alt+Space and the icon put it just inside the left frame at the top of the
# client area, the right click at the cursor; releasing that right button
# chooses nothing.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

# Checks the open menu: one kit popup with its upper-left corner at $1 $2, no
# system menu window, the shadow, and the collapsed strip. $3 names the row.
check_menu() {
  local want_x=$1 want_y=$2 row=$3 popup l t r b shot
  popup=$(wait_popup_settled) || fail "$row: no kit popup menu opened"
  read -r l t r b <<<"$popup"
  [[ -z "$(system_menus)" ]] || fail "$row: the system's own menu window is shown"
  [[ "$l $t" == "$want_x $want_y" ]] || fail "$row: menu at $l $t, expected $want_x $want_y"
  grep -qx "[0-9a-fA-F]* $l $t $(( r + 4 )) $(( b + 4 ))" <<<"$(shadow_windows)" ||
    fail "$row: no shadow window 4 pixels larger than the menu ($popup): $(shadow_windows)"
  shot=$(screenshot "menu-$row")
  # The shadow darkens what lies right of and below the menu.
  local face=$(office_xp_face) s
  for s in "$(( r + 1 )) $(( t + 10 ))" "$(( l + 10 )) $(( b + 1 ))"; do
    local -a p=($(pixel "$shot" $s)) f=($face)
    (( p[0] + p[1] + p[2] < f[0] + f[1] + f[2] - 30 )) || fail "$row: no shadow at ($s): ${p[*]}"
  done
  # The expand strip: SM_CYMENUCHECK high, directly above the bottom border
  # (1 pixel higher); its only dark pixels are the chevron in the middle.
  local h cx cols lo hi
  h=$(system_metrics | cut -f6)
  cx=$(( (l + r) / 2 ))
  cols=$(pixels dark-columns "$shot" $(( l + 1 )) $(( b - 2 - h )) $(( r - 1 )) $(( b - 2 )))
  read -r lo hi <<<"$cols"
  (( lo >= 0 && l + 1 + lo >= cx - 8 && l + 1 + hi <= cx + 8 )) ||
    fail "$row: no expand chevron alone in the bottom strip (dark columns $cols of $popup)"
}

reset_registry
start_zelk_and_wait
read -r wl wt wr wb <<<"$MAIN_RECT"
read -r cl ct cr cb <<<"$(client_rect Zelk)"
frame=$(system_metrics | cut -f2)

keys alt+space
check_menu $(( wl + frame )) "$ct" alt-space
keys Escape
wait_no_popup || fail "Escape did not close the menu"

# The window icon sits at the caption's left end.
click_at $(( wl + frame + 6 )) $(( (wt + ct) / 2 ))
check_menu $(( wl + frame )) "$ct" icon-click
keys Escape
wait_no_popup || fail "Escape did not close the menu"

# Right button down on the caption opens it at the cursor; the release leaves
# it open and chooses nothing.
x=$(( (wl + wr) / 2 )); y=$(( (wt + ct) / 2 ))
xdotool mousemove $x $y; sleep 0.2
xdotool mousedown 3; sleep 0.6
xdotool mouseup 3; sleep 0.6
check_menu $x $y caption-right-click
[[ "$(window_rect Zelk)" == "$MAIN_RECT" ]] || fail "the release changed the dialog"
keys Escape
wait_no_popup || fail "Escape did not close the menu"
sleep 0.3
[[ "$(window_rect Zelk)" == "$MAIN_RECT" ]] || fail "the dialog changed after the menu closed"
kill -0 "$ZELK_PID" 2>/dev/null || fail "Zelk ended"

keys Escape
wait_exit; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
echo "Alt+Space, the icon and the caption's right button open the collapsed kit menu with its shadow"
