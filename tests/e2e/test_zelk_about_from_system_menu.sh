#!/usr/bin/env bash
# Alt+Space opens the main dialog's system menu (its last item is
# "About Zelk...", see the screenshot e2e-zelk-sysmenu.png); the About command
# (WM_COMMAND 57664, as the menu delivers it) opens the modal About dialog;
# Escape closes the About dialog and then Zelk, which exits with 0.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

start_zelk
wait_window '^Zelk$' >/dev/null || fail "no window named Zelk appeared"
sleep 0.5

before=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
xdotool key alt+space
sleep 1
after=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
screenshot zelk-sysmenu
(( after > before )) || fail "Alt+Space opened no menu"
xdotool key Escape
sleep 0.5

post_command Zelk 57664 || fail "could not send the About command"
wait_window '^About Zelk$' >/dev/null || fail "the About dialog did not open"
sleep 0.5
screenshot zelk-about

xdotool key Escape
wait_window_gone '^About Zelk$' || fail "Escape did not close the About dialog"
wait_window '^Zelk$' >/dev/null || fail "the main dialog went away with the About dialog"
xdotool key Escape
wait_exit "$ZELK_PID"; rc=$?
[[ $rc == 0 ]] || fail "Zelk ended with exit code $rc"
echo "system menu, About dialog and exit code 0 as expected"
