#!/usr/bin/env bash
# Debian package stage: builds the package with "cpack -G DEB", installs it
# on this machine with apt-get as a user would (no container), runs the
# installed orv-tle on the installed example catalogue and on orbit
# mean-element messages in JSON and XML, checks what it loaded, then
# removes the package and checks that nothing of it is left.
# ORV_DEB_BUILD names the build folder [build-deb].
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

ensure_packages build-essential cmake ninja-build dpkg-dev file nlohmann-json3-dev libpugixml-dev

build="${ORV_DEB_BUILD:-build-deb}"
work=$(mktemp -d)
installed_here=
cleanup() {
  [ -n "$installed_here" ] && apt_quiet remove orv-tle || true
  rm -rf "$work"
}
trap cleanup EXIT
header="catalog,name,minutes,utc,x,y,z,vx,vy,vz,a,e,i,argp,raan,m,status,status_text"
# The example catalogue: 4 element sets over the default grid, 0 to 1440
# minutes by 60, 25 points each.
example_rows=100

sudo=
[ "$(id -u)" -ne 0 ] && sudo=sudo
apt_quiet() {  # apt-get with its output shown only when it fails
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "$@" -y -qq >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; return 1; }
}

passed=0
failed=0
check() {  # check NAME COMMAND...: runs COMMAND, counts and reports it.
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "debian_package: FAILED: $name" >&2
  fi
}
finish() {
  echo "debian_package: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DORV_TLE_BUILD_TESTS=OFF -DORV_TLE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(jobs)"
rm -f "$build"/orv-tle_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/orv-tle_*.deb)
[ -f "${debs[0]}" ] || { echo "debian_package: cpack made no orv-tle_*.deb" >&2; exit 1; }
deb=$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")
echo "debian_package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# 1. What the package holds and what it depends on.
dpkg-deb -c "$deb" | awk '{ print ($(NF - 1) == "->" ? $(NF - 2) : $NF) }' | sed 's|^\./|/|' \
  > "$work/contents"
holds_all() {
  local path header
  local paths=(/usr/bin/orv-tle /usr/share/orv-tle/examples/catalogue.tle)
  for header in include/orv_tle*.h; do paths+=("/usr/include/$(basename "$header")"); done
  for path in "${paths[@]}"; do
    grep -qx "$path" "$work/contents" || { echo "no $path in the package" >&2; return 1; }
  done
  local pattern
  for pattern in '/usr/lib/.*/libOrv_tle\.so\.1\.[0-9]*\.[0-9]*' '/usr/lib/.*/libOrv_tle\.so\.1' \
      '/usr/lib/.*/libOrv_tle_tools\.so\.1\.[0-9]*\.[0-9]*' '/usr/lib/.*/libOrv_tle_tools\.so\.1' \
      '/usr/share/man/man1/orv-tle\.1\(\.gz\)\?'; do
    grep -qx "$pattern" "$work/contents" || { echo "nothing like $pattern in the package" >&2; return 1; }
  done
}
check "package contents" holds_all
depends=$(dpkg-deb -f "$deb" Depends)
echo "debian_package: Depends: $depends"
depends_on_runtime() {
  local p
  for p in libc6 libstdc++6 libpugixml1v5; do
    [[ ",$depends" == *", $p "* || ",$depends" == *",$p "* || ",$depends" == *", $p,"* ]] ||
      { echo "Depends lacks $p" >&2; return 1; }
  done
}
check "package dependencies" depends_on_runtime

# 2. Installed as a user installs a downloaded package. A package left by an
# interrupted run of this stage goes first, so that this one is installed.
if dpkg-query -W -f='${Status}' orv-tle 2>/dev/null | grep -q 'install ok installed'; then
  echo "debian_package: removing an orv-tle package installed before"
  apt_quiet remove orv-tle
fi
install_package() { (cd "$(dirname "$deb")" && apt_quiet install "./$(basename "$deb")"); }
check "apt-get install" install_package
if [ "$failed" -ne 0 ]; then
  finish
  exit 1
fi
installed_here=1

# 3. The installed command, from a folder outside the source tree and with
# nothing in the environment pointing at the build.
run_installed() {  # run_installed OUTPUT ARGS...
  local out=$1
  shift
  (cd / && env -u LD_LIBRARY_PATH orv-tle "$@") > "$out"
}
is_installed_command() {
  [ "$(command -v orv-tle)" = /usr/bin/orv-tle ] || { echo "orv-tle is $(command -v orv-tle)" >&2; return 1; }
}
check "orv-tle in /usr/bin" is_installed_command
rows_are() {  # rows_are FILE COUNT: the CSV header and COUNT rows, each with a status.
  [ "$(head -n 1 "$1")" = "$header" ] || { echo "$1: header '$(head -n 1 "$1")'" >&2; return 1; }
  local rows
  rows=$(tail -n +2 "$1" | wc -l)
  [ "$rows" -eq "$2" ] || { echo "$1: $rows rows, expected $2" >&2; return 1; }
  local others
  others=$(tail -n +2 "$1" | awk -F, '$(NF - 1) !~ /^-?[0-9]+$/' | wc -l)
  [ "$others" -eq 0 ] || { echo "$1: $others rows without a status" >&2; return 1; }
}
example() {
  run_installed "$work/example.csv" /usr/share/orv-tle/examples/catalogue.tle &&
    rows_are "$work/example.csv" "$example_rows"
}
check "installed orv-tle on the installed example" example

# The library it loads is the installed one; it links the host library's
# code itself and does not load the shared host library.
loads_installed() {
  (cd / && LD_DEBUG=files orv-tle --stop 0 /usr/share/orv-tle/examples/catalogue.tle) \
    > /dev/null 2> "$work/ld.log"
  local path
  path=$(sed -n 's/.*calling init: //p' "$work/ld.log" | grep "/libOrv_tle.so.1" | head -n 1 || true)
  [ -n "$path" ] && path=$(readlink -f "$path")
  case "$path" in
    /usr/lib/*) ;;
    *) echo "libOrv_tle.so.1 loaded from '${path:-nowhere}'" >&2; return 1 ;;
  esac
  if grep -q "calling init: .*/libOrv_tle_tools.so" "$work/ld.log"; then
    echo "orv-tle loaded the shared host library" >&2
    return 1
  fi
}
check "installed libraries loaded" loads_installed

# Orbit mean-element messages: JSON (the header-only parser compiled in) and
# XML (pugixml, a dependency of the package), the same one element set.
cat > "$work/elements.json" <<'EOF'
[{"OBJECT_NAME": "ORV-LEO", "OBJECT_ID": "2026-001A", "EPOCH": "2026-12-21T06:00:00",
  "MEAN_MOTION": 15.72125391, "ECCENTRICITY": 0.0006703, "INCLINATION": 51.6416,
  "RA_OF_ASC_NODE": 247.4627, "ARG_OF_PERICENTER": 130.536, "MEAN_ANOMALY": 325.0288,
  "NORAD_CAT_ID": 90001, "BSTAR": 0.0001027}]
EOF
cat > "$work/elements.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<ndm><omm><body><segment><metadata><OBJECT_NAME>ORV-LEO</OBJECT_NAME>
<OBJECT_ID>2026-001A</OBJECT_ID><MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY></metadata>
<data><meanElements><EPOCH>2026-12-21T06:00:00</EPOCH><MEAN_MOTION>15.72125391</MEAN_MOTION>
<ECCENTRICITY>0.0006703</ECCENTRICITY><INCLINATION>51.6416</INCLINATION>
<RA_OF_ASC_NODE>247.4627</RA_OF_ASC_NODE><ARG_OF_PERICENTER>130.536</ARG_OF_PERICENTER>
<MEAN_ANOMALY>325.0288</MEAN_ANOMALY></meanElements><tleParameters>
<NORAD_CAT_ID>90001</NORAD_CAT_ID><BSTAR>0.0001027</BSTAR></tleParameters></data>
</segment></body></omm></ndm>
EOF
messages() {
  run_installed "$work/json.csv" --step 10 "$work/elements.json" &&
    rows_are "$work/json.csv" 145 &&
    run_installed "$work/xml.csv" --step 10 "$work/elements.xml" &&
    cmp -s "$work/json.csv" "$work/xml.csv"
}
check "installed orv-tle on JSON and XML messages" messages

# The manual page, where the machine keeps manual pages (a minimal image may
# leave out /usr/share/man; the package's contents were checked above).
manual() {
  local page
  page=$(dpkg -L orv-tle | grep -E '/man1/orv-tle\.1(\.gz)?$' | head -n 1 || true)
  [ -n "$page" ] && [ ! -e "$page" ] && { echo "manual page left out by dpkg's path filters"; return 0; }
  [ -n "$page" ] || { echo "dpkg -L lists no manual page" >&2; return 1; }
  zcat -f "$page" | grep -q '^\.SH EXIT STATUS' || { echo "$page: no EXIT STATUS section" >&2; return 1; }
}
check "installed manual page" manual

# 4. Removed, and nothing of it left behind.
remove_package() {
  apt_quiet remove orv-tle || return 1
  installed_here=
  local left
  left=$(grep -E '^/usr/(bin|lib|include|share/orv-tle)/.*[^/]$' "$work/contents" |
    while read -r path; do [ -e "$path" ] || [ -L "$path" ] && echo "$path"; done || true)
  [ -z "$left" ] || { echo "left after removal: $left" >&2; return 1; }
  ! command -v orv-tle >/dev/null || { echo "orv-tle still runs as $(command -v orv-tle)" >&2; return 1; }
}
check "apt-get remove" remove_package
# dpkg keeps a removed package's record until it is purged; none is left.
$sudo dpkg --purge orv-tle >/dev/null 2>&1 || true

finish
