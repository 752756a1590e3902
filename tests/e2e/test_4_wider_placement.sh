#!/usr/bin/env bash
# A stored placement wider and taller than the template: OK and Cancel keep
# their distance from the client area's right and top edges and their size,
# the tab page container keeps its place and size, and the face colour fills
# the larger client area.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

# Controls of window $1 relative to its client area: "id dx-left top dx-right w h" lines.
layout() {
  local -a c; read -r -a c <<<"$(client_rect Zelk)" || return 1
  zelk_controls Zelk | awk -F'\t' -v cl="${c[0]}" -v ct="${c[1]}" -v cr="${c[2]}" '
    $1 == "CTL" && ($2 == 1 || $2 == 2 || $2 == 1000) {
      split($5, r, " "); print $2, r[1] - cl, r[2] - ct, cr - r[3], r[3] - r[1], r[4] - r[2] }' | sort
}

reset_registry
start_zelk_and_wait
base=$(layout) || fail "no layout of the template"
read -r l t r b <<<"$MAIN_RECT"
keys Escape
wait_exit || fail "Zelk did not close"

wider="$(( l - 100 )) $(( t - 50 )) $(( r + 100 )) $(( b + 30 ))"
reset_registry
set_placement CZelkDlg-Saved-Position "${wider// /,},1,0"
start_zelk_and_wait
[[ "$MAIN_RECT" == "$wider" ]] || fail "opened at $MAIN_RECT, stored $wider"
now=$(layout)
echo "template:"; echo "$base"; echo "wider:"; echo "$now"
for id in 1 2; do
  read -r _ _ bt br bw bh <<<"$(grep "^$id " <<<"$base")"
  read -r _ _ nt nr nw nh <<<"$(grep "^$id " <<<"$now")"
  [[ "$bt $br $bw $bh" == "$nt $nr $nw $nh" ]] ||
    fail "button $id: top, right distance, size were $bt $br $bw $bh, now $nt $nr $nw $nh"
done
read -r _ bl bt _ bw bh <<<"$(grep "^1000 " <<<"$base")"
read -r _ nl nt _ nw nh <<<"$(grep "^1000 " <<<"$now")"
[[ "$bl $bt $bw $bh" == "$nl $nt $nw $nh" ]] || fail "container moved or resized: $bl $bt $bw $bh, now $nl $nt $nw $nh"

shot=$(screenshot wider)
face=$(office_xp_face)
read -r cl ct cr cb <<<"$(client_rect Zelk)"
read -r tl tt tr tb <<<"$(control_rect Zelk 1000)"
read -r ol ot or ob <<<"$(control_rect Zelk 2)"
for pt in "$(( (tr + ol) / 2 )) $(( (tt + tb) / 2 ))" "$(( cr - 3 )) $(( cb - 3 ))" "$(( (ol + or) / 2 )) $(( ob + 10 ))"; do
  [[ "$(pixel "$shot" $pt)" == "$face" ]] || fail "pixel ($pt) is $(pixel "$shot" $pt), not the face $face"
done
keys Escape
wait_exit; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
[[ "$(placement CZelkDlg-Saved-Position)" == "${wider// /,},1,0" ]] || fail "stored '$(placement CZelkDlg-Saved-Position)'"
echo "wider placement laid out as anchored"
