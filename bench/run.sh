#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them; prints each result as a
# ratio to its baseline measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_BUILD_TESTS=OFF -DTALVEX_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target talvex_bench
QT_QPA_PLATFORM=offscreen ./build-bench/bench/talvex_bench "$@"
