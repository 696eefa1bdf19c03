#!/usr/bin/env bash
# Runs the benchmark program once with a very short minimum time, only to
# show that it builds and runs (its figures mean nothing at this length),
# the stack-depth program, the command's throughput on a small catalogue,
# the pass search over its shortest windows, and the Sun with the
# visible-pass search over one month. No figure is checked
# against a limit.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

cmake --build build -j "$(jobs)" --target orv_tle_bench orv_tle_stack_depth orv_tle_command_bench \
  orv_tle_passes_bench orv_tle_conjunctions_bench orv_tle_sun_bench
build/bench/orv_tle_bench --benchmark_min_time=0.01 --benchmark_color=false
build/bench/orv_tle_stack_depth
build/bench/orv_tle_command_bench --sets 64 --points 145 --repeat 1 --reading-sets 1000
# The pass search over its two shortest windows (the longer ones take seconds).
build/bench/orv_tle_passes_bench --benchmark_filter='/(1|3)/' --benchmark_color=false
# Conjunction screening of 1,000 sets over an hour (the others take seconds).
build/bench/orv_tle_conjunctions_bench --benchmark_filter=sets_1000_ --benchmark_color=false
build/bench/orv_tle_sun_bench --benchmark_filter='Sun|/1/' --benchmark_min_time=0.01 \
  --benchmark_color=false
