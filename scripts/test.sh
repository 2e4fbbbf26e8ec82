#!/usr/bin/env bash
# Builds Holeshot and runs every test: once optimised with warnings as errors, once more (debug) under
# AddressSanitizer and UndefinedBehaviorSanitizer, with a short soak of random input; then checks
# that both builds played every level's solution to the same state; then each fuzzer for a short
# time (FUZZ_SECONDS, 30 by default), so that a regression shows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DHOLESHOT_WERROR=ON "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 300
}

echo "== formatting"
bash scripts/format.sh --check
# Both builds compile their sources in unity batches (docs/build.md). The optimised one carries no
# debug information; the sanitizer one carries line tables (-g1), enough for its stack traces.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
echo "== build and test (warnings as errors)"
run_suite build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "${unity[@]}"
echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build/ci-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DHOLESHOT_SANITIZE=ON \
  -DHOLESHOT_BENCH=OFF "${unity[@]}"
echo "== soak: random input under the sanitizers"
python3 scripts/soak.py build/ci-sanitize/holeshot --frames "${SOAK_FRAMES:-3000}"
unset ASAN_OPTIONS UBSAN_OPTIONS
echo "== the solutions play to the same state in both builds"
bash scripts/solutions.sh compare build/ci build/ci-sanitize
echo "== fuzzers, ${FUZZ_SECONDS:-30} s each"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
