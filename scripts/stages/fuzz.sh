#!/usr/bin/env bash
# Fuzzing stage: builds the libFuzzer targets of fuzz/ with clang
# (AddressSanitizer + UndefinedBehaviorSanitizer) into build-fuzz, replays
# the regression inputs of fuzz/regressions/, then fuzzes each target for
# ORV_FUZZ_SECONDS (default 60) from its seed corpus. Any finding (crash,
# sanitizer report, failed check, an input running longer than 10 s) fails
# the stage; its input is left in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

ensure_packages clang libclang-rt-14-dev llvm cmake ninja-build

seconds="${ORV_FUZZ_SECONDS:-60}"
build=build-fuzz
targets=(sgp4 unkozai getconst)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORV_TLE_BUILD_FUZZERS=ON -DORV_TLE_BUILD_TESTS=OFF -DORV_TLE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(jobs)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:symbolize=1"
if command -v llvm-symbolizer >/dev/null; then
  export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)"
fi

mkdir -p "$build/artifacts"
failed=()

# Regression inputs: each a fault once found; they must pass from now on.
for t in "${targets[@]}"; do
  dir="fuzz/regressions/$t"
  [ -d "$dir" ] || continue
  for input in "$dir"/*; do
    [ -e "$input" ] || continue
    if ! "$build/fuzz/fuzz_$t" -timeout=10 "$input" >"$build/artifacts/replay.log" 2>&1; then
      grep -E '^fuzz_|ERROR|runtime error' "$build/artifacts/replay.log" | head -5 || true
      echo "fuzz: regression input $input fails"
      failed+=("$input")
    fi
  done
done

# Bounded fuzzing from the seeds; new inputs go to a scratch corpus so the
# seeds in fuzz/corpus stay as committed.
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work"
  echo "fuzz: fuzz_$t for ${seconds} s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
      "$work" "fuzz/corpus/$t" >"$build/artifacts/$t.log" 2>&1; then
    tail -n 40 "$build/artifacts/$t.log"
    echo "fuzz: fuzz_$t found a fault (input in $build/artifacts/)"
    failed+=("fuzz_$t")
  else
    grep -E '^(Done|stat::number_of_executed_units)' "$build/artifacts/$t.log" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: FAILED: ${failed[*]}"
  exit 1
fi
echo "fuzz: no finding"
