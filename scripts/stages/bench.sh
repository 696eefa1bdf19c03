#!/usr/bin/env bash
# Runs the benchmark program once with a very short minimum time, only to
# show that it builds and runs (its figures mean nothing at this length),
# the stack-depth program, and the command's throughput on a small
# catalogue. No figure is checked against a limit.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

cmake --build build -j "$(jobs)" --target orv_tle_bench orv_tle_stack_depth orv_tle_command_bench
build/bench/orv_tle_bench --benchmark_min_time=0.01 --benchmark_color=false
build/bench/orv_tle_stack_depth
build/bench/orv_tle_command_bench --sets 64 --points 145 --repeat 1 --reading-sets 1000
