#!/usr/bin/env bash
# Builds Holeshot and starts the game; extra arguments go to the game (--level 1, --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHOLESHOT_TESTS=OFF -DHOLESHOT_BENCH=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target holeshot
exec build/release/holeshot "$@"
