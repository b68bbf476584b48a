#!/bin/bash
# mariadb.sh start DIR | stop DIR — a private MariaDB on a free loopback port; the port in DIR/port,
# the account's password in DIR/password (mode 600), the company database qubra_talvex_01.
# MDB_PORT=N takes that port instead of a free one.
set -e
cmd=$1; d=$2
if [ "$cmd" = stop ]; then [ -f $d/pid ] && kill $(cat $d/pid) || true; exit 0; fi
mkdir -p $d/data $d/tmp
mariadb-install-db --no-defaults --datadir=$d/data --tmpdir=$d/tmp --auth-root-authentication-method=normal \
  --skip-test-db --user=root > $d/install.log 2>&1
port=${MDB_PORT:-$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')}
nohup mariadbd --no-defaults --datadir=$d/data --tmpdir=$d/tmp --socket=$d/sock --port=$port \
  --bind-address=127.0.0.1 --pid-file=$d/pid --log-error=$d/error.log --skip-log-bin \
  --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=2 \
  --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci --tcp-keepalive-time=60 --tcp-keepalive-interval=10 --tcp-keepalive-probes=5 --user=root > /dev/null 2>&1 &
for _ in $(seq 1 100); do mariadb --no-defaults -S $d/sock -uroot -e 'select 1' >/dev/null 2>&1 && break; sleep 0.2; done
umask 077
head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' > $d/password
mariadb --no-defaults -S $d/sock -uroot -e "
  CREATE DATABASE qubra_talvex_01 CHARACTER SET utf8mb4;
  CREATE USER 'qubra'@'127.0.0.1' IDENTIFIED BY '$(cat $d/password)';
  GRANT ALL PRIVILEGES ON \`qubra\\_talvex%\`.* TO 'qubra'@'127.0.0.1';"
echo $port > $d/port
echo started on $port
