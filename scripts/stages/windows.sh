#!/usr/bin/env bash
# Cross-builds libOrv_tle.dll, the host library libOrv_tle_tools.dll, orv-tle.exe
# and the test programs for Windows x86-64 with mingw-w64 and runs them under
# Wine through ctest: the test suite, the check of the DLL's exports and
# imports, the agreement of the Windows results with the Linux ones,
# orv-tle.exe on two-line element sets and on a JSON message (nlohmann-json is
# headers alone: the build machine's copy serves the cross build) and a C host
# of both DLLs. ERFA and pugixml are cross-built from Debian's source packages
# first (scripts/windows/dependencies.sh, cached in the build folder). Then it
# makes the ZIP and the installer (cpack) and tests the installer under Wine
# (scripts/windows/installer_test.sh).
# ORV_WINDOWS_BUILD and ORV_PLATFORM_BUILD name the cross and the Linux build
# folders [build-windows, build-platform].
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

# 64-bit Wine only: Debian's wine package brings wine64, no i386 architecture
# is needed for x86-64 programs.
# liberfa-dev and libpugixml-dev: the Linux command to compare with; dpkg-dev
# unpacks the source packages; nsis makes the installer, groff the manual
# page as text.
ensure_packages build-essential cmake ninja-build libgtest-dev googletest \
  g++-mingw-w64-x86-64 wine nlohmann-json3-dev liberfa-dev libpugixml-dev pkg-config \
  dpkg-dev xz-utils nsis groff-base unzip

root=$PWD
native="${ORV_PLATFORM_BUILD:-build-platform}"
cross="${ORV_WINDOWS_BUILD:-build-windows}"

# The Linux builds of the agreement program, the command and the comparison
# of their outputs, to compare with.
cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native" --target orv_agreement orv_compare_outputs orv-tle -j "$(jobs)"

dependencies=$(bash scripts/windows/dependencies.sh "$cross")
cmake -S . -B "$cross" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DORV_WINDOWS_DEPENDENCIES="$dependencies" \
  -DORV_TLE_AGREEMENT_NATIVE="$root/$native/tests/platform/orv_agreement" >/dev/null
cmake --build "$cross" -j "$(jobs)"

# A prefix of our own, prepared once; one persistent wineserver for all the
# test programs, so that each start costs milliseconds, not seconds.
export WINEPREFIX="$root/$cross/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer
export HOME="${HOME:-$root/$cross}"
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null || true' EXIT
# Start Wine's own services now, with their output in a file: a service that
# the first test program started would inherit that program's output pipe
# and keep ctest waiting for it.
boot=-i
[ -f "$WINEPREFIX/system.reg" ] && boot=
if ! wineboot $boot >"$root/$cross/wineboot.log" 2>&1; then
  cat "$root/$cross/wineboot.log" >&2
  exit 1
fi

ctest --test-dir "$cross" --output-on-failure -j "$(jobs)" --timeout 300

# The ZIP and the installer, then the installer under Wine.
(cd "$cross" && cpack -G "ZIP;External" >cpack.log) || { cat "$cross/cpack.log" >&2; exit 1; }
bash scripts/windows/installer_test.sh "$cross" "$native"
