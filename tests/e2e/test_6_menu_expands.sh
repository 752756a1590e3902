#!/usr/bin/env bash
# The collapsed system menu expands, as rows: Ctrl+Down; Down until the expand
# strip is highlighted, then Enter; resting the mouse on the strip (about a
# second); waiting without a key (four seconds). Each time the menu keeps its
# corner and grows by a separator (2 pixels) and the "About Zelk..." row (23)
# less the strip (SM_CYMENUCHECK), and the strip is gone.
#
# The auto-expansion after four seconds is never far away, so what happens
# within a row is watched through screenshots (fast) and the window listing
# (slow) is only read once a row's outcome is settled.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

strip_h=$(system_metrics | cut -f6)
grow=$(( 2 + 23 - strip_h ))
face=$(office_xp_face)

# The strip of the collapsed menu: "l t r b".
strip_rect() {
  local -a m=($COLLAPSED)
  echo "$(( m[0] + 1 )) $(( m[3] - 2 - strip_h )) $(( m[2] - 1 )) $(( m[3] - 2 ))"
}

# True when the screenshot $1 shows the menu collapsed: its only dark pixels
# in the strip are the chevron in the middle, and below it lies the dialog.
shows_collapsed() {
  local -a m=($COLLAPSED) cols
  read -r -a cols <<<"$(pixels dark-columns "$1" $(strip_rect))"
  local cx=$(( (m[0] + m[2]) / 2 - m[0] - 1 ))
  (( cols[0] >= 0 && cols[0] >= cx - 8 && cols[1] <= cx + 8 )) &&
    [[ "$(pixel "$1" $(( m[0] + 5 )) $(( m[3] + 6 )))" == "$face" ]]
}

# True when the screenshot $1 shows the menu grown below the collapsed one.
shows_grown() {
  local -a m=($COLLAPSED)
  [[ "$(pixel "$1" $(( m[0] + 5 )) $(( m[3] + 6 )))" != "$face" ]]
}

# A quick picture of the menu's neighbourhood.
grab_menu() {
  local -a m=($COLLAPSED)
  grab "$1" $(( m[0] - 2 )) $(( m[1] - 2 )) $(( m[2] + 40 )) $(( m[3] + 60 ))
}

check_expanded() {
  local row=$1 expanded
  expanded=$(wait_popup_settled) || fail "$row: the menu closed"
  local -a c=($COLLAPSED) e=($expanded)
  [[ "${e[0]} ${e[1]} ${e[2]}" == "${c[0]} ${c[1]} ${c[2]}" ]] || fail "$row: menu moved from $COLLAPSED to $expanded"
  (( e[3] - c[3] == grow )) || fail "$row: the menu grew by $(( e[3] - c[3] )), not $grow ($COLLAPSED -> $expanded)"
  local shot cols cx
  shot=$(screenshot "$row-expanded")
  # Where the strip was, the bottom row now holds text from the icon column on.
  read -r -a cols <<<"$(pixels dark-columns "$shot" $(( e[0] + 1 )) $(( e[3] - 2 - strip_h )) $(( e[2] - 1 )) $(( e[3] - 2 )))"
  cx=$(( (e[0] + e[2]) / 2 - e[0] - 1 ))
  (( cols[0] >= 0 && cols[0] < cx - 8 )) || fail "$row: the bottom row shows no text (dark columns ${cols[*]})"
  keys Escape
  wait_no_popup || fail "$row: Escape did not close the menu"
  echo "$row: $COLLAPSED -> $expanded"
}

reset_registry
start_zelk_and_wait

# Each row answers 2 when the machine was too slow to look in time (see
# open_menu_quick) or the menu expanded by itself earlier than the row could
# tell apart from a fault; it is then tried again, and three such attempts
# fail.

# The collapsed menu's rectangle, then Ctrl+Down.
row_ctrl_down() {
  open_menu_quick keys alt+space || return 2
  [[ -n "$MENU_RECT" ]] || fail "ctrl-down: no kit popup menu opened"
  COLLAPSED=$MENU_RECT
  local shot; shot=$(grab_menu ctrl-down-collapsed)
  in_time "$MENU_KEY_MS" || return 2
  shows_collapsed "$shot" || fail "ctrl-down: the menu did not open collapsed"
  keys ctrl+Down
  check_expanded ctrl-down
}

# Down until the strip is highlighted (its look changes), then Enter. Every
# Down restarts the four seconds.
row_down_enter() {
  local tk shot first before now
  tk=$(now_ms)
  keys alt+space
  sleep 0.8
  first=$(grab_menu strip-0)
  before=$(region_mean "$first" $(strip_rect))
  # Between two Downs only the quick look at the strip is made: every Down
  # must come well within four seconds of the one before.
  for i in $(seq 1 12); do
    tk=$(now_ms)
    keys Down
    shot=$(grab_menu "strip-$i")
    in_time "$tk" || return 2
    now=$(region_mean "$shot" $(strip_rect))
    [[ "$now" == "$before" ]] && continue
    # On a busy machine the menu may have reached its four seconds before
    # the key arrived: that attempt cannot tell.
    shows_grown "$shot" && return 2
    shows_collapsed "$first" || fail "down-enter: the menu did not open collapsed"
    keys Return
    check_expanded down-enter
    return 0
  done
  fail "down-enter: Down never highlighted the expand strip"
}

# Resting the mouse on the strip expands the menu within about a second. A
# Down just before restarts the four seconds, so only the rest can have
# expanded it when it is looked at 1.6 seconds later.
row_mouse_rest() {
  local tk collapsed rested l t r b
  tk=$(now_ms)
  keys alt+space
  sleep 0.8
  collapsed=$(grab_menu mouse-rest-collapsed)
  in_time "$tk" || return 2
  tk=$(now_ms)
  keys Down
  read -r l t r b <<<"$(strip_rect)"
  xdotool mousemove $(( (l + r) / 2 )) $(( (t + b) / 2 ))
  sleep 1.6
  rested=$(grab_menu mouse-rest-1.6s)
  in_time "$tk" || { xdotool mousemove 2 2; return 2; }
  shows_collapsed "$collapsed" || fail "mouse-rest: the menu did not open collapsed"
  shows_grown "$rested" || fail "mouse-rest: not expanded 1.6 s after resting on the strip"
  check_expanded mouse-rest
  xdotool mousemove 2 2
}

# Without a key the menu stays collapsed for a while and then expands. The
# pictures are taken at their times and looked at afterwards.
row_wait() {
  local tk early later
  tk=$(now_ms)
  keys alt+space
  sleep_until $(( tk + 800 ))
  early=$(grab_menu wait-0.8s)
  sleep_until $(( tk + 2500 ))
  later=$(grab_menu wait-2.5s)
  in_time "$tk" || return 2
  shows_collapsed "$early" || fail "wait: the menu did not open collapsed"
  shows_collapsed "$later" || return 2  # expanded early, or too slow to tell
  sleep_until $(( tk + 5500 ))
  check_expanded wait
}

retry_slow row_ctrl_down
retry_slow row_down_enter
retry_slow row_mouse_rest
retry_slow row_wait

keys Escape
wait_exit; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
