#!/usr/bin/env bash
# Fetches Debian's source packages of ERFA and pugixml and cross-builds them
# for Windows x86-64 with mingw-w64, as static libraries in a prefix of the
# build tree that the Windows build finds through its toolchain file:
#
#   bash scripts/windows/dependencies.sh build-windows
#   cmake -S . -B build-windows ... -DORV_WINDOWS_DEPENDENCIES=$PWD/build-windows/dependencies/prefix
#
# The sources come from the archive and suites of the machine's own apt
# sources, through a private apt configuration in BUILD/dependencies/apt
# (deb-src lines, lists and caches of its own): the system's lists are not
# touched. The versions are pinned to those Debian 12 ships; a finished
# prefix is reused as it is. Nothing here is committed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build="${1:?usage: dependencies.sh BUILD_DIR}"
mkdir -p "$build"
build=$(cd "$build" && pwd)

erfa_version=2.0.0-1       # Debian source package erfa (liberfa-dev)
pugixml_version=1.13-0.2   # Debian source package pugixml (libpugixml-dev)

deps=$build/dependencies
prefix=$deps/prefix
stamp="$prefix/versions"
wanted="erfa $erfa_version, pugixml $pugixml_version"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  echo "$prefix"
  exit 0
fi

# The private apt configuration: a deb-src line for every Debian archive
# source of the system (one-line or deb822 form), the same URI, suites,
# components and key.
apt_dir=$deps/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = uris = suites = comps = key = ""
        for (i = 1; i <= NF; ++i) {
          line = $i
          if (line ~ /^#/) continue
          split(line, kv, ":[[:space:]]*")
          v = substr(line, length(kv[1]) + 2); sub(/^[[:space:]]+/, "", v)
          if (kv[1] == "Types") types = v
          else if (kv[1] == "URIs") uris = v
          else if (kv[1] == "Suites") suites = v
          else if (kv[1] == "Components") comps = v
          else if (kv[1] == "Signed-By") key = v
          else if (kv[1] == "Enabled" && v == "no") types = ""
        }
        if (types !~ /(^| )deb( |$)/) next
        n = split(uris, u, " "); m = split(suites, s, " ")
        for (a = 1; a <= n; ++a) for (b = 1; b <= m; ++b)
          printf "deb-src %s%s %s %s\n", (key == "" ? "" : "[signed-by=" key "] "), u[a], s[b], comps
      }' "$f"
  done
} | grep -E ' [a-z+]+://[^ ]+/debian/? ' | sort -u >"$apt_dir/sources.list"
if [ ! -s "$apt_dir/sources.list" ]; then
  echo "dependencies.sh: no Debian archive among the system's apt sources" >&2
  exit 1
fi
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
  -o "APT::Sandbox::User=$(id -un)"
  -o "Debug::NoLocking=1"
)

src=$deps/src
mkdir -p "$src"
erfa_dir=$src/erfa-${erfa_version%-*}
pugixml_dir=$src/pugixml-${pugixml_version%-*}
if [ ! -d "$erfa_dir" ] || [ ! -d "$pugixml_dir" ]; then
  apt-get "${apt_options[@]}" -qq update
  (cd "$src" && apt-get "${apt_options[@]}" -qq source \
     "erfa=$erfa_version" "pugixml=$pugixml_version" >"$deps/source.log" 2>&1) || {
    cat "$deps/source.log" >&2
    exit 1
  }
fi

triplet=x86_64-w64-mingw32
cc=$triplet-gcc-posix
flags=(-O2 -ffp-contract=off -fno-fast-math -fno-math-errno)
rm -rf "$prefix" "$deps/obj"
mkdir -p "$prefix/include" "$prefix/lib" "$prefix/share/licenses" "$deps/obj/erfa"

# ERFA: every C file of src/ but its test programs, in one static library;
# the version file takes its numbers from a config.h, as the package's own
# build system would write it.
erfa_upstream=${erfa_version%-*}
IFS=. read -r erfa_major erfa_minor erfa_micro <<<"$erfa_upstream"
erfa_sofa=$(sed -n -E 's/^AC_DEFINE\(\[SOFA_VERSION\], \["([0-9]+)"\].*$/\1/p' "$erfa_dir/configure.ac")
cat >"$deps/obj/erfa/config.h" <<CONFIG
#define PACKAGE_VERSION "$erfa_upstream"
#define PACKAGE_VERSION_MAJOR $erfa_major
#define PACKAGE_VERSION_MINOR $erfa_minor
#define PACKAGE_VERSION_MICRO $erfa_micro
#define SOFA_VERSION "$erfa_sofa"
CONFIG
objects=()
for c in "$erfa_dir"/src/*.c; do
  case $(basename "$c") in t_erfa_c*) continue ;; esac
  objects+=("$deps/obj/erfa/$(basename "$c" .c).o")
done
printf '%s\n' "${objects[@]}" | xargs -P "$(nproc 2>/dev/null || echo 2)" -I{} sh -c \
  'o={}; n=$(basename "$o" .o); exec '"$cc ${flags[*]}"' -DHAVE_CONFIG_H -I"$(dirname "$o")" -c "$0/$n.c" -o "$o"' \
  "$erfa_dir/src"
$triplet-ar rcs "$prefix/lib/liberfa.a" "${objects[@]}"
cp "$erfa_dir/src/erfa.h" "$erfa_dir/src/erfam.h" "$prefix/include/"
[ -f "$erfa_dir/src/erfaextra.h" ] && cp "$erfa_dir/src/erfaextra.h" "$prefix/include/"
cp "$erfa_dir/debian/copyright" "$prefix/share/licenses/erfa.txt"

# pugixml: its own CMake build, static, with the project's toolchain; it
# installs its CMake package (find_package(pugixml)).
cmake -S "$pugixml_dir" -B "$deps/obj/pugixml" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" >"$deps/pugixml.log" 2>&1 || { cat "$deps/pugixml.log" >&2; exit 1; }
cmake --build "$deps/obj/pugixml" >>"$deps/pugixml.log" 2>&1 || { cat "$deps/pugixml.log" >&2; exit 1; }
cmake --install "$deps/obj/pugixml" >>"$deps/pugixml.log" 2>&1
cp "$pugixml_dir/debian/copyright" "$prefix/share/licenses/pugixml.txt"

echo "$wanted" >"$stamp"
echo "$prefix"
