#!/usr/bin/env bash
# Builds the fuzz targets in the sanitizer tree (scripts/sanitizer_tree.sh:
# clang, ASan, UBSan) and runs each for SECONDS, two at a time, starting from
# its seed corpus in fuzz/corpus/<target>.
# Inputs found on the way go to a corpus in the build folder, never into the
# repository; a crash leaves its input there too. Prints the executions
# reached per target and fails when any target found a fault.
# Environment: FUZZ_BUILD_DIR (build-sanitize), FUZZ_JOBS (2), FUZZ_TARGETS
# (all), FUZZ_OPTIONS (more libFuzzer flags, e.g. -detect_leaks=0 for more
# executions on the slow targets), ECUTOOL_CMAKE_ARGS (extra configure
# arguments).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS}
build_dir=${FUZZ_BUILD_DIR:-build-sanitize}
jobs=${FUZZ_JOBS:-2}

if [[ -n ${FUZZ_TARGETS:-} ]]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
else
  targets=()
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
SANITIZE_BUILD_DIR=$build_dir bash scripts/sanitizer_tree.sh "${targets[@]}"

run_target() {
  local name=$1 work="$build_dir/fuzz-work/$1"
  mkdir -p "$work/corpus"
  local status=0
  # shellcheck disable=SC2086
  "$build_dir/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" ${FUZZ_OPTIONS:-} \
    "$work/corpus" "fuzz/corpus/${name%_fuzz}" \
    >"$work/log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  if ((status == 0)); then
    printf '%-24s %12s executions  clean\n' "$name" "${runs:-?}"
  else
    printf '%-24s %12s executions  FAULT (exit %d), see %s\n' "$name" "${runs:-?}" "$status" "$work/log"
  fi
  return "$status"
}

failed=0
running=0
for name in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$name" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
