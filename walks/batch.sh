#!/bin/bash
# batch.sh LABEL [--mdb] — every walk on both registers, 20 runs each, results in
# $WALKS_DIR/LABEL/<register>-<walk>/ and a table of counts in $WALKS_DIR/LABEL/summary.md.
# With --mdb the company is the one on the private MariaDB server (mariadb.sh).
set -u
here=$(cd "$(dirname "$0")" && pwd)
L=${WALKS_DIR:-/tmp/talvex-walks}/$1
mdb=()
[ "${2:-}" = --mdb ] && mdb=(--mdb "${WALKS_DIR:-/tmp/talvex-walks}/mdb")
W=(python3 "$here/walk.py" "${mdb[@]}")
mkdir -p "$L"
for reg in gen tov; do
  "${W[@]}" --reg $reg --walk typed-then-scan --runs 5 --reps 4 --out "$L/$reg-typed-then-scan" >> "$L/all.log" 2>&1
  "${W[@]}" --reg $reg --walk typed-then-scan --runs 5 --reps 4 --slow 1.5 --out "$L/$reg-typed-then-scan-slow" >> "$L/all.log" 2>&1
  "${W[@]}" --reg $reg --walk held-return --runs 20 --out "$L/$reg-held-return" >> "$L/all.log" 2>&1
  "${W[@]}" --reg $reg --walk code-then-tender --runs 5 --reps 4 --out "$L/$reg-code-then-tender" >> "$L/all.log" 2>&1
done
python3 "$here/summary.py" "$L"/*/ > "$L/summary.md"
cat "$L/summary.md"
