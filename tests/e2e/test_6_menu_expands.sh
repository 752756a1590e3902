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

open_menu() {
  keys alt+space
  sleep 0.8  # the fade-in
  shows_collapsed "$(grab_menu "$1-collapsed")" || fail "$1: the menu did not open collapsed"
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

# The collapsed menu's rectangle, then Ctrl+Down.
keys alt+space
COLLAPSED=$(wait_popup_settled) || fail "no kit popup menu opened"
shows_collapsed "$(screenshot ctrl-down-collapsed)" || fail "ctrl-down: the menu did not open collapsed"
keys ctrl+Down
check_expanded ctrl-down

# Down until the strip is highlighted (its look changes), then Enter.
# Every step is quick: four seconds without a change of selection would
# expand the menu by itself.
keys alt+space
sleep 0.8
before=$(region_mean "$(grab_menu strip)" $(strip_rect))
found=0
for _ in $(seq 1 12); do
  keys Down
  shot=$(grab_menu strip)
  shows_grown "$shot" && fail "down-enter: the menu expanded before the strip was reached"
  if [[ "$(region_mean "$shot" $(strip_rect))" != "$before" ]]; then found=1; break; fi
done
(( found )) || fail "down-enter: Down never highlighted the expand strip"
keys Return
check_expanded down-enter

# Resting the mouse on the strip expands the menu within about a second. A
# Down just before restarts the four-second delay, so only the rest can have
# expanded it when it is looked at 1.6 seconds later.
keys alt+space
sleep 0.8
collapsed=$(grab_menu mouse-rest-collapsed)
keys Down
read -r l t r b <<<"$(strip_rect)"
xdotool mousemove $(( (l + r) / 2 )) $(( (t + b) / 2 ))
sleep 1.6
rested=$(grab_menu mouse-rest-1.6s)
shows_collapsed "$collapsed" || fail "mouse-rest: the menu did not open collapsed"
shows_grown "$rested" || fail "mouse-rest: not expanded 1.6 s after resting on the strip"
check_expanded mouse-rest
xdotool mousemove 2 2

# Without a key the menu stays collapsed for a while and then expands. The
# pictures are taken at their times and looked at afterwards.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
sleep_until() { local d=$(( $1 - $(now_ms) )); (( d > 0 )) && sleep "$(( d / 1000 )).$(printf %03d $(( d % 1000 )))"; }
keys alt+space
t0=$(now_ms)
sleep_until $(( t0 + 800 ))
early=$(grab_menu wait-0.8s)
sleep_until $(( t0 + 2500 ))
later=$(grab_menu wait-2.5s)
shows_collapsed "$early" || fail "wait: the menu did not open collapsed"
shows_collapsed "$later" || fail "wait: expanded long before the delay"
sleep_until $(( t0 + 5500 ))
check_expanded wait

keys Escape
wait_exit; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
