#!/usr/bin/env bash
# Installs, builds and runs every test, warnings counting as errors: the general
# edition with the benchmarks compiled (of them only the company generator's quick
# check runs), then a build with every customer edition.
# TALVEX_JOBS caps the parallel compile and test jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=${TALVEX_JOBS:-$(nproc)}
editions=(-DTALVEX_EDITION_SRY=ON -DTALVEX_EDITION_KTHM=ON -DTALVEX_EDITION_HDMR=ON
          -DTALVEX_EDITION_TOVRIK=ON -DTALVEX_EDITION_SHIRASUNA=ON)

# Builds and tests one build folder; the tests GoogleTest skipped are listed after.
check() {
  local dir=$1 start=$SECONDS
  shift
  echo "=== $dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEX_BUILD_TESTS=ON -DTALVEX_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
  cmake -DDIR="$dir/skipped-tests" -P testsupport/SkippedTests.cmake
  echo "=== $dir built and tested in $((SECONDS - start)) s"
}

check build -DTALVEX_BUILD_BENCH=ON
check build-editions "${editions[@]}"
