#!/usr/bin/env bash
# The Scilab module (scilab/) in Debian's scilab-cli: every test of
# scilab/tests/unit_tests/ runs in a Scilab of its own, after the module's
# loader, as Scilab's test_run runs a toolbox's tests. The libraries and
# orv-tle come from the build tree ORV_SCILAB_BUILD (default build/, which
# scripts/test.sh has built before the stages), built here if needed.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

ensure_packages build-essential cmake ninja-build scilab-cli

build=${ORV_SCILAB_BUILD:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(jobs)" --target Orv_tle Orv_tle_tools orv-tle >/dev/null

source_dir=$(pwd)
build_dir=$(cd "$build" && pwd)
export ORV_TLE_LIBRARY_DIR=$build_dir
export ORV_TLE_COMMAND=$build_dir/tools/orv-tle
export ORV_TLE_SOURCE_DIR=$source_dir

log=$(mktemp)
trap 'rm -f "$log"' EXIT
passed=0
failed=0
scilab-cli -nb -quit -e 'v = getversion("scilab"); mprintf("Scilab %d.%d.%d\n", v(1), v(2), v(3));' </dev/null
# The module's functions compiled once (into paths git ignores); the tree
# must stay as it was, but for them.
scilab-cli -nb -quit -e "exec('$source_dir/scilab/builder.sce', -1);" </dev/null >"$log" 2>&1 ||
  { sed 's/^/    /' "$log"; echo "scilab: the builder failed"; exit 1; }
for test in scilab/tests/unit_tests/*.tst; do
  name=$(basename "$test" .tst)
  if timeout 300 scilab-cli -nb -quit \
       -e "exec('$source_dir/scilab/loader.sce', -1); exec('$source_dir/$test', -1);" \
       </dev/null >"$log" 2>&1; then
    echo "  $name: passed"
    passed=$((passed + 1))
  else
    echo "  $name: failed"
    sed 's/^/    /' "$log"
    failed=$((failed + 1))
  fi
done
echo "scilab: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
