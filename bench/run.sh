#!/usr/bin/env bash
# Builds the benchmarks in release mode, generates (or reuses) the company for
# each engine, runs every benchmark binary in bench/ against it, and prints one
# table: each result as a ratio to its baseline measured in the same run.
#
#   bench/run.sh [--scale S] [--seed N] [--engines "sqlite mariadb"] [Google Benchmark options...]
#
# On a busy machine, --benchmark_repetitions=5 makes each ratio one of medians.
#
# The SQLite company is kept in build-bench/company/ and reused while its scale
# and seed stay the same; the MariaDB company lives on a private server in a
# temporary folder and is generated again on each run.
set -euo pipefail
cd "$(dirname "$0")/.."

scale=${TALVEX_BENCH_SCALE:-1}
seed=1
engines="sqlite mariadb"
pass=()
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --engines) engines=$2; shift 2 ;;
    *) pass+=("$1"); shift ;;
  esac
done

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_BUILD_TESTS=OFF -DTALVEX_BUILD_BENCH=ON >/dev/null
cmake --build build-bench

export QT_QPA_PLATFORM=offscreen
./build-bench/bench/talvex_gen --check
company="build-bench/company/scale-${scale}-seed-${seed}"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# The machine's load around each binary, so a reader can tell a ratio from noise: a
# one-minute load above the number of cores means the run shared the processors.
cores=$(nproc)
loads=()
load_now() { cut -d' ' -f1-3 /proc/loadavg; }
load_note() {
  local when=$1 name=$2 load
  load=$(load_now)
  loads+=("$name $when: $load")
  echo "-- load $when $name: $load (cores $cores)"
  if awk -v l="${load%% *}" -v c="$cores" 'BEGIN { exit !(l > c) }'; then
    echo "-- WARNING: load ${load%% *} above $cores cores: the ratios of $name are noisy"
    loads+=("  WARNING: load above $cores cores")
  fi
}

for engine in $engines; do
  if [ "$engine" = sqlite ]; then
    ./build-bench/bench/talvex_gen --engine sqlite --dir "$company" --scale "$scale" --seed "$seed" --reuse
    options=(--engine=sqlite "--dir=$company")
  else
    options=(--engine=mariadb "--scale=$scale" "--seed=$seed")
  fi
  for binary in build-bench/bench/*; do
    [ -f "$binary" ] && [ -x "$binary" ] || continue
    case "$(basename "$binary")" in talvex_gen) continue ;; esac
    echo "== $(basename "$binary") on $engine"
    load_note before "$(basename "$binary") on $engine"
    "$binary" "${options[@]}" "${pass[@]+"${pass[@]}"}" | tee "$logs/$(basename "$binary")-$engine.txt"
    load_note after "$(basename "$binary") on $engine"
  done
done

echo
echo "Company: scale $scale, seed $seed"
first=1
for log in "$logs"/*.txt; do
  awk -v first=$first '/^benchmark +engine/ { if (first) print; table = 1; next } table && NF' "$log"
  first=0
done
echo
echo "Load averages (1, 5, 15 minutes; $cores cores):"
printf '%s\n' "${loads[@]}"
