#!/usr/bin/env bash
# First start with nothing stored: the main dialog is centred on the work
# area, the Office XP face colour covers the dialog and the empty tab page
# container, OK is the default button (drawn in the bold font, with the
# focus), the size gripper exists but is hidden (the frame is not
# resizable), the common controls are initialised once the dialog is up, and
# nothing is stored in the registry until the dialog closes.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

reset_registry
start_zelk_and_wait
read -r l t r b <<<"$MAIN_RECT"
read -r _ _ _ _ _ _ wl wt wr wb < <(system_metrics | tr '\t' ' ')
(( l + r == wl + wr || l + r == wl + wr - 1 || l + r == wl + wr + 1 )) ||
  fail "not centred horizontally: window $MAIN_RECT, work area $wl $wt $wr $wb"
(( t + b == wt + wb || t + b == wt + wb - 1 || t + b == wt + wb + 1 )) ||
  fail "not centred vertically: window $MAIN_RECT, work area $wl $wt $wr $wb"

controls=$(zelk_controls Zelk)
echo "$controls"
read -r ol ot or ob <<<"$(control_rect Zelk 1)" || fail "no OK button"
read -r cl ct cr cb <<<"$(control_rect Zelk 2)" || fail "no Cancel button"
read -r tl tt tr tb <<<"$(control_rect Zelk 1000)" || fail "no tab page container"
grep -qP '^CTL\t1000\tQuarvel-TabPageContainer\t1\t' <<<"$controls" || fail "the container is not the kit's"
grep -qP '^CTL\t-?\d+\tQuarvel-SizeGripper\t0\t' <<<"$controls" || fail "no hidden size gripper"
# The container holds no page, so it has no visible tab strip of its own.
if grep -qP '^CTL\t\S+\tQuarvel-TabWindow\t1\t' <<<"$controls"; then fail "a tab strip is shown"; fi

shot=$(screenshot first-start)
face=$(office_xp_face)
read -r cl_ ct_ cr_ cb_ <<<"$(client_rect Zelk)"
# Points of the dialog face (between the container and the buttons, below the
# buttons, the bottom-right corner where a visible gripper would be) and of
# the container's middle and corners.
for pt in "$(( (tr + ol) / 2 )) $(( (ot + ob) / 2 ))" "$(( (ol + or) / 2 )) $(( cb + 20 ))" \
          "$(( cr_ - 3 )) $(( cb_ - 3 ))" "$(( (tl + tr) / 2 )) $(( (tt + tb) / 2 ))" \
          "$(( tl + 1 )) $(( tt + 1 ))" "$(( tr - 2 )) $(( tb - 2 ))"; do
  got=$(pixel "$shot" $pt)
  [[ "$got" == "$face" ]] || fail "pixel ($pt) is $got, not the Office XP face $face"
done

# The default button's text is bold (no stroke one pixel thin), Cancel's is not.
read -r _ okThin _ <<<"$(pixels runs "$shot" $(( ol + 6 )) $(( ot + 5 )) $(( or - 6 )) $(( ob - 5 )))"
read -r n cancelThin _ <<<"$(pixels runs "$shot" $(( cl + 6 )) $(( ct + 5 )) $(( cr - 6 )) $(( cb - 5 )))"
(( n > 0 && okThin == 0 && cancelThin > 0 )) ||
  fail "OK is not drawn as the default button (thin strokes: OK $okThin, Cancel $cancelThin)"

# The common controls are initialised once the dialog is up (their library
# is loaded then, not at the program's start).
# (once the dialog's message loop first finds its queue empty: within a few
# seconds on a busy machine).
comctl=0
for _ in $(seq 1 50); do
  zelk_modules | grep -qiP '^MOD\tcomctl32\.dll$' && { comctl=1; break; }
  sleep 0.1
done
(( comctl )) || fail "the common controls were not initialised"
if placement CZelkDlg-Saved-Position >/dev/null; then fail "a placement is stored before the first close"; fi
keys Escape
wait_exit; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
echo "first start: centred, Office XP face, OK default, gripper hidden, nothing stored before the close"
