#!/usr/bin/env bash
# Builds Holeshot twice: optimised with warnings as errors (GCC: the game, the executable and the
# benchmarks), and with clang under AddressSanitizer and UndefinedBehaviorSanitizer (the game, every
# test and the fuzzers). Runs every test under the sanitizers, with a short soak of random input;
# then checks that both builds play every level's solution to the same state; then each fuzzer,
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

configure() {  # configure DIR OPTION…
  local dir=$1
  shift
  cmake -S . -B "$dir" -DHOLESHOT_WERROR=ON "${launcher[@]}" "$@" >/dev/null
}

phase formatting bash scripts/format.sh --check
# Both builds compile their sources in unity batches (docs/build.md). The optimised one carries no
# debug information; the sanitizer one carries line tables (-g1), enough for its stack traces.
# lld links the test binary about four times faster than the default linker.
common=(-DCMAKE_UNITY_BUILD=ON "-DCMAKE_UNITY_BUILD_BATCH_SIZE=${UNITY_BATCH:-16}" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
# The optimised build compiles the game, the holeshot executable and the benchmarks with warnings
# as errors; it runs the game (the sound clips below, every solution, compared with the sanitizer
# build's). The tests run once, in the sanitizer build (docs/build.md says why that is enough).
configure build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
  -DHOLESHOT_TESTS=OFF "${common[@]}"
# One clang build serves the sanitizer tests and the fuzzers (-DHOLESHOT_FUZZ=ON: only what the
# fuzzers link carries their coverage, only the fuzzers link libFuzzer), so the game is compiled
# twice, not three times. -O1 runs the tests several times faster than -O0; the test sources
# themselves are compiled at -O0. Its tests start from the sound clips the optimised build renders.
configure build/ci-sanitize -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DHOLESHOT_TEST_COMPILE_OPTIONS=-O0 -DHOLESHOT_FUZZ=ON -DHOLESHOT_BENCH=OFF \
  "${common[@]}" "-DHOLESHOT_SOUND_CACHE_SEED=$PWD/build/ci/sound-cache"
# The two builds compile at the same time, so that neither leaves a core idle while its last,
# largest batches finish.
phase "optimised, warnings as errors: build" cmake --build build/ci --parallel "$jobs" &
optimised=$!
phase "AddressSanitizer and UndefinedBehaviorSanitizer: build" cmake --build build/ci-sanitize --parallel "$jobs" &
sanitizer=$!
status=0
wait "$optimised" || status=$?
wait "$sanitizer" || status=$?
[ "$status" -eq 0 ] || { echo "test.sh: a build failed (see above)" >&2; exit "$status"; }

phase "optimised: the sound clips of content/ and tests/fixtures/" \
  cmake -D "CACHE_DIR=$PWD/build/ci/sound-cache" -D "TMP_DIR=$PWD/build/ci/sound-cache-tmp" -D "DATA_DIR=$PWD/build/ci/sound-cache-data" \
  -D "HOLESHOT_BINARY=$PWD/build/ci/holeshot" -D "CONTENT_DIR=$PWD/content" -D "FIXTURES_DIR=$PWD/tests/fixtures" \
  -P tests/WarmSoundCache.cmake
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
phase "AddressSanitizer and UndefinedBehaviorSanitizer: tests" \
  ctest --test-dir build/ci-sanitize --output-on-failure --parallel "$jobs" --timeout 300
phase "soak: random input under the sanitizers" \
  python3 scripts/soak.py build/ci-sanitize/holeshot --frames "${SOAK_FRAMES:-3000}"
unset ASAN_OPTIONS UBSAN_OPTIONS
# build/ci has no tests: the comparison plays every solution in it first.
phase "the solutions play to the same state in both builds" \
  bash scripts/solutions.sh compare build/ci build/ci-sanitize
phase "fuzzers, ${FUZZ_SECONDS:-30} s each" env FUZZ_BUILD=build/ci-sanitize bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
