#!/usr/bin/env bash
# Sanitizer stage: the whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan) and run; then the concurrency
# test built with ThreadSanitizer (build-tsan) and run. Any report fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

ensure_packages build-essential cmake ninja-build libgtest-dev libgmock-dev

# -O1 and line tables only: what the sanitizers' reports need, and much
# less to compile than -O2 with full debug information.
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_TLE_BUILD_BENCH=OFF
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1")

echo "== sanitizers: address + undefined (build-asan)"
# C test programs too: they load the instrumented host library, whose
# sanitizer run time must come first.
asan_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan "${common[@]}" -DCMAKE_CXX_FLAGS="$asan_flags" -DCMAKE_C_FLAGS="$asan_flags" \
  >/dev/null
cmake --build build-asan -j "$(jobs)"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1" \
  ctest --test-dir build-asan --output-on-failure -j "$(jobs)"
unset UBSAN_OPTIONS

echo "== sanitizers: thread (build-tsan)"
cmake -S . -B build-tsan "${common[@]}" \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  >/dev/null
cmake --build build-tsan -j "$(jobs)" --target orv_concurrency_test
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  "$(find build-tsan -type f -name orv_concurrency_test -perm -u+x | head -n 1)"
