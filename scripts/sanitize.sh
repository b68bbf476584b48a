#!/usr/bin/env bash
# Builds every test (and the benchmark company generator's check) with the address
# and undefined-behaviour sanitizers, Qt's and the C++ library's own checks on, and
# runs them, in one build tree as scripts/test.sh does. Run it after the
# set-up (scripts/test.sh installs what it needs). A fault ends the test binary with
# its report. TALVEX_JOBS caps the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${TALVEX_JOBS:-$(nproc)}
sanitizers=address,undefined,float-cast-overflow,float-divide-by-zero
flags="-fsanitize=$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/testsupport/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

check() {
  local dir=$1 start=$SECONDS
  shift
  echo "=== $dir"
  # A debug build: Qt's inline checks (an index out of range, say) stay in.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
  cmake -DDIR="$dir/skipped-tests" -P testsupport/SkippedTests.cmake
  echo "=== $dir built and tested in $((SECONDS - start)) s"
}

check build-asan -DTALVEX_BUILD_BENCH=ON \
  -DTALVEX_SWITCH_REGISTER_REPORT=ON -DTALVEX_SWITCH_PREVIOUS_SALE=ON -DTALVEX_SWITCH_PRINT_ON_REGISTRATION=ON \
  -DTALVEX_SWITCH_RECEIPT_END_MARK=ON -DTALVEX_SWITCH_SALES_LIST_CREATION=ON -DTALVEX_SWITCH_RECEIPT_PIECE_UNITS=ON \
  -DTALVEX_SWITCH_THREE_PART_TOTAL_BOX=ON
