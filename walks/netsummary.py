#!/usr/bin/env python3
"""The table of netwalk.py's runs: netsummary.py FOLDER... (each with its results.json)."""
import json, sys

COLS = ['menu', 'cust', 'slip', 'dead_unit_gone', 'dead_gone']


def row(r):
    if 'failed' in r:
        return f"| {r['run']} | run failed: {r['failed']} |" + ' |' * 9
    t = [f"{r[k]:.2f}" if k in r else '—' for k in COLS]
    first = {}
    for w, at, name in r.get('notices', []):
        first.setdefault((w, name), at)
    told = ', '.join(f'{w} 「{n}」 at {at:.1f}' for (w, n), at in first.items()) or 'none'
    kept = 'kept' if r.get('ws5_kept') else 'ENDED'
    saved = 'stored' if r.get('ws5_saved') else 'NOT stored'
    dead = r['dead_cust'] + r['dead_lines']
    half = r['heads_without_lines'] + r['lines_without_head']
    live = f"{r.get('live_cust_stored', '?')}/{r.get('live_slip_stored', '?')}"
    left = len(r['dead_left']) if 'dead_left' in r else '—'
    return (f"| {r['run']} | " + ' | '.join(t) + f" | {left} | {kept}, {saved} | {live} | {dead} | {half} | "
            f"{' '.join(r.get('new_dnos', []))} | {told} |")


for d in sys.argv[1:]:
    runs = json.load(open(d + '/results.json'))
    print(f'\n{d}\n')
    print('| run | menu s | live customer s | live slip s | dead unit session gone s | dead sessions gone s '
          '| dead sessions left at the end | ws5 session, its save '
          '| live stored (cust/slip) | dead stored | half stored | new slip numbers | notices (first time, s) |')
    print('|---|---|---|---|---|---|---|---|---|---|---|---|---|')
    for r in runs:
        print(row(r))
    ok = [r for r in runs if 'failed' not in r]
    for k in COLS:
        v = [r[k] for r in ok if k in r]
        if v:
            print(f'\n{k}: {min(v):.2f}-{max(v):.2f} s ({len(v)} of {len(runs)})', end='')
    print()
