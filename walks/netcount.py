#!/usr/bin/env python3
"""The server's connections counted with many workstations on one server. See README.md.

  netcount.py --programs 20 --out DIR [--second-account 11,...,20] [--held-for S]

The real program started in each of the workstation namespaces ws1..N of netns.sh (the
workstations named by --second-account on the database's second account), each at its main
menu; then each opens 棚卸一覧表, a list run on a job of its window as it opens. The server's
connections are counted, as root on its socket, by account and by workstation: once every
menu has settled (`menu`), the most seen while the lists open (`list_peak`), and with the
lists still open 15 s after the last one opened (`list_after`). With --held-for S the products'
table is held locked (LOCK TABLES ... WRITE, as root) for S seconds from before the first list
opens, so that every list's run waits on the server at once.
"""
import argparse, json, os, subprocess, sys, threading, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import netwalk  # noqa: E402  (the namespaces' programs, their windows and the server's SQL)
from netwalk import MDB, MENU, Program, log, open_menu, sql, ws_ip  # noqa: E402


def open_stock_list(prog):
    prog.click(MENU, 40, 86)    # 日常
    time.sleep(0.3)
    prog.click(MENU, 40, 86)
    time.sleep(0.3)
    prog.click(MENU, 407, 349)  # 棚卸一覧表
    if not prog.wait_window('棚卸一覧表', 20):
        raise RuntimeError(f'ws{prog.i}: no stock list')


def count(n):
    """Connections by account, by workstation, and the server's Threads_connected."""
    rows = sql("select USER, substring_index(HOST, ':', 1), count(*) from information_schema.PROCESSLIST "
               "where USER like 'qubra%' group by 1, 2")
    by_ws = {i: 0 for i in range(1, n + 1)}
    by_account = {}
    for user, host, c in rows:
        by_account[user] = by_account.get(user, 0) + int(c)
        for i in by_ws:
            if host == ws_ip(i):
                by_ws[i] += int(c)
    threads = int(sql("show global status like 'Threads_connected'")[0][1])
    return {'accounts': by_account, 'total': sum(by_account.values()), 'threads_connected': threads,
            'per_ws_min': min(by_ws.values()), 'per_ws_max': max(by_ws.values()), 'per_ws': by_ws}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--programs', type=int, default=20)
    ap.add_argument('--out', required=True)
    ap.add_argument('--second-account', default='')
    ap.add_argument('--held-for', type=float, default=0)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    netwalk.LOG = open(a.out + '/log.txt', 'a')
    second = {int(i) for i in a.second_account.split(',') if i}
    progs = [Program(i, '2' if i in second else '') for i in range(1, a.programs + 1)]
    res = {'programs': a.programs, 'second_account': sorted(second),
           'max_connections': int(sql('select @@max_connections')[0][0])}
    try:
        for p in progs:
            open_menu(p)
        # Each menu's first ledger passes and their connections settled.
        time.sleep(15)
        res['menu'] = count(a.programs)
        log(f"at the menus: {json.dumps(res['menu'])}")
        peak = {'total': 0}
        done = threading.Event()

        def sample():
            while not done.is_set():
                c = count(a.programs)
                if c['total'] > peak['total']:
                    peak.update(c)
                time.sleep(0.2)

        sampler = threading.Thread(target=sample)
        sampler.start()
        holder = None
        if a.held_for:
            holder = subprocess.Popen(['mariadb', '--no-defaults', '-S', MDB + '/sock', '-uroot',
                                       'qubra_talvex_01', '-e',
                                       f'lock tables TBLprod write; do sleep({a.held_for}); unlock tables'])
            time.sleep(1)
        # Each in a thread of its own: the lists open at about the same time.
        opened = time.time()
        openers = [threading.Thread(target=open_stock_list, args=(p,)) for p in progs]
        for t in openers:
            t.start()
        for t in openers:
            t.join()
        res['lists_opened_s'] = round(time.time() - opened, 2)
        log(f"  every list open after {res['lists_opened_s']} s")
        if holder:
            holder.wait()
            log('  the products table let go')
        time.sleep(15)
        done.set()
        sampler.join()
        res['list_peak'] = peak
        res['list_after'] = count(a.programs)
        log(f"lists peak: {json.dumps(res['list_peak'])}")
        log(f"lists after 15 s: {json.dumps(res['list_after'])}")
    finally:
        for p in progs:
            p.stop()
        json.dump(res, open(a.out + '/results.json', 'w'), ensure_ascii=False, indent=1)


if __name__ == '__main__':
    main()
