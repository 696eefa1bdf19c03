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
  nlohmann-json3-dev libpugixml-dev liberfa-dev gmt-gshhg-low libnetcdf-dev

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(jobs)"
ctest --test-dir build --output-on-failure -j "$(jobs)"

for stage in scripts/stages/*.sh; do
  [ -e "$stage" ] || continue
  echo "== stage $(basename "$stage" .sh)"
  began=$SECONDS
  bash "$stage"
  echo "== stage $(basename "$stage" .sh) took $((SECONDS - began)) s"
done

# One closing line over the main suite and every stage: CTest's summaries,
# pytest's, and the stages' own "name: N passed, M failed" lines.
awk '/tests passed, [0-9]+ tests failed out of [0-9]+/ {
       for (i = 1; i <= NF; i++) { if ($i == "failed") f = $(i - 2); if ($i == "of") t = $(i + 1) }
       passed += t - f; failed += f; next
     }
     /^[a-z_]+: [0-9]+ passed, [0-9]+ failed/ && $1 != "total:" { passed += $2; failed += $4; next }
     /^=+ .*[0-9]+ (passed|failed).* in [0-9.]+s/ {
       for (i = 2; i <= NF; i++) {
         w = $i; sub(/,$/, "", w)
         if (w == "passed") passed += $(i - 1)
         if (w == "failed" || w == "error" || w == "errors") failed += $(i - 1)
       }
     }
     END { printf "total: %d passed, %d failed\n", passed, failed }' "$log"
rm -f "$log"
