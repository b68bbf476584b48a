#!/usr/bin/env python3
"""切替 with each window of the menus open, as a user: the real program on $DISPLAY.

Every button of the main window's pages, as the program lays them out (its own table of them,
kButtons in app/WmainMenu.cpp, read here), is pressed in turn: its page's tab, then the button.
Then 切替: while a window it opened is open, the switch must be refused (the main window stays,
no 会社選択); each window is then closed (Ctrl+W, the window manager's close, Return on a box,
the register settings' 完了) and 切替 pressed again: 会社選択 must come, and with the company
chosen (Return) the main window again.
All along no error box (接続エラー, エラー, DB エラー) may show and the program must not end.
A screenshot is taken after each step. The company: the local file of walks/company.sh
(`--engine sqlite`) or the server of walks/mariadb.sh (`--engine mariadb`).

    python3 walks/menuwalk.py --exe build/talvex --engine mariadb --out $WALKS_DIR/menu-gen-mdb
"""
import argparse, json, os, re, subprocess, sys, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from desk import MAIN, RunLog, program_env  # noqa: E402

SELECT = '会社選択'
ERRORS = ('接続エラー', 'エラー', 'DB エラー')
TABS = {'Daily': (40, 87), 'Stats': (87, 87), 'Admin': (135, 87)}


def xdo(*args):
    try:
        return subprocess.run(['xdotool', *map(str, args)], capture_output=True, text=True,
                              timeout=15).stdout.strip()
    except subprocess.TimeoutExpired:
        return ''


def buttons():
    """The main window's buttons as the program's table lays them out: page, caption, place."""
    src = open(os.path.join(HERE, '..', 'app', 'WmainMenu.cpp'), encoding='utf-8').read()
    return [{'member': m, 'page': p, 'caption': c, 'x': int(l) + int(w) // 2, 'y': int(t) + 15}
            for m, p, c, l, t, w in re.findall(
                r'\{&WmainMenu::(\w+), Page::(\w+), "([^"]+)", (\d+), (\d+), (\d+),', src)]


class Walk:
    def __init__(self, a):
        self.a = a
        os.makedirs(a.out, exist_ok=True)
        self.home = os.path.join(a.out, 'home')
        self.log = RunLog(os.path.join(a.out, 'log.txt'), 'w')
        self.shots = 0
        self.p = None

    def shot(self, what):
        self.shots += 1
        name = f'{self.shots:03d}-{what}.png'
        subprocess.run(['import', '-window', 'root', os.path.join(self.a.out, name)], capture_output=True)
        return name

    def start(self):
        mdb = os.environ.get('WALKS_DIR', '/tmp/talvex-walks') + '/mdb'
        env = program_env(self.home, self.a.engine, mdb, db=self.a.db)
        self.out = open(os.path.join(self.a.out, 'program.log'), 'ab')
        self.p = subprocess.Popen([self.a.exe], env=env, stdout=self.out, stderr=subprocess.STDOUT, cwd=self.home)

    def windows(self):
        if not self.p or self.p.poll() is not None:
            return []
        ids = xdo('search', '--all', '--pid', self.p.pid, '--onlyvisible', '--name', '.').split()
        return [(w, xdo('getwindowname', w)) for w in ids]

    def find(self, part):
        return [w for w, n in self.windows() if n.startswith(part)]

    def wait(self, cond, timeout):
        end = time.time() + timeout
        while time.time() < end:
            v = cond()
            if v:
                return v
            time.sleep(0.2)
        return None

    def main_window(self):
        return [w for w, n in self.windows() if n.startswith(MAIN) and
                'Geometry: 500x514' in xdo('getwindowgeometry', w)]

    def click(self, w, x, y):
        xdo('windowactivate', w)
        time.sleep(0.2)
        xdo('mousemove', '--window', w, x, y, 'click', 1)

    def errors(self):
        return [n for _, n in self.windows() if n.split(' — ')[0] in ERRORS]

    def choose_again(self, r):
        """会社選択 expected: the company chosen, the main window back."""
        sel = self.wait(lambda: self.find(SELECT), 15)
        r['selection'] = bool(sel)
        if not sel:
            return False
        time.sleep(0.5)
        xdo('windowactivate', '--sync', sel[0])
        xdo('key', 'Return')
        back = self.wait(self.main_window, 40)
        r['back'] = bool(back)
        time.sleep(1.5)  # what would read the closed company has its time to
        return bool(back)

    def one(self, b):
        r = {'button': b['caption'], 'member': b['member'], 'errors': []}
        main = self.main_window()
        if not main:
            r['no_main'] = True
            return r
        m = main[0]
        self.click(m, *TABS[b['page']])
        time.sleep(0.4)
        self.click(m, b['x'], b['y'])
        time.sleep(3)
        opened = [(w, n) for w, n in self.windows() if w != m]
        r['opened'] = [n for _, n in opened]
        r['shot_open'] = self.shot(f'{b["member"]}-open')
        r['errors'] += self.errors()
        self.click(m, 363, 25)  # 切替
        time.sleep(2)
        r['shot_switch'] = self.shot(f'{b["member"]}-switch')
        r['errors'] += self.errors()
        if not self.find(SELECT):
            r['refused'] = True
            # Each window closed as a user would, the one in front first: Ctrl+W, else the window
            # manager's close; the register's settings by its 完了, its one way out.
            for turn in range(9):
                others = [(w, n) for w, n in self.windows() if w != m and not n.startswith(SELECT)]
                if not others:
                    break
                w, n = others[-1 - turn % len(others)]
                if n.startswith('レジモード設定'):
                    width = int(re.search(r'Geometry: (\d+)x', xdo('getwindowgeometry', w)).group(1))
                    self.click(w, width - 55, 28)
                else:
                    xdo('windowactivate', w)
                    time.sleep(0.3)
                    # A box that takes neither (a notice with only はい) is answered by Return.
                    xdo('key', ('ctrl+w', 'alt+F4', 'Return')[turn % 3])
                time.sleep(1.5)
            r['left_open'] = [n for w, n in self.windows() if w != m]
            self.click(m, 363, 25)  # 切替 again
        else:
            r['refused'] = False
        self.choose_again(r)
        r['errors'] += self.errors()
        r['shot_after'] = self.shot(f'{b["member"]}-after')
        r['alive'] = self.p.poll() is None
        if not r['alive']:
            r['exit'] = self.p.returncode
        return r

    def run(self):
        self.start()
        if not self.wait(self.main_window, 60):
            self.log('no main window')
            self.shot('nomain')
            return
        results = []
        for b in buttons():
            if self.a.only and b['member'] not in self.a.only:
                continue
            if self.p.poll() is not None:
                self.log(f'program ended, exit {self.p.returncode}; started again')
                self.start()
                self.wait(self.main_window, 60)
            r = self.one(b)
            self.log(json.dumps(r, ensure_ascii=False))
            results.append(r)
        if self.p.poll() is None:
            m = self.main_window()
            if m:
                self.click(m[0], 445, 25)  # 終了
            try:
                self.p.wait(20)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()
        ok = [r for r in results if r.get('selection') and r.get('back') and not r['errors'] and r.get('alive')]
        summary = {'exe': self.a.exe, 'engine': self.a.engine, 'buttons': len(results), 'whole': len(ok),
                   'refused_while_open': sum(1 for r in results if r.get('opened') and r.get('refused')),
                   'opened_nothing': sum(1 for r in results if not r.get('opened')),
                   'switched_with_a_window_open': [r['button'] for r in results
                                                   if r.get('opened') and not r.get('refused')],
                   'errors': [(r['button'], r['errors']) for r in results if r['errors']],
                   'ended': [r['button'] for r in results if not r.get('alive')],
                   'final_exit': self.p.returncode, 'results': results}
        with open(os.path.join(self.a.out, 'results.json'), 'w') as f:
            json.dump(summary, f, ensure_ascii=False, indent=1)
        self.log(f'{len(ok)} of {len(results)} buttons whole; refused while open '
                 f'{summary["refused_while_open"]}; switched with a window open '
                 f'{summary["switched_with_a_window_open"]}; errors {summary["errors"]}; '
                 f'ended {summary["ended"]}; exit at 終了 {self.p.returncode}')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--exe', required=True)
    ap.add_argument('--engine', choices=['sqlite', 'mariadb'], default='sqlite')
    ap.add_argument('--out', required=True)
    ap.add_argument('--only', nargs='*', help='these buttons alone (their names in kButtons)')
    ap.add_argument('--db', type=int, default=1, help="the server company's number (walks/company.sh makes 1)")
    a = ap.parse_args()
    a.exe = os.path.abspath(a.exe)
    Walk(a).run()


if __name__ == '__main__':
    sys.exit(main())
