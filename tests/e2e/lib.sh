# Shared helpers of the end-to-end tests (sourced, not a test by itself).
# The tests run inside a winrun session: DISPLAY and WINEPREFIX are set.
: "${ZELK_EXE:?}" "${BUILD_DIR:?}"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until a window whose name matches $1 exists; prints its X id.
wait_window() {
  local pattern=$1 id
  for _ in $(seq 1 150); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true)
    if [[ -n "$id" ]]; then echo "$id"; return 0; fi
    sleep 0.2
  done
  return 1
}

# Waits for a process to end; prints its exit code.
wait_exit() {
  local pid=$1
  for _ in $(seq 1 150); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; return $?
    fi
    sleep 0.2
  done
  kill "$pid" 2>/dev/null
  return 124
}

start_zelk() {
  wine "$ZELK_EXE" </dev/null >"$BUILD_DIR/e2e-zelk.out" 2>&1 &
  ZELK_PID=$!
}

# Waits until no visible window matches $1.
wait_window_gone() {
  local pattern=$1
  for _ in $(seq 1 150); do
    if ! xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; then return 0; fi
    sleep 0.2
  done
  return 1
}

# Posts WM_COMMAND with identifier $2 to the top-level window titled $1, as a
# menu of the program would, through the e2e_post_command tool of the build.
post_command() {
  local title=$1 id=$2
  wine "${E2E_POST_COMMAND:?}" "$title" "$id" </dev/null >/dev/null 2>&1
}

# Saves a screenshot of the whole display as $BUILD_DIR/e2e-$1.png.
screenshot() {
  import -window root "$BUILD_DIR/e2e-$1.png" 2>/dev/null || true
}
