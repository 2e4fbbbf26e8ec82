#!/usr/bin/env bash
# Builds the fuzzers (clang, -DHOLESHOT_FUZZ=ON, in build/fuzz) and runs each for SECONDS (default
# 60), JOBS at a time (default: the cores, at most 4). Seeds: the inputs committed in tests/fuzz/
# and, for the content readers, the files of content/ and tests/fixtures/. Each target's corpus
# grows in build/fuzz/corpus/TARGET; a crash is saved in build/fuzz/artifacts/TARGET/ and fails the
# run. Prints one line of figures per target.
# FUZZ_BUILD=DIR uses a build folder configured with -DHOLESHOT_FUZZ=ON already (CI's sanitizer
# build, whose tests and fuzzers share one compile of the game) instead of configuring build/fuzz.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     targets: scene_loader value_codec sound_definitions
#                                              store_index score_table runner_commands
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(scene_loader value_codec sound_definitions store_index score_table runner_commands)
fi
cores=$(nproc)
jobs=${JOBS:-$((cores < 4 ? cores : 4))}
out=${FUZZ_BUILD:-build/fuzz}

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ -z "${FUZZ_BUILD:-}" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$out" -DHOLESHOT_FUZZ=ON -DHOLESHOT_TESTS=OFF -DHOLESHOT_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 "${launcher[@]}" >/dev/null
fi
cmake --build "$out" --parallel "$cores" --target "${targets[@]/#/fuzz_}"

seeds_of() {
  case "$1" in
    scene_loader) echo content/scenes content/prefabs tests/fixtures/scenes tests/fixtures/prefabs ;;
    sound_definitions) echo content/sounds ;;
  esac
}

run_one() {
  local target=$1
  local corpus=$out/corpus/$target artifacts=$out/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  rm -f "$artifacts"/*
  # The first folder gathers what the run finds; the others only seed it.
  # shellcheck disable=SC2046
  "$out/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "tests/fuzz/$target" $(seeds_of "$target") \
    >"$out/$target.log" 2>&1 || true
  local runs cov ft found
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$target.log" | grep -o '[0-9]*$' | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$out/$target.log" | tail -1 | grep -o '[0-9]*')
  ft=$(grep -o 'ft: [0-9]*' "$out/$target.log" | tail -1 | grep -o '[0-9]*')
  found=$(find "$artifacts" -type f | wc -l)
  printf '%-18s %6ss %12s runs  cov %6s  ft %6s  corpus %5s  findings %s\n' "$target" "$seconds" "${runs:-?}" \
    "${cov:-?}" "${ft:-?}" "$(find "$corpus" -type f | wc -l)" "$found"
  [ "$found" -eq 0 ] || { echo "fuzz: $target found a fault; see $out/$target.log and $artifacts" >&2; return 1; }
}

failed=0
pids=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
