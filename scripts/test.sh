#!/usr/bin/env bash
# Installs what the machine lacks, builds the library, its tools and tests,
# and runs every test: the main suite first, then each stage of
# scripts/stages/ (other builds: sanitizers, Windows, fuzzing, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

# Everything printed is also kept, to count the tests of every stage at the end.
log=$(mktemp)
exec > >(tee "$log") 2>&1

ensure_packages build-essential cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev python3 \
  nlohmann-json3-dev libpugixml-dev

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(jobs)"
ctest --test-dir build --output-on-failure -j "$(jobs)"

for stage in scripts/stages/*.sh; do
  [ -e "$stage" ] || continue
  echo "== stage $(basename "$stage" .sh)"
  bash "$stage"
done

# One closing line over the main suite and every stage's CTest runs.
awk '/tests passed, [0-9]+ tests failed out of [0-9]+/ {
       for (i = 1; i <= NF; i++) { if ($i == "failed") failed += $(i - 2); if ($i == "of") total += $(i + 1) }
     }
     END { printf "total: %d passed, %d failed\n", total - failed, failed }' "$log"
rm -f "$log"
