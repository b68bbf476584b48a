#!/bin/bash
# cups.sh start DIR | stop DIR — a private print server in DIR: cupsd on the socket DIR/cups.sock
# with one raw queue "receipt", the default, whose jobs are kept whole in DIR/jobs-receipt/.
set -e
cmd=$1; d=$2
if [ "$cmd" = stop ]; then [ -f $d/cupsd.pid ] && kill $(cat $d/cupsd.pid) || true; exit 0; fi
mkdir -p $d/{spool,tmp,cache,state,log,bin/backend,jobs-receipt}
for e in $(ls /usr/lib/cups); do [ "$e" = backend ] || ln -sfn /usr/lib/cups/$e $d/bin/$e; done
cat > $d/bin/backend/keep <<'B'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct keep "Unknown" "Keeps each job"'; exit 0; fi
dir=${DEVICE_URI#keep:}
printf '%s\n' "$3" > "$dir/job-$1.title"
if [ -n "$6" ]; then cp "$6" "$dir/job-$1.part"; else cat > "$dir/job-$1.part"; fi || exit 1
if [ -n "$KEEP_DELAY" ]; then sleep $KEEP_DELAY; fi
mv "$dir/job-$1.part" "$dir/job-$1.pdf"
B
chmod 700 $d/bin/backend/keep
sock=$d/cups.sock
cat > $d/cupsd.conf <<C
Listen $sock
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
Order allow,deny
Allow all
</Location>
<Policy default>
<Limit All>
Order deny,allow
</Limit>
</Policy>
C
cat > $d/cups-files.conf <<C
FileDevice No
ServerRoot $d
ServerBin $d/bin
RequestRoot $d/spool
TempDir $d/tmp
CacheDir $d/cache
StateDir $d/state
Printcap $d/printcap
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
C
export CUPS_SERVER=$sock
nohup /usr/sbin/cupsd -f -c $d/cupsd.conf -s $d/cups-files.conf > $d/cupsd.out 2>&1 &
echo $! > $d/cupsd.pid
for i in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
/usr/sbin/lpadmin -p receipt -E -v keep:$d/jobs-receipt
/usr/sbin/lpadmin -d receipt
lpstat -p -d
