#!/bin/bash
# company.sh [ENGINE] — the walks' company, generated (seed 1: its products SB-01004, HN-01005, …)
# with the register's settings: the register customer, a discount product the walks never ring,
# the first money category, and 売上 opening the register.
#   company.sh           SQLite, in $WALKS_DIR/company0
#   company.sh mariadb   on the private server that mariadb.sh started in $WALKS_DIR/mdb
set -e
W=${WALKS_DIR:-/tmp/talvex-walks}
gen=${WALKS_BUILD:-$(cd "$(dirname "$0")/.." && pwd)/build}/bench/talvex_gen
if [ "${1:-sqlite}" = mariadb ]; then
  TALVEX_DB_USER=qubra TALVEX_DB_PASSWORD=$(cat "$W/mdb/password") QT_QPA_PLATFORM=offscreen \
    "$gen" --engine mariadb --host 127.0.0.1 --port "$(cat "$W/mdb/port")" --db-no 1 --scale "${WALKS_SCALE:-0.02}" --seed 1
  mariadb --no-defaults -S "$W/mdb/sock" -uroot qubra_talvex_01 -e \
    "update TBLdefParam set POScustU_CODE=1, POSnebikiProdU_CODE=400, POSincomeCat1=1, POSflgUstart=1"
  exit 0
fi
d=$W/company0
mkdir -p "$d"
QT_QPA_PLATFORM=offscreen "$gen" --engine sqlite --dir "$d/" --scale 0.02 --seed 1 --reuse
db="$d/TALVEX.rsd"
sqlite3 "$db" "update TBLdefParam set POScustU_CODE=(select min(U_CODE) from TBLcust),
  POSnebikiProdU_CODE=(select max(U_CODE) from TBLprod), POSincomeCat1=(select min(U_CODE) from TBLcatMoney),
  POSflgUstart='true'"
