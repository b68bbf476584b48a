#!/usr/bin/env python3
"""A workstation's cable pulled for good in a save or a ledger pass, the others measured. See README.md.

  netwalk.py --walk cust|slip|pass --runs N --out DIR [--lag MS] [--second-account 1,...]

Five workstations in the network namespaces of netns.sh, each the real program on one X display:
  ws1  the one that dies: each of its sends to the server held --lag ms (strace's injected delay: the
       kernel here has no netem), a save (or a ledger pass) started, and its link set down for good
       as soon as the server's general log has the save's insert (or the pass's first claim of a
       customer, its unit holding the claimed rows)
  ws2  a fresh start at the pull, timed until its main menu shows
  ws3  a live customer save (取引先新規登録, 閉じる, はい) made at the pull, timed until its row is read
  ws4  a live sales-slip save (新規売上伝票 with one line, 戻る, は い) made at the pull, timed
  ws5  live and idle: its sessions' ids before and after, and a customer save afterwards
The workstations named by --second-account use the database's second account (netns.sh's qubra2,
granted as the first), whose sessions the first account can neither see nor end.
Everything is read back by SQL on the server's socket as root.
"""
import argparse, json, os, re, signal, subprocess, sys, threading, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import walk  # noqa: E402  (the register walks' program, screenshot and wait)
from walk import shot, wait_for  # noqa: E402
SCR = os.environ.get('WALKS_DIR', '/tmp/walks-h146w')
BUILD = os.environ.get('WALKS_BUILD', os.path.join(os.path.dirname(HERE), 'build'))
NS = os.environ.get('NS', 'h146w-')
MDB = SCR + '/mdb'
ENV = dict(os.environ, LANG='C.UTF-8', LC_ALL='C.UTF-8', QT_QPA_PLATFORM='xcb')
HOST = '10.146.0.1'
LOG = None


def log(msg):
    line = f'{time.strftime("%H:%M:%S")} {msg}'
    print(line, flush=True)
    if LOG:
        LOG.write(line + '\n')
        LOG.flush()


def sql(q):
    out = subprocess.run(['mariadb', '--no-defaults', '-S', MDB + '/sock', '-uroot', '-N', '-B',
                          'qubra_talvex_01', '-e', q], capture_output=True, text=True)
    return [l.split('\t') for l in out.stdout.splitlines() if l]


def ws_ip(i):
    return f'10.146.0.{10 + i}'


def sessions(i):
    return sorted(int(r[0]) for r in sql(
        f"select ID from information_schema.PROCESSLIST where HOST like '{ws_ip(i)}:%'"))


def xdo(*args):
    return subprocess.run(['xdotool', *map(str, args)], env=ENV, capture_output=True,
                          text=True).stdout.strip()


# One pointer and one keyboard: the threads that answer notices take turns with the walk's keys.
HANDS = threading.Lock()


class Program(walk.Program):
    """The real program of workstation i, started in its namespace with a home of its own."""

    def __init__(self, i, account=''):
        self.i = i
        self.account = account  # '' the first account, '2' the second
        self.home = f'{SCR}/home{i}'
        os.makedirs(self.home + '/Documents/QUBRA/TALVEX', exist_ok=True)
        os.makedirs(self.home + '/run', mode=0o700, exist_ok=True)
        with open(self.home + '/Documents/QUBRA/TALVEX/_def.dat', 'w') as f:
            f.write(f'1\t試験商店\t{HOST}\t1\t1\n')
        self.p = None
        self.user = 'qubra' + account
        self.password = None  # the server's account's (netns.sh's) unless set

    def start(self):
        h = self.home
        password = self.password or open(MDB + '/password' + self.account).read().strip()
        env = dict(ENV, HOME=h, XDG_CONFIG_HOME=h + '/.config', XDG_DATA_HOME=h + '/.local/share',
                   XDG_CACHE_HOME=h + '/.cache', XDG_RUNTIME_DIR=h + '/run', TALVEX_DB_USER=self.user,
                   TALVEX_DB_PASSWORD=password, TALVEX_DB_PORT='3306')
        self.out = open(h + '/program.log', 'ab')
        self.t0 = time.time()
        self.p = subprocess.Popen(['ip', 'netns', 'exec', f'{NS}ws{self.i}', BUILD + '/talvex'], env=env,
                                  stdout=self.out, stderr=subprocess.STDOUT)

    def window(self, name):
        ids = xdo('search', '--all', '--pid', self.p.pid, '--onlyvisible', '--name', name).split()
        return ids[0] if ids else None

    def wait_window(self, name, timeout=30):
        return wait_for(lambda: self.window(name), timeout)

    def click(self, name, x, y, clicks=1):
        w = self.wait_window(name, 10)
        if not w:
            raise RuntimeError(f'ws{self.i}: no window {name}')
        with HANDS:
            # A window another program maps just then takes the focus: activate again.
            for _ in range(5):
                xdo('windowactivate', '--sync', w)
                time.sleep(0.15)
                if xdo('getactivewindow') == w:
                    break
            xdo('mousemove', '--window', w, x, y, 'click', '--repeat', clicks, 1)
        return w

    def keys(self, name, *args):
        w = self.wait_window(name, 10)
        with HANDS:
            xdo('windowactivate', '--sync', w, *args)

    def lag(self, ms):
        """Every send of the program to the server held `ms` before it goes, on all its threads."""
        self.tracer = subprocess.Popen(['strace', '-f', '-qq', '-o', '/dev/null', '-e', 'trace=sendto',
                                        '-e', f'inject=sendto:delay_enter={ms * 1000}', '-p', str(self.p.pid)])

    def kill(self):
        if self.p and self.p.poll() is None:
            self.p.send_signal(signal.SIGKILL)
            self.p.wait()
        if getattr(self, 'tracer', None):
            self.tracer.wait()
            self.tracer = None
        if self.p:
            self.out.close()
        self.p = None

    def stop(self):
        if self.p:
            walk.Program.stop(self)
        self.p = None


MENU = '試験商店'
# The windows the walk opens itself, and the titles of the program's notices.
KNOWN = {MENU, '汎用販売管理システム TALVEX NX', '取引先マスタ', '取引先新規登録', '売上伝票一覧', '新規売上伝票',
         '売上伝票編集'}
DIALOGS = {'メッセージ', '確認', '警告', '接続エラー', 'エラー', 'DB エラー', 'TALVEX'}


def open_menu(prog):
    prog.start()
    if not prog.wait_window(MENU, 40):
        raise RuntimeError(f'ws{prog.i}: no main menu')
    # The title is the company's once the start is through; its first page is set just after.
    time.sleep(1.0)


def open_cust_list(prog):
    prog.click(MENU, 133, 86)   # 管理
    time.sleep(0.3)
    prog.click(MENU, 133, 86)
    time.sleep(0.3)
    prog.click(MENU, 183, 123)  # 取引先
    if not prog.wait_window('取引先マスタ', 20):
        shot(f'{SCR}/fail-custlist-ws{prog.i}.png')
        raise RuntimeError(f'ws{prog.i}: no customer list')


def open_slip_list(prog):
    prog.click(MENU, 40, 86)    # 日常
    time.sleep(0.3)
    prog.click(MENU, 40, 86)
    time.sleep(0.3)
    prog.click(MENU, 183, 207)  # 売上
    if not prog.wait_window('売上伝票一覧', 20):
        raise RuntimeError(f'ws{prog.i}: no slip list')


def new_customer(prog, name):
    """A new customer typed, up to the save: 閉じる and はい are left for save_customer."""
    prog.click('取引先マスタ', 265, 29)  # 新規
    if not prog.wait_window('取引先新規登録', 20):
        raise RuntimeError(f'ws{prog.i}: no new customer')
    time.sleep(0.3)
    prog.click('取引先新規登録', 250, 25)
    prog.keys('取引先新規登録', 'type', '--delay', '15', name)


def save_customer(prog, before_yes=None):
    prog.click('取引先新規登録', 695, 29)  # 閉じる
    if not prog.wait_window('メッセージ', 10):
        raise RuntimeError(f'ws{prog.i}: no save question')
    if before_yes:
        before_yes()
    prog.click('メッセージ', 339, 117)  # はい


def new_slip(prog, product):
    """A new sales slip for 青木太郎 with one line: `product`, 300 yen, 2 of it."""
    prog.click('売上伝票一覧', 265, 29)  # 新規
    if not prog.wait_window('新規売上伝票', 20):
        raise RuntimeError(f'ws{prog.i}: no new slip')
    time.sleep(0.4)
    # A name only one customer has is taken at once, without the look-up.
    prog.keys('新規売上伝票', 'type', '--delay', '15', '青木')
    prog.keys('新規売上伝票', 'key', 'Return')
    time.sleep(0.8)
    if prog.window('取引先検索'):
        # The name did not come through (a key map the window system was still changing): the
        # look-up lists every customer, 青木太郎 first.
        prog.keys('取引先検索', 'key', 'Return')
        if not wait_for(lambda: not prog.window('取引先検索'), 10):
            raise RuntimeError(f'ws{prog.i}: the customer look-up stays')
        time.sleep(0.5)
    prog.click('新規売上伝票', 56, 74)  # 明細編集
    time.sleep(0.5)
    prog.keys('新規売上伝票', 'type', '--delay', '15', product)
    for k, pause in ((['key', 'Return'], 0.8), (['key', 'Return'], 0.4), (['type', '300'], 0.2),
                     (['key', 'Return'], 0.4), (['type', '2'], 0.2), (['key', 'Return'], 0.4),
                     (['key', 'Return'], 0.4), (['key', 'Return'], 0.6)):
        prog.keys('新規売上伝票', *k)
        time.sleep(pause)


def save_slip(prog, before_yes=None):
    prog.click('新規売上伝票', 694, 28)  # 戻る
    if not prog.wait_window('保存確認', 10):
        raise RuntimeError(f'ws{prog.i}: no save question')
    if before_yes:
        before_yes()
    prog.click('保存確認', 339, 117)  # は い


# A line of the general log: a time where the second changed, the session, the command, its text.
LINE = re.compile(r'^[^\t]*\t+\s*(\d+)\s+([A-Za-z][A-Za-z ]*?)\t(.*)$')


class LogWatch:
    """The server's general log read from where a run began: workstation i's sessions (from their
    Connect lines) and the first statement of theirs that matches."""

    def __init__(self, i):
        self.path = MDB + '/general.log'
        self.at = os.path.getsize(self.path)
        self.ip = ws_ip(i)
        self.ids = set()
        self.sid = None  # the session of the last statement found
        self.rest = ''

    def seen(self, pattern):
        with open(self.path, 'rb') as f:
            f.seek(self.at)
            chunk = f.read()
        self.at += len(chunk)
        text = self.rest + chunk.decode('utf-8', 'replace')
        lines = text.split('\n')
        self.rest = lines.pop()
        for k, l in enumerate(lines):
            m = LINE.match(l)
            if not m:
                continue
            sid, what, arg = int(m.group(1)), m.group(2), m.group(3)
            if what == 'Connect' and '@' + self.ip + ' ' in arg:
                self.ids.add(sid)
            elif sid in self.ids and what in ('Execute', 'Query') and arg.startswith(pattern):
                # What follows is read again by the next look.
                self.rest = '\n'.join(lines[k + 1:] + [self.rest])
                self.sid = sid
                return arg[:80]
        return None


def netns(*args):
    subprocess.run([HERE + '/netns.sh', *map(str, args)], check=True)


def stored(where):
    """Whether a row is there, read without waiting long behind a table another session holds
    (a read that waits 1 s is told as not yet, and asked again)."""
    rows = sql(f'set session lock_wait_timeout=1; select count(*) from {where}')
    return bool(rows) and rows[0][0] != '0'


def max_code(t):
    return int(sql(f'select coalesce(max(U_CODE),0) from {t}')[0][0])


def run_once(a, n, progs, out):
    ws1, ws2, ws3, ws4, ws5 = progs
    tag = f'{a.walk}{n}-{int(time.time()) % 100000}'
    res = {'run': n, 'walk': a.walk, 'tag': tag, 'accounts': ['qubra' + p.account for p in progs]}
    # The dying workstation, its link up and slowed, its program fresh.
    ws1.kill()
    subprocess.run(['ip', '-n', f'{NS}ws1', 'link', 'set', 'eth0', 'up'], check=True)
    watch = LogWatch(1)
    open_menu(ws1)
    if a.walk == 'cust':
        open_cust_list(ws1)
        new_customer(ws1, 'DEAD ' + tag)
    elif a.walk == 'slip':
        open_slip_list(ws1)
        new_slip(ws1, 'HN-01005')
    # The live ones, their saves typed up to the last click.
    for p in (ws3, ws5):
        if not p.window('取引先新規登録'):
            new_customer(p, ('LIVE ' if p is ws3 else 'IDLE ') + tag)
    if not ws4.window('新規売上伝票'):
        new_slip(ws4, 'SB-01004')
    before = {'cust': max_code('TBLcust'), 'head': max_code('TBLhead'), 'line': max_code('TBLmeisai')}
    ids5 = sessions(5)
    ws1.lag(a.lag)
    time.sleep(1.5)
    ids1 = sessions(1)
    # The unit to cut.
    if a.walk == 'cust':
        save_customer(ws1)
    elif a.walk == 'slip':
        save_slip(ws1)
    else:
        watch.seen('\0')  # the start's own statements are passed over
        # Every ledger marked stale from its first month, as an old slip's change marks it.
        sql("update TBLcust set X_updateDate='1902-01-01'; update TBLprod set X_updateDate='1902-01-01'")
        ws1.click(MENU, 250, 40)  # the menu activated: its passes start at once
    # A claim stamps the row with the server's time; the start's own clean-up writes 1900.
    at = {'cust': 'insert into TBLcust', 'slip': 'insert into TBLhead',
          'pass': "update TBLcust set X_updateDateStart='2"}[a.walk]
    held = wait_for(lambda: watch.seen(at), 60, 0.01)
    if not held:
        raise RuntimeError('ws1 never reached ' + at)
    netns('pull', 1)
    t0 = time.time()
    res['pulled_after'] = held
    log(f'  pulled ws1 holding {held}, its sessions {ids1} -> {sessions(1)}')
    # At once: a fresh start, a live customer save, a live slip save.
    ws2.start()
    marks, notices = {}, []

    seen = set()

    def answer_notices(prog):
        """A notice of the program (a window of its own with a dialog's title) is noted, shot, and
        answered: a message box (titled by the program's name) by Return on its 了解, the
        program's own dialogs by a click on their はい at the lower right."""
        ids = xdo('search', '--all', '--pid', prog.p.pid, '--onlyvisible', '--name', '.').split()
        for w in ids:
            name = xdo('getwindowname', w).split(' — ')[0]
            if (prog.i, w, name) not in seen:
                seen.add((prog.i, w, name))
                if name not in KNOWN:
                    notices.append((f'ws{prog.i}', round(time.time() - t0, 2), name))
                    shot(f'{out}/run{n}-ws{prog.i}-window{len(notices)}.png')
            if name not in DIALOGS:
                continue
            notices.append((f'ws{prog.i}', round(time.time() - t0, 2), name))
            geo = xdo('getwindowgeometry', '--shell', w)
            g = dict(l.split('=') for l in geo.splitlines() if '=' in l)
            with HANDS:
                xdo('windowactivate', '--sync', w)
                time.sleep(0.15)
                shot(f'{out}/run{n}-ws{prog.i}-notice{len(notices)}.png')
                if name == 'TALVEX':
                    xdo('key', 'Return')
                else:
                    xdo('mousemove', '--window', w, int(g['WIDTH']) - 61, int(g['HEIGHT']) - 33, 'click', 1)
            time.sleep(0.3)

    def until(key, cond, prog=None):
        end = t0 + a.timeout
        while time.time() < end:
            if cond():
                marks[key] = round(time.time() - t0, 2)
                return
            if prog:
                answer_notices(prog)
            time.sleep(0.05)

    # The start and the dead sessions are watched from the pull; each save from its own click.
    unit = watch.sid  # the session whose unit held the tables or rows
    threads = [threading.Thread(target=until, args=a_) for a_ in (
        ('menu', lambda: ws2.window(MENU), ws2),
        ('dead_unit_gone', lambda: unit not in sessions(1)),
        ('dead_gone', lambda: not sessions(1)))]
    for t in threads:
        t.start()
    save_customer(ws3)
    threads.append(threading.Thread(target=until, args=('cust', lambda: stored(
        f"TBLcust where U_CODE>{before['cust']} and name like 'LIVE %'"), ws3)))
    threads[-1].start()
    save_slip(ws4)
    threads.append(threading.Thread(target=until, args=('slip', lambda: stored(
        f"TBLhead h where U_CODE>{before['head']} and exists (select 1 from TBLmeisai m where "
        "m.U_U_CODE=h.U_CODE and m.prodKataban='SB-01004')"), ws4)))
    threads[-1].start()
    time.sleep(max(0.0, t0 + 5 - time.time()))
    shot(f'{out}/run{n}-at5s.png')
    for t in threads:
        t.join()
    res.update(marks)
    res['notices'] = notices
    shot(f'{out}/run{n}-after.png')
    # The idle one: the same sessions, and its save stored.
    ids5after = sessions(5)
    res['dead_left'] = sessions(1)
    res['ws5_kept'] = set(ids5) <= set(ids5after)
    res['ws5_ids'] = [ids5, ids5after]
    save_customer(ws5)
    # By the window's name prefix and the new codes: a window typed in a failed run carries its tag.
    since = f"U_CODE>{before['cust']} and name like"
    ok5 = wait_for(lambda: sql(f"select count(*) from TBLcust where {since} 'IDLE %'")[0][0] != '0', 30)
    res['ws5_saved'] = bool(ok5)
    res['live_cust_stored'] = int(sql(f"select count(*) from TBLcust where {since} 'LIVE %'")[0][0])
    res['live_slip_stored'] = int(sql(f"select count(*) from TBLhead h where h.U_CODE>{before['head']} and "
                                      "exists (select 1 from TBLmeisai m where m.U_U_CODE=h.U_CODE and "
                                      "m.prodKataban='SB-01004')")[0][0])
    # Nothing of the dead unit stored, nothing stored half, numbers in sequence.
    res['dead_cust'] = int(sql(f"select count(*) from TBLcust where {since} 'DEAD %'")[0][0])
    res['dead_lines'] = int(sql(f"select count(*) from TBLmeisai where U_CODE>{before['line']} "
                                "and prodKataban='HN-01005'")[0][0])
    res['heads_without_lines'] = int(sql(
        f"select count(*) from TBLhead h where h.U_CODE>{before['head']} and not exists "
        "(select 1 from TBLmeisai m where m.U_U_CODE=h.U_CODE)")[0][0])
    res['lines_without_head'] = int(sql(
        f"select count(*) from TBLmeisai m where m.U_CODE>{before['line']} and not exists "
        "(select 1 from TBLhead h where h.U_CODE=m.U_U_CODE)")[0][0])
    res['new_dnos'] = [r[0] for r in sql(f"select X_Dno from TBLhead where U_CODE>{before['head']} "
                                         "and Dcat=4 order by U_CODE")]
    res['marks_left'] = int(sql("select count(*) from TBLcust where X_updateDate>'1900-01-01'")[0][0])
    ws2.stop()
    log('  ' + json.dumps(res, ensure_ascii=False))
    return res


def run_pause(a, n, ws4, watch, out):
    """A slip save cut at its insert by the server stopped (SIGSTOP) for --pause s: when each
    window of the workstation shows, from the stop; the slips stored."""
    res = {'run': n, 'walk': 'pause'}
    if not ws4.window('新規売上伝票'):
        new_slip(ws4, 'SB-01004')
    head = max_code('TBLhead')
    watch.seen('\0')  # what the log holds so far is passed over
    if not getattr(ws4, 'tracer', None):
        ws4.lag(a.lag)
        time.sleep(1.5)
    save_slip(ws4)
    if not wait_for(lambda: watch.seen('insert into TBLhead'), 60, 0.01):
        raise RuntimeError('ws4 never reached its insert')
    pid = int(open(MDB + '/pid').read())
    os.kill(pid, signal.SIGSTOP)
    t0 = time.time()
    log(f'  server stopped at the slip\'s insert')
    seen, resumed = {}, None
    while time.time() - t0 < a.pause + 40:
        if resumed is None and time.time() - t0 >= a.pause:
            os.kill(pid, signal.SIGCONT)
            resumed = time.time() - t0
            log(f'  server resumed at {resumed:.2f} s')
        for w in xdo('search', '--all', '--pid', ws4.p.pid, '--onlyvisible', '--name', '.').split():
            name = xdo('getwindowname', w).split(' — ')[0]
            if (w, name) not in seen:
                at = round(time.time() - t0, 2)
                seen[(w, name)] = at
                shot(f'{out}/run{n}-{len(seen)}-{at:.1f}s.png')
                log(f'  ws4 window 「{name}」 at {at:.2f} s' + ('' if resumed else ' (server still stopped)'))
        told = [k for k in seen if k[1] in ('接続エラー', 'TALVEX')]
        if resumed is not None and told and time.time() - t0 > resumed + 5:
            break
        time.sleep(0.1)
    if resumed is None:
        os.kill(pid, signal.SIGCONT)
        resumed = time.time() - t0
    res['resumed'] = round(resumed, 2)
    res['windows'] = [(name, at) for (w, name), at in seen.items()]
    for (w, name) in list(seen):
        if name in DIALOGS and xdo('getwindowname', w):
            geo = dict(l.split('=') for l in xdo('getwindowgeometry', '--shell', w).splitlines() if '=' in l)
            xdo('windowactivate', '--sync', w)
            time.sleep(0.15)
            xdo('mousemove', '--window', w, int(geo['WIDTH']) - 61, int(geo['HEIGHT']) - 33, 'click', 1)
            time.sleep(0.5)
    time.sleep(3)
    res['stored'] = int(sql(f"select count(*) from TBLhead where U_CODE>{head}")[0][0])
    shot(f'{out}/run{n}-end.png')
    log('  ' + json.dumps(res, ensure_ascii=False))
    return res


# The stalls of one workstation's save (--walk stop, drop, cut) and an account short of a right
# (--walk rights). One workstation saves (ws3 a customer, ws4 a slip: --save), ws5 stays idle at
# its menu; every window of the saving one is shot each 0.5 s from the stall to the end.

class LogLines:
    """The server's general log, parsed as it grows: (session, command, text), and each session's
    host from its Connect line."""

    def __init__(self):
        self.path = MDB + '/general.log'
        self.at = 0
        self.rest = ''
        self.lines = []
        self.ids = {}  # session -> the host it connected from

    def read(self):
        with open(self.path, 'rb') as f:
            f.seek(self.at)
            chunk = f.read()
        self.at += len(chunk)
        parts = (self.rest + chunk.decode('utf-8', 'replace')).split('\n')
        self.rest = parts.pop()
        for l in parts:
            m = LINE.match(l)
            if not m:
                continue
            sid, what, arg = int(m.group(1)), m.group(2), m.group(3)
            if what == 'Connect':
                h = re.search(r'@(\S+) ', arg)
                self.ids[sid] = h.group(1) if h else ''
            self.lines.append((sid, what, arg))
        return self

    def of(self, i, pattern, since=0):
        """Workstation i's sessions that ran a statement beginning with `pattern`, from line `since`."""
        return sorted({sid for sid, what, arg in self.lines[since:] if self.ids.get(sid) == ws_ip(i)
                       and what in ('Execute', 'Query') and arg.startswith(pattern)})


# A look-up of the statement watch asks the server about a session's mark on its own connection.
LOOKUP = "select IS_USED_LOCK('"
# What each of a program's connections is, by a statement only it runs.
ROLES = (('lease', 'select p.ID, h.ID'), ('pass', 'select U_CODE,X_updateDateStart'), ('window', 'select * from TBL'),
         ('window', 'SET autocommit'), ('look-up', LOOKUP))


def role(sid):
    ran = {arg[:40] for s, what, arg in LINES.lines if s == sid and what in ('Execute', 'Query')}
    return next((name for name, start in ROLES if any(r.startswith(start[:40]) for r in ran)), 'window')


def gone_roles(before, after):
    """Those of `before` no longer there, by what they were: a lease or a look-up connection given up
    after a pause is made again by design; a window's session is not."""
    LINES.read()
    return sorted(f'{s} {role(s)}' for s in set(before) - set(after))


def processlist(i):
    """Workstation i's sessions: id -> (its host:port, command, seconds)."""
    return {int(r[0]): (r[1], r[2], r[3]) for r in sql(
        "select ID, HOST, COMMAND, TIME from information_schema.PROCESSLIST "
        f"where HOST like '{ws_ip(i)}:%'")}


def hold_table(table, seconds):
    """Another workstation's table lock: `table` held for `seconds` by a session of root's."""
    return subprocess.Popen(['mariadb', '--no-defaults', '-S', MDB + '/sock', '-uroot', 'qubra_talvex_01', '-e',
                             f'lock tables {table} write; do sleep({seconds}); unlock tables'])


def window_shot(w, path):
    subprocess.run(['import', '-window', w, path], env=ENV, capture_output=True)


def windows_of(prog):
    """The program's windows on the screen: id -> title."""
    ids = xdo('search', '--all', '--pid', prog.p.pid, '--onlyvisible', '--name', '.').split()
    return {w: xdo('getwindowname', w).split(' — ')[0] for w in ids}


class Film:
    """Every window of `prog` shot each `step` s from t0 (named by the time), and each window that
    shows noted with its time: what the user saw."""

    def __init__(self, prog, out, name, t0, step=0.5):
        self.prog, self.out, self.name, self.t0, self.step = prog, out, name, t0, step
        self.seen, self.next = {}, t0

    def look(self):
        now = time.time()
        wins = windows_of(self.prog)
        for w, title in wins.items():
            if (w, title) not in self.seen:
                self.seen[(w, title)] = round(now - self.t0, 2)
                log(f'  ws{self.prog.i} window 「{title}」 at {now - self.t0:.2f} s')
        if now >= self.next:
            self.next += self.step
            subprocess.run(['import', '-window', 'root', '-quality', '60',
                            f'{self.out}/{self.name}-{now - self.t0:05.1f}s.jpg'], env=ENV, capture_output=True)

    def dialogs(self):
        return [(title, at) for (w, title), at in self.seen.items() if title in DIALOGS]

    def answer(self):
        """Each box still open answered (the program's own at their lower right button, a message
        box by Return), shot first."""
        for w, title in windows_of(self.prog).items():
            if title not in DIALOGS:
                continue
            window_shot(w, f'{self.out}/{self.name}-box-{title}.png')
            geo = dict(l.split('=') for l in xdo('getwindowgeometry', '--shell', w).splitlines() if '=' in l)
            with HANDS:
                xdo('windowactivate', '--sync', w)
                time.sleep(0.15)
                if title == 'TALVEX':
                    xdo('key', 'Return')
                else:
                    xdo('mousemove', '--window', w, int(geo['WIDTH']) - 61, int(geo['HEIGHT']) - 33, 'click', 1)
            time.sleep(0.5)


def typed_save(a, prog, tag):
    """The save's window typed up to its last click (a customer named `tag`, or a slip)."""
    if a.save == 'cust':
        if not prog.window('取引先新規登録'):
            new_customer(prog, tag)
    elif not prog.window('新規売上伝票'):
        new_slip(prog, 'SB-01004')


def click_save(a, prog, before_yes=None):
    save_customer(prog, before_yes) if a.save == 'cust' else save_slip(prog, before_yes)


def saved_rows(a, before, tag):
    """What the save stored: (units, lines) — customers named `tag`, or new slips and their lines."""
    if a.save == 'cust':
        return int(sql(f"select count(*) from TBLcust where U_CODE>{before['cust']} and name='{tag}'")[0][0]), 0
    heads = int(sql(f"select count(*) from TBLhead where U_CODE>{before['head']}")[0][0])
    lines = int(sql(f"select count(*) from TBLmeisai where U_CODE>{before['line']} and prodKataban='SB-01004'")[0][0])
    return heads, lines


def saved_window_gone(a, prog):
    return not prog.window('取引先新規登録' if a.save == 'cust' else '新規売上伝票')


def run_stall(a, n, prog, idle, out):
    """One save of `prog` stalled as --walk says; the windows shot, the rows counted."""
    tag = f'{a.walk.upper()}{n} {int(time.time()) % 100000}'
    res = {'run': n, 'walk': a.walk, 'save': a.save, 'tag': tag}
    table = 'TBLcust' if a.save == 'cust' else 'TBLhead'
    insert = 'insert into ' + table
    typed_save(a, prog, tag)
    # The saving program's sends held --lag ms from here (typed at its own pace before), so that
    # the stall meets the unit between its statements.
    if a.lag:
        prog.lag(a.lag)
        time.sleep(1.5)
    before = {'cust': max_code('TBLcust'), 'head': max_code('TBLhead'), 'line': max_code('TBLmeisai')}
    idle_ids = sessions(idle.i)
    own_ids = sessions(prog.i)
    lines = LINES.read()
    start = len(lines.lines)
    # The save waits behind another workstation's lock, so that a look-up keeps its connection:
    # 5 s for a stop or a cut, the whole walk's --hold for a drop; taken once the save is asked.
    held = []

    def take():
        held.append(hold_table(table, a.hold if a.walk == 'drop' else 5))
        time.sleep(0.3)

    click_save(a, prog, take)
    holder = held[0]
    t_click = time.time()
    film = Film(prog, out, f'run{n}', t_click)
    stall = None
    if a.walk == 'drop':
        # The look-up's kept connection (one still on the server), then its packets vanish both
        # ways in the workstation's namespace.
        def kept_now():
            film.look()
            found = lines.read().of(prog.i, LOOKUP, start)
            now = processlist(prog.i)
            if a.drop_when == 'idle':
                # Its look-up done (the server's answer to its last question sent), the
                # connection idle until the next one: as a router's idle time-out meets it.
                done = {sid for sid, what, arg in lines.lines[start:] if arg.startswith('select COMMAND, TIME')}
                return [(k, now[k][0]) for k in found if k in now and k in done and now[k][1] == 'Sleep']
            return [(k, now[k][0]) for k in found if k in now]

        kept = wait_for(kept_now, 10, 0.1)
        res['lookup_sessions'] = [k for k, _ in kept or []]
        if not kept:
            raise RuntimeError('no look-up kept its connection while the save waited')
        sid, host = kept[-1]
        port = host.rsplit(':', 1)[-1]
        ns = ['ip', 'netns', 'exec', f'{NS}ws{prog.i}', 'nft']
        subprocess.run(ns + ['add', 'table', 'inet', 'walk'], check=True)
        for hook, field in (('output', 'sport'), ('input', 'dport')):
            subprocess.run(ns + ['add', 'chain', 'inet', 'walk', hook, f'{{ type filter hook {hook} priority 0; }}'],
                           check=True)
            subprocess.run(ns + ['add', 'rule', 'inet', 'walk', hook, 'tcp', field, port, 'drop'], check=True)
        stall = time.time()
        res['dropped'] = f'{sid} {host}'
        log(f'  look-up connection {sid} ({host}) dropped on the way, {stall - t_click:.2f} s after the click')
    else:
        # The stall at the save's insert, once a look-up has kept its connection while the save
        # waited behind the lock (read from the log: the server is not asked at that moment).
        if not wait_for(lambda: (film.look(), lines.read().of(prog.i, insert, start))[1], 20, 0.01):
            raise RuntimeError(f'ws{prog.i} never reached its insert')
        if a.walk == 'stop':
            pid = int(open(MDB + '/pid').read())
            os.kill(pid, signal.SIGSTOP)
        else:
            subprocess.run(['ip', '-n', f'{NS}ws{prog.i}', 'link', 'set', 'eth0', 'down'], check=True)
        stall = time.time()
        quit_ = {sid for sid, what, _ in lines.lines[start:] if what == 'Quit'}
        res['lookup_sessions'] = lines.of(prog.i, LOOKUP, start)
        res['kept_at_stall'] = [k for k in res['lookup_sessions'] if k not in quit_]
        log(f'  {a.walk} at the insert, {stall - t_click:.2f} s after the click, look-up connections '
            f"{res['lookup_sessions']}, kept {res['kept_at_stall']}")
    film.t0 = stall or t_click
    film.next = film.t0
    length = a.pause if a.walk != 'drop' else 0
    resumed = False
    end = film.t0 + length + 40
    done_at = None
    while time.time() < end:
        if not resumed and time.time() - film.t0 >= length:
            if a.walk == 'stop':
                os.kill(pid, signal.SIGCONT)
            elif a.walk == 'cut':
                subprocess.run(['ip', '-n', f'{NS}ws{prog.i}', 'link', 'set', 'eth0', 'up'], check=True)
            resumed = True
            res['resumed'] = round(time.time() - film.t0, 2)
        film.look()
        if done_at is None and (saved_window_gone(a, prog) or film.dialogs()):
            done_at = round(time.time() - film.t0, 2)
        if done_at is not None and resumed and time.time() - film.t0 > done_at + 3:
            break
        time.sleep(0.05)
    if not resumed:
        os.kill(pid, signal.SIGCONT) if a.walk == 'stop' else None
    res['done_at'] = done_at
    res['windows'] = [(title, at) for (w, title), at in film.seen.items()]
    res['told'] = film.dialogs()
    film.answer()
    holder.wait()
    if a.walk == 'drop':
        subprocess.run(['ip', 'netns', 'exec', f'{NS}ws{prog.i}', 'nft', 'delete', 'table', 'inet', 'walk'])
    time.sleep(2)
    res['stored'], res['lines'] = saved_rows(a, before, tag)
    # What was told about a save that was not stored: it is typed again and saved once more.
    if res['stored'] == 0 and not saved_window_gone(a, prog):
        click_save(a, prog)
        wait_for(lambda: saved_window_gone(a, prog) or film.dialogs() != res['told'], 20)
        film.answer()
        time.sleep(1)
        res['retry_stored'] = saved_rows(a, before, tag)
    if getattr(prog, 'tracer', None):
        prog.tracer.terminate()
        prog.tracer.wait()
        prog.tracer = None
    res['idle_gone'] = gone_roles(idle_ids, sessions(idle.i))
    res['own_gone'] = gone_roles(own_ids, sessions(prog.i))
    res['own_sessions'] = [own_ids, sessions(prog.i)]
    res['idle_alive'] = idle.p.poll() is None
    res['program_ended'] = prog.p.poll() is not None
    log('  ' + json.dumps(res, ensure_ascii=False))
    return res


def run_rights(a, out):
    """The company opened by an account missing one right: the box shot, its text kept; the exit."""
    grants = ['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'CREATE', 'DROP', 'ALTER', 'INDEX', 'CREATE TEMPORARY TABLES',
              'LOCK TABLES']
    results = []
    for n, missing in enumerate(a.missing.split(','), 1):
        user = 'no' + re.sub('[^a-z]', '', missing.lower())[:12]
        password = 'w' + os.urandom(9).hex()
        sql(f"drop user if exists '{user}'@'%'; create user '{user}'@'%' identified by '{password}'; "
            f"grant {', '.join(g for g in grants if g != missing)} on `qubra\\_talvex%`.* to '{user}'@'%'")
        prog = Program(1)
        prog.user, prog.password = user, password
        tables = sql("select count(*) from information_schema.TABLES where TABLE_SCHEMA='qubra_talvex_01'")[0][0]
        prog.start()
        t0 = time.time()
        res = {'run': n, 'missing': missing, 'user': user}
        # The box comes over the program's empty main window, before the company's menu.
        box = wait_for(lambda: next((w for w, t in windows_of(prog).items() if t not in
                                     ('汎用販売管理システム TALVEX NX', MENU)), None), 40)
        res['box_at'] = round(time.time() - t0, 2) if box else None
        res['windows'] = sorted(windows_of(prog).values())
        if box:
            time.sleep(1.0)
            window_shot(box, f'{out}/rights-{user}.png')
            shot(f'{out}/rights-{user}-screen.png')
            res['title'] = xdo('getwindowname', box)
            xdo('windowactivate', '--sync', box)
            xdo('key', 'Return')
        try:
            res['exit'] = prog.p.wait(15)
        except subprocess.TimeoutExpired:
            res['exit'] = None
            shot(f'{out}/rights-{user}-still.png')
        res['tables_before'] = int(tables)
        res['tables'] = int(sql("select count(*) from information_schema.TABLES where TABLE_SCHEMA='qubra_talvex_01'")[0][0])
        prog.kill()
        sql(f"drop user if exists '{user}'@'%'")
        log('  ' + json.dumps(res, ensure_ascii=False))
        results.append(res)
    return results


LINES = None


def stall_walks(a):
    global LINES
    LINES = LogLines()
    if a.walk == 'rights':
        json.dump(run_rights(a, a.out), open(a.out + '/results.json', 'w'), ensure_ascii=False, indent=1)
        return
    progs = [Program(i) for i in range(1, 6)]
    prog, idle = progs[2 if a.save == 'cust' else 3], progs[4]
    results = []
    try:
        for p in (prog, idle):
            open_menu(p)
        open_cust_list(prog) if a.save == 'cust' else open_slip_list(prog)
        for n in range(1, a.runs + 1):
            log(f'run {n} ({a.walk} {a.save} {a.pause} s)')
            try:
                results.append(run_stall(a, n, prog, idle, a.out))
            except Exception as e:  # one run's failure is noted, the next goes on
                log(f'  run {n} FAILED: {e}')
                shot(f'{a.out}/run{n}-failed.png')
                results.append({'run': n, 'failed': str(e)})
            json.dump(results, open(a.out + '/results.json', 'w'), ensure_ascii=False, indent=1)
            if prog.p.poll() is not None:
                log('  the saving program has ended')
                break
            time.sleep(a.between)
    finally:
        prog.kill()
        idle.stop()


def main():
    global LOG
    ap = argparse.ArgumentParser()
    ap.add_argument('--walk', required=True, choices=['cust', 'slip', 'pass', 'pause', 'stop', 'drop', 'cut',
                                                      'rights'])
    ap.add_argument('--pause', type=float, default=75)
    ap.add_argument('--save', choices=['cust', 'slip'], default='cust')
    ap.add_argument('--hold', type=float, default=12)
    ap.add_argument('--between', type=float, default=12)
    ap.add_argument('--drop-when', choices=['idle', 'busy'], default='idle')
    ap.add_argument('--missing', default='LOCK TABLES,CREATE TEMPORARY TABLES')
    ap.add_argument('--runs', type=int, default=5)
    ap.add_argument('--out', required=True)
    ap.add_argument('--lag', type=int, default=300)
    ap.add_argument('--timeout', type=float, default=60)
    ap.add_argument('--second-account', default='', help='workstations on the second account: 1,2')
    a = ap.parse_args()
    # A walk ended by SIGTERM still ends its programs.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    os.makedirs(a.out, exist_ok=True)
    LOG = open(a.out + '/log.txt', 'a')
    second = {int(i) for i in a.second_account.split(',') if i}
    progs = [Program(i, '2' if i in second else '') for i in range(1, 6)]
    sql(f"set global general_log_file='{MDB}/general.log'; set global general_log=1")
    if a.walk in ('stop', 'drop', 'cut', 'rights'):
        stall_walks(a)
        return
    if a.walk == 'pause':
        watch = LogWatch(4)
        open_menu(progs[3])
        open_slip_list(progs[3])
        results = []
        try:
            for n in range(1, a.runs + 1):
                log(f'run {n} (pause)')
                results.append(run_pause(a, n, progs[3], watch, a.out))
                json.dump(results, open(a.out + '/results.json', 'w'), ensure_ascii=False, indent=1)
        finally:
            progs[3].kill()
        return
    try:
        for p in (progs[2], progs[3], progs[4]):
            open_menu(p)
        open_cust_list(progs[2])
        open_slip_list(progs[3])
        open_cust_list(progs[4])
        results = []
        for n in range(1, a.runs + 1):
            log(f'run {n} ({a.walk})')
            try:
                results.append(run_once(a, n, progs, a.out))
            except Exception as e:  # one run's failure is noted, the next goes on
                log(f'  run {n} FAILED: {e}')
                shot(f'{a.out}/run{n}-failed.png')
                results.append({'run': n, 'failed': str(e)})
                progs[1].stop()
            json.dump(results, open(a.out + '/results.json', 'w'), ensure_ascii=False, indent=1)
    finally:
        progs[0].kill()
        for p in progs[1:]:
            p.stop()


if __name__ == '__main__':
    main()
