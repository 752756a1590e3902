#!/usr/bin/env bash
# Every way of closing the main dialog, as rows: Escape, Enter (the default
# button), a click on Cancel, and Close chosen in the kit's system menu. Each
# ends the process with exit code 0 and stores the window's last rectangle,
# shown normally, as six numbers under CZelkDlg-Saved-Position.
set -uo pipefail
source "$(dirname "$0")/lib.sh"

close_by() {
  local r
  case $1 in
    escape) keys Escape ;;
    enter) keys Return ;;
    cancel)
      r=$(control_rect Zelk 2) || fail "no Cancel button"
      read -r l t rr b <<<"$r"
      click_at $(( (l + rr) / 2 )) $(( (t + b) / 2 ))
      ;;
    menu-close)
      keys alt+space
      wait_popup_settled >/dev/null || fail "Alt+Space opened no kit menu"
      keys c
      ;;
  esac
}

for way in escape enter cancel menu-close; do
  reset_registry
  start_zelk_and_wait
  rect=$MAIN_RECT
  close_by $way
  wait_exit; rc=$?
  [[ $rc == 0 ]] || fail "$way: Zelk ended with exit code $rc"
  stored=$(placement CZelkDlg-Saved-Position) || fail "$way: no placement stored"
  [[ "$stored" =~ ^-?[0-9]+,-?[0-9]+,-?[0-9]+,-?[0-9]+,[0-9]+,[0-9]+$ ]] || fail "$way: stored '$stored' is not six numbers"
  [[ "$stored" == "${rect// /,},1,0" ]] || fail "$way: stored '$stored' for the window at $rect"
  echo "$way: exit code 0, stored $stored"
done
