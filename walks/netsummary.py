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


def stall_row(r):
    """A run of --walk stop, drop or cut: one workstation's save stalled."""
    if 'failed' in r:
        return f"| {r['run']} | run failed: {r['failed']} |" + ' |' * 7
    told = ', '.join(f'「{t}」 at {at:.1f}' for t, at in r.get('told', [])) or 'none'
    kept = ' '.join(map(str, r.get('kept_at_stall', r.get('lookup_sessions', [])))) or 'NONE'
    retry = r.get('retry_stored')
    return (f"| {r['run']} | {kept} | {r.get('resumed', '—')} | {r.get('done_at')} | {told} | {r['stored']}"
            f"{'+' + str(r['lines']) + ' lines' if r.get('save') == 'slip' else ''} | "
            f"{'—' if retry is None else retry} | {', '.join(r.get('own_gone', [])) or 'none'} | "
            f"{', '.join(r.get('idle_gone', [])) or 'none'} |")


def stall_table(d, runs):
    print(f'\n{d}\n')
    print('| run | kept look-up connection | line/server back at s | save done at s | told | stored '
          '| stored after a retry | own sessions gone | idle ws5 sessions gone |')
    print('|---|---|---|---|---|---|---|---|---|')
    for r in runs:
        print(stall_row(r))


for d in sys.argv[1:]:
    runs = json.load(open(d + '/results.json'))
    if runs and runs[0].get('walk') in ('stop', 'drop', 'cut'):
        stall_table(d, runs)
        continue
    if runs and 'missing' in runs[0]:
        print(f'\n{d}\n')
        for r in runs:
            print(f"- {r['missing']} missing ({r['user']}): box 「{r.get('title')}」 at {r.get('box_at')} s, "
                  f"exit {r.get('exit')}, tables in the database {r.get('tables_before')} before, {r.get('tables')} after")
        continue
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
