#!/usr/bin/env python3
"""切替, 終了 and × of the main window in an outage of the server's line. See README.md.

  closewalk.py setup SLOT [--scale S] [--port P] [--local]
                                            display :SLOT, its window manager, a private server
                                            (on P, the relay on P+1), the generated company and a
                                            relay to it; --local: the local-file company too
  closewalk.py teardown SLOT
  closewalk.py run SLOT --prog talvex|editions --action switch|quit|x|altf4 --outage S
                   --marks all|cust|prod|none --windows none|open [--engine sqlite] --out DIR
  closewalk.py matrix --slots 73,74 --out DIR [--runs N] [--progs ...] [--actions ...]
                   [--outages ...] [--marks ...] [--windows ...]
  closewalk.py summary DIR...

A run starts the real program on the server company through the relay (walks/stallrelay.py), opens
the windows (売上元帳一覧表, 売上伝票一覧 and a new 売上伝票) if asked, marks the ledgers stale from
their first month and activates the main window so that the start's passes work, makes the line
silent both ways, presses the action 0.3 s later and again 2 s later, and, with windows open,
Ctrl+W in each of them and the action again every 10 s. The line answers again `--outage` seconds
after it went silent. Meanwhile: the screen every 0.5 s, a _NET_WM_PING every 0.5 s, every notice
box noted, shot and answered by Return. At 会社選択 the walk waits until the line is back and
10 s more, then presses its 終了.

Measured per run (results.json): when the end or 会社選択 came after the first press; whether
the program ended only where 終了 (or the main window's ×) was pressed, and its exit code; the
stderr's connection warnings; the pings answered and the longest; the program's commands that
reached the relay after the close (any but a connection's quit is a read of a closed company);
the wait line (the program's pale yellow #FFFFE1 label) in each frame, its distinct pictures
kept with when each showed (lines/), and what the first frame after each press showed.
"""
import argparse
import hashlib
import json
import os
import resource
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from xping import Pinger  # noqa: E402
from waits import wait_for  # noqa: E402

ROOT = os.environ.get('WALKS_DIR', '/tmp/walks-close')
BUILD = os.environ.get('WALKS_BUILD', os.path.join(os.path.dirname(HERE), 'build'))
PROGS = {'talvex': 'talvex', 'editions': 'talvex_editions'}
MENU = '試験商店 —'
SELECT = '会社選択'
# The notices' titles: boxes the walk notes and answers.
DIALOGS = ('メッセージ', '確認', '警告', '接続エラー', 'エラー', 'DB エラー', '保存確認', 'TALVEX —')
READS = ('0x02', '0x03', '0x16', '0x17')
# Where the walk's windows and buttons are, in the main window's own coordinates.
AT = {'switch': (362, 25), 'quit': (445, 25), 'daily': (40, 86), 'uriage': (183, 207),
      'ledger_list': (183, 432)}


def slot_dir(slot):
    return f'{ROOT}/s{slot}'


def env_x(slot):
    return dict(os.environ, DISPLAY=f':{slot}', LANG='C.UTF-8', LC_ALL='C.UTF-8')


def free_port():
    import socket
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port




def sql(slot, q, engine='mariadb'):
    if engine == 'sqlite':
        args = ['sqlite3', '-cmd', '.timeout 20000', '-separator', '\t', local_file(slot), q]
    else:
        args = ['mariadb', '--no-defaults', '-S', slot_dir(slot) + '/mdb/sock', '-uroot', '-N', '-B',
                'qubra_talvex_01', '-e', q]
    out = subprocess.run(args, capture_output=True, text=True)
    if out.returncode:
        raise RuntimeError(out.stderr)
    return [line.split('\t') for line in out.stdout.splitlines() if line]


def local_file(slot):
    return slot_dir(slot) + '/company0/TALVEX.rsd'


def spawn(args, log, env=None, cwd=None):
    p = subprocess.Popen(args, stdout=open(log, 'ab'), stderr=subprocess.STDOUT, env=env, cwd=cwd,
                         start_new_session=True)
    return p.pid


def setup(slot, scale, port=None, local=False):
    d = slot_dir(slot)
    os.makedirs(d, exist_ok=True)
    pids = {}
    if not os.path.exists(f'/tmp/.X11-unix/X{slot}'):
        pids['xvfb'] = spawn(['Xvfb', f':{slot}', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], d + '/xvfb.log')
        wait_for(lambda: os.path.exists(f'/tmp/.X11-unix/X{slot}'), 10)
        pids['openbox'] = spawn(['openbox'], d + '/openbox.log', env_x(slot))
    if not os.path.exists(d + '/mdb/port'):
        subprocess.run([HERE + '/mariadb.sh', 'start', d + '/mdb'], check=True,
                       env=dict(os.environ, **({'MARIADB_PORT': str(port)} if port else {})))
        subprocess.run([HERE + '/company.sh', 'mariadb'], check=True, env=dict(os.environ, WALKS_DIR=d,
                                                                              WALKS_SCALE=str(scale)))
        # 売上 opens the slip list here, not the register.
        sql(slot, 'update TBLdefParam set POSflgUstart=0')
    if local and not os.path.exists(local_file(slot)):
        # The local-file company, generated as the server's (company.sh's SQLite one is smaller).
        subprocess.run([BUILD + '/bench/talvex_gen', '--engine', 'sqlite', '--dir', d + '/company0/', '--scale',
                        str(scale), '--seed', '1'], check=True, env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
        sql(slot, "update TBLdefParam set POSflgUstart='false'", 'sqlite')
    port = port + 1 if port else free_port()
    pids['relay'] = spawn([sys.executable, HERE + '/stallrelay.py', str(port), open(d + '/mdb/port').read().strip(),
                           d + '/STALL', d + '/relay.log'], d + '/relay.out')
    open(d + '/relayport', 'w').write(str(port))
    json.dump(pids, open(d + '/pids.json', 'w'))
    import socket
    wait_for(lambda: socket.socket().connect_ex(('127.0.0.1', port)) == 0, 10)
    print(f'slot {slot}: display :{slot}, server {open(d + "/mdb/port").read().strip()}, relay {port}')


def teardown(slot):
    d = slot_dir(slot)
    if os.path.exists(d + '/pids.json'):
        for name, pid in json.load(open(d + '/pids.json')).items():
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
    subprocess.run([HERE + '/mariadb.sh', 'stop', d + '/mdb'])


class Screen:
    """The display's windows of one program, its keys and clicks."""

    def __init__(self, slot, pid):
        self.env, self.pid = env_x(slot), pid
        self.hands = threading.Lock()

    def xdo(self, *args):
        # Bounded: `windowactivate --sync` waits as long as a modal box keeps the window from the
        # front.
        try:
            return subprocess.run(['xdotool', *map(str, args)], env=self.env, capture_output=True,
                                  text=True, timeout=3).stdout.strip()
        except subprocess.TimeoutExpired:
            return None

    def windows(self):
        """(id, title) of the program's visible windows."""
        ids = (self.xdo('search', '--all', '--pid', self.pid, '--onlyvisible', '--name', '.') or '').split()
        out = []
        for w in ids:
            t = self.xdo('getwindowname', w)
            if t:
                out.append((w, t))
        return out

    def find(self, part):
        for w, t in self.windows():
            if part in t:
                return w
        return None

    def origin(self, w):
        info = subprocess.run(['xwininfo', '-id', str(w)], env=self.env, capture_output=True, text=True).stdout
        vals = {}
        for line in info.splitlines():
            line = line.strip()
            for key in ('Absolute upper-left X', 'Absolute upper-left Y', 'Width', 'Height'):
                if line.startswith(key + ':'):
                    vals[key] = int(line.split(':')[1])
        return vals.get('Absolute upper-left X', 0), vals.get('Absolute upper-left Y', 0), \
            vals.get('Width', 0), vals.get('Height', 0)

    def activate(self, w):
        for _ in range(5):
            if self.xdo('windowactivate', '--sync', w) is None:
                return False  # kept from the front (a modal box over it)
            time.sleep(0.1)
            if self.xdo('getactivewindow') == str(w):
                return True
        return False

    def click(self, w, x, y):
        with self.hands:
            self.activate(w)
            self.xdo('mousemove', '--window', w, x, y, 'click', 1)

    def click_screen(self, x, y):
        with self.hands:
            self.xdo('mousemove', x, y, 'click', 1)

    def key(self, w, *keys):
        """Keys typed as a person types them, into `w` once it is in front (else none: False)."""
        with self.hands:
            if not self.activate(w):
                return False
            self.xdo('key', *keys)
            return True


class Frames(threading.Thread):
    """The screen every 0.5 s, read as it is taken: the program's windows at that moment and the
    wait line's box and picture. Kept as pictures: the first frame after each moment in `marks`,
    each frame where the windows or the line changed, one every 5 s, and each distinct line."""

    def __init__(self, slot, screen, out):
        super().__init__(daemon=True)
        self.env, self.screen, self.out = env_x(slot), screen, out
        os.makedirs(out + '/shots', exist_ok=True)
        os.makedirs(out + '/lines', exist_ok=True)
        self.timeline = []
        self.lines = {}
        self.marks = []
        self.t0 = None
        self.running = True

    def run(self):
        n, next_at, kept_at, last = 0, time.time(), 0.0, None
        while self.running:
            now = time.time()
            if now < next_at:
                time.sleep(next_at - now)
            next_at += 0.5
            at = time.time()
            ppm = subprocess.run(['import', '-window', 'root', '-depth', '8', 'ppm:-'], env=self.env,
                                 capture_output=True).stdout
            titles = [t for _, t in self.screen.windows()]
            active = self.screen.xdo('getactivewindow', 'getwindowname') or ''
            box, digest = line_in(ppm)
            if digest and digest[0] not in self.lines:
                self.lines[digest[0]] = (len(self.lines), at)
                write_picture(digest[1], f'{self.out}/lines/{len(self.lines) - 1:03d}.png')
            frame = {'t': at, 'line': digest[0] if digest else None, 'box': box, 'windows': titles, 'active': active,
                     'frame': f'{n:05d}'}
            due = [m for m in self.marks if m <= at]
            if due or last is None or at - kept_at >= 5 or \
                    (frame['windows'], frame['line']) != (last['windows'], last['line']):
                self.marks = [m for m in self.marks if m > at]
                kept_at = at
                write_picture(ppm, f'{self.out}/shots/{n:05d}.jpg', '60%')
            self.timeline.append(frame)
            last = frame
            n += 1

    def stop(self):
        self.running = False
        if self.is_alive():
            self.join(10)


PAT = bytes((255, 255, 225))


def line_in(ppm):
    """The wait line in a frame (P6 bytes): its box 'WxH+X+Y' and (a hash, its picture as P6),
    or (None, None). The line is the one thing drawn in its pale yellow."""
    try:
        magic, width, height, maxval, data = ppm.split(maxsplit=4)
        w, h = int(width), int(height)
    except ValueError:
        return None, None
    stride = w * 3
    top = bottom = left = right = None
    for y in range(h):
        row = data[y * stride:(y + 1) * stride]
        i = row.find(PAT)
        while i != -1 and i % 3:
            i = row.find(PAT, i + 1)
        if i == -1:
            continue
        j = row.rfind(PAT)
        while j != -1 and j % 3:
            j = row.rfind(PAT, 0, j + 2)
        top = y if top is None else top
        bottom = y
        left = i // 3 if left is None else min(left, i // 3)
        right = j // 3 if right is None else max(right, j // 3)
    if top is None or right - left < 40 or bottom - top < 12:
        return None, None
    bw, bh = right - left + 1, bottom - top + 1
    crop = b''.join(data[y * stride + left * 3:y * stride + (right + 1) * 3] for y in range(top, bottom + 1))
    return f'{bw}x{bh}+{left}+{top}', (hashlib.md5(crop).hexdigest()[:10],
                                       f'P6\n{bw} {bh}\n255\n'.encode() + crop)


def write_picture(ppm, path, resize=None):
    args = ['convert', 'ppm:-'] + (['-resize', resize, '-quality', '70'] if resize else []) + [path]
    p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p.stdin.write(ppm)
    p.stdin.close()


def mark(slot, marks, engine='mariadb'):
    # Whole stamps: a local file keeps them as text, compared as text.
    free = "X_updateDate='1900-01-01 00:00:00', X_updateDateStart='1900-01-01 00:00:00'"
    sql(slot, f'update TBLcust set {free}; update TBLprod set {free}', engine)
    if marks in ('all', 'cust'):
        sql(slot, "update TBLcust set X_updateDate='1902-01-01 00:00:00'", engine)
    if marks in ('all', 'prod'):
        sql(slot, "update TBLprod set X_updateDate='1902-01-01 00:00:00'", engine)


def ledgers(slot, engine):
    """The ledgers claimed by a pass and those marked stale, customers' and products'."""
    row = sql(slot, "select (select count(*) from TBLcust where X_updateDateStart>'1901-01-01'),"
                    " (select count(*) from TBLprod where X_updateDateStart>'1901-01-01'),"
                    " (select count(*) from TBLcust where X_updateDate>'1901-01-01'),"
                    " (select count(*) from TBLprod where X_updateDate>'1901-01-01')", engine)[0]
    return dict(zip(('cust_claimed', 'prod_claimed', 'cust_marked', 'prod_marked'), map(int, row)))


def relay_lines(path, offset):
    with open(path) as f:
        f.seek(offset)
        return [line.split() for line in f if line.strip()]


def run(slot, cell, out):
    """One run of `cell` on `slot`; its results in `out`/results.json."""
    d = slot_dir(slot)
    os.makedirs(out, exist_ok=True)
    log_file = open(out + '/log.txt', 'w')
    t_zero = [time.time()]

    def log(msg):
        line = f'{time.time() - t_zero[0]:7.2f}  {msg}'
        log_file.write(line + '\n')
        log_file.flush()

    home = d + '/home'
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home + '/Documents/QUBRA/TALVEX')
    os.makedirs(home + '/run', mode=0o700)
    engine = cell.get('engine', 'mariadb')
    local = engine == 'sqlite'
    with open(home + '/Documents/QUBRA/TALVEX/_def.dat', 'w') as f:
        f.write(f'1\t試験商店\t{d}/company0/\t0\t0\n' if local else '1\t試験商店\t127.0.0.1\t1\t1\n')
    if os.path.exists(d + '/STALL'):
        os.remove(d + '/STALL')
    mark(slot, 'none', engine)
    relay_log = d + '/relay.log'
    relay_from = os.path.getsize(relay_log) if os.path.exists(relay_log) else 0
    env = dict(env_x(slot), HOME=home, XDG_CONFIG_HOME=home + '/.config', XDG_DATA_HOME=home + '/.local/share',
               XDG_CACHE_HOME=home + '/.cache', XDG_RUNTIME_DIR=home + '/run', QT_QPA_PLATFORM='xcb')
    if not local:
        env.update(TALVEX_DB_USER='qubra', TALVEX_DB_PASSWORD=open(d + '/mdb/password').read().strip(),
                   TALVEX_DB_PORT=open(d + '/relayport').read().strip())
    stderr = open(out + '/program.log', 'wb')
    # WALKS_CORE=1: a crash leaves its core in the home folder, for gdb.
    core = (lambda: resource.setrlimit(resource.RLIMIT_CORE, (-1, -1))) if os.environ.get('WALKS_CORE') else None
    # WALKS_GDB=SCRIPT: the program runs under gdb with that script (its breakpoints' stacks
    # in program.log); its windows are found by the program's own process id.
    wrap = ['gdb', '-q', '-batch', '-x', os.environ['WALKS_GDB'], '--args'] if os.environ.get('WALKS_GDB') else []
    p = subprocess.Popen(wrap + [f'{BUILD}/{PROGS[cell["prog"]]}'], env=env, stdout=stderr,
                         stderr=subprocess.STDOUT, cwd=home, preexec_fn=core)
    pid = p.pid
    if wrap:
        child = wait_for(lambda: subprocess.run(['pgrep', '-P', str(p.pid)], capture_output=True,
                                                text=True).stdout.split(), 60, 0.2)
        pid = int(child[0]) if child else p.pid
    scr = Screen(slot, pid)
    res = dict(cell, slot=slot, notices=[], presses=[], ctrl_w=0)
    pinger = Pinger(f':{slot}', lambda: (scr.find(MENU) or scr.find(SELECT)) if p.poll() is None else None)
    frames = Frames(slot, scr, out)
    stall_file = d + '/STALL'
    try:
        main = wait_for(lambda: scr.find(MENU), 60, 0.2)
        if not main:
            raise RuntimeError('no main window')
        time.sleep(1.0)
        pinger.start()
        frames.start()
        log('main window')
        if cell['windows'] == 'open':
            before = {w for w, _ in scr.windows()}
            scr.click(main, *AT['ledger_list'])
            if not wait_for(lambda: [w for w, t in scr.windows() if w not in before and '元帳' in t], 20):
                raise RuntimeError('no 売上元帳一覧表')
            time.sleep(1.0)
            scr.click(main, *AT['uriage'])
            slips = wait_for(lambda: scr.find('売上伝票一覧'), 20)
            if not slips:
                raise RuntimeError('no 売上伝票一覧')
            time.sleep(1.0)
            scr.click(slips, 265, 29)  # 新規
            if not wait_for(lambda: scr.find('新規売上伝票'), 20):
                raise RuntimeError('no 新規売上伝票')
            time.sleep(1.0)
            log('windows: ' + ' | '.join(t for _, t in scr.windows()))
        mark(slot, cell['marks'], engine)
        t_marked = time.time()
        with scr.hands:            # the main window activated: its passes look for work (and every 5 s)
            scr.activate(main)

        def state():
            return ledgers(slot, engine)

        if cell['marks'] != 'none':
            # The passes at work: a ledger claimed.
            seen = wait_for(lambda: (lambda s: s['cust_claimed'] + s['prod_claimed'])(state()), 12, 0.05 if local else 0.2)
            res['pass_claimed_after'] = round(time.time() - t_marked, 2) if seen else None
            # A local file's passes take a second or two: pressed as soon as one has claimed.
            time.sleep(cell.get('into_pass', 0.0 if local else 1.0))
        else:
            time.sleep(2.0)
        res['at_press'] = state()
        if not local:   # a local file has no line to go silent: the presses come during the passes
            open(stall_file, 'w').close()
        t_stall = time.time()
        log(('passes at work' if local else f'line silent for {cell["outage"]} s') + f'; at press {res["at_press"]}')
        time.sleep(0.3)
        if cell.get('look_up') and cell['windows'] == 'open':
            slips = scr.find('売上伝票一覧')
            if slips:
                with scr.hands:
                    scr.activate(slips)
                scr.click(slips, 583, 70)   # 検索
                scr.key(slips, 'x')
                scr.key(slips, 'BackSpace')
                scr.key(slips, 'Return')    # lists again, on the window's thread
                log('売上伝票一覧 lists again')
                time.sleep(1.5)

        def press():
            w = scr.find(MENU)
            if not w:
                return False
            t = time.time()
            a = cell['action']
            if a in ('switch', 'quit'):
                scr.click(w, *AT[a])
            elif a == 'x':
                x, y, width, _ = scr.origin(w)
                with scr.hands:
                    scr.activate(w)
                scr.click_screen(x + width - 11, y - 11)  # the frame's close button
            else:
                scr.key(w, 'alt+F4')
            t = time.time()   # the press is done once its click or key is sent
            res['presses'].append(round(t - t_press0[0], 2) if t_press0 else 0.0)
            frames.marks.append(t + 0.05)
            log(f'pressed {a}')
            return True

        t_press0 = []
        t_press0.append(time.time())
        press()
        t_zero[0] = t_press0[0]
        t_press = t_press0[0]
        res['stall_before_press'] = round(t_press - t_stall, 2)
        again = [t_press + (0.6 if local else 2.0)]   # a local file's close takes a second or two
        if cell['windows'] == 'open':
            again += [t_press + 10.0 * k for k in range(1, 30)]
        t_back = t_stall + cell['outage']
        t_close = None
        closed_how = None
        select_at = None
        answered = set()
        seen_titles = []
        deadline = t_back + 40
        while time.time() < deadline:
            now = time.time()
            if os.path.exists(stall_file) and now >= t_back:
                os.remove(stall_file)
                log('line back')
            if p.poll() is not None:
                t_close = t_close or now
                closed_how = closed_how or 'ended'
                log(f'program ended, exit {p.returncode}')
                break
            wins = scr.windows()
            # A box shown again (the toolkit may show it in the same window) is answered again.
            answered &= {w for w, _ in wins}
            titles = [t for _, t in wins]
            if [titles] != seen_titles[-1:]:
                seen_titles.append(titles)
                log('windows: ' + ' | '.join(t.replace(' — 汎用販売管理システム TALVEX NX', '') for t in titles))
            if select_at is None and any(t.startswith(SELECT) for t in titles) and not any(MENU in t for t in titles):
                select_at = now
                t_close = t_close or now
                closed_how = 'select'
                log('会社選択')
            for w, t in wins:
                if w in answered:
                    continue
                if any(t.startswith(dt) for dt in DIALOGS):
                    answered.add(w)
                    shot = f'{out}/notice-{len(res["notices"])}.png'
                    subprocess.run(['import', '-window', 'root', shot], env=scr.env, capture_output=True)
                    res['notices'].append({'t': round(now - t_press, 2), 'title': t})
                    frames.marks.append(now)
                    log(f'notice {t}')
                    if t.startswith('保存確認'):
                        # いいえ, the middle of its three buttons: the new slip is not kept.
                        _, _, width, height = scr.origin(w)
                        scr.click(w, int(width * 0.616), height - 33)
                    else:
                        scr.key(w, 'Return')
            if again and now >= again[0] and not select_at:
                again.pop(0)
                if cell['windows'] == 'open':
                    for w, t in scr.windows():
                        if MENU not in t and not t.startswith(SELECT) and not any(t.startswith(dt) for dt in DIALOGS):
                            if scr.key(w, 'ctrl+w'):
                                res['ctrl_w'] += 1
                            log(f'Ctrl+W in {t}')
                press()
            if select_at and now >= max(t_back, select_at) + 10:
                break
            time.sleep(0.1)
        if os.path.exists(stall_file):
            os.remove(stall_file)
        res['line_back'] = round(t_back - t_press, 2)
        res['close_after'] = round(t_close - t_press, 2) if t_close else None
        res['closed'] = closed_how
        if select_at and p.poll() is None:
            # 会社選択's 終了 at its lower right, then the program must end by itself.
            w = scr.find(SELECT)
            if w:
                _, _, width, height = scr.origin(w)
                scr.click(w, width - 89 + 34, height - 20 - 11)
                log('会社選択 終了')
            try:
                p.wait(30)
            except subprocess.TimeoutExpired:
                log('still running 30 s after 会社選択 終了')
        res['exit'] = p.poll()
    except Exception as e:  # noqa: BLE001  (a walk that cannot go on says why)
        res['error'] = str(e)
        log('error: ' + str(e))
    finally:
        if os.path.exists(stall_file):
            os.remove(stall_file)
        if p.poll() is None:
            p.kill()
            p.wait()
            res.setdefault('killed', True)
        frames.stop()
        if pinger.is_alive():
            pinger.stop()
        stderr.close()
    try:
        # What the stopped passes left: claims still held once the program has ended, marks put back.
        res['after_end'] = ledgers(slot, engine)
    except RuntimeError as e:
        res['after_end'] = str(e)
    res['pings'] = {'sent': pinger.sent, 'answered': pinger.answered, 'longest_s': round(pinger.longest, 2),
                    'late': [(round(a - t_zero[0], 1), took) for a, took in pinger.late]}
    text = open(out + '/program.log', errors='replace').read()
    res['warnings'] = [w for w in ('removeDatabase', 'still in use', 'QMYSQLResult::cleanup', 'AddressSanitizer',
                                   'QThread: Destroyed') if w in text]
    # The program's commands after the close: a quit of a connection is its end, anything else a read.
    after = []
    # The relay's lines of this run, kept with it, and the press's time on their clock.
    res['t_press_epoch'] = round(t_zero[0], 3)
    with open(out + '/relay.txt', 'w') as f:
        f.writelines(' '.join(line) + '\n' for line in relay_lines(relay_log, relay_from))
    if res.get('close_after') is not None:
        t_close_abs = t_zero[0] + res['close_after']
        for f in relay_lines(relay_log, relay_from):
            # A query, a prepare, an execute or a new connection reads; a statement's or a
            # connection's close (0x19, 0x01) lets go.
            if float(f[0]) > t_close_abs + 0.2 and (f[1] == 'open' or (f[1] == 'send' and f[4] in READS)):
                after.append(f'{float(f[0]) - t_zero[0]:.2f} {" ".join(f[1:])}')
    res['sent_after_close'] = after
    res['t0'] = t_zero[0]   # the first press, in the relay log's clock
    timeline = [dict(f, t=round(f['t'] - t_zero[0], 2)) for f in frames.timeline]
    res['lines_seen'] = {f'{i:03d}': round(at - t_zero[0], 2) for i, at in frames.lines.values()}
    # What the frames after each press showed first: a line, a box, 会社選択, the end (or, with
    # windows open, another window brought to the front), and how long after the press.
    def shows(f):
        if f['line']:
            return 'line'
        if any(any(t.startswith(dt) for dt in DIALOGS) for t in f['windows']):
            return 'box'
        if any(t.startswith(SELECT) for t in f['windows']):
            return 'select'
        if not f['windows']:
            return 'end'
        if MENU not in f['active']:
            return 'front'
        return None

    firsts = []
    for pr in res['presses']:
        later = [f for f in timeline if f['t'] > pr]
        f = next((f for f in later if shows(f)), None)
        firsts.append(f'{shows(f)}@{f["t"] - pr:.1f}' if f else ('end@' if not later else 'nothing'))
    res['first_frames'] = firsts
    # The line's spans: each distinct picture, when it first and last showed.
    spans = []
    for f in timeline:
        if spans and spans[-1]['line'] == f['line']:
            spans[-1]['to'] = f['t']
        else:
            spans.append({'line': f['line'], 'from': f['t'], 'to': f['t'], 'frame': f['frame'],
                          'windows': '|'.join(f['windows'])})
    res['spans'] = spans
    res['timeline'] = [[f['t'], f['frame'], f['line'], f['active'][:12]] for f in timeline]
    json.dump(res, open(out + '/results.json', 'w'), ensure_ascii=False, indent=1)
    log_file.close()
    return res


# Noted in a run, not counted against it.
NOTED_WARNINGS = ('QMYSQLResult::cleanup',)
# The driver's own set-up of a new connection, sent as the server's greeting comes: its
# `SET NAMES utf8mb4` (COM_QUERY, 18 bytes) and its prepared-statement check `SELECT ? + ?`
# (COM_STMT_PREPARE, 13 bytes).
HELLO = (('18', '0x03'), ('13', '0x16'))


def late_hello(sent, all_sent):
    """Whether `sent` (a line of sent_after_close) is the set-up of a connection opened before
    the close whose greeting came after it: no read of the company."""
    f = sent.split()
    if f[1] != 'send' or tuple(f[3:5]) not in HELLO:
        return False
    return not any(o.split()[1:3] == ['open', f[2]] for o in all_sent)


def notes(r):
    """What a run noted that does not count against it."""
    out = [w for w in r['warnings'] if w in NOTED_WARNINGS]
    hellos = [f for f in r['sent_after_close'] if late_hello(f, r['sent_after_close'])]
    if hellos:
        out.append(f'{len(hellos)} hello after close')
    return out


def verdict(r):
    """What is wrong with a run, as short words; empty when it is whole."""
    bad = []
    if r.get('error'):
        return ['error: ' + r['error']]
    ends_here = r['action'] in ('quit', 'x', 'altf4')
    if r.get('closed') is None:
        bad.append('no end')
    elif ends_here and r['closed'] != 'ended':
        bad.append('会社選択 after ' + r['action'])
    elif not ends_here and r['closed'] == 'ended':
        bad.append('ended by itself')
    if r.get('exit') not in (0,):
        bad.append(f'exit {r.get("exit")}')
    if r.get('killed'):
        bad.append('killed')
    bound = min(61 + 5, r['line_back'] + 10) + (10 if r['windows'] == 'open' else 0)
    if r.get('close_after') is not None and r['close_after'] > bound:
        bad.append(f'{r["close_after"]} s > {bound} s')
    # The give-up box (its title is the program's own name) where a pass had ledgers in hand
    # when the close waited out the greeting's bound; none where no pass had work.
    box = any(n['title'].startswith('TALVEX —') for n in r.get('notices', []))
    in_hand = r['marks'] != 'none'
    if box and not in_hand:
        bad.append('give-up box with no ledger in hand')
    if in_hand and not box and r.get('close_after') is not None and r['close_after'] > 55:
        bad.append('no give-up box')
    # A line's picture shown again after another (a count that went back up, or the count and
    # the wait's words taking turns) is not true; but for the words the wait began with coming
    # back as its last line, once the count has given way to them (the server answered).
    shown, back = [], []
    drawn = [sp for sp in r.get('spans', []) if sp['line']]
    for i, sp in enumerate(drawn):
        if sp['line'] in shown and sp['line'] != shown[-1] and not (i == len(drawn) - 1 and sp['line'] == shown[0]):
            back.append(f'{sp["from"]:.1f}')
        shown.append(sp['line'])
    if back:
        bad.append('line shown again at ' + ','.join(back[:3]))
    warnings = [w for w in r['warnings'] if w not in NOTED_WARNINGS]
    if warnings:
        bad.append('stderr: ' + ','.join(warnings))
    reads = [f for f in r['sent_after_close'] if not late_hello(f, r['sent_after_close'])]
    if reads:
        bad.append(f'{len(reads)} sent after close')
    if r['pings']['late']:
        bad.append(f'{len(r["pings"]["late"])} pings late')
    slow = [f for f in r['first_frames'] if f == 'nothing' or (f[-1].isdigit() and float(f.split('@')[1]) > 1.1)]
    if slow:
        bad.append('press told late: ' + ','.join(slow))
    return bad


def summary(folders):
    rows = []
    for folder in folders:
        for dirpath, _, files in os.walk(folder):
            if 'results.json' in files:
                rows.append(json.load(open(dirpath + '/results.json')))
    rows.sort(key=lambda r: (r.get('engine', 'mariadb'), r['prog'], r['action'], r['outage'], r['marks'],
                             r['windows']))
    print(f'{"prog":14} {"action":6} {"out":>4} {"marks":5} {"wins":5} {"close":>7} {"how":7} {"exit":>4} '
          f'{"notices":18} {"pings":>11} verdict')
    for r in rows:
        pings = f'{r["pings"]["answered"]}/{r["pings"]["sent"]}'
        notices = ','.join(f'{n["title"][:6]}@{n["t"]:.0f}' for n in r.get('notices', []))
        v = verdict(r)
        prog = r['prog'] + ('/local' if r.get('engine') == 'sqlite' else '')
        print(f'{prog:14} {r["action"]:6} {r["outage"]:>4} {r["marks"]:5} {r["windows"]:5} '
              f'{str(r.get("close_after")):>7} {str(r.get("closed")):7} {str(r.get("exit")):>4} {notices[:18]:18} '
              f'{pings:>11} {"ok" if not v else "; ".join(v)}{"  (" + "; ".join(notes(r)) + ")" if notes(r) else ""}')


def cells(a):
    for prog in a.progs:
        for action in a.actions:
            for outage in ([0] if a.engine == 'sqlite' else a.outages):
                for marks in a.marks:
                    for windows in a.windows:
                        yield dict(prog=prog, action=action, outage=outage, marks=marks, windows=windows,
                                   into_pass=a.into_pass, engine=a.engine, look_up=a.look_up)


def matrix(a):
    todo = []
    for n in range(a.runs):
        for c in cells(a):
            local = '-local' if c['engine'] == 'sqlite' else ''
            name = f'{c["prog"]}{local}-{c["action"]}-{c["outage"]}-{c["marks"]}-{c["windows"]}-r{n + a.first}'
            if not os.path.exists(f'{a.out}/{name}/results.json'):
                todo.append((name, c))
    lock = threading.Lock()

    def worker(slot):
        while True:
            with lock:
                if not todo:
                    return
                name, c = todo.pop(0)
            r = run(slot, c, f'{a.out}/{name}')
            v = verdict(r)
            print(f'{time.strftime("%H:%M:%S")} :{slot} {name}: close {r.get("close_after")} '
                  f'{r.get("closed")} exit {r.get("exit")} {"ok" if not v else "; ".join(v)}', flush=True)

    threads = [threading.Thread(target=worker, args=(int(s),)) for s in a.slots.split(',')]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest='cmd', required=True)
    s = sub.add_parser('setup')
    s.add_argument('slot', type=int)
    s.add_argument('--scale', type=float, default=0.2)
    s.add_argument('--port', type=int, help='the server on this port, the relay on the next')
    s.add_argument('--local', action='store_true', help='the local-file company too')
    s = sub.add_parser('teardown')
    s.add_argument('slot', type=int)
    for name in ('run', 'matrix'):
        s = sub.add_parser(name)
        s.add_argument('--out', required=True)
        # How long after a pass has claimed a ledger the line goes silent: the pass's step then.
        s.add_argument('--into-pass', type=float, default=1.0)
        s.add_argument('--engine', choices=('mariadb', 'sqlite'), default='mariadb',
                       help='sqlite: the local-file company of setup --local, no outage')
        # With windows open: once the line is silent, 売上伝票一覧 lists again (its 検索 emptied,
        # Return), a statement of the window's own thread waiting when the action is pressed.
        s.add_argument('--look-up', action='store_true')
        if name == 'run':
            s.add_argument('slot', type=int)
            s.add_argument('--prog', choices=PROGS, default='talvex')
            s.add_argument('--action', choices=('switch', 'quit', 'x', 'altf4'), default='switch')
            s.add_argument('--outage', type=float, default=45)
            s.add_argument('--marks', choices=('all', 'cust', 'prod', 'none'), default='all')
            s.add_argument('--windows', choices=('none', 'open'), default='none')
        else:
            s.add_argument('--slots', default='73')
            s.add_argument('--runs', type=int, default=1)
            s.add_argument('--first', type=int, default=1)
            s.add_argument('--progs', nargs='+', default=list(PROGS))
            s.add_argument('--actions', nargs='+', default=['switch', 'quit', 'x'])
            s.add_argument('--outages', nargs='+', type=float, default=[20, 45, 75, 120])
            s.add_argument('--marks', nargs='+', default=['all', 'cust', 'prod', 'none'])
            s.add_argument('--windows', nargs='+', default=['none', 'open'])
    s = sub.add_parser('summary')
    s.add_argument('folders', nargs='+')
    a = ap.parse_args()
    if a.cmd == 'setup':
        setup(a.slot, a.scale, a.port, a.local)
    elif a.cmd == 'teardown':
        teardown(a.slot)
    elif a.cmd == 'run':
        cell = dict(prog=a.prog, action=a.action, outage=0 if a.engine == 'sqlite' else a.outage, marks=a.marks,
                    windows=a.windows, into_pass=a.into_pass, engine=a.engine, look_up=a.look_up)
        r = run(a.slot, cell, a.out)
        print(json.dumps({k: r[k] for k in r if k != 'spans'}, ensure_ascii=False, indent=1))
        print('verdict:', verdict(r) or 'ok')
    elif a.cmd == 'matrix':
        matrix(a)
    else:
        summary(a.folders)


if __name__ == '__main__':
    main()
