#!/usr/bin/env python3
"""summary.py FOLDER... — one table row per walk folder (each holding a results.json): sales
expected, stored and printed, sales whose receipt matches them, codes sent and lost (with a
notice on screen or without one), codes stored in another sale, Returns a dialog or look-up did
not take, the edited fields stored as typed, and the program starts that were not whole."""
import json, os, sys
from collections import Counter

print('| walk | runs | sales (expected/stored/receipts) | sale = SQL = receipt | codes sent | lost '
      '| lost with a word | lost without a word | codes in another sale | Returns not taken '
      '| fields as typed | starts not whole |')
print('|---|---|---|---|---|---|---|---|---|---|---|---|')
for folder in sys.argv[1:]:
    f = os.path.join(folder, 'results.json')
    if not os.path.exists(f):
        continue
    rs = json.load(open(f))
    runs = exp = sto = rec = eq = sent = lost = told = silent = moved = bad = nt = typed = edited = 0
    for r in rs:
        runs += r.get('reps', 1)
        nt += r.get('returns_not_taken', 0)
        typed += r.get('as_typed', 0); edited += r.get('edited', 0)
        exp += r['expected_sales']; sto += r['sales']; rec += r['receipts']; eq += r['sale_eq_receipt']
        sent += sum(len(s) for s in r['want'])
        n = sum(r['lost'].values())
        lost += n
        if n:
            if r['notice_shots']:
                told += n
            else:
                silent += n
        for i, w in enumerate(r['want']):
            g = r['got'][i] if i < len(r['got']) else []
            moved += sum((Counter(g) - Counter(w)).values())
        if r['sales_differing'] or r['extra'] or r['sale_eq_receipt'] != r['sales'] or \
                r.get('as_typed', 0) != r.get('edited', 0):
            bad += 1
    print(f'| {os.path.basename(folder.rstrip("/"))} | {runs} | {exp}/{sto}/{rec} | {eq} | {sent} | {lost} '
          f'| {told} | {silent} | {moved} | {nt} | {typed} of {edited} | {bad} of {len(rs)} |')
