#!/usr/bin/env bash
# Builds the benchmarks in release mode, generates (or reuses) the company for
# each engine, runs every benchmark binary in bench/ against it, and prints one
# table: each result as a ratio to its baseline measured in the same run.
#
#   bench/run.sh [--scale S] [--seed N] [--engines "sqlite mariadb"] [--limit SECONDS]
#                [--rounds N] [Google Benchmark options...]
#
# On a busy machine, --benchmark_repetitions=5 makes each ratio one of medians.
# Where the processors themselves run at different speeds (a virtual machine sharing
# its host), a process keeps the speed it started on: --rounds N runs every process
# N times, one round of all after the other, and each ratio stands by the process
# whose row was fastest.
#
# The SQLite company is kept in build-bench/company/ and reused while its scale
# and seed stay the same; the MariaDB company lives on a private server in a
# temporary folder, started once for the run, and is generated again on each run.
#
# Each benchmark runs in a process of its own, stopped after --limit seconds
# (default 900): one stopped so is printed as failed with its limit, and the run
# goes on with the next. A benchmark and its baselines share one process (given
# the limit once for each), their repetitions interleaved in random order, so each
# ratio compares times taken at the same speeds of the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

scale=${TALVEX_BENCH_SCALE:-1}
seed=1
limit=${TALVEX_BENCH_LIMIT:-900}
rounds=1
engines="sqlite mariadb"
pass=()
filter=()
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --engines) engines=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --benchmark_filter=*) filter=("$1"); shift ;;
    *) pass+=("$1"); shift ;;
  esac
done

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_BUILD_TESTS=OFF -DTALVEX_BUILD_BENCH=ON >/dev/null
cmake --build build-bench

export QT_QPA_PLATFORM=offscreen
./build-bench/bench/talvex_gen --check
company="build-bench/company/scale-${scale}-seed-${seed}"
logs=$(mktemp -d)
server_dir=
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$logs" ${server_dir:+"$server_dir"}
}
trap cleanup EXIT

# The run's private MariaDB: the company's database and the scratch one, and the
# program's account, as an administrator would set them up.
start_server() {
  server_dir=$(mktemp -d)
  mkdir -p "$server_dir/data" "$server_dir/tmp"
  local as_root=()
  [ "$(id -u)" = 0 ] && as_root=(--user=root)
  mariadb-install-db --no-defaults --datadir="$server_dir/data" --tmpdir="$server_dir/tmp" \
    --auth-root-authentication-method=normal --skip-test-db "${as_root[@]}" >"$server_dir/install.log" 2>&1
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  mariadbd --no-defaults --datadir="$server_dir/data" --tmpdir="$server_dir/tmp" --socket="$server_dir/sock" \
    --port="$port" --bind-address=127.0.0.1 --pid-file="$server_dir/pid" --log-error="$server_dir/error.log" \
    --skip-log-bin --innodb-buffer-pool-size=64M --innodb-log-file-size=16M \
    --innodb-flush-log-at-trx-commit=2 --character-set-server=utf8mb4 \
    --collation-server=utf8mb4_general_ci "${as_root[@]}" &
  server_pid=$!
  for _ in $(seq 1 100); do
    mariadb --no-defaults -S "$server_dir/sock" -uroot -e 'select 1' >/dev/null 2>&1 && break
    sleep 0.2
  done
  local password
  password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  mariadb --no-defaults -S "$server_dir/sock" -uroot -e "
    CREATE DATABASE qubra_talvex_01 CHARACTER SET utf8mb4;
    CREATE DATABASE qubra_talvex_98 CHARACTER SET utf8mb4;
    CREATE USER 'qubra'@'127.0.0.1' IDENTIFIED BY '$password';
    GRANT ALL PRIVILEGES ON \`qubra\\_talvex%\`.* TO 'qubra'@'127.0.0.1';"
  export TALVEX_DB_USER=qubra TALVEX_DB_PASSWORD=$password
  server_port=$port
}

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

started=$(date +%s)
for engine in $engines; do
  mkdir -p "$logs/$engine"
  engine_started=$(date +%s)
  if [ "$engine" = sqlite ]; then
    ./build-bench/bench/talvex_gen --engine sqlite --dir "$company" --scale "$scale" --seed "$seed" --reuse
    options=(--engine=sqlite "--dir=$company")
  else
    start_server
    ./build-bench/bench/talvex_gen --engine mariadb --host 127.0.0.1 --port "$server_port" --db-no 1 \
      --scale "$scale" --seed "$seed"
    options=(--engine=mariadb --host=127.0.0.1 "--port=$server_port" --db-no=1)
  fi
  for round in $(seq 1 "$rounds"); do
    for binary in build-bench/bench/*; do
      [ -f "$binary" ] && [ -x "$binary" ] || continue
      case "$(basename "$binary")" in talvex_gen) continue ;; esac
      echo "== $(basename "$binary") on $engine, round $round of $rounds"
      load_note before "$(basename "$binary") on $engine"
      # The benchmarks compared with each other run in one process, at one speed of the
      # machine; every other one alone. Each process is stopped after --limit seconds for
      # each benchmark it runs.
      mapfile -t names < <("$binary" --benchmark_list_tests=true "${filter[@]+"${filter[@]}"}" | grep '^BM_')
      declare -A listed=() grouped=()
      for name in "${names[@]}"; do listed[${name%%/*}]=$name; done
      groups=()
      while read -r -a members; do
        group=()
        for m in "${members[@]}"; do
          [ -n "${listed[$m]:-}" ] || continue
          group+=("${listed[$m]}")
          grouped[$m]=1
        done
        [ ${#group[@]} -eq 0 ] || groups+=("${group[*]}")
      done < <("$binary" --list-pairs 2>/dev/null || true)
      for name in "${names[@]}"; do [ -n "${grouped[${name%%/*}]:-}" ] || groups+=("$name"); done
      n=0
      for group in "${groups[@]}"; do
        read -r -a members <<<"$group"
        n=$((n + 1))
        out="$logs/$engine/$round-$(printf '%03d' "$n")"
        # A filter naming these benchmarks alone (their names hold letters, digits, _ / and :).
        pattern=$(IFS='|'; echo "${members[*]}")
        given=$((limit * ${#members[@]}))
        # Repetitions interleaved in random order: the machine's speed drifts within a process too.
        together=()
        [ ${#members[@]} -eq 1 ] || together=(--benchmark_enable_random_interleaving=true)
        status=0
        timeout -s KILL "$given" "$binary" "${options[@]}" "--benchmark_filter=^(${pattern})\$" \
          "${together[@]+"${together[@]}"}" "--benchmark_out=$out.json" --benchmark_out_format=json \
          "${pass[@]+"${pass[@]}"}" || status=$?
        if [ "$status" = 137 ] || [ "$status" = 124 ]; then
          echo "-- ${members[*]} stopped after $given s"
          k=0
          for m in "${members[@]}"; do
            k=$((k + 1))
            echo "$m $given" >"$out-$k.exceeded"
          done
          rm -f "$out.json"
        elif [ "$status" != 0 ]; then
          echo "-- ${members[*]} ended with status $status"
        fi
      done
      load_note after "$(basename "$binary") on $engine"
    done
  done
  echo "-- $engine: $(( $(date +%s) - engine_started )) s"
  if [ "$engine" != sqlite ]; then
    kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
    server_pid=
    rm -rf "$server_dir"; server_dir=
  fi
done

echo
echo "Company: scale $scale, seed $seed; the whole run took $(( $(date +%s) - started )) s"
first=1
for engine in $engines; do
  ./build-bench/bench/talvex_bench "--table-from=$logs/$engine" "--table-engine=$engine" |
    awk -v first=$first '/^benchmark +engine/ { if (first) print; next } NF'
  first=0
done
echo
echo "Load averages (1, 5, 15 minutes; $cores cores):"
printf '%s\n' "${loads[@]}"
