#!/usr/bin/env bash
# Configures and builds the sanitizer tree: clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage, so that the code is
# compiled once for both the sanitizer suite and the fuzz targets (benchmarks
# left out: they measure, they test nothing). Builds the TARGETs given, else
# everything.
# Environment: SANITIZE_BUILD_DIR (build-sanitize), ECUTOOL_CMAKE_ARGS (extra
# configure arguments).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${SANITIZE_BUILD_DIR:-build-sanitize}
# -O1 with line tables: the sanitizers' own advice, and much quicker to
# compile than an optimised build with full debug information.
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-O1 -g1" -DECUTOOL_SANITIZE=ON -DECUTOOL_FUZZ=ON -DECUTOOL_BUILD_BENCH=OFF \
  ${ECUTOOL_CMAKE_ARGS:-} >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}" -- --quiet
