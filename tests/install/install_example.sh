#!/usr/bin/env bash
# The kit as a library: installs the build tree into a fresh prefix, copies
# examples/resizable-demo out of the source tree, configures and builds it
# against the prefix with find_package(Quarvel) and the same toolchain, and
# runs it with --close-after-show, which exits 0 only when the dialog showed,
# laid itself out and opened the kit's popup menu. The example links the
# kit's application manifest through quarvel_add_manifest() from the package:
# the program built must carry it (UTF-8 as the active code page).
#
# Environment (set by CTest): CMAKE_COMMAND, SOURCE_DIR, BUILD_DIR, WINRUN,
# TOOLCHAIN_FILE (empty for a native build), COMPILER_LAUNCHER (may be empty).
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step() {
  local what=$1; shift
  if ! "$@" >"$work/step.log" 2>&1; then
    echo "FAILED: $what"
    cat "$work/step.log"
    exit 1
  fi
}

step "install into a fresh prefix" "$CMAKE_COMMAND" --install "$BUILD_DIR" --prefix "$work/prefix"
for f in lib/libkit.a lib/libframework.a lib/quarvel/QuarvelKitResources.obj \
         lib/cmake/Quarvel/QuarvelConfig.cmake include/quarvel/kit/Kit.h \
         include/quarvel/framework/Framework.h include/quarvel/kit/menus/PopupMenuWnd.h \
         lib/cmake/Quarvel/QuarvelManifest.cmake lib/cmake/Quarvel/Quarvel.manifest; do
  [[ -f "$work/prefix/$f" ]] || { echo "FAILED: the install has no $f"; exit 1; }
done

cp -r "$SOURCE_DIR/examples/resizable-demo" "$work/src"
args=(-S "$work/src" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix")
[[ -n "${TOOLCHAIN_FILE:-}" ]] && args+=(-DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN_FILE")
[[ -n "${COMPILER_LAUNCHER:-}" ]] && args+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$COMPILER_LAUNCHER")
step "configure the example against the install" "$CMAKE_COMMAND" "${args[@]}"
grep -q "Quarvel_DIR:PATH=$work/prefix/lib/cmake/Quarvel" "$work/build/CMakeCache.txt" ||
  { echo "FAILED: find_package did not take Quarvel from the fresh prefix"; grep Quarvel_DIR "$work/build/CMakeCache.txt"; exit 1; }
step "build the example" "$CMAKE_COMMAND" --build "$work/build"

exe="$work/build/ResizableDemo.exe"
[[ -f "$exe" ]] || { echo "FAILED: no $exe"; exit 1; }
grep -q '<activeCodePage[^>]*>UTF-8</activeCodePage>' "$exe" ||
  { echo "FAILED: $exe carries no manifest with UTF-8 as its active code page"; exit 1; }
if [[ -n "${TOOLCHAIN_FILE:-}" ]]; then
  timeout 120 "$WINRUN" "$BUILD_DIR" "$exe" --close-after-show
else
  timeout 120 "$exe" --close-after-show
fi
rc=$?
[[ $rc == 0 ]] || { echo "FAILED: the example exited with $rc"; exit 1; }
echo "the example built against the install and ran: exit 0"
