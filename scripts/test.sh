#!/usr/bin/env bash
# Installs, builds and runs every test, warnings counting as errors, in one build tree:
# the shared code is compiled once, then linked into the general program, the program
# with every customer edition, the tests and the benchmarks (of these only the company
# generator's quick check runs). Each step's time is printed.
# TALVEX_JOBS caps the parallel compile and test jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
bash scripts/install-deps.sh
echo "=== packages installed in $((SECONDS - start)) s"

jobs=${TALVEX_JOBS:-$(nproc)}
dir=build
step=$SECONDS
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEX_BUILD_TESTS=ON -DTALVEX_WERROR=ON \
  -DTALVEX_BUILD_BENCH=ON
cmake --build "$dir" -j "$jobs"
echo "=== built in $((SECONDS - step)) s"
step=$SECONDS
(cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
cmake -DDIR="$dir/skipped-tests" -P testsupport/SkippedTests.cmake
echo "=== tested in $((SECONDS - step)) s; $((SECONDS - start)) s in all"
