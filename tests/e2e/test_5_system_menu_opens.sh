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

# Opens the menu with the command "$2"... and checks it: one kit popup with
# its upper-left corner at $WANT_X $WANT_Y, no system menu window, the
# shadow, and the collapsed strip. $1 names the row. The look at the strip
# must be over before the menu expands by itself (2: too late to tell).
check_menu() {
  local row=$1; shift
  open_menu_quick "$@" || return 2
  [[ -n "$MENU_RECT" ]] || fail "$row: no kit popup menu opened: $(zelk_windows)"
  local l t r b
  read -r l t r b <<<"$MENU_RECT"
  local shot; shot=$(grab "menu-$row" $(( l - 2 )) $(( t - 2 )) $(( r + 20 )) $(( b + 20 )))
  in_time "$MENU_KEY_MS" || return 2
  [[ -z "$SYSTEM_MENU_SHOWN" ]] || fail "$row: the system's own menu window is shown"
  [[ "$l $t" == "$WANT_X $WANT_Y" ]] || fail "$row: menu at $l $t, expected $WANT_X $WANT_Y"
  [[ "$SHADOW_RECT" == "$l $t $(( r + 4 )) $(( b + 4 ))" ]] ||
    fail "$row: no shadow window 4 pixels larger than the menu ($MENU_RECT): '$SHADOW_RECT'"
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
    fail "$row: no expand chevron alone in the bottom strip (dark columns $cols of $MENU_RECT)"
  echo "$row: menu $MENU_RECT, shadow $SHADOW_RECT"
}

close_menu() {
  keys Escape
  wait_no_popup || fail "Escape did not close the menu"
}

reset_registry
start_zelk_and_wait
read -r wl wt wr wb <<<"$MAIN_RECT"
read -r cl ct cr cb <<<"$(client_rect Zelk)"
frame=$(system_metrics | cut -f2)

WANT_X=$(( wl + frame )); WANT_Y=$ct
retry_slow check_menu alt-space keys alt+space
close_menu

# The window icon sits at the caption's left end.
retry_slow check_menu icon-click click_at $(( wl + frame + 6 )) $(( (wt + ct) / 2 ))
close_menu

# Right button down on the caption opens it at the cursor; the release leaves
# it open and chooses nothing.
WANT_X=$(( (wl + wr) / 2 )); WANT_Y=$(( (wt + ct) / 2 ))
right_click() {
  xdotool mousemove $WANT_X $WANT_Y; sleep 0.2
  xdotool mousedown 3; sleep 0.3
  xdotool mouseup 3
}
retry_slow check_menu caption-right-click right_click
[[ "$(window_rect Zelk)" == "$MAIN_RECT" ]] || fail "the release changed the dialog"
[[ -n "$(kit_popups)" ]] || fail "the menu closed after the release"
close_menu
sleep 0.3
[[ "$(window_rect Zelk)" == "$MAIN_RECT" ]] || fail "the dialog changed after the menu closed"
kill -0 "$ZELK_PID" 2>/dev/null || fail "Zelk ended"

keys Escape
wait_exit; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
echo "Alt+Space, the icon and the caption's right button open the collapsed kit menu with its shadow"
