#!/usr/bin/env bash
# Installs the Linux library into a temporary prefix, checks what went where,
# and builds, links and runs a small C consumer against the installed tree in
# both usual ways: the CMake package and pkg-config.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

ensure_packages build-essential cmake ninja-build pkg-config libgtest-dev

build=build-platform
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target Orv_tle -j "$(jobs)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix"

fail() { echo "install: $*" >&2; exit 1; }

libdir=$(dirname "$(find "$prefix" -name 'orv_tle.pc' -path '*/pkgconfig/*' | head -n 1)")/..
libdir=$(cd "$libdir" && pwd)
[ -f "$prefix/include/orv_tle.h" ] || fail "no include/orv_tle.h"
[ -f "$libdir/cmake/Orv_tle/Orv_tleConfig.cmake" ] || fail "no CMake package"
[ -f "$libdir/cmake/Orv_tle/Orv_tleConfigVersion.cmake" ] || fail "no CMake package version"
real=$(find "$libdir" -maxdepth 1 -type f -name 'libOrv_tle.so.*.*.*')
[ -n "$real" ] || fail "no versioned libOrv_tle.so.X.Y.Z in $libdir"
soname=$(objdump -p "$real" | awk '$1 == "SONAME" { print $2 }')
version=${real##*/libOrv_tle.so.}
[ "$soname" = "libOrv_tle.so.${version%%.*}" ] || fail "SONAME '$soname' for $real"
[ "$(readlink "$libdir/$soname")" = "$(basename "$real")" ] || fail "$soname does not link to $real"
[ -L "$libdir/libOrv_tle.so" ] || fail "no libOrv_tle.so link"
echo "installed libOrv_tle $version (SONAME $soname) under $prefix"

# 1. CMake package: find_package(Orv_tle) -> Orv_tle::Orv_tle.
cmake -S tests/install/consumer -B "$work/consumer-cmake" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer-cmake"
"$work/consumer-cmake/orv_tle_consumer"

# 2. pkg-config, with a plain compiler command line.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
pc_version=$(pkg-config --modversion orv_tle)
[ "$pc_version" = "$version" ] || fail "orv_tle.pc says $pc_version, the library is $version"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror -o "$work/orv_tle_consumer_pc" tests/install/consumer/main.c \
  -DORV_TLE_EXPECTED_VERSION="\"$pc_version\"" \
  $(pkg-config --cflags orv_tle) $(pkg-config --libs orv_tle) -lm \
  -Wl,-rpath,"$(pkg-config --variable=libdir orv_tle)"
"$work/orv_tle_consumer_pc"
echo "install: 2 passed, 0 failed"
