#!/usr/bin/env python3
"""The table of a random-input walk (walks/fuzzwalk.py): per run folder, its starts, the ends
by exit code, the sanitizer reports, and each end told apart as asked for or not.

An end is asked for when, within the greeting's bound (150 s) before it, an input was 終了 (or a
click on it), the main window's close (Alt+F4) or Ctrl+W (its 終了), or any input into 会社選択
(whose own close ends the program when no company is chosen). Any other end is listed with its last inputs.

    python3 walks/fuzzsummary.py $WALKS_DIR/fuzz-gen $WALKS_DIR/fuzz-tov
"""
import os, re, sys

BOUND_S = 150
REPORT = re.compile(r'ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: \w+Sanitizer')
END = re.compile(r'end (\d+): exit (-?\d+) after ([\d.]+) s')


def asks_end(line):
    what = line.split('  [')[0].split(None, 1)[1]  # after the time
    # A random click that falls on the main window's 終了 button is 終了 too.
    m = re.match(r'click (\d+),(\d+) in (試験商店|the main window)', what)
    on_quit = bool(m) and 410 <= int(m.group(1)) <= 480 and 10 <= int(m.group(2)) <= 40
    return (on_quit or what == '終了' or ' in 会社選択' in what or
            what.startswith(('Alt+F4 on 試験商店', 'key ctrl+w in 試験商店', 'Alt+F4 on 会社選択')))


def folder(d):
    log = open(os.path.join(d, 'log.txt'), errors='replace').read()
    ends = [(int(n), int(rc), float(t)) for n, rc, t in END.findall(log)]
    reports = 0
    for f in os.listdir(d):
        if f.startswith('start-') and f.endswith('.log'):
            reports += len(REPORT.findall(open(os.path.join(d, f), errors='replace').read()))
    by_rc, unasked = {}, []
    for n, rc, t in ends:
        by_rc[rc] = by_rc.get(rc, 0) + 1
        path = os.path.join(d, f'inputs-{n}.txt')
        if not os.path.exists(path):
            continue
        lines = [l.rstrip('\n') for l in open(path, errors='replace') if l.strip()]
        recent = [l for l in lines if float(l.split()[0]) >= t - BOUND_S]
        if not any(asks_end(l) for l in recent):
            unasked.append((n, rc, t, [l.split('  [')[0].strip() for l in lines[-5:]]))
    starts = len(re.findall(r' start \d+ pid', log))
    inputs = sum(1 for f in os.listdir(d) if f.startswith('inputs-')
                 for _ in open(os.path.join(d, f), errors='replace'))
    print(f'{d}: {starts} starts, {inputs or "?"} inputs, ends by exit code {by_rc}, '
          f'{reports} sanitizer reports, {len(unasked)} ends not asked for')
    for n, rc, t, last in unasked:
        print(f'   start {n}: exit {rc} after {t} s; last inputs {last}')


if __name__ == '__main__':
    for d in sys.argv[1:]:
        folder(d)
