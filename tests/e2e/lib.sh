# Shared helpers of the end-to-end tests (sourced, not a test by itself).
#
# The tests run inside a winrun session (make test): DISPLAY and WINEPREFIX
# are set and one wineserver serves every program. Run alone, a script starts
# such a session for itself. Zelk is driven only as a person would drive it:
# keys, clicks and drags through xdotool; what it shows is read from
# screenshots, from the window listing of the ZelkWindows tool and from the
# registry.
: "${ZELK_EXE:?}" "${BUILD_DIR:?}" "${E2E_ZELK_WINDOWS:?}"
if [[ -z "${WINEPREFIX:-}" || -z "${DISPLAY:-}" ]]; then
  exec "${WINRUN:?}" --session "$BUILD_DIR" bash "$0" "$@"
fi

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_NAME=$(basename "$0" .sh)
E2E_OUT="$BUILD_DIR/e2e/$E2E_NAME"
mkdir -p "$E2E_OUT"
ZELK_PID=""
# Keys go more than 20 ms apart: the kit's menus swallow faster repeats.
KEY_DELAY=60
PLACEMENT_KEY='HKCU\Software\Zelk\Zelk\CZelkApp-resizable-dialog-positions'

fail() {
  echo "FAIL: $*" >&2
  screenshot failure
  exit 1
}

# Ends Zelk when it still runs.
stop_zelk() {
  if [[ -n "$ZELK_PID" ]] && kill -0 "$ZELK_PID" 2>/dev/null; then
    kill "$ZELK_PID" 2>/dev/null
    wait "$ZELK_PID" 2>/dev/null
  fi
}

# Whatever happens, no Zelk is left running for the next script. (The
# window lister, which also reaches the registry, ends here too.)
e2e_cleanup() {
  stop_zelk
  if [[ -n "${LISTER_PID:-}" ]]; then
    kill "$LISTER_PID" 2>/dev/null
    wait "$LISTER_PID" 2>/dev/null
  fi
}
trap e2e_cleanup EXIT

# --- registry ----------------------------------------------------------------
# The window lister (below) reads and writes the values: no "wine reg"
# process, which costs a Wine start, for each of them.

reset_registry() {
  [[ "$(ask_lister "reg-delete"$'\t''HKCU\Software\Zelk')" == OK ]] || fail "could not delete Zelk's registry key"
}

# Prints the data of a string value ($1 key, $2 value name); fails when it is absent.
reg_value() {
  local out
  out=$(ask_lister "reg-get"$'\t'"$1"$'\t'"$2") || return 1
  [[ "$out" == VALUE$'\t'* ]] || return 1
  echo "${out#VALUE$'\t'}"
}

# True when the key $1 exists.
reg_key_exists() {
  [[ "$(ask_lister "reg-exists"$'\t'"$1")" == KEY ]]
}

placement() { reg_value "$PLACEMENT_KEY" "$1"; }

set_placement() {
  [[ "$(ask_lister "reg-set"$'\t'"$PLACEMENT_KEY"$'\t'"$1"$'\t'"$2")" == OK ]] || fail "could not store $1"
}

# --- the program -------------------------------------------------------------

start_zelk() {
  wine "$ZELK_EXE" </dev/null >"$E2E_OUT/zelk.out" 2>&1 &
  ZELK_PID=$!
}

# Waits for the process to end; its exit code is the result (124 after 30 s).
# The looks of these waits are cheap, so they come often.
wait_exit() {
  local pid=$ZELK_PID rc
  for _ in $(seq 1 600); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; rc=$?
      ZELK_PID=""
      return $rc
    fi
    sleep 0.05
  done
  return 124
}

# One ZelkWindows helper runs for the whole script (started here, so that
# $(...) subshells share it) and answers each request at once.
LISTER_PID=""
coproc LISTER { exec wine "$E2E_ZELK_WINDOWS" serve 2>/dev/null; }
LISTER_PID=$LISTER_PID
exec {LISTER_IN}>&"${LISTER[1]}" {LISTER_OUT}<&"${LISTER[0]}"

# Sends the request $1 to the helper and prints its answer.
ask_lister() {
  echo "$1" >&"$LISTER_IN" || fail "the window lister is gone"
  local line
  while IFS= read -r -t 90 line <&"$LISTER_OUT"; do
    line=${line%$'\r'}
    [[ "$line" == END ]] && return 0
    echo "$line"
  done
  fail "the window lister did not answer '$1'"
}

# The top-level windows of Zelk, one per line, tab-separated:
#   TOP hwnd class visible enabled "l t r b" "client l t r b" title
zelk_windows() { ask_lister top; }

# The child windows of Zelk's visible window titled $1:
#   CTL id class visible "l t r b" text
zelk_controls() { ask_lister "controls $1"; }

# The modules loaded in Zelk: "MOD file name" lines.
zelk_modules() { ask_lister modules; }

# SM_CXFRAME SM_CYFRAME SM_CXICON SM_CYICON SM_CYMENUCHECK "work l t r b"
system_metrics() { ask_lister metrics; }

# The window rectangle "l t r b" of the visible window titled $1 (optionally
# only when enabled is $2); fails when there is none.
window_rect() {
  zelk_windows | awk -F'\t' -v t="$1" -v en="${2:-}" \
    '$1 == "TOP" && $4 == 1 && $8 == t && (en == "" || $5 == en) { print $6; found = 1; exit }
     END { exit found ? 0 : 1 }'
}

client_rect() {
  zelk_windows | awk -F'\t' -v t="$1" '$1 == "TOP" && $4 == 1 && $8 == t { print $7; found = 1; exit }
                                       END { exit found ? 0 : 1 }'
}

# The window rectangle of the control with identifier $2 in the window $1.
control_rect() {
  zelk_controls "$1" | awk -F'\t' -v id="$2" '$1 == "CTL" && $2 == id { print $5; found = 1; exit }
                                              END { exit found ? 0 : 1 }'
}

# Waits until the visible window titled $1 exists; prints its rectangle.
wait_window() {
  local r
  for _ in $(seq 1 400); do
    if r=$(window_rect "$1"); then echo "$r"; return 0; fi
    sleep 0.05
  done
  return 1
}

wait_window_gone() {
  for _ in $(seq 1 400); do
    window_rect "$1" >/dev/null || return 0
    sleep 0.05
  done
  return 1
}

# Starts Zelk and waits for its main dialog; the rectangle is in MAIN_RECT.
start_zelk_and_wait() {
  start_zelk
  MAIN_RECT=$(wait_window Zelk) || fail "no window named Zelk appeared"
  # The first paint and the fade of anything else are over.
  sleep 0.5
}

# The visible kit popup menus of Zelk (class names as the framework registers
# them, "Afx:..."): one "hwnd l t r b" line each.
kit_popups() {
  zelk_windows | awk -F'\t' '$1 == "TOP" && $4 == 1 && $3 ~ /^Afx:/ { print $2, $6 }'
}

# Visible windows of the system's own menu class.
system_menus() {
  zelk_windows | awk -F'\t' '$1 == "TOP" && $4 == 1 && $3 == "#32768" { print $2, $6 }'
}

shadow_windows() {
  zelk_windows | awk -F'\t' '$1 == "TOP" && $4 == 1 && $3 == "Quarvel Shadow" { print $2, $6 }'
}

# Waits until exactly one kit popup is open and its size has stayed the same
# for a moment (the opening or expanding animation is over); prints
# "l t r b".
wait_popup_settled() {
  local last="" cur n
  for _ in $(seq 1 40); do
    cur=$(kit_popups)
    n=$(grep -c . <<<"$cur")
    if [[ $n == 1 ]]; then
      cur=${cur#* }
      if [[ "$cur" == "$last" ]]; then echo "$cur"; return 0; fi
      last=$cur
    else
      last=""
    fi
    sleep 0.25
  done
  return 1
}

# Milliseconds since the epoch, and sleeping until such a time.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
sleep_until() {
  local d=$(( $1 - $(now_ms) ))
  (( d > 0 )) && sleep "$(( d / 1000 )).$(printf %03d $(( d % 1000 )))"
  return 0
}

# A collapsed menu expands by itself four seconds after it opened (or after
# its selection last changed), so what must be seen before that is looked at
# once, quickly, and the look only counts when it was over in time. Opens the
# menu with the keys or clicks of the command "$@", waits for the fade-in and
# reads the listing once: sets MENU_RECT and SHADOW_RECT (empty when none) and
# MENU_KEY_MS, the time just before the command. Returns 2 when the listing
# ended too late to show the menu as it opened.
open_menu_quick() {
  MENU_KEY_MS=$(now_ms)
  "$@"
  sleep_until $(( MENU_KEY_MS + 900 ))
  local list
  list=$(zelk_windows)
  MENU_RECT=$(awk -F'\t' '$1 == "TOP" && $4 == 1 && $3 ~ /^Afx:/ { print $6; exit }' <<<"$list")
  SHADOW_RECT=$(awk -F'\t' '$1 == "TOP" && $4 == 1 && $3 == "Quarvel Shadow" { print $6; exit }' <<<"$list")
  SYSTEM_MENU_SHOWN=$(awk -F'\t' '$1 == "TOP" && $4 == 1 && $3 == "#32768" { print 1; exit }' <<<"$list")
  in_time "$MENU_KEY_MS" || return 2
  return 0
}

# True when now is still well within the four seconds after the time $1.
in_time() { (( $(now_ms) < $1 + 3700 )); }

# Runs the command "$@" up to three times while it answers 2 (it was too
# slow to tell, on a busy machine); each retry first closes any open menu.
retry_slow() {
  local rc
  for attempt in 1 2 3; do
    "$@"; rc=$?
    [[ $rc != 2 ]] && return $rc
    echo "($1: too slow to tell, attempt $attempt)" >&2
    xdotool key Escape; sleep 0.3
    [[ -n "$(kit_popups)" ]] && { xdotool key Escape; sleep 0.3; }
  done
  fail "$1: three attempts went wrong in time (the menu expanded too early, or the machine was too slow to tell)"
}

wait_no_popup() {
  for _ in $(seq 1 160); do
    [[ -z "$(kit_popups)" ]] && return 0
    sleep 0.05
  done
  return 1
}

# --- input -------------------------------------------------------------------

keys() { xdotool key --delay "$KEY_DELAY" "$@"; sleep 0.2; }

click_at() {  # x y [button]
  xdotool mousemove "$1" "$2"; sleep 0.15
  xdotool click "${3:-1}"; sleep 0.2
}

# --- pictures ----------------------------------------------------------------

# Saves a screenshot of the whole display as $E2E_OUT/$1.png and prints its path.
screenshot() {
  local f="$E2E_OUT/$1.png"
  import -window root "$f" 2>/dev/null || true
  echo "$f"
}

# Saves the screen rectangle $2..$5 ("l t r b") quickly, as a PPM named $1;
# prints the picture's name for pixel and pixels ("path@l,t").
grab() {
  local f="$E2E_OUT/$1.ppm"
  import -window root -crop "$(( $4 - $2 ))x$(( $5 - $3 ))+$2+$3" +repage -depth 8 "$f" 2>/dev/null || true
  echo "$f@$2,$3"
}

# The file of the picture $1 and where its upper-left pixel lies on screen:
# "path x y".
picture_origin() {
  if [[ "$1" == *@* ]]; then
    local o=${1##*@}
    echo "${1%@*} ${o%,*} ${o#*,}"
  else
    echo "$1 0 0"
  fi
}

# "r g b" of the screen pixel (x, y) in the picture $1 (a screenshot or a grab).
pixel() { region_mean "$1" "$2" "$3" $(( $2 + 1 )) $(( $3 + 1 )); }

# The mean colour "r g b" of the screen rectangle $2..$5 in the picture $1.
region_mean() {
  local path ox oy
  read -r path ox oy <<<"$(picture_origin "$1")"
  convert "$path" -crop "$(( $4 - $2 ))x$(( $5 - $3 ))+$(( $2 - ox ))+$(( $3 - oy ))" +repage -scale '1x1!' \
    -depth 8 txt:- 2>/dev/null | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -1
}

# Waits up to five seconds until the screen pixel ($2, $3) has the colour
# "r g b" $4, grabbing it as the picture named $1 each time; fails when it
# never does. For what a busy machine may paint a moment later than usual.
wait_pixel() {
  local shot got
  for _ in $(seq 1 25); do
    shot=$(grab "$1" "$2" "$3" $(( $2 + 1 )) $(( $3 + 1 )))
    got=$(pixel "$shot" "$2" "$3")
    [[ "$got" == "$4" ]] && return 0
    sleep 0.2
  done
  echo "pixel ($2, $3) is $got, not $4" >&2
  return 1
}

# The system colour named $1 ("ButtonFace", "Window", ...) as "r g b".
system_colour() {
  reg_value 'HKCU\Control Panel\Colors' "$1"
}

# Mix of two "r g b" colours with the share $3 of the first one (in
# hundredths below 100, in thousandths otherwise), rounded as the theme does.
mix_colour() {
  local -a a=($1) b=($2)
  local w=$3 d=100 out=() i
  (( w >= 100 )) && d=1000
  for i in 0 1 2; do out+=($(( (w * a[i] + (d - w) * b[i] + d / 2) / d ))); done
  echo "${out[*]}"
}

# The Office XP dialog face: Mix(WINDOW, 3DFACE, 165).
office_xp_face() {
  mix_colour "$(system_colour Window)" "$(system_colour ButtonFace)" 165
}

# Runs the picture analyses of pixels.py on the picture $1.
pixels() { python3 "$E2E_DIR/pixels.py" "$@"; }

rect_field() {  # "l t r b" index(0..3)
  local -a r=($1); echo "${r[$2]}"
}
