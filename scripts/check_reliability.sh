#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (benchmarks left out: they measure, they test nothing), then every fuzz target
# for 30 s. Each build has its own folder beside the normal one.
# Environment: ECUTOOL_CMAKE_ARGS (extra configure arguments), FUZZ_SECONDS (30).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-sanitize
# -O1 with line tables: the sanitizers' own advice, and much quicker to
# compile than an optimised build with full debug information.
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -g1" -DECUTOOL_SANITIZE=ON \
  -DECUTOOL_BUILD_BENCH=OFF ${ECUTOOL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j"$(nproc)" -- --quiet
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan_suppressions.txt
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"

bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
