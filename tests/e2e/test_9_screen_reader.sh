#!/usr/bin/env bash
# A screen reader in another process reads Zelk's system menu through MSAA
# and follows its WinEvents (tools/acc-inspect): Alt+Space raises the start
# of the sequence and of the popup and moves the focus to the first item it
# can take; the items read with their names, roles, shortcuts and states
# (Restore, Minimize and Maximize unavailable, "About Zelk..." hidden in the
# collapsed menu) and the expand button at the foot; Down moves the focus
# with its event; the expand button's default action shows "About Zelk...",
# whose default action opens the About dialog. The same reader then reads
# the tab strips and push buttons of the gallery's dialog and switches a tab.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
: "${ACC_INSPECT:?}" "${GALLERY_EXE:?}"

inspect() { wine "$ACC_INSPECT" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
EVENTS="$E2E_OUT/events.txt"

# Waits until the events file has a line matching $1.
wait_event() {
  for _ in $(seq 1 50); do
    grep -qE "$1" "$EVENTS" && return 0
    sleep 0.2
  done
  return 1
}

reset_registry
start_zelk_and_wait

# Written as it comes (a filter in between would hold the lines back).
: >"$EVENTS"
# (appended, so that emptying the file between attempts starts it over)
wine "$ACC_INSPECT" events --seconds 60 </dev/null >>"$EVENTS" 2>/dev/null &
LISTENER_PID=$!
trap 'kill $LISTENER_PID 2>/dev/null; e2e_cleanup' EXIT
wait_event '^listening' || fail "the event listener did not start"

# The menu expands by itself after a quiet spell: the collapsed tree is read
# right after opening, and opening is tried again when that was too late.
TREE=""
for attempt in 1 2 3; do
  : >"$EVENTS"
  keys alt+space
  wait_popup_settled >/dev/null || fail "Alt+Space opened no kit menu"
  TREE=$(inspect tree --role menupopup)
  grep -q 'pushbutton "Expand"' <<<"$TREE" && break
  echo "attempt $attempt: the menu had expanded before it was read"
  keys Escape
  wait_no_popup || fail "Escape did not close the menu"
  TREE=""
done
[[ -n "$TREE" ]] || fail "the collapsed menu could not be read in time"
echo "$TREE" >"$E2E_OUT/tree-collapsed.txt"

wait_event '^event menustart' || fail "no menu-start event"
wait_event '^event menupopupstart .* 0 menupopup' || fail "no popup-start event"
wait_event '^event focus .*child=2 : 2 menuitem "Move" \[focused' || fail "no focus event for the first item"

expect_line() {
  grep -qF -- "$1" <<<"$TREE" || fail "the tree has no line with: $1"
}
expect_line '0 menupopup ""'
expect_line '1 menuitem "Restore" [unavailable'
expect_line '2 menuitem "Move" [focused,hottracked,focusable]'
expect_line 'key="M" action="Execute"'
expect_line '4 menuitem "Minimize" [unavailable'
expect_line '5 menuitem "Maximize" [unavailable'
expect_line 'menuitem "Close" [default,focusable]'
expect_line 'desc="Alt+F4"'
expect_line 'separator ""'
expect_line 'menuitem "About Zelk..." [invisible'
expect_line 'pushbutton "Expand" [focusable]'

keys Down
wait_event '^event focus .*child=3 : 3 menuitem "Size" \[focused' || fail "Down raised no focus event for Size"

out=$(inspect do --role menupopup --name Expand) || fail "the expand button's action failed: $out"
wait_event '^event reorder' || fail "expanding raised no reorder event"
sleep 0.5
TREE=$(inspect tree --role menupopup)
echo "$TREE" >"$E2E_OUT/tree-expanded.txt"
grep -q 'pushbutton "Expand"' <<<"$TREE" && fail "the expand button is still there"
# Enter on the expand button moves on to the first item it showed.
expect_line 'menuitem "About Zelk..." [focused,hottracked,focusable] @'

out=$(inspect do --role menupopup --name "About Zelk...") || fail "the action of About Zelk... failed: $out"
wait_window "About Zelk" >/dev/null || fail "the About dialog did not open"
wait_no_popup || fail "the menu is still open"
wait_event '^event menuend' || fail "no menu-end event"
keys Escape
wait_window_gone "About Zelk" || fail "the About dialog did not close"
echo "read the system menu from another process:"
cat "$E2E_OUT/tree-collapsed.txt"

# --- the gallery's tab strips and push buttons -------------------------------
wine "$GALLERY_EXE" </dev/null >"$E2E_OUT/gallery.out" 2>&1 &
GALLERY_PID=$!
trap 'kill $LISTENER_PID $GALLERY_PID 2>/dev/null; e2e_cleanup' EXIT
# (the window lister knows Zelk's windows only: the reader looks itself)
TREE=""
for _ in $(seq 1 40); do
  TREE=$(inspect tree --title "Quarvel gallery" --deep 1) && break
  sleep 0.25
done
grep -q 'pagetablist' <<<"$TREE" || fail "the gallery did not open"
echo "$TREE" >"$E2E_OUT/tree-gallery.txt"
expect_line 'pagetablist ""'
expect_line 'pagetab "Mailings" [selected,selectable]'
expect_line 'pagetab "Insert" [selectable] @'
expect_line 'pagetab "Developer" [invisible,selectable] action="Switch"'
expect_line 'pagetab "Locked" [unavailable,selectable]'
expect_line 'pushbutton "Next" [] @'
expect_line 'pushbutton "Tabs" [haspopup]'
expect_line 'propertypage "Page two"'
expect_line 'pushbutton "Normal" [focusable] @'
expect_line 'pushbutton "Disabled" [unavailable,focusable]'
expect_line 'buttonmenu "Menu" [focusable,haspopup]'
expect_line 'checkbutton "Check" [checked,focusable]'
expect_line 'radiobutton "Radio" [checked,focusable]'
out=$(inspect do --title "Quarvel gallery" --deep 1 --name Insert) || fail "switching to Insert failed: $out"
sleep 0.5
TREE=$(inspect tree --title "Quarvel gallery" --deep 1)
expect_line 'pagetab "Insert" [selected,selectable]'
expect_line 'pagetab "Mailings" [selectable]'
kill $GALLERY_PID 2>/dev/null
