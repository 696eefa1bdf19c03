#!/usr/bin/env bash
# Installs the Linux library into a temporary prefix, checks what went where,
# and builds, links and runs a small C consumer against the installed tree in
# both usual ways: the CMake package and pkg-config. Then the host library
# (a C consumer of its installed header and library), the installed orv-tle
# on the installed example, and its manual page against its --help.
# ORV_PLATFORM_BUILD names the build folder [build-platform].
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

ensure_packages build-essential cmake ninja-build pkg-config libgtest-dev

build="${ORV_PLATFORM_BUILD:-build-platform}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target Orv_tle Orv_tle_tools orv-tle orv_tle_manual -j "$(jobs)"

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
[ -f "$prefix/include/orv_tle_tools.h" ] || fail "no include/orv_tle_tools.h"
tools_real="$libdir/libOrv_tle_tools.so.$version"
[ -f "$tools_real" ] || fail "no $tools_real"
tools_soname=$(objdump -p "$tools_real" | awk '$1 == "SONAME" { print $2 }')
[ "$tools_soname" = "libOrv_tle_tools.so.${version%%.*}" ] || fail "SONAME '$tools_soname' for $tools_real"
[ "$(readlink "$libdir/$tools_soname")" = "$(basename "$tools_real")" ] ||
  fail "$tools_soname does not link to $tools_real"
[ -L "$libdir/libOrv_tle_tools.so" ] || fail "no libOrv_tle_tools.so link"
[ -x "$prefix/bin/orv-tle" ] || fail "no bin/orv-tle"
manual="$prefix/share/man/man1/orv-tle.1.gz"
[ -f "$manual" ] || fail "no share/man/man1/orv-tle.1.gz"
example="$prefix/share/orv-tle/examples/catalogue.tle"
[ -f "$example" ] || fail "no share/orv-tle/examples/catalogue.tle"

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

# 3. The host library: its installed headers and library, through its CMake
# package and through pkg-config, and its lookup of libOrv_tle beside itself.
[ -f "$libdir/cmake/Orv_tle_tools/Orv_tle_toolsConfig.cmake" ] || fail "no CMake package of the host library"
[ -f "$libdir/cmake/Orv_tle_tools/Orv_tle_toolsConfigVersion.cmake" ] || fail "no CMake package version of the host library"
cmake -S tests/install/tools_consumer -B "$work/tools-consumer-cmake" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/tools-consumer-cmake"
"$work/tools-consumer-cmake/orv_tle_tools_consumer" "$example" "$libdir"
tools_pc_version=$(pkg-config --modversion orv_tle_tools)
[ "$tools_pc_version" = "$version" ] || fail "orv_tle_tools.pc says $tools_pc_version, the library is $version"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror -o "$work/tools_consumer" tests/install/tools_consumer/main.c \
  $(pkg-config --cflags orv_tle_tools) $(pkg-config --libs orv_tle_tools) -lm -Wl,-rpath,"$libdir"
"$work/tools_consumer" "$example" "$libdir"

# 4. The installed command on the installed example, from a folder outside
# both trees: the CSV header and four sets of 25 points, and the library it
# loaded (it links the host library's code itself, not its shared library).
(cd / && LD_DEBUG=files "$prefix/bin/orv-tle" "$example") >"$work/example.csv" 2>"$work/ld.log"
header="catalog,name,minutes,utc,x,y,z,vx,vy,vz,a,e,i,argp,raan,m,status,status_text"
[ "$(head -n 1 "$work/example.csv")" = "$header" ] || fail "orv-tle: header $(head -n 1 "$work/example.csv")"
rows=$(($(wc -l <"$work/example.csv") - 1))
[ "$rows" -eq 100 ] || fail "orv-tle: $rows rows of the example, expected 100"
path=$(sed -n 's/.*calling init: //p' "$work/ld.log" | grep "/libOrv_tle.so.1" | head -n 1 || true)
[ -n "$path" ] && [ "$(dirname "$(readlink -f "$path")")" = "$libdir" ] ||
  fail "orv-tle loaded libOrv_tle.so.1 from '${path:-nowhere}', not from $libdir"
! objdump -p "$prefix/bin/orv-tle" | grep -q "NEEDED.*libOrv_tle_tools" ||
  fail "orv-tle needs the shared host library"
echo "installed orv-tle: $rows rows of the example"

# 5. The manual page: every option of --help, the columns and the version.
zcat "$manual" >"$work/orv-tle.1"
"$prefix/bin/orv-tle" --help >"$work/help.txt"
for option in $(grep -oE -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u); do
  grep -qF -- "${option//-/\\-}" "$work/orv-tle.1" || fail "manual page: no $option"
done
grep -qxF "$header" "$work/orv-tle.1" || fail "manual page: no header row $header"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT "EXIT STATUS" EXAMPLES; do
  grep -qx "\.SH \"\?$section\"\?" "$work/orv-tle.1" || fail "manual page: no section $section"
done
grep -q "^\.TH ORV-TLE 1 .*\"libOrv_tle $version\"" "$work/orv-tle.1" || fail "manual page: not of version $version"
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$work/orv-tle.1" 2>&1)
  [ -z "$warnings" ] || fail "manual page: groff warns: $warnings"
fi
# 6. The Scilab module, built at install time: its loader, from a folder
# outside both trees, links the installed libraries.
checks=5
if command -v scilab-cli >/dev/null; then
  scilab_dir="$prefix/share/orv-tle/scilab"
  [ -f "$scilab_dir/build/macros/lib" ] && [ -f "$scilab_dir/etc/orv_tle.start" ] ||
    fail "no built Scilab module under $scilab_dir"
  (cd / && env -u ORV_TLE_LIBRARY_DIR scilab-cli -nb -quit -e "exec('$scilab_dir/loader.sce', -1); \
    [c, t] = orv_tle_libraries(); mprintf('core %s\ntools %s\n', fullpath(c), fullpath(t)); \
    s = orv_tle_read('$example'); mprintf('sets %d\n', size(s.epoch, '*'));" </dev/null) >"$work/scilab.log" 2>&1 ||
    fail "the installed Scilab module: $(cat "$work/scilab.log")"
  grep -qx "core $(readlink -f "$libdir/libOrv_tle.so")" "$work/scilab.log" &&
    grep -qx "tools $(readlink -f "$libdir/libOrv_tle_tools.so")" "$work/scilab.log" &&
    grep -qx "sets 4" "$work/scilab.log" || fail "the installed Scilab module: $(cat "$work/scilab.log")"
  echo "installed Scilab module: linked $libdir, 4 sets of the example"
  checks=6
else
  echo "installed Scilab module: skipped (no scilab-cli)"
fi
echo "install: $checks passed, 0 failed"
