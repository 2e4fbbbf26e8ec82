#!/usr/bin/env bash
# Builds Holeshot and runs every test: once optimised with warnings as errors (GCC), once more with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer, with a short soak of random input;
# then checks that both builds played every level's solution to the same state; then each fuzzer,
# built in the sanitizer build, for a short time (FUZZ_SECONDS, 30 by default), so that a
# regression shows. Each phase prints its wall and CPU time; docs/build.md says where the time goes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

phase() {  # phase NAME COMMAND…: runs the command and prints its wall and CPU time (children included)
  local name=$1
  shift
  echo "== $name"
  /usr/bin/time -f "== $name: %e s wall, %U s user, %S s sys" "$@"
}

run_suite() {
  local name=$1 dir=$2
  shift 2
  cmake -S . -B "$dir" -DHOLESHOT_WERROR=ON "${launcher[@]}" "$@" >/dev/null
  phase "$name: build" cmake --build "$dir" --parallel "$jobs"
  phase "$name: tests" ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 300
}

phase formatting bash scripts/format.sh --check
# Both builds compile their sources in unity batches (docs/build.md). The optimised one carries no
# debug information; the sanitizer one carries line tables (-g1), enough for its stack traces.
# lld links the test binary about four times faster than the default linker.
common=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
run_suite "optimised, warnings as errors" build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "${common[@]}"
# One clang build serves the sanitizer tests and the fuzzers (-DHOLESHOT_FUZZ=ON: everything carries
# the fuzzers' coverage, only the fuzzers link libFuzzer), so the game is compiled twice, not three
# times. -O1 runs the tests several times faster than -O0. Its tests start from the sound cache the
# optimised tests have just filled.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite "AddressSanitizer and UndefinedBehaviorSanitizer" build/ci-sanitize \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DHOLESHOT_FUZZ=ON -DHOLESHOT_BENCH=OFF "${common[@]}" "-DHOLESHOT_SOUND_CACHE_SEED=$PWD/build/ci/tests/sound-cache"
phase "soak: random input under the sanitizers" \
  python3 scripts/soak.py build/ci-sanitize/holeshot --frames "${SOAK_FRAMES:-3000}"
unset ASAN_OPTIONS UBSAN_OPTIONS
phase "the solutions play to the same state in both builds" \
  bash scripts/solutions.sh compare build/ci build/ci-sanitize
phase "fuzzers, ${FUZZ_SECONDS:-30} s each" env FUZZ_BUILD=build/ci-sanitize bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
