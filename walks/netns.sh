#!/bin/bash
# netns.sh — a server and workstations on a network of their own (run as root):
#   netns.sh up DIR N SETUP    a server namespace ${NS}srv with a bridge 10.146.0.1/24 and a private
#                              MariaDB on it (port 3306, socket DIR/sock, account qubra in DIR/password,
#                              a second account qubra2 of the same databases in DIR/password2),
#                              and N workstation namespaces ${NS}ws1..N (10.146.0.11..), each with a veth
#                              link to the bridge. SETUP is the server's:
#                                readme  keep-alive 60/10/5 in mariadbd, tcp_retries2 8 (the server's
#                                        namespace only), the account with SUPER and PROCESS as well
#                                none    tcp_retries2 15, no keep-alive, the same account
#                                grant   as none, the account and the anonymous accounts exactly as
#                                        the README sets them up (only its grant)
#                              The second account is granted as the first: another workstation's setting.
#   netns.sh company DIR       the walks' company generated on it (seed 1), from workstation 1
#   netns.sh down DIR N        the server stopped, the namespaces deleted
#   netns.sh pull I            workstation I's cable pulled for good (its link set down)
# The host's own sysctls are never changed: the server's are set inside its namespace.
set -e
NS=${NS:-h146w-}
cmd=$1
case $cmd in
up)
  d=$2 n=$3 setup=$4
  ip netns add ${NS}srv
  ip -n ${NS}srv link set lo up
  ip -n ${NS}srv link add br0 type bridge
  ip -n ${NS}srv addr add 10.146.0.1/24 dev br0
  ip -n ${NS}srv link set br0 up
  for i in $(seq 1 $n); do
    ip netns add ${NS}ws$i
    ip -n ${NS}ws$i link set lo up
    ip link add ${NS}w$i type veth peer name ${NS}s$i
    ip link set ${NS}w$i netns ${NS}ws$i
    ip link set ${NS}s$i netns ${NS}srv
    ip -n ${NS}srv link set ${NS}s$i master br0 up
    ip -n ${NS}ws$i link set ${NS}w$i name eth0
    ip -n ${NS}ws$i addr add 10.146.0.$((10 + i))/24 dev eth0
    ip -n ${NS}ws$i link set eth0 up
  done
  keep=""
  if [ "$setup" = readme ]; then
    ip netns exec ${NS}srv sysctl -q -w net.ipv4.tcp_retries2=8
    keep="--tcp-keepalive-time=60 --tcp-keepalive-interval=10 --tcp-keepalive-probes=5"
  else
    ip netns exec ${NS}srv sysctl -q -w net.ipv4.tcp_retries2=15
  fi
  mkdir -p $d/data $d/tmp
  mariadb-install-db --no-defaults --datadir=$d/data --tmpdir=$d/tmp --auth-root-authentication-method=normal \
    --skip-test-db --user=root > $d/install.log 2>&1
  ip netns exec ${NS}srv nohup mariadbd --no-defaults --datadir=$d/data --tmpdir=$d/tmp --socket=$d/sock \
    --port=3306 --bind-address=10.146.0.1 --pid-file=$d/pid --log-error=$d/error.log --skip-log-bin \
    --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=2 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci $keep --user=root \
    > /dev/null 2>&1 &
  for _ in $(seq 1 100); do mariadb --no-defaults -S $d/sock -uroot -e 'select 1' > /dev/null 2>&1 && break; sleep 0.2; done
  # grant: word for word the README's server set-up (the account from anywhere with its one
  # grant, the anonymous accounts removed); the others from the workstations' net, with SUPER too.
  host='10.146.0.%'
  [ "$setup" = grant ] && host='%'
  accounts=""
  for u in qubra qubra2; do
    f=$d/password${u#qubra}
    (umask 077; head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' > $f)
    accounts="$accounts CREATE USER '$u'@'$host' IDENTIFIED BY '$(cat $f)';
      GRANT ALL PRIVILEGES ON \`qubra\\_talvex%\`.* TO '$u'@'$host';"
    [ "$setup" = grant ] || accounts="$accounts GRANT SUPER, PROCESS ON *.* TO '$u'@'$host';"
  done
  [ "$setup" = grant ] && accounts="$accounts DROP USER IF EXISTS ''@'localhost';
      EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ''''@', QUOTE(@@hostname));"
  mariadb --no-defaults -S $d/sock -uroot -e "
    CREATE DATABASE qubra_talvex_01 CHARACTER SET utf8mb4; $accounts"
  echo 3306 > $d/port
  echo "server up ($setup): retries2 $(ip netns exec ${NS}srv sysctl -n net.ipv4.tcp_retries2)," \
    "keep-alive $(mariadb --no-defaults -S $d/sock -uroot -N -e 'select @@tcp_keepalive_time')"
  ;;
down)
  d=$2 n=$3
  [ -f $d/pid ] && kill $(cat $d/pid) 2> /dev/null || true
  for _ in $(seq 1 50); do [ -e $d/sock ] || break; sleep 0.2; done
  for i in $(seq 1 $n); do ip netns del ${NS}ws$i 2> /dev/null || true; done
  ip netns del ${NS}srv 2> /dev/null || true
  ;;
company)
  d=$2
  ip netns exec ${NS}ws1 env TALVEX_DB_USER=qubra TALVEX_DB_PASSWORD=$(cat $d/password) QT_QPA_PLATFORM=offscreen \
    HOME=$d/genhome ${WALKS_BUILD:-$(cd "$(dirname "$0")/.." && pwd)/build}/bench/talvex_gen --engine mariadb \
    --host 10.146.0.1 --port 3306 --db-no 1 --scale 0.02 --seed 1 | tail -1
  ;;
pull) ip -n ${NS}ws$2 link set eth0 down ;;
*) echo "netns.sh up DIR N SETUP | company DIR | down DIR N | pull I" >&2; exit 2 ;;
esac
