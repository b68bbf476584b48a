#!/usr/bin/env python3
"""Random real input into the program on a server company behind a relay that goes silent.

The program (`--exe`, the sanitizer build's for a sanitizer hour) is started on $DISPLAY with a
home of its own and a company on the private MariaDB of walks/mariadb.sh, reached through a
relay (walks/relay.py) that goes silent both ways at random for `--silent` seconds (5-60) after
answering for 10-60 s. Every 0.1-0.8 s one input from a seeded random choice: a key (letters,
digits, kana through the input as typed text, Return, Escape, Tab, arrows, Delete, BackSpace,
F-keys, Ctrl+W), a click anywhere in one of the program's windows (the main window's tabs and
buttons, a list, a box's buttons: every dialog is answered whichever way the click falls),
切替 or 終了 of the main window, the window manager's close (Alt+F4). A program that ends is
noted with its exit code, what its stderr says (sanitizer reports, Qt warnings) and the last
inputs, then started again, until `--minutes` have passed. Run folder: log.txt, results.json,
stderr of each start (start-N.log), its inputs with the windows shown at each (inputs-N.txt) and a
screenshot taken at each end; walks/fuzzsummary.py tells the ends asked for from the others.

    python3 walks/fuzzwalk.py --exe build-asan/talvex --minutes 60 --out $WALKS_DIR/fuzz-gen
"""
import argparse, json, os, random, re, subprocess, sys, threading, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from desk import RunLog, program_env  # noqa: E402
from relay import Relay  # noqa: E402

REPORT = re.compile(r'ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: \w+Sanitizer')
KEYS = (['Return'] * 6 + ['Escape'] * 4 + ['Tab'] * 3 + ['Down', 'Up', 'Left', 'Right', 'BackSpace', 'Delete',
        'space', 'Home', 'End', 'Prior', 'Next', 'F1', 'F2', 'F5', 'ctrl+w', 'ctrl+w', 'shift+Tab', 'plus',
        'minus', 'asterisk', 'period', 'KP_Add', 'KP_Enter'] + list('abcxyz0123456789'))
TEXTS = ['山陽', '1', '100', '2026/11/10', 'SB-01004', 'テスト', '0001', '12', '5000', 'ABC']
MAIN_SIZE = (500, 514)


def xdo(*args, timeout=10):
    try:
        return subprocess.run(['xdotool', *map(str, args)], capture_output=True, text=True,
                              timeout=timeout).stdout.strip()
    except subprocess.TimeoutExpired:
        return ''


class Walk:
    def __init__(self, a):
        self.a = a
        self.rng = random.Random(a.seed)
        os.makedirs(a.out, exist_ok=True)
        self.home = os.path.join(a.out, 'home')
        self.log = RunLog(os.path.join(a.out, 'log.txt'))
        self.mdb = a.mdb
        self.relay = Relay(open(self.mdb + '/port').read().strip())
        self.results = {'exe': a.exe, 'seed': a.seed, 'starts': 0, 'ends': [], 'reports': 0, 'inputs': 0,
                        'quits_pressed': 0, 'switches_pressed': 0, 'silences': []}
        self.last = []  # the last inputs, for the log of an end
        self.stop = False
        self.p = None

    # The line ------------------------------------------------------------------------------
    def outages(self):
        while not self.stop:
            time.sleep(self.rng.uniform(10, 60))
            if self.stop:
                break
            length = self.rng.uniform(*self.a.silent)
            self.relay.silent(True)
            self.log(f'line silent {length:.0f} s')
            end = time.time() + length
            while time.time() < end and not self.stop:
                time.sleep(0.2)
            self.relay.silent(False)
            self.log('line answers')

    # The program ---------------------------------------------------------------------------
    def start(self):
        env = program_env(self.home, 'mariadb', self.mdb, self.relay.port)
        env.update(
            # Not strict_string_checks: libxkbcommon-x11 strndup()s the X server's unterminated
            # keymap names at every start, which that check reports.
            ASAN_OPTIONS='detect_leaks=1:detect_stack_use_after_return=1',
            LSAN_OPTIONS='suppressions=' + os.path.join(HERE, '..', 'testsupport', 'lsan.supp'),
            UBSAN_OPTIONS='print_stacktrace=1:halt_on_error=1')
        self.results['starts'] += 1
        self.n = self.results['starts']
        self.err_path = os.path.join(self.a.out, f'start-{self.n}.log')
        self.err = open(self.err_path, 'wb')
        # Every input of the start, with the program's windows shown as it was given.
        self.inputs = open(os.path.join(self.a.out, f'inputs-{self.n}.txt'), 'w')
        self.p = subprocess.Popen([self.a.exe], env=env, stdout=self.err, stderr=subprocess.STDOUT, cwd=self.home)
        self.t0 = time.time()
        self.log(f'start {self.n} pid {self.p.pid}')

    def ended(self):
        rc = self.p.returncode
        self.err.close()
        text = open(self.err_path, errors='replace').read()
        reports = len(REPORT.findall(text))
        shot = os.path.join(self.a.out, f'end-{self.n}.png')
        subprocess.run(['import', '-window', 'root', shot], capture_output=True)
        e = {'start': self.n, 'rc': rc, 'after_s': round(time.time() - self.t0, 1), 'reports': reports,
             'last_inputs': self.last[-8:],
             'line_silent': self.relay.quiet.is_set()}
        self.results['ends'].append(e)
        self.results['reports'] += reports
        self.log(f'end {self.n}: exit {rc} after {e["after_s"]} s, {reports} reports; last {self.last[-4:]}')
        self.p = None

    def windows(self):
        ids = xdo('search', '--all', '--pid', self.p.pid, '--onlyvisible', '--name', '.').split()
        out = []
        for w in ids:
            g = xdo('getwindowgeometry', w)
            m = re.search(r'Geometry: (\d+)x(\d+)', g)
            if m and int(m.group(1)) > 20 and int(m.group(2)) > 20:
                out.append((w, int(m.group(1)), int(m.group(2)), xdo('getwindowname', w)))
        return out

    # One input -----------------------------------------------------------------------------
    def act(self):
        wins = self.windows()
        if not wins:
            return
        active = xdo('getactivewindow')
        mine = [w for w in wins if w[0] == active]
        main = [w for w in wins if w[1:3] == MAIN_SIZE]
        target = mine[0] if mine and self.rng.random() < 0.8 else self.rng.choice(wins)
        r = self.rng.random()
        w, width, height, name = target
        if r < 0.38:
            k = self.rng.choice(KEYS)
            xdo('key', '--clearmodifiers', k)
            what = f'key {k} in {name}'
        elif r < 0.43:
            t = self.rng.choice(TEXTS)
            xdo('type', '--delay', 30, t)
            what = f'type {t} in {name}'
        elif r < 0.78:
            x, y = self.rng.randrange(width), self.rng.randrange(height)
            xdo('mousemove', '--window', w, x, y, 'click', 1)
            what = f'click {x},{y} in {name}'
        elif r < 0.90 and main:
            m = main[0]
            x, y = self.rng.randrange(MAIN_SIZE[0]), self.rng.randrange(70, 460)
            xdo('mousemove', '--window', m[0], x, y, 'click', 1)
            what = f'click {x},{y} in the main window'
        elif r < 0.95 and main:
            xdo('mousemove', '--window', main[0][0], 363, 25, 'click', 1)
            self.results['switches_pressed'] += 1
            what = '切替'
        elif r < 0.965 and main:
            xdo('mousemove', '--window', main[0][0], 445, 25, 'click', 1)
            self.results['quits_pressed'] += 1
            what = '終了'
        else:
            xdo('windowactivate', w)
            xdo('key', '--clearmodifiers', 'alt+F4')
            what = f'Alt+F4 on {name}'
        self.results['inputs'] += 1
        self.inputs.write(f'{time.time() - self.t0:8.1f} {what}  [{" | ".join(x[3] for x in wins)}]\n')
        self.inputs.flush()
        self.last.append(what)
        self.last = self.last[-20:]

    def run(self):
        threading.Thread(target=self.outages, daemon=True).start()
        end = time.time() + self.a.minutes * 60
        self.start()
        while time.time() < end:
            if self.p.poll() is not None:
                self.ended()
                time.sleep(1)
                self.start()
                continue
            # The first seconds of a start: its own load, 会社選択 or the main window coming.
            if time.time() - self.t0 > 3:
                try:
                    self.act()
                except Exception as ex:  # a window gone between looking and acting
                    self.log(f'input failed: {ex}')
            time.sleep(self.rng.uniform(0.1, 0.8))
        self.stop = True
        self.relay.silent(False)
        if self.p:
            self.p.terminate()
            try:
                self.p.wait(30)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()
            self.log(f'walk over: start {self.n} stopped by the walk (exit {self.p.returncode})')
            self.err.close()
            text = open(self.err_path, errors='replace').read()
            self.results['reports'] += len(REPORT.findall(text))
        self.results['silences'] = [[round(b - self.relay.silences[0][0], 1), round((e or time.time()) - b, 1)]
                                    for b, e in self.relay.silences]
        with open(os.path.join(self.a.out, 'results.json'), 'w') as f:
            json.dump(self.results, f, ensure_ascii=False, indent=1)
        self.log(f'{self.results["inputs"]} inputs, {self.results["starts"]} starts, '
                 f'{self.results["reports"]} sanitizer reports, exits {[e["rc"] for e in self.results["ends"]]}')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--exe', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--minutes', type=float, default=60)
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--silent', type=float, nargs=2, default=(5, 60))
    ap.add_argument('--mdb', default=os.environ.get('WALKS_DIR', '/tmp/talvex-walks') + '/mdb')
    a = ap.parse_args()
    a.exe = os.path.abspath(a.exe)
    Walk(a).run()


if __name__ == '__main__':
    main()
