#!/usr/bin/env bash
# Installs, builds and starts the program; the arguments go to the program.
# TALVEX_JOBS caps the parallel compile jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${TALVEX_JOBS:-$(nproc)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEX_BUILD_TESTS=OFF
cmake --build build -j "$jobs" --target talvex
exec ./build/talvex "$@"
