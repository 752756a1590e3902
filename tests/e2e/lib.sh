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
# menu of the program would. A tiny Windows helper does it; it is built on
# first use with the project's cross compiler.
post_command() {
  local title=$1 id=$2
  local helper="$BUILD_DIR/e2e-post-command.exe"
  if [[ ! -f "$helper" ]]; then
    local src="$BUILD_DIR/e2e-post-command.c"
    cat >"$src" <<'CSRC'
#include <windows.h>
#include <stdlib.h>
/* e2e-post-command TITLE ID: WM_COMMAND(ID, 0) to the window TITLE. */
int main(int argc, char** argv)
{
    HWND hWnd;
    if (argc != 3)
        return 2;
    hWnd = FindWindowA(NULL, argv[1]);
    if (hWnd == NULL)
        return 3;
    return PostMessageA(hWnd, WM_COMMAND, (WPARAM)atoi(argv[2]), 0) ? 0 : 4;
}
CSRC
    "${E2E_CC:-x86_64-w64-mingw32-gcc-posix}" -O2 -o "$helper" "$src" || return 1
  fi
  wine "$helper" "$title" "$id" </dev/null >/dev/null 2>&1
}

# Saves a screenshot of the whole display as $BUILD_DIR/e2e-$1.png.
screenshot() {
  import -window root "$BUILD_DIR/e2e-$1.png" 2>/dev/null || true
}
