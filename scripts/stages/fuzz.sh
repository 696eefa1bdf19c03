#!/usr/bin/env bash
# Fuzzing stage: builds the libFuzzer targets of fuzz/ with clang
# (AddressSanitizer + UndefinedBehaviorSanitizer) into build-fuzz, replays
# the regression inputs of fuzz/regressions/, then fuzzes each target from
# its seed corpus (fuzz/corpus/<target>/, with the dictionary of
# fuzz/dictionaries/ where there is one): the three targets of the exports
# for 30 s each, the six readers of the host library (element sets in five
# forms, Earth orientation) and its ephemeris message writers for 12 s each, or
# every one for ORV_FUZZ_SECONDS when set. Targets run side by side, as
# many at once as there are processors. Any finding (crash, sanitizer
# report, leak, failed check, an input running longer than 10 s) fails the
# stage; its input is left in build-fuzz/artifacts/.
# ORV_FUZZ_BUILD names the build folder [build-fuzz].
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

ensure_packages clang libclang-rt-14-dev llvm cmake ninja-build nlohmann-json3-dev libpugixml-dev \
  liberfa-dev

build="${ORV_FUZZ_BUILD:-build-fuzz}"
export_targets=(sgp4 unkozai getconst)
reader_targets=(read_tle read_json read_csv read_xml read_kvn eop)
writer_targets=(write_oem)
targets=("${export_targets[@]}" "${reader_targets[@]}" "${writer_targets[@]}")
declare -A seconds
for t in "${export_targets[@]}"; do seconds[$t]="${ORV_FUZZ_SECONDS:-30}"; done
for t in "${reader_targets[@]}" "${writer_targets[@]}"; do seconds[$t]="${ORV_FUZZ_SECONDS:-12}"; done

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
replayed=0

# Regression inputs: each a fault once found; they must pass from now on.
for t in "${targets[@]}"; do
  dir="fuzz/regressions/$t"
  [ -d "$dir" ] || continue
  for input in "$dir"/*; do
    [ -e "$input" ] || continue
    replayed=$((replayed + 1))
    if ! "$build/fuzz/fuzz_$t" -timeout=10 "$input" >"$build/artifacts/replay.log" 2>&1; then
      grep -E '^fuzz_|ERROR|runtime error' "$build/artifacts/replay.log" | head -5 || true
      echo "fuzz: regression input $input fails"
      failed+=("$input")
    fi
  done
done

# Bounded fuzzing from the seeds; new inputs go to a scratch corpus so the
# seeds in fuzz/corpus stay as committed. Each run leaves its exit status
# in artifacts/<target>.status.
fuzz_one() {
  local t=$1 work="$build/corpus/$1" dict=()
  mkdir -p "$work"
  case "$t" in
    read_tle) dict=(-dict=fuzz/dictionaries/read_tle.dict) ;;
    eop) dict=(-dict=fuzz/dictionaries/eop.dict) ;;
    read_*) dict=(-dict=fuzz/dictionaries/read_omm.dict) ;;
  esac
  local status=0
  "$build/fuzz/fuzz_$t" -max_total_time="${seconds[$t]}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "${dict[@]}" \
    "$work" "fuzz/corpus/$t" >"$build/artifacts/$t.log" 2>&1 || status=$?
  echo "$status" >"$build/artifacts/$t.status"
}
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$(jobs)" ]; then
    wait -n
    running=$((running - 1))
  fi
  echo "fuzz: fuzz_$t for ${seconds[$t]} s"
  fuzz_one "$t" &
  running=$((running + 1))
done
wait
for t in "${targets[@]}"; do
  if [ "$(cat "$build/artifacts/$t.status")" != 0 ]; then
    tail -n 40 "$build/artifacts/$t.log"
    echo "fuzz: fuzz_$t found a fault (input in $build/artifacts/)"
    failed+=("fuzz_$t")
  else
    echo "fuzz_$t: $(grep -E '^(Done|stat::number_of_executed_units)' "$build/artifacts/$t.log" | tr '\n' ' ')"
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: FAILED: ${failed[*]}"
  exit 1
fi
# One count for the closing line of scripts/test.sh: every regression input
# replayed and every target fuzzed without a finding.
echo "fuzz: $((replayed + ${#targets[@]})) passed, 0 failed ($replayed regression inputs, ${#targets[@]} targets)"
