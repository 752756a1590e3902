#!/usr/bin/env bash
# Choosing "About Zelk..." in the kit's system menu, by key (Up from the first
# item of the expanded menu reaches the last one, then Enter) and by a click,
# opens "About Zelk" in the Office XP face over the disabled main dialog.
# Closing it stores CAboutDlg-Saved-Position. Once chosen, the item is no
# longer rarely used: the menu opens expanded for the rest of the run. After a
# restart (the command statistics are never saved) it opens collapsed again.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

strip_h=$(system_metrics | cut -f6)
grow=$(( 2 + 23 - strip_h ))
face=$(office_xp_face)

# Waits for the About dialog over the disabled main dialog; checks its face,
# closes it with $2 ("escape" or "ok") and checks what it stored.
check_about() {
  local row=$1 how=$2 about
  about=$(wait_window "About Zelk") || fail "$row: the About dialog did not open"
  sleep 0.4
  [[ -z "$(kit_popups)" ]] || fail "$row: the menu is still open"
  local list; list=$(zelk_windows)
  awk -F'\t' '$4 == 1 && $8 == "Zelk" && $5 == 0 { found = 1 } END { exit !found }' <<<"$list" ||
    fail "$row: the main dialog is not disabled under the About dialog"
  # The About dialog lies above the main dialog (the listing is topmost first).
  awk -F'\t' '$4 == 1 && ($8 == "Zelk" || $8 == "About Zelk") { print $8; exit }' <<<"$list" | grep -qx "About Zelk" ||
    fail "$row: the About dialog is not above the main dialog"
  local shot; shot=$(screenshot "$row-about")
  local -a ok; read -r -a ok <<<"$(control_rect "About Zelk" 1)" || fail "$row: About has no OK button"
  [[ "$(pixel "$shot" $(( ok[0] - 6 )) $(( ok[3] + 4 )))" == "$face" ]] || fail "$row: About is not in the Office XP face"
  case $how in
    escape) keys Escape ;;
    ok) click_at $(( (ok[0] + ok[2]) / 2 )) $(( (ok[1] + ok[3]) / 2 )) ;;
  esac
  wait_window_gone "About Zelk" || fail "$row: the About dialog did not close"
  window_rect Zelk 1 >/dev/null || fail "$row: the main dialog is not enabled again"
  [[ "$(placement CAboutDlg-Saved-Position)" == "${about// /,},1,0" ]] ||
    fail "$row: stored '$(placement CAboutDlg-Saved-Position)' for About at $about"
  echo "$row: About at $about, stored"
}

reset_registry
start_zelk_and_wait

keys alt+space
collapsed=$(wait_popup_settled) || fail "no kit popup menu opened"
keys ctrl+Down
expanded=$(wait_popup_settled) || fail "the menu closed"
(( $(rect_field "$expanded" 3) - $(rect_field "$collapsed" 3) == grow )) || fail "not expanded: $collapsed -> $expanded"
keys Up Return
check_about by-key escape

# Chosen once, About is no longer rarely used: the menu opens expanded.
keys alt+space
reopened=$(wait_popup_settled) || fail "the menu did not open again"
[[ "$reopened" == "$expanded" ]] || fail "the menu opened as $reopened, not expanded as $expanded"
read -r l t r b <<<"$reopened"
# The last row, "About Zelk...": the bottom border and 11 pixels up.
click_at $(( l + 50 )) $(( b - 13 ))
check_about by-click ok

keys Escape
wait_exit; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
reg_key_exists 'HKCU\Software\Zelk\Zelk\Quarvel' && fail "the command profile's state was written"

start_zelk_and_wait
keys alt+space
again=$(wait_popup_settled) || fail "no kit popup menu after the restart"
[[ "$again" == "$collapsed" ]] || fail "after a restart the menu opened as $again, not collapsed as $collapsed"
keys Escape
wait_no_popup || fail "Escape did not close the menu"
keys Escape
wait_exit; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
echo "after a restart the menu opens collapsed again"
