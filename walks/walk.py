#!/usr/bin/env python3
"""Walks of the registers as a cashier: the real program on an X display with a window manager,
real keys by xdotool, the tables read back by SQL and the receipts by pdftotext. See README.md.

  walk.py --reg gen|tov --walk typed-then-scan|held-return|code-then-tender --runs N --out DIR
          [--reps N] [--slow S] [--mdb DIR] [--offset S]
"""
import argparse, json, os, re, shutil, sqlite3, subprocess, sys, threading, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from waits import wait_for  # noqa: E402,F401  (the other walks take it from here)
# The walks' own folder: the print server, the generated company and every run's results.
SCR = os.environ.get('WALKS_DIR', '/tmp/talvex-walks')
BUILD = os.environ.get('WALKS_BUILD', os.path.join(os.path.dirname(HERE), 'build'))
DISPLAY = os.environ['DISPLAY']
ENV = dict(os.environ, DISPLAY=DISPLAY, CUPS_SERVER=SCR + '/cups/cups.sock',
           LANG='C.UTF-8', LC_ALL='C.UTF-8', QT_QPA_PLATFORM='xcb')
JOBS = SCR + '/cups/jobs-receipt'


def xdo(*args, check=False):
    r = subprocess.run(['xdotool', *args], env=ENV, capture_output=True, text=True)
    return r.stdout.strip()


def active():
    out = subprocess.run(['xdotool', 'getactivewindow', 'getwindowname'], env=ENV,
                         capture_output=True, text=True).stdout.strip()
    return out


def active_id():
    return subprocess.run(['xdotool', 'getactivewindow'], env=ENV, capture_output=True,
                          text=True).stdout.strip()


def shot(path):
    subprocess.run(['import', '-window', 'root', path], env=ENV, capture_output=True)


def visible(name):
    out = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', name], env=ENV,
                         capture_output=True, text=True).stdout.split()
    return out




# Keys -------------------------------------------------------------------------------------
SYMS = {'-': 'minus', '*': 'asterisk', '+': 'plus', '.': 'period', ' ': 'space', '/': 'slash'}


def syms(text):
    return [SYMS.get(c, c) for c in text]


def scan(code):
    """A scanner: the code at 2 ms a key, Return at once."""
    return ['key', '--delay', '2', *syms(code), 'Return']


def typed(text, gap=2):
    return ['key', '--delay', str(gap), *syms(text)]


def person(code, gap=50, hold=0.08):
    """A person: the code at `gap` ms a key, then Return held `hold` s."""
    return ['key', '--delay', str(gap), *syms(code), 'sleep', str(gap / 1000.0),
            'keydown', 'Return', 'sleep', str(hold), 'keyup', 'Return']


def held_return(hold=0.08):
    return ['keydown', 'Return', 'sleep', str(hold), 'keyup', 'Return']


def pause(s):
    return ['sleep', str(s)]


# The person's hands: one key sequence at a time. A Return cannot go down again while it is
# still held, so the dialog answers wait for the keys being typed; the scanner of point 2 is
# another device and types past it (keys_free).
HANDS = threading.Lock()


def keys(*chains):
    with HANDS:
        keys_free(*chains)


def keys_free(*chains):
    args = []
    for c in chains:
        args += c
    subprocess.run(['xdotool', *args], env=ENV)


def click(x, y):
    subprocess.run(['xdotool', 'mousemove', str(x), str(y), 'click', '1'], env=ENV)


def red_pixels(png):
    """Pixels of the notice line's red (204,0,0) in a screenshot."""
    r = subprocess.run(['convert', png, '-fuzz', '12%', '-fill', 'white', '+opaque', 'rgb(204,0,0)',
                        '-fill', 'black', '-opaque', 'rgb(204,0,0)', '-format', '%[fx:round(w*h*(1-mean))]',
                        'info:'], capture_output=True, text=True)
    try:
        return int(float(r.stdout.strip() or 0))
    except ValueError:
        return -1


class Watcher(threading.Thread):
    """Answers at once, with Return held `hold` s, each window as it takes the keyboard: the
    receipt's page setup and printer dialogs, and the product look-up (商品検索). Any other
    window is screenshotted and noted. Windows are told by each change of the active window."""

    def __init__(self, hold, log, prefix):
        super().__init__(daemon=True)
        self.hold, self.log, self.prefix = hold, log, prefix
        self.stop = False
        self.seen = []
        self.lost_returns = 0
        self.on_dialog = None  # called with the name just before a receipt dialog is answered
        self.lock = threading.Lock()

    def run(self):
        last = None
        last_name = None
        since = time.time()
        while not self.stop:
            wid = active_id()
            if wid and wid == last and last_name and ('商品検索' in last_name or 'ページ設定' in last_name
                                                    or 'の印刷' in last_name) and \
                    time.time() - since > 1.5:
                since = time.time()
                self.lost_returns += 1
                shot(f'{self.prefix}-stillopen{self.lost_returns}.png')
                self.log(f'  RETURN NOT TAKEN: "{last_name.split(" — ")[0]}" still open 1.5 s after it '
                         f'(screenshot {self.prefix}-stillopen{self.lost_returns}.png): Return again')
                keys(held_return(self.hold))
            if wid and wid != last:
                name = subprocess.run(['xdotool', 'getwindowname', wid], env=ENV,
                                      capture_output=True, text=True).stdout.strip()
                last = wid
                last_name = name
                since = time.time()
                n = len(self.seen)
                self.seen.append((time.time(), name))
                if 'ページ設定' in name or 'の印刷' in name or '商品検索' in name:
                    if self.on_dialog and '商品検索' not in name:
                        self.on_dialog(name)
                    keys(held_return(self.hold))
                    self.log(f'  "{name.split(" — ")[0]}" answered, Return held {int(self.hold*1000)} ms')
                elif name.startswith('レジモード') and '設定' not in name:
                    pass
                else:
                    time.sleep(0.3)
                    shot(f'{self.prefix}-window{n}.png')
                    self.log(f'  OTHER window "{name}" ({self.prefix}-window{n}.png)')
            time.sleep(0.005)


# The program -------------------------------------------------------------------------------
SLOW = 0
MDB = ''
EXE = {'gen': BUILD + '/talvex', 'tov': BUILD + '/talvex_editions'}


class Program:
    def __init__(self, exe, home, company, log):
        self.exe, self.home, self.company, self.log = exe, home, company, log
        os.makedirs(home + '/Documents/QUBRA/TALVEX', exist_ok=True)
        with open(home + '/Documents/QUBRA/TALVEX/_def.dat', 'w') as f:
            if MDB:
                f.write('1\t試験商店\t127.0.0.1\t1\t1\n')
            else:
                f.write(f'1\t試験商店\t{company}/\t0\t0\n')
        self.p = None

    def start(self):
        env = dict(ENV, HOME=self.home, XDG_CONFIG_HOME=self.home + '/.config',
                   XDG_DATA_HOME=self.home + '/.local/share', XDG_CACHE_HOME=self.home + '/.cache',
                   XDG_RUNTIME_DIR=self.home + '/run')
        if MDB:
            env['TALVEX_DB_USER'] = 'qubra'
            env['TALVEX_DB_PASSWORD'] = open(MDB + '/password').read().strip()
            env['TALVEX_DB_PORT'] = open(MDB + '/port').read().strip()
        if SLOW:
            env['PATH'] = HERE + '/slowbin:' + env['PATH']
            env['LP_DELAY'] = str(SLOW)
        os.makedirs(self.home + '/run', mode=0o700, exist_ok=True)
        self.out = open(self.home + '/program.log', 'ab')
        self.p = subprocess.Popen([self.exe], env=env, stdout=self.out, stderr=subprocess.STDOUT)

    def stop(self):
        if self.p and self.p.poll() is None:
            self.p.terminate()
            try:
                self.p.wait(10)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()
        self.out.close()


def active_is(part):
    return lambda: part in active()


def open_register(prog, log, prefix):
    prog.start()
    if not wait_for(active_is('試験商店'), 30):
        shot(prefix + '-nomenu.png')
        raise RuntimeError('no main menu: ' + active())
    time.sleep(0.5)
    click(573, 481)  # 売上
    if not wait_for(active_is('レジモード設定'), 15):
        shot(prefix + '-nosettings.png')
        raise RuntimeError('no register settings: ' + active())
    time.sleep(0.3)
    click(833, 317)  # 完了
    if not wait_for(lambda: active().startswith('レジモード') and '設定' not in active(), 15):
        shot(prefix + '-noregister.png')
        raise RuntimeError('no register: ' + active())
    time.sleep(0.5)
    return active_id()


# Reading back ------------------------------------------------------------------------------
def query(db, sql, args=()):
    if not MDB:
        c = sqlite3.connect(db)
        rows = c.execute(sql, args).fetchall()
        c.close()
        return rows
    for a in args:
        sql = sql.replace('?', str(int(a)), 1)
    out = subprocess.run(['mariadb', '--no-defaults', '-S', MDB + '/sock', '-uroot', '-N', '-B',
                          'qubra_talvex_01', '-e', sql], capture_output=True, text=True).stdout
    return [tuple(l.split('\t')) for l in out.splitlines() if l]


def execute(db, sql):
    if not MDB:
        c = sqlite3.connect(db)
        c.execute(sql)
        c.commit()
        c.close()
        return
    subprocess.run(['mariadb', '--no-defaults', '-S', MDB + '/sock', '-uroot', 'qubra_talvex_01', '-e', sql],
                   check=True)


def max_sale(db):
    return int(float(query(db, 'select coalesce(max(U_CODE),0) from TBLhead')[0][0]))


def sales_since(db, after):
    """[(dno, total, [codes], [names], [quantities])] of the sales stored after `after`, in order."""
    rows = query(db, 'select h.U_CODE,h.X_Dno,h.price1,m.prodKataban,m.prodName,m.prodCount from TBLhead h '
                 'join TBLmeisai m on m.U_U_CODE=h.U_CODE where h.Dcat=4 and h.U_CODE>? '
                 'order by h.U_CODE, m.no', (after,))
    out = []
    for u, dno, total, code, name, count in rows:
        if not out or out[-1][0] != dno:
            out.append((dno, int(float(total)), [], [], []))
        out[-1][2].append(code)
        out[-1][3].append(name)
        out[-1][4].append(float(count))
    return out


def names_of(db):
    return dict(query(db, 'select kataban, Name from TBLprod'))


def jobs():
    return sorted((f for f in os.listdir(JOBS) if f.endswith('.pdf')),
                  key=lambda f: int(f[4:-4]))


def receipt(path, products):
    """What a receipt PDF prints: its slip number (None on a print of a sale not yet booked), the
    product names with their quantities, the total and the money lines (category, amount)."""
    t = subprocess.run(['pdftotext', '-layout', path, '-'], capture_output=True, text=True).stdout
    dno, names, qtys, total, tenders = None, [], [], None, []
    for l in (l.strip() for l in t.splitlines()):
        if dno is None and re.fullmatch(r'[0-9]{2}-[0-9]{5}', l):
            dno = l
        m = re.search(r'（¥[0-9,]+×([0-9,.]+)）$', l)  # a quantity other than 1 follows the name
        name = l[:m.start()] if m else l
        if total is None and name in products:
            names.append(name)
            qtys.append(float(m.group(1).replace(',', '')) if m else 1.0)
        if l.startswith('合計金額'):
            total = int(re.sub(r'[^0-9]', '', l))
        m = re.fullmatch(r'\((\S+)\)\s*¥([0-9,]+)', l)
        if m and total is not None:
            tenders.append((m.group(1), int(m.group(2).replace(',', ''))))
    return {'dno': dno, 'names': names, 'qty': qtys, 'total': total, 'tenders': tenders}


def wait_jobs(before, n, timeout=20):
    return wait_for(lambda: len(jobs()) >= len(before) + n and jobs(), timeout, 0.1)


# The walks ---------------------------------------------------------------------------------
WARM = 'SB-01004'
TYPED, SCANNED = 'HN-01005', 'LD-01007'
BURST = ['YT-01308', 'SB-01268', 'CP-01001', 'BP-01000', 'LD-01007', 'HN-01005']
BY_HAND = ['HN-01005', 'LD-01007', 'YT-01308', 'CP-01001']


class Walk:
    def __init__(self, reg, out, run, log):
        self.reg, self.out, self.run, self.log = reg, out, run, log
        self.expected = [[]]  # the sales as the cashier rang them; the last one open
        self.prefix = f'{out}/run{run:02d}'
        self.shots = []

    def ring_scan(self, code):
        keys(scan(code))
        self.expected[-1].append(code)

    def settle(self, s=0.8):
        # Until no look-up or dialog is open and the keys have been read.
        time.sleep(s)
        wait_for(lambda: active().startswith('レジモード') and '設定' not in active(), 10)
        time.sleep(0.2)

    def book(self, amount, print_it=True):
        if self.reg == 'gen':
            keys(['key', '--delay', '2', 'Return'], typed(amount + ('*+' if print_it else '+')))
        else:
            keys(typed('.' + amount + '+'))
        self.expected.append([])

    def person_book(self, amount, gap):
        """A person moves to 現金 and books: Return (general) or 「.」 (separate tender)."""
        if self.reg == 'gen':
            keys(held_return(), pause(gap / 1000.0), typed(amount + '*+', gap))
        else:
            keys(typed('.', gap), pause(gap / 1000.0), typed(amount + '+', gap))
        self.expected.append([])

    def snap(self, tag):
        p = f'{self.prefix}-{tag}.png'
        shot(p)
        self.shots.append((tag, p, red_pixels(p)))
        return p


def walk_typed_then_scan(w, reps):
    w.ring_scan(WARM); w.settle()
    w.book('1000'); w.settle(2.0)
    for r in range(reps):
        w.ring_scan(WARM); w.settle()
        w.book('5000')
        # At once a person's code and Return, and within 0.1 s a scan and its Return.
        keys(person(TYPED, 50), pause(0.05), scan(SCANNED))
        w.expected[-1] += [TYPED, SCANNED]
        w.settle(2.0)
        w.snap(f'rep{r}')
    w.book('10000'); w.settle(2.0)
    w.snap('end')


def walk_held_return(w, offset):
    w.ring_scan(WARM); w.settle()
    # The first receipt's dialogs, each answered at once with Return held 80 ms; a scanner
    # runs through the next customer's codes as they close, its first scan `offset` s after
    # the person's Return goes down on the printer dialog.
    state = {'started': False}

    def scanner():
        time.sleep(offset)
        for c in BURST:
            keys_free(scan(c))
            time.sleep(0.03)

    def on_dialog(name):
        if 'の印刷' in name and not state['started']:
            state['started'] = True
            threading.Thread(target=scanner, daemon=True).start()

    w.watcher.on_dialog = on_dialog
    w.book('1000')
    w.expected[-1] += BURST
    time.sleep(1.0)
    w.settle(3.0)
    w.snap('after')
    w.watcher.on_dialog = None
    w.book('5000'); w.settle(2.0)
    w.snap('end')
    w.started = state['started']


def walk_code_then_tender(w, sales, rng):
    w.ring_scan(WARM); w.settle()
    w.book('1000'); w.settle(2.0)
    for s in range(sales):
        gap = rng.randint(50, 150)
        code = BY_HAND[s % len(BY_HAND)]
        keys(person(code, gap))
        w.expected[-1].append(code)
        w.settle(0.5)
        w.person_book('3000', gap)
        w.settle(2.0)
        w.snap(f'sale{s}')


HELD = 'HN-01005'


def held_key(key, hold):
    """A key held down `hold` s: the window system repeats it (`xset r rate 250 30`)."""
    return ['keydown', key, 'sleep', str(hold), 'keyup', key]


def walk_held_zero(w, sales, hold, gap=0):
    """A code, then 現金 (general: Return on the empty product field; separate tender: 「.」), then
    「1」 and 「0」 held `hold` s (with `gap`: 「5000」 typed at `gap` ms a key), and the booking key.
    The even sales as a receipt prints: on the general register 「*」 typed in 現金 before the
    amount; on the separate-tender one the keys typed at once after the booking key of the sale
    before, as its receipt prints. The odd ones once every receipt has printed."""
    amount = typed('5000', gap) if gap else typed('1', 60) + pause(0.06) + held_key('0', hold)
    to_cash = held_return() if w.reg == 'gen' else typed('.', 60)
    w.ring_scan(WARM); w.settle()
    w.book('1000'); w.settle(2.0)
    for s in range(sales):
        printing = s % 2 == 0
        if not printing:
            w.settle(2.5)
        keys(scan(HELD))
        w.expected[-1].append(HELD)
        if printing and w.reg == 'gen':
            keys(pause(0.1), to_cash, pause(0.1), typed('*', 60), amount)
            w.settle(2.5)
            keys(typed('+', 60))
        else:
            keys(pause(0.1), to_cash, pause(0.1), amount)
            w.settle(1.0)
            keys(typed('*+' if w.reg == 'gen' else '+', 60))
        w.expected.append([])
        w.snap(f'sale{s}')
    w.settle(3.0)
    w.snap('end')


# Editing keys after 「1」 and a held 「0」 (at least 13 zeros: 現金 takes 14 digits), each leaving 「10000」.
EDITS = {'bs': ['BackSpace'] * 9, 'del': ['BackSpace'] * 8 + ['Left', 'Left', 'Delete']}


def walk_held_edit(w, sales, hold, edit, field2=False, after=False):
    """A code, then 現金 (general: Return on the empty product field; separate tender: 「.」) and
    「*」, which prints the receipt (印刷のみ); at once 「1」, 「0」 held `hold` s and the editing keys
    `edit` at 50 ms a key, all as it prints; once it has printed, the booking key. Every 現金 is
    10000 where the keys reached it in order; `cash` in the results is each stored sale's. With
    `field2` (separate tender, a second money category) Return after 「.」 moves to the second
    money field, which the keys go to instead. With `after` the keys wait until the print is
    with the print server."""
    to_cash = held_return() if w.reg == 'gen' else typed('.', 60)
    # The print gives the first money field the focus back: Return typed as it prints moves on.
    then = pause(0.1) + held_return() if field2 else []
    w.ring_scan(WARM); w.settle()
    w.book('1000'); w.settle(2.0 + SLOW)
    for s in range(sales):
        keys(scan(HELD))
        w.expected[-1].append(HELD)
        w.settle(0.5)
        amount = then + pause(0.1) + typed('1', 60) + pause(0.06) + held_key('0', hold) + \
            ['key', '--delay', '50', *EDITS[edit]]
        if after:
            printed = jobs()
            keys(to_cash, pause(0.2), typed('*', 60))
            if not wait_jobs(printed, 1):
                w.log('  the print never reached the print server')
            time.sleep(0.3)
            keys(amount)
        else:
            keys(to_cash, pause(0.2), typed('*', 60), amount)
        w.settle(1.5 + SLOW)
        keys(typed('+', 60))
        w.expected.append([])
        w.settle(1.0 + SLOW)
        w.snap(f'sale{s}')
    w.settle(3.0)
    w.snap('end')


def walk_held_edit_booking(w, sales, hold, edit):
    """The separate-tender register: each sale's code, 「.」, 「1」, 「0」 held `hold` s, the editing
    keys `edit` and the booking key, all typed as the receipt of the sale before prints."""
    w.ring_scan(WARM); w.settle()
    w.book('1000'); w.settle(2.0 + SLOW)
    w.ring_scan(HELD); w.settle()
    keys(typed('.', 60), pause(0.2), typed('10000+', 60))
    for s in range(sales):
        w.expected.append([HELD])
        keys(pause(0.1), scan(HELD), pause(0.1), typed('.', 60), pause(0.1), typed('1', 60), pause(0.06),
             held_key('0', hold), ['key', '--delay', '50', *EDITS[edit]], pause(0.1), typed('+', 60))
        w.settle(1.5 + SLOW)
        w.snap(f'sale{s}')
    w.expected.append([])
    w.settle(3.0 + SLOW)
    w.snap('end')


# Into the last product's quantity (「+」 quantity Return in the product field): 「+」, 「0」 held, 「375」,
# ←←, BackSpace, Delete leaves 「+0…05」 whatever the repeats: each such line's quantity is 5.
QTY_KEYS = ['plus']
QTY_EDITS = ['3', '7', '5', 'Left', 'Left', 'BackSpace', 'Delete']


def walk_held_quantity(w, sales, hold, gap=0):
    """Each sale: a code, then its quantity by 「+」, 「0」 held `hold` s and the editing keys QTY_EDITS
    at 50 ms a key, Return, and the booking with its receipt. The even sales typed at once after the
    booking key of the sale before, as its receipt prints; the odd ones once it has printed."""
    w.ring_scan(WARM); w.settle()
    w.book('1000'); w.settle(2.0 + SLOW)
    for s in range(sales):
        if s % 2:
            w.settle(2.5 + SLOW)
        qty = typed('+5', gap) if gap else ['key', '--delay', '60', *QTY_KEYS] + pause(0.06) + held_key('0', hold) + \
            ['key', '--delay', '50', *QTY_EDITS]
        keys(scan(HELD), pause(0.1), qty, pause(0.1), held_return())
        w.expected[-1].append(HELD)
        w.settle(0.5)
        w.book('1000')
        w.snap(f'sale{s}')
    w.settle(3.0 + SLOW)
    w.snap('end')


def tenders_of(db, after):
    """[(category, amount)] of each receipt slip's money lines stored after `after`, in order."""
    rows = query(db, "select h.U_CODE, m.prodName, m.prodPrice from TBLhead h join TBLmeisai m on m.U_U_CODE=h.U_CODE "
                 "where h.Dcat=5 and h.U_CODE>? and m.prodPrice>0 order by h.U_CODE, m.no", (after,))
    out = {}
    for u, n, p in rows:
        out.setdefault(u, []).append((n, int(float(p))))
    return [out[k] for k in sorted(out, key=lambda x: int(float(x)))]


def quantities_of(db, after):
    """The quantity of each sale line of HELD stored after `after`, in order."""
    rows = query(db, "select m.prodCount from TBLhead h join TBLmeisai m on m.U_U_CODE=h.U_CODE where h.Dcat=4 "
                 "and h.U_CODE>? and m.prodKataban='" + HELD + "' order by h.U_CODE, m.no", (after,))
    return [float(q) for (q,) in rows]


def cash_of(db, after):
    """The 現金 of each receipt slip stored after `after`, in order."""
    rows = query(db, "select h.X_Dno, m.prodPrice from TBLhead h join TBLmeisai m on m.U_U_CODE=h.U_CODE "
                 "where h.Dcat=5 and h.U_CODE>? and m.prodName='現金' and m.prodPrice>0 order by h.U_CODE", (after,))
    return [int(float(p)) for _, p in rows]


def analyse(w, db, after, jobs_before, products, names):
    got = sales_since(db, after)
    expected = [e for e in w.expected if e]
    new_jobs = [j for j in jobs() if j not in jobs_before]
    rec = [receipt(JOBS + '/' + j, products) for j in new_jobs]
    from collections import Counter
    want = Counter(c for e in expected for c in e)
    have = Counter(c for s in got for c in s[2])
    lost = want - have
    extra = have - want
    misplaced = 0
    for i, e in enumerate(expected):
        g = got[i][2] if i < len(got) else []
        if Counter(e) != Counter(g):
            misplaced += 1
    # Every sale = its receipt: the one printed with its slip number when it was booked (the
    # separate-tender register), else the print made before the booking (the general register), in
    # order. Names, quantities and total; and a booked receipt's money lines = the stored ones.
    tenders = tenders_of(db, after)
    numbered = {r['dno']: r for r in rec if r['dno']}
    before_booking = iter(r for r in rec if not r['dno'])
    sale_receipt = 0
    for i, s in enumerate(got):
        r = numbered.get(s[0]) or next(before_booking, None)
        if not r or r['names'] != s[3] or r['qty'] != s[4] or r['total'] != s[1]:
            continue
        if r['dno'] and r['tenders'] != [tuple(t) for t in (tenders[i] if i < len(tenders) else [])]:
            continue
        sale_receipt += 1
    # What each edited field was typed to hold, against what was stored: the last `reps` values.
    stored, want = {'held-edit': (cash_of(db, after), 10000), 'held-edit-booking': (cash_of(db, after), 10000),
                    'held-edit-field2': (tenders, [('小切手', 10000)]),
                    'held-quantity': (quantities_of(db, after), 5.0)}.get(w.walk, ([], None))
    edited = stored[-w.reps:] if w.reps else []
    as_typed = sum(1 for v in edited if v == want)
    told = sum(1 for t, p, red in w.shots if red > 20)
    return {
        'returns_not_taken': w.watcher.lost_returns,
        'expected_sales': len(expected), 'sales': len(got), 'receipts': len(rec),
        'sale_eq_receipt': sale_receipt, 'lost': dict(lost), 'extra': dict(extra),
        'sales_differing': misplaced, 'notice_shots': told, 'as_typed': as_typed,
        'edited': w.reps if want is not None else 0,
        'shots': [(t, p, red) for t, p, red in w.shots],
        'got': [s[2] for s in got], 'want': expected,
        'cash': cash_of(db, after),
        'tenders': tenders, 'qty': quantities_of(db, after),
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--reg', required=True)
    ap.add_argument('--walk', required=True, choices=['typed-then-scan', 'held-return', 'code-then-tender', 'held-zero',
                                                     'held-edit', 'held-edit-booking',
                                                     'held-quantity', 'held-edit-field2', 'held-edit-after'])
    ap.add_argument('--runs', type=int, default=1)
    ap.add_argument('--reps', type=int, default=4)
    ap.add_argument('--out', required=True)
    ap.add_argument('--slow', type=float, default=0)
    ap.add_argument('--mdb', default='')
    ap.add_argument('--offset', type=float, default=-1)
    ap.add_argument('--hold', type=float, default=0.32)
    ap.add_argument('--gap', type=int, default=0)
    ap.add_argument('--edit', choices=sorted(EDITS), default='bs')
    ap.add_argument('--after', action='store_true')
    a = ap.parse_args()
    global SLOW, MDB
    SLOW = a.slow
    MDB = a.mdb and os.path.abspath(a.mdb)
    # The company list names the data folder absolutely; the program refuses a relative one.
    a.out = os.path.abspath(a.out)
    import random
    rng = random.Random(137)
    os.makedirs(a.out, exist_ok=True)
    company = a.out + '/company'
    if not os.path.exists(company) and not MDB:
        shutil.copytree(SCR + '/company0', company)
    db = company + '/TALVEX.rsd'
    products = set(names_of(db).values())
    logf = open(a.out + '/log.txt', 'a')

    def log(s):
        line = time.strftime('%H:%M:%S ') + s
        print(line, flush=True)
        logf.write(line + '\n')
        logf.flush()

    # The second money field is the register's second money category (小切手), for this walk only.
    field2 = a.walk == 'held-edit-field2'
    if field2:
        execute(db, "update TBLdefParam set POSincomeCat2=(select U_CODE from TBLcatMoney where Name='小切手')")
    results = []
    for run in range(a.runs):
        w = Walk(a.reg, a.out, run, log)
        w.walk, w.reps = a.walk, a.reps
        home = f'{a.out}/home{run:02d}'
        prog = Program(EXE[a.reg], home, company, log)
        after = max_sale(db)
        before_jobs = jobs()
        log(f'run {run} {a.reg} {a.walk}')
        w.watcher = Watcher(0.08, log, w.prefix)
        try:
            open_register(prog, log, w.prefix)
            w.watcher.start()
            if a.walk == 'typed-then-scan':
                walk_typed_then_scan(w, a.reps)
            elif a.walk == 'held-return':
                walk_held_return(w, a.offset if a.offset >= 0 else [0.0, 0.02, 0.04, 0.06, 0.08][run % 5])
            elif a.walk == 'held-zero':
                walk_held_zero(w, a.reps, a.hold, a.gap)
            elif a.walk == 'held-edit':
                walk_held_edit(w, a.reps, a.hold, a.edit, after=a.after)
            elif a.walk == 'held-edit-booking':
                walk_held_edit_booking(w, a.reps, a.hold, a.edit)
            elif a.walk == 'held-quantity':
                walk_held_quantity(w, a.reps, a.hold, a.gap)
            elif a.walk == 'held-edit-field2':
                walk_held_edit(w, a.reps, a.hold, a.edit, field2=True, after=a.after)
            elif a.walk == 'held-edit-after':
                walk_held_edit(w, a.reps, a.hold, a.edit, after=True)
            else:
                walk_code_then_tender(w, a.reps, rng)
            wait_for(lambda: len(jobs()) - len(before_jobs) >= len([e for e in w.expected if e]), 10)
            time.sleep(0.5)
        except Exception as e:
            log(f'  FAILED: {e}')
            shot(w.prefix + '-failed.png')
        w.watcher.stop = True
        prog.stop()
        r = analyse(w, db, after, before_jobs, products, None)
        r['run'] = run
        r['reps'] = 1 if a.walk == 'held-return' else a.reps
        results.append(r)
        log('  ' + json.dumps({k: r[k] for k in ('returns_not_taken', 'expected_sales', 'sales', 'receipts', 'sale_eq_receipt',
                                                   'lost', 'extra', 'sales_differing', 'notice_shots', 'as_typed', 'edited',
                                                   'cash', 'tenders', 'qty')},
                              ensure_ascii=False))
        if r['sales_differing']:
            log('  want ' + json.dumps(r['want']) + '\n  got  ' + json.dumps(r['got']))
        shutil.rmtree(home, ignore_errors=True)
    if field2:
        execute(db, 'update TBLdefParam set POSincomeCat2=0')
    with open(a.out + '/results.json', 'w') as f:
        json.dump(results, f, ensure_ascii=False, indent=1)


if __name__ == '__main__':
    main()
