#!/usr/bin/env bash
# Installs what the machine lacks, builds the library and the orv-tle
# command, and propagates the bundled example catalogue over one day.
# Extra arguments go to orv-tle (for example --format json, --step 10).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

# The same packages and build directory as scripts/test.sh, so that both
# scripts share one configured build.
ensure_packages build-essential cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev python3 \
  nlohmann-json3-dev libpugixml-dev liberfa-dev

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(jobs)" --target orv-tle >/dev/null

build/tools/orv-tle "$@" examples/catalogue.tle
