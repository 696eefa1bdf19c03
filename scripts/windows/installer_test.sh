#!/usr/bin/env bash
# Tests the Windows installer under Wine (run by scripts/stages/windows.sh,
# which prepares the Wine prefix and its server):
#
#   installer_test.sh CROSS_BUILD NATIVE_BUILD
#
# 1. orv-tle-*-win64.exe /S /PATH installs into C:\Program Files\orv-tle
#    exactly the files of the ZIP, plus the uninstaller, and puts bin\ on
#    the PATH;
# 2. the installed orv-tle.exe lists every option in --help and runs the
#    frames (ITRF with Earth orientation across a leap second, J2000),
#    geodetic, observer, passes and ephemeris modes; each output agrees with
#    the Linux orv-tle's to the tolerances of docs/agreement.md
#    (orv_compare_outputs prints the largest differences);
# 3. tools_c_host.exe, copied to a folder of its own, finds both installed
#    DLLs through the PATH and calls the host library's readers and
#    geometry;
# 4. the uninstaller (/S) removes every file and folder, the PATH entry and
#    the registry key.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
cross=$(cd "${1:?usage: installer_test.sh CROSS_BUILD NATIVE_BUILD}" && pwd)
native=$(cd "${2:?usage: installer_test.sh CROSS_BUILD NATIVE_BUILD}" && pwd)
: "${WINEPREFIX:?the Wine prefix of scripts/stages/windows.sh}"

passed=0
fail() { echo "installer_test: FAILED: $*" >&2; exit 1; }
ok() { passed=$((passed + 1)); echo "installer_test: $*"; }

installer=$(ls "$cross"/orv-tle-*-win64.exe)
zip=$(ls "$cross"/orv-tle-*-win64.zip)
top=$(basename "$zip" .zip)
target="$WINEPREFIX/drive_c/Program Files/orv-tle"
work="$cross/installer-test"
rm -rf "$work" "$target"
mkdir -p "$work"
environment_key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\orv-tle'

# 1. Silent install, with bin\ on the PATH.
wine "$installer" /S /PATH
(cd "$target" && find . -type f | sed 's|^\./||' | sort) >"$work/installed.txt"
{ unzip -Z1 "$zip" | grep -v '/$' | sed "s|^$top/||"; echo Uninstall.exe; } | sort >"$work/expected.txt"
diff "$work/expected.txt" "$work/installed.txt" >&2 || fail "the installed files are not those of the ZIP"
wine reg query "$environment_key" /v Path | grep -qF 'C:\Program Files\orv-tle\bin' ||
  fail "bin is not on the PATH"
wine reg query "$uninstall_key" /v UninstallString >/dev/null || fail "no uninstall entry"
ok "installed $(wc -l <"$work/installed.txt") files into C:\\Program Files\\orv-tle, bin on the PATH"

# 2. The installed command: --help, then each mode against Linux.
exe='C:\Program Files\orv-tle\bin\orv-tle.exe'
wine "$exe" --help | tr -d '\r' >"$work/help.txt"
for word in --frame --eop --geodetic --observer --passes --min-elevation 'XML   <omm>' 'JSON  an array'; do
  grep -qF -- "$word" "$work/help.txt" || fail "orv-tle.exe --help does not list $word"
done
! grep -q "This build lacks" "$work/help.txt" || fail "orv-tle.exe --help says the build lacks something"
ok "orv-tle.exe --help lists the frames, Earth orientation, observer, passes and both message forms"

catalogue_linux=$root/examples/catalogue.tle
catalogue_windows='C:\Program Files\orv-tle\share\orv-tle\examples\catalogue.tle'
eop=$root/tests/geometry/finals2000A_leap_2016.txt
leo_2016=$root/tests/platform/leo_2016.json
observer=--observer=48.85,2.35,35
# run NAME [options...]: the same run on both platforms, the input given
# last as @CATALOGUE, compared cell by cell.
run() {
  local name=$1
  shift
  local linux_args=() windows_args=() a
  for a in "$@"; do
    case $a in
      @CATALOGUE) linux_args+=("$catalogue_linux"); windows_args+=("$catalogue_windows") ;;
      *) linux_args+=("$a"); windows_args+=("$a") ;;
    esac
  done
  "$native/tools/orv-tle" "${linux_args[@]}" >"$work/$name-linux.txt" 2>"$work/$name-linux.err" ||
    fail "orv-tle $name: exit status $?"
  (cd "$work" && wine "$exe" "${windows_args[@]}" >"$work/$name-windows.txt" 2>"$work/$name-windows.err") ||
    fail "orv-tle.exe $name: exit status $?"
  tr -d '\r' <"$work/$name-windows.err" | cmp -s - "$work/$name-linux.err" ||
    fail "orv-tle.exe $name: standard error differs from Linux's"
  echo "== $name" >>"$work/agreement.txt"
  "$native/tests/platform/orv_compare_outputs" "$work/$name-linux.txt" "$work/$name-windows.txt" \
    >>"$work/agreement.txt" || { cat "$work/agreement.txt"; fail "orv-tle.exe $name disagrees with Linux"; }
  ok "$name: $(($(wc -l <"$work/$name-linux.txt") - 1)) rows agree with Linux"
}
: >"$work/agreement.txt"
run itrf-observer --frame itrf --geodetic "$observer" --start 2026-12-21T06:00:00Z --step PT2M @CATALOGUE
run itrf-eop-leap-second --frame itrf --geodetic "$observer" --eop "$eop" \
  --start 2016-12-31T12:00:00Z --stop 2017-01-01T12:00:00Z --step PT1M "$leo_2016"
run j2000 --frame j2000 --gravity wgs84 --step 5 @CATALOGUE
run passes --passes "$observer" --min-elevation 10 --start 2026-12-21T06:00:00Z \
  --stop 2026-12-28T06:00:00Z @CATALOGUE
run passes-eop --passes "$observer" --eop "$eop" --start 2016-12-31T00:00:00Z \
  --stop 2017-01-02T00:00:00Z "$leo_2016"
run oem --format oem --frame itrf --step 10 @CATALOGUE
cat "$work/agreement.txt"

# 3. A C host elsewhere finds the installed DLLs through the PATH.
host_dir="$WINEPREFIX/drive_c/orv-host-test"
rm -rf "$host_dir" && mkdir -p "$host_dir"
cp "$cross/bin/tools_c_host.exe" "$host_dir/"
[ ! -e "$host_dir/libOrv_tle_tools.dll" ] || fail "a DLL beside the C host"
(cd "$host_dir" && wine 'C:\orv-host-test\tools_c_host.exe' "$root/tests/platform/leo_omm.xml" \
   "$catalogue_linux") | tr -d '\r' >"$work/c-host.txt" || { cat "$work/c-host.txt"; fail "tools_c_host.exe"; }
grep -qF 'C:\Program Files\orv-tle\bin\libOrv_tle.dll' "$work/c-host.txt" ||
  fail "tools_c_host.exe did not load the installed DLLs: $(cat "$work/c-host.txt")"
rm -rf "$host_dir"
ok "$(cat "$work/c-host.txt")"

# 4. Silent uninstall. The uninstaller runs from a copy of itself in the
# temporary folder and returns at once: wait for the folder to go.
wine 'C:\Program Files\orv-tle\Uninstall.exe' /S
for _ in $(seq 100); do
  [ -e "$target" ] || break
  sleep 0.2
done
[ ! -e "$target" ] || fail "left behind: $(cd "$target" && find . | tr '\n' ' ')"
! wine reg query "$environment_key" /v Path | grep -qF 'orv-tle' || fail "the PATH still names orv-tle"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry is left"
ok "uninstalled: no file, folder, PATH entry or registry key left"
echo "installer_test: $passed passed, 0 failed"
