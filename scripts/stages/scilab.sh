#!/usr/bin/env bash
# The Scilab module (scilab/) in Debian's scilab-cli: the module built by
# its builder, then every test of scilab/tests/unit_tests/ in a Scilab of
# its own, after the module's loader, as Scilab's test_run runs a
# toolbox's tests; then the docs' worked example with its plot in the full
# Scilab under a virtual display, when it can be installed, and a check
# that building left the tree clean. The libraries and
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

# The worked example with its plot, in the full Scilab's scilab-adv-cli
# under a virtual display, which also builds the help pages and loads them;
# its PNG must be a plot, not an empty frame (an empty figure makes 2 KB,
# axes with a flat line 6 KB, the example's heights 28 KB). Skipped where
# the full Scilab cannot be installed.
if ensure_packages scilab xvfb >"$log" 2>&1; then
  plot_dir=$(mktemp -d)
  ln -s "$source_dir/scilab" "$plot_dir/scilab"
  ln -s "$source_dir/examples" "$plot_dir/examples"
  png="$plot_dir/orv-leo-1.png"
  if (cd "$plot_dir" && JAVA_TOOL_OPTIONS=-Djogl.disable.openglcore=true timeout 120 \
        xvfb-run -a scilab-adv-cli -nb -quit -e "exec('$source_dir/scilab/builder.sce', -1); \
        exec('$source_dir/scilab/tests/docs_example_graphics.sce', -1);" </dev/null >"$log" 2>&1) &&
     [ -f "$source_dir/scilab/jar/scilab_en_US_help.jar" ] &&
     [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
     [ "$(stat -c %s "$png")" -gt 10000 ]; then
    echo "  docs_example_graphics: passed ($(stat -c %s "$png") bytes of PNG)"
    passed=$((passed + 1))
  else
    echo "  docs_example_graphics: failed"
    sed 's/^/    /' "$log" | grep -v "^    Picked up"
    ls -l "$png" 2>&1 | sed 's/^/    /'
    failed=$((failed + 1))
  fi
  rm -rf "$plot_dir"
else
  echo "  docs_example_graphics: skipped (the full Scilab and xvfb cannot be installed)"
fi
# Building leaves nothing git does not ignore.
untracked=$(git status --porcelain --untracked-files=all -- scilab | grep '^??' || true)
if [ -n "$untracked" ]; then
  echo "  clean_tree: failed: building left files git does not ignore:"
  echo "$untracked" | sed 's/^/    /'
  failed=$((failed + 1))
else
  passed=$((passed + 1))
  echo "  clean_tree: passed"
fi
echo "scilab: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
