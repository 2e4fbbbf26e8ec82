#!/usr/bin/env bash
# Builds Holeshot and runs every test: once optimised with warnings as errors, once more (debug) under
# AddressSanitizer and UndefinedBehaviorSanitizer; then checks that both builds played every level's
# solution to the same state.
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
echo "== build and test (warnings as errors)"
run_suite build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/ci-sanitize -DCMAKE_BUILD_TYPE=Debug -DHOLESHOT_SANITIZE=ON -DHOLESHOT_BENCH=OFF
echo "== the solutions play to the same state in both builds"
bash scripts/solutions.sh compare build/ci build/ci-sanitize
