#!/usr/bin/env bash
# Reference pictures: what the gallery and Zelk show, pixel for pixel, at a
# given DPI, against the pictures kept in tests/pictures/refs.
#
#   pictures.sh gallery DPI    the gallery plain, with hover and pressed
#                              states, with its menu open and expanded
#                              (at 96 DPI also in German, expanded, in
#                              Japanese with the menu open and with a tab
#                              strip button's tip, and mirrored: right to
#                              left forced, and in Arabic like Japanese)
#   pictures.sh zelk DPI       Zelk's main dialog and its open system menu
#
# The DPI is the prefix's LogPixels (HKCU\Control Panel\Desktop), set for
# the run and put back to 96 when it ends, however it ends. Each picture is
# compared exactly with refs/NAME.png; on a difference the actual picture
# and a difference picture are written to $BUILD_DIR/pictures and named,
# and the test fails. With PICTURES_UPDATE=1 the pictures are written into
# refs instead (tools/update-pictures).
set -uo pipefail
: "${BUILD_DIR:?}" "${WINRUN:?}"
if [[ -z "${WINEPREFIX:-}" || -z "${DISPLAY:-}" ]]; then
  exec "$WINRUN" --session "$BUILD_DIR" bash "$0" "$@"
fi

subject=${1:?subject: gallery or zelk}
dpi=${2:?DPI}
[[ "$dpi" =~ ^[0-9]+$ ]] || { echo "pictures: DPI must be a number, not '$dpi'" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
refs=${PICTURES_REFS:-$here/refs}
out="$BUILD_DIR/pictures"
mkdir -p "$out"
failures=0

# The Windows name of a file of this machine: Wine shows the root folder as
# drive Z:. (winepath would ask the busy wineserver and can print nothing.)
windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
}
restore_dpi() { set_dpi 96; }

# Compares the picture $2 (any format ImageMagick reads) with refs/$1.png,
# or makes it the reference when updating.
check_picture() {
  local name=$1 actual="$out/$1.png" ref="$refs/$1.png"
  if ! convert "$2" -strip -define png:exclude-chunks=date,time "PNG24:$actual" 2>/dev/null; then
    echo "FAIL $name: the picture $2 could not be read"
    failures=$(( failures + 1 )); return
  fi
  if [[ "${PICTURES_UPDATE:-}" == 1 ]]; then
    cp "$actual" "$ref"
    echo "wrote $ref ($(identify -format '%wx%h' "$ref"))"
    return
  fi
  if [[ ! -f "$ref" ]]; then
    echo "FAIL $name: no reference $ref; actual picture: $actual (tools/update-pictures makes the references)"
    failures=$(( failures + 1 )); return
  fi
  local diff="$out/$name-diff.png" ae
  local ref_size act_size
  ref_size=$(identify -format '%wx%h' "$ref"); act_size=$(identify -format '%wx%h' "$actual")
  if [[ "$ref_size" != "$act_size" ]]; then
    # No pixel difference exists between pictures of different sizes: the
    # two side by side show it.
    convert "$ref" "$actual" -background magenta +append "$diff"
    echo "FAIL $name: $act_size instead of $ref_size"
    echo "  actual: $actual"
    echo "  reference and actual side by side: $diff"
    failures=$(( failures + 1 )); return
  fi
  ae=$(compare -metric AE "$ref" "$actual" "$diff" 2>&1 >/dev/null)
  if [[ "$ae" == 0 ]]; then
    rm -f "$diff"
    echo "ok $name ($act_size)"
    return
  fi
  echo "FAIL $name: $ae pixels differ"
  echo "  actual: $actual"
  echo "  difference (red where they differ): $diff"
  failures=$(( failures + 1 ))
}

# --- the gallery ---------------------------------------------------------------

gallery_pictures() {
  : "${GALLERY_EXE:?}"
  local state name bmp rc lang
  local -a runs=(plain hover,pressed menu expanded)
  # At 96 DPI: in German (the kit's custom-language mode), in Japanese
  # (the gallery's texts and the kit's through the UTF-8 code page, in the
  # linked Japanese font), and mirrored: right to left forced, and in
  # Arabic, whose automatic layout is right to left.
  [[ "$dpi" == 96 ]] && runs+=(1031:expanded 1041:menu 1041:tip rtl:hover,pressed,gripper rtl:expanded
                               1025:menu 1025:tip)
  for state in "${runs[@]}"; do
    lang="" layout=""
    if [[ "$state" == *:* ]]; then lang=${state%%:*}; state=${state#*:}; fi
    name="gallery-$dpi${lang:+-$lang}-${state//,/-}"
    if [[ "$lang" == rtl ]]; then layout=rtl lang=""; fi
    bmp="$out/$name.bmp"
    rm -f "$bmp"
    wine "$GALLERY_EXE" ${lang:+--lang "$lang"} ${layout:+--layout "$layout"} --state "$state" \
      --shot "$(windows_path "$bmp")" \
      </dev/null >"$out/$name.out" 2>&1
    rc=$?
    if [[ $rc != 0 || ! -s "$bmp" ]]; then
      echo "FAIL $name: the gallery ended with $rc and wrote no picture: $(tr -d '\r' <"$out/$name.out")"
      failures=$(( failures + 1 )); continue
    fi
    check_picture "$name" "$bmp"
  done
  # What it cannot do ends it with a message and an exit code, never a
  # picture: a command line it does not understand with 2 before any window
  # is made, a picture it cannot write with 1.
  local -a bad=(
    "2|unknown state 'sideways'|--state sideways"
    "2|the state tip goes with neither|--state tip,menu"
    "2|--lang takes a language identifier|--lang german"
    "2|--layout takes auto, ltr or rtl|--layout sideways"
    "2|--scale takes a percentage|--scale 5"
    "2|--shot needs a value|--shot"
    "1|could not write|--shot Z:\\no-such-folder\\x.bmp"
  )
  local entry want text args
  for entry in "${bad[@]}"; do
    IFS='|' read -r want text args <<<"$entry"
    # shellcheck disable=SC2086
    wine "$GALLERY_EXE" $args </dev/null >"$out/bad-option.out" 2>&1
    rc=$?
    if [[ $rc != "$want" ]] || ! grep -qF -- "$text" "$out/bad-option.out"; then
      echo "FAIL the gallery with $args: exit $rc (expected $want), said: $(tr -d '\r' <"$out/bad-option.out")"
      failures=$(( failures + 1 ))
    fi
  done
}

# --- Zelk ---------------------------------------------------------------------------

# The union "l t r b" of the visible top-level windows of Zelk (the dialog,
# an open menu and its shadow).
zelk_union() {
  zelk_windows | awk -F'\t' '$1 == "TOP" && $4 == 1 {
      split($6, r, " "); if (r[3] <= r[1] || r[4] <= r[2]) next
      if (!n++ || r[1] < l) l = r[1]; if (n == 1 || r[2] < t) t = r[2]
      if (n == 1 || r[3] > R) R = r[3]; if (n == 1 || r[4] > B) B = r[4] }
    END { if (n) print l, t, R, B; else exit 1 }'
}

grab_union() {  # name
  local u; u=$(zelk_union) || { echo "FAIL $1: no Zelk window to take"; failures=$(( failures + 1 )); return 1; }
  local -a r=($u)
  GRABBED="$out/$1.ppm"
  import -window root -crop "$(( r[2] - r[0] ))x$(( r[3] - r[1] ))+${r[0]}+${r[1]}" +repage -depth 8 "$GRABBED"
}

zelk_menu_shot() {
  open_menu_quick keys alt+space || return 2
  [[ -n "$MENU_RECT" ]] || { echo "FAIL zelk-$dpi-menu: no kit popup menu opened"; failures=$(( failures + 1 )); return 1; }
  grab_union "zelk-$dpi-menu" || return 1
  in_time "$MENU_KEY_MS" || return 2
  return 0
}

zelk_pictures() {
  E2E_NAME="pictures-zelk-$dpi"
  # shellcheck source=../e2e/lib.sh
  source "$here/../e2e/lib.sh"
  trap 'stop_zelk; restore_dpi; reset_registry; e2e_cleanup' EXIT
  reset_registry
  start_zelk_and_wait
  grab_union "zelk-$dpi-main" && check_picture "zelk-$dpi-main" "$GRABBED"
  if retry_slow zelk_menu_shot; then
    check_picture "zelk-$dpi-menu" "$GRABBED"
  fi
  keys Escape
  wait_no_popup
  keys alt+F4
  wait_exit || true
}

# Whatever happens, the prefix goes back to 96 DPI (an interrupted or timed
# out run included: the signal ends the script through its exit trap).
trap restore_dpi EXIT
trap 'exit 130' INT TERM
set_dpi "$dpi" || { echo "pictures: could not set LogPixels to $dpi" >&2; exit 1; }
# The pointer rests where no window of either program opens.
xdotool mousemove 1279 1023 2>/dev/null || true

case "$subject" in
  gallery) gallery_pictures ;;
  zelk) zelk_pictures ;;
  *) echo "pictures: unknown subject '$subject' (gallery or zelk)" >&2; exit 2 ;;
esac

if (( failures > 0 )); then
  echo "$failures picture(s) differ from the references in $refs"
  exit 1
fi
exit 0
