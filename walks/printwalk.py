#!/usr/bin/env python3
"""Prints from the program's own windows, read back: the real program on an X display, its print
dialogs answered, each job kept by the private print server as the PDF the program sent, read by
`pdftotext -bbox` and turned into page images. See README.md ("Prints read back").

  printwalk.py --engine sqlite|mariadb --out DIR [--build DIR] [--program talvex_editions]
              [--layouts 0,1,...] [--memo-most N] [--seed-only] [--as-seeded FILE] [--reread]
"""
import argparse, glob, json, os, re, shutil, sqlite3, subprocess, sys, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

# The texts the walk's slips carry: names of 20, 40, 60 and 80 characters, full-width, mixed and
# half-width; memos of 20 to 80; figures of 14 digits of either sign.
FULL = ('特選北海道産小豆使用こしあん最中詰合せ贈答用桐箱入り季節限定品番号付き'
        'ステンレス製業務用寸胴鍋深型目盛付き取手二重構造蓋付き四十五センチ用替刃別売在庫限り')
MIXED = ('ステンレス六角ボルトM8×40mm 全ねじ 100本入 SUS304 座金付き 屋外用 '
         '耐食タイプ 品番HX-0840-S 替刃別売 在庫限り 受注生産 納期約3週間 色:シルバー')
HALF = ('Stainless hex bolt M8x40 full thread SUS304 box of 100 with washers '
        'for outdoor use corrosion-proof HX-0840-S made to order ')


def text_of(src, n):
    s = (src * 4)[:n]
    return s[:-1] + '末' if s.endswith(' ') else s


def names():
    out = []
    for kind, src in (('full', FULL), ('mixed', MIXED), ('half', HALF)):
        for n in (20, 40, 60, 80):
            out.append((f'{kind}{n}', text_of(src, n - 2) + f'{n:02d}'[-2:]))
    return out


MEMOS = [text_of('四月十日支払予定 担当者へ連絡済み 北側通用門より搬入のこと 急ぎ対応願います。', n)
         for n in (20, 40, 60, 80)]
PLUS, MINUS = 99999999999999, -88888888888888
LAYOUTS = [0, 1, 2, 3, 9, 4, 5, 6, 7, 8]
OWN = ['株式会社テスト商事', '〒100-0001 東京都千代田区千代田1-1-1 テストビル8階', 'TEL 03-1234-5678']
BANK = 'みずほ銀行 本店 普通 1234567 カ)テストシヨウジ'



def sql(db, statements, args=None):
    """Runs statements on the walk's company: SQLite by its file, MariaDB by its socket."""
    if args.engine == 'sqlite':
        c = sqlite3.connect(db)
        rows = []
        for s, p in statements:
            rows = c.execute(s, p).fetchall()
        c.commit()
        c.close()
        return rows
    rows = []
    for s, p in statements:
        for v in p:
            lit = "'" + str(v).replace("'", "''") + "'" if isinstance(v, str) else str(v)
            s = s.replace('?', lit, 1)
        r = subprocess.run(['mariadb', '--no-defaults', '-S', args.mdb + '/sock', '-uroot', '-N', '-B',
                            'qubra_talvex_01', '-e', s], capture_output=True, text=True)
        if r.returncode:
            raise RuntimeError(r.stderr)
        rows = [tuple(l.split('\t')) for l in r.stdout.splitlines()]
    return rows


def seed(db, args):
    """Two sales slips dated inside the slip list's first view, their lines carrying every name,
    the memos and 14-digit figures, their customers named at 40 and 80 characters; the own
    company's name, address and bank text; the products and customers of the list sheets."""
    ns = names()
    heads = [r[0] for r in sql(db, [(f"select U_CODE from TBLhead where Dcat={args.kind} order by U_CODE limit 2", [])],
                                args)]
    plan = []
    slips = []
    for k, head in enumerate(heads):
        head = int(head)
        lines = [int(r[0]) for r in sql(db, [("select U_CODE from TBLmeisai where U_U_CODE=? order by no", [head])], args)]
        cust = int(sql(db, [("select cust1U_CODE from TBLhead where U_CODE=?", [head])], args)[0][0])
        mine = (ns[0:6] if k == 0 else ns[6:8] + ns[9:12]) * 2
        total = tax = 0
        for i, u in enumerate(lines):
            name = mine[i % len(mine)][1]
            memo = (MEMOS[i % 2] if k == 0 else MEMOS[i % 4])[:args.memo_most]
            # 14 digits of either sign, the slip's total kept to 14 digits.
            price = PLUS if total <= 0 else MINUS
            total += price
            tax += price // 10
            plan.append(("update TBLmeisai set prodName=?, prodMemo=?, prodPrice=?, prodTanka=?, prodCount=?, "
                         "prodTax=? where U_CODE=?",
                         [name, memo, float(price), 1234567890123.45, 9999999.99, float(price // 10), u]))
            # The line's product by the same name, for the list sheets.
            plan.append(("update TBLprod set name=? where U_CODE=(select prodU_CODE from TBLmeisai where U_CODE=?)",
                         [name, u]))
        custName = text_of(MIXED if k == 0 else FULL, 40 if k == 0 else 80)
        # The delivery address too, which the one-sheet slips are addressed to.
        plan.append(("update TBLcust set name=? where U_CODE=? or U_CODE=(select cust2U_CODE from TBLhead "
                     "where U_CODE=?)", [custName, cust, head]))
        plan.append(("update TBLhead set date1=?, cust1Name=?, cust2Name=?, price1=?, price2=?, price3=?, DnoFree='', "
                     "printTmpFLGuseInfo=" + ("'false'" if args.engine == 'sqlite' else '0') + " "
                     "where U_CODE=?", [f'2026-12-{15 - k} 00:00:00', custName, custName, float(total), float(tax),
                                        float(total + tax), head]))
        slips.append({'head': head, 'lines': len(lines), 'customer': custName,
                      'texts': sorted(set([mine[i % len(mine)][1] for i in range(len(lines))] +
                                          [(MEMOS[i % 2] if k == 0 else MEMOS[i % 4])[:args.memo_most]
                                           for i in range(len(lines))]))})
    plan.append(("update TBLdefParam set printGadd=?, printGbank=?, POSflgUstart=?, FLGmemoPrint=?",
                 ['\r'.join(OWN), BANK,
                  'false' if args.engine == 'sqlite' else 0, 'false' if args.engine == 'sqlite' else 0]))
    sql(db, plan, args)
    return slips


MONTH = time.strftime('%Y-%m')  # the month the list windows open on


def seed_lists(db, args):
    """The list sheets' month: 36 sales slips, 12 orders and 12 slips each of money in and out
    moved into this month, so that every list window shows them as it opens. Every name (12, full-
    width, mixed and half-width, of 20 to 80 characters) on a product and on a customer; each
    named product's one sale, each named customer's and each order's one line, each money
    category's one line of 14 digits of either sign (the others as generated, so that no sum
    runs past 14 digits); the sales and money lines' memos (適用) of 40 characters and the
    orders' 案件名. Every ledger marked stale, as a slip's change marks it, for the passes."""
    ns = [n for _, n in names()]
    memo = MEMOS[1]
    q = lambda s, p=(): [r[0] for r in sql(db, [(s, list(p))], args)]
    prods = [int(v) for v in q("select U_CODE from TBLprod where U_CODE in (select prodU_CODE from TBLmeisai "
                                "where X_Dcat=4) order by U_CODE limit 12")]
    custs = [int(v) for v in q("select U_CODE from TBLcust where U_CODE in (select cust1U_CODE from TBLhead "
                                "where Dcat=4) order by U_CODE limit 36")]
    plan = []
    for i, (p, c) in enumerate(zip(prods, custs)):
        plan.append(("update TBLprod set name=? where U_CODE=?", [ns[i], p]))
        # Its short name too, which the ledger lists print in a fifth of the page's width on one
        # row: at most 40 characters there (a longer one is refused, named, before printing).
        plan.append(("update TBLcust set name=?, shortName=? where U_CODE=?", [ns[i], ns[i][:40], c]))
    moved = {}
    for kind, n in ((4, 36), (2, 12), (5, 12), (7, 12)):
        heads = [int(v) for v in q(f"select U_CODE from TBLhead where Dcat={kind} and date1<'2026-12-01' "
                                   f"order by U_CODE desc limit {n}")]
        moved[kind] = heads
        for k, h in enumerate(heads):
            day = f'{MONTH}-{1 + k % 28:02d} 00:00:00'
            cust = custs[k % len(custs)]
            lines = [int(v) for v in q("select U_CODE from TBLmeisai where U_U_CODE=? order by no", [h])]
            plan.append(("update TBLhead set date1=?, cust1U_CODE=?, cust2U_CODE=?, cust1Name=(select name from "
                         "TBLcust where U_CODE=?), cust2Name=(select name from TBLcust where U_CODE=?), kenmei=? "
                         "where U_CODE=?", [day, cust, cust, cust, cust, memo if kind == 2 else '', h]))
            plan.append(("update TBLmeisai set X_Ddate=?, custU_CODE=? where U_U_CODE=?", [day, cust, h]))
            if not lines:
                continue
            big = k < 12 and kind in (4, 2) or k < 5 and kind in (5, 7)
            figure = float(PLUS if k % 2 == 0 else MINUS)
            if kind in (4, 2):
                plan.append(("update TBLmeisai set prodU_CODE=?, prodName=(select name from TBLprod where U_CODE=?) "
                             "where U_CODE=?", [prods[k % 12], prods[k % 12], lines[0]]))
            if kind in (4, 5, 7):
                plan.append(("update TBLmeisai set prodMemo=? where U_U_CODE=?", [memo, h]))
            if big:
                plan.append(("update TBLmeisai set prodPrice=?, prodTax=?, X_prodPriceForTax=? where U_CODE=?",
                             [figure, float(int(figure) // 10) if kind in (4, 2) else 0.0, figure, lines[0]]))
            plan.append(("update TBLhead set price1=(select sum(prodPrice) from TBLmeisai where U_U_CODE=?), "
                         "price2=(select sum(prodTax) from TBLmeisai where U_U_CODE=?) where U_CODE=?", [h, h, h]))
            plan.append(("update TBLhead set price3=price1+price2 where U_CODE=?", [h]))
    # Each order's sales: the named sale of its product, so that its balance sheet prints.
    for order, sale in zip(moved[2], moved[4]):
        plan.append(("update TBLmeisai set preStageU_CODE=? where U_CODE=(select min(U_CODE) from (select U_CODE "
                     "from TBLmeisai where U_U_CODE=?) x)", [order, sale]))
    plan.append(("update TBLcust set X_updateDate='1902-01-01'", []))
    plan.append(("update TBLprod set X_updateDate='1902-01-01'", []))
    plan.append(("update TBLdefParam set printGadd=?, printGbank=?, POSflgUstart=" + ("'false'" if args.engine ==
                 'sqlite' else '0'), ['\r'.join(OWN), BANK]))
    sql(db, plan, args)
    return {'names': ns, 'shorts': sorted(set(n[:40] for n in ns) - set(ns)), 'memo': memo, 'products': prods,
            'customers': custs, 'moved': moved}


# Reading back -------------------------------------------------------------------------------
ASCENT, DESCENT = 1.160, 0.288  # the print font's, as its PDF declares them (pdftotext's boxes)
WORD = re.compile(r'<page width="([0-9.]+)" height="([0-9.]+)"|<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" '
                  r'xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>')


def words_of(pdf):
    """Each word with its page, its size and its ink box (the em square the letters stand in)."""
    out, page, W, H = [], 0, 0, 0
    xml = subprocess.run(['pdftotext', '-bbox', pdf, '-'], capture_output=True, text=True).stdout
    for m in WORD.finditer(xml):
        if m.group(1):
            page, W, H = page + 1, float(m.group(1)), float(m.group(2))
            continue
        x1, y1, x2, y2 = (float(m.group(i)) for i in range(3, 7))
        size = (y2 - y1) / (ASCENT + DESCENT)
        base = y2 - DESCENT * size
        out.append({'page': page, 'W': W, 'H': H, 'x1': x1, 'x2': x2, 'top': base - 0.88 * size,
                    'bottom': base + 0.12 * size, 'size': round(size * 2) / 2,
                    'text': m.group(7).replace('&amp;', '&').replace('&lt;', '<').replace('&gt;', '>')})
    return out


OPEN, CLOSE = '（「【『〔', '）」】』〕、。：'  # a full-width bracket's, stop's or colon's ink in its own half


def bare(t):
    """A word without its spaces, its brackets, or a caption before it (the product ledger's 品名：)."""
    t = t.replace(' ', '').replace('\u3000', '')
    return (t[3:] if t.startswith('品名：') else t).lstrip(OPEN).rstrip(CLOSE)


def ink(w):
    """The word's letters across: a full-width bracket's ink stands in its own half."""
    x1, x2 = w['x1'], w['x2']
    if w['text'][:1] in OPEN:
        x1 += 0.5 * w['size']
    if w['text'][-1:] in CLOSE:
        x2 -= 0.5 * w['size']
    return x1, x2


def find_text(words, text):
    """How a seeded text stands: 'whole' where its words one after another make it, 'cut' where
    they make a beginning of it ended by the mark, else 'missing'; with the least size."""
    want = bare(text)
    best, least = 'missing', None
    for i, w in enumerate(words):
        got = bare(w['text'])
        if not got or not want.startswith(got.rstrip('…')):
            continue
        cur, used, sizes, last = got, {i}, [w['size']], w
        while not cur.endswith('…') and cur != want:
            nxt = None
            for j, v in enumerate(words):
                # On the line of the word before, or on one of the next lines.
                if j in used or v['page'] != w['page'] or v['top'] < last['top'] - 2 or \
                        v['top'] > last['top'] + 3 * last['size']:
                    continue
                b = bare(v['text'])
                rest = want[len(cur):]
                if b and (rest.startswith(b) or (b.endswith('…') and rest.startswith(b[:-1]))):
                    if nxt is None or (v['top'], v['x1']) < (words[nxt]['top'], words[nxt]['x1']):
                        nxt = j
            if nxt is None:
                break
            used.add(nxt)
            last = words[nxt]
            cur += bare(words[nxt]['text'])
            sizes.append(words[nxt]['size'])
        state = 'whole' if cur == want else 'cut' if cur.endswith('…') else None
        if state and (best != 'whole'):
            best, least = state, min(sizes)
        elif state == 'whole':
            least = min(least, min(sizes))
    return best, least


def faults_of(words, texts, units=()):
    """Words past the paper; words whose letters overlap; and words beside each other on a line
    less than 2 points apart, unless the two are one text's words a space apart. (Lines above
    and below each other are the recorder tests' to measure: a block's lines stand a point apart.)"""
    out = []
    for a in words:
        if a['x1'] < -0.01 or a['x2'] > a['W'] + 0.01 or a['top'] < 0 or a['bottom'] > a['H']:
            out.append(f"p{a['page']} past the paper: {a['text']}")
    for i, a in enumerate(words):
        for b in words[i + 1:]:
            if a['page'] != b['page']:
                continue
            (ax1, ax2), (bx1, bx2) = ink(a), ink(b)
            dx = max(bx1 - ax2, ax1 - bx2)
            overlap = min(a['bottom'], b['bottom']) - max(a['top'], b['top'])
            beside = overlap > 0.5 * min(a['size'], b['size'])
            if overlap <= 0 or dx >= 2 or (not beside and dx >= 0):
                continue
            l, r = (a, b) if a['x1'] <= b['x1'] else (b, a)
            if dx >= 0 and any(bare(l['text']) + ' ' + bare(r['text']) in t for t in texts):
                continue
            # A unit written close after its quantity ("5本"), as the slips mean it to read.
            if dx >= 0 and l['text'][-1:].isdigit() and r['text'] in units:
                continue
            # Words of one line a space apart (an address's, a phone number's caption): the same
            # size on the same line, a space's width between them.
            space = (r['x1'] - l['x2']) / l['size']
            if dx >= 0 and l['size'] == r['size'] and abs(l['top'] - r['top']) < 0.05 and \
                    (abs(space - 0.224) < 0.02 or abs(space - 1) < 0.02):
                continue
            out.append(f"p{a['page']} {dx:.1f} pt apart: {l['text']} | {r['text']}")
    return out


def read_back(pdf, texts, units=()):
    words = words_of(pdf)
    found = {t: find_text(words, t) for t in texts}
    subprocess.run(['pdftoppm', '-r', '100', '-png', pdf, pdf[:-4]], capture_output=True)
    return {'pages': max([w['page'] for w in words], default=0), 'words': len(words),
            'least': min([w['size'] for w in words], default=None),
            'least_seeded': min([v[1] for v in found.values() if v[1]], default=None),
            'texts': {t: list(v) for t, v in found.items()},
            'missing': [t for t, v in found.items() if v[0] == 'missing'],
            'cut': [t for t, v in found.items() if v[0] == 'cut'],
            'faults': faults_of(words, texts, units)}


# The program and its windows --------------------------------------------------------------
ROWS = [(420, 227), (420, 247)]  # the slip list's first two rows
PRINT, BACK = (867, 297), (958, 297)  # the slip window's 印刷 and 戻る


def answer(walk, log, prefix, until, timeout=40):
    """Answers the print's dialogs with Return until `until` holds for 3 s; any other window is
    shot, noted and answered with Return (a notice) — its name is what the person was told."""
    told, seen, calm, end = [], 0, None, time.time() + timeout
    while time.time() < end:
        a = walk.active()
        if 'ページ設定' in a or 'の印刷' in a:
            log(f'  "{a.split(" — ")[0]}": Return')
            walk.keys(['key', 'Return'])
            calm = None
            time.sleep(1)
            continue
        if until(a):
            calm = calm or time.time()
            if time.time() - calm > 3:
                return told
        elif a:
            seen += 1
            shot = f'{prefix}-told{seen}.png'
            walk.shot(shot)
            told.append({'window': a, 'shot': shot})
            log(f'  OTHER window "{a}" ({shot}): Return')
            walk.keys(['key', 'Return'])
            calm = None
            time.sleep(1)
        time.sleep(0.2)
    return told


def reread(args, db):
    slips = json.load(open(args.out + '/seed.json'))['slips']
    units = [u[0] for u in sql(db, [("select name from TBLunit", [])], args)]
    results = json.load(open(args.out + '/results.json'))
    for r in results:
        if r.get('pdf'):
            slip = slips[r['slip'] - 1]
            r.update(read_back(r['pdf'], slip['texts'] + [slip['customer']] + OWN + [BANK], units))
    json.dump(results, open(args.out + '/results.json', 'w'), ensure_ascii=False, indent=1)
    summary(results)


def summary(results):
    """One line a print: its layout, slip, title, pages, least size, and what was not whole."""
    for r in results:
        if not r.get('pdf'):
            print(f"layout {r['layout']} slip {r['slip']}: nothing printed; told "
                  f"{[t['window'].split(' — ')[0] for t in r['told']]}")
            continue
        print(f"layout {r['layout']} slip {r['slip']} 「{r['title']}」 {r['pages']} p, least {r['least']} pt "
              f"(of the seeded texts {r['least_seeded']} pt), "
              f"missing {len(r['missing'])}, cut {len(r['cut'])}, faults {len(r['faults'])}")
        for t in r['missing'] + r['cut']:
            print(f"    {r['texts'][t][0]}: {t[:24]}… ({len(t)})")
        for f in r['faults']:
            print(f'    {f}')


def started(walk, args, db, log):
    """The program started on the walk's company, its main menu up; stopped again if it is not."""
    prog = walk.Program(os.path.join(args.build, args.program), args.out + '/home', os.path.dirname(db), log)
    prog.start()
    if not walk.wait_for(walk.active_is('試験商店'), 30):
        prog.stop()
        raise RuntimeError('no main menu: ' + walk.active())
    time.sleep(1)
    return prog


# The list sheets printed from their windows, each a row: the window's title, its main-menu
# button (a caption of the program's own table in app/WmainMenu.cpp) and the presses that print
# it, each in a window named by its title's start, at a place in it (from its right edge where x
# is negative: a report window's 印刷 stands 137 from it, 29 down).
PRINT_AT = (-137, 29)
NEW = 'new'  # a press in a window the press before opened (of the same title, maybe)
LISTS = {
    'tana': ('棚卸一覧表', '棚卸一覧表', [('棚卸一覧表', *PRINT_AT)]),
    'prodledger': ('商品台帳', '商品台帳', [('商品台帳', 160, 96), ('商品台帳', 249, 136), ('商品台帳', 680, 136)]),
    'ledgerlist': ('売上元帳一覧表', '売上元帳一覧', [('売上元帳一覧表', *PRINT_AT)]),
    # The month's window opens its choice of months (of the same title, or its start), whose 印刷
    # stands 96 down.
    'category': ('商品分類別集計', '商品分類別集計', [('商品分類別集計', *PRINT_AT), ('商品分類別集計', PRINT_AT[0], 96, NEW)]),
    'customer': ('得意先別集計', '得意先別売上集計', [('得意先別集計', *PRINT_AT), ('得意先別集計', PRINT_AT[0], 96, NEW)]),
    'product': ('商品別集計(月次)', '商品別集計(月次)', [('商品別集計(月次)', *PRINT_AT), ('商品別集計', PRINT_AT[0], 96, NEW)]),
    'daily': ('商品別集計(日次)', '商品別集計(日次)', [('商品別集計(日次)', *PRINT_AT)]),
    'money': ('入出金一覧', '入出金種別一覧', [('入出金一覧', *PRINT_AT)]),
    # The statements of the customers closing on the 10th (their batch tab, the day typed, its
    # customers ticked), then 印刷.
    'statements': ('請求書', '請求書', [('請求書', 140, 68), ('請求書', 50, 108), ('請求書', 'type', '10'),
                                     ('請求書', 249, 108), ('請求書', 680, 108)]),
    # The newest order chosen first (the list's first row), then 印刷.
    'orders': ('受注収支一覧表', '受注収支一覧', [('受注収支一覧表', 300, 92), ('受注収支一覧表', *PRINT_AT)]),
}


def menu_button(caption):
    """The main window's button of that caption, as the program's own table places it."""
    from menuwalk import buttons, TABS
    b = [b for b in buttons() if b['caption'] == caption][0]
    return TABS[b['page']], (b['x'], b['y'])


def window_named(walk, start, but=()):
    for w in walk.xdo('search', '--onlyvisible', '--name', '^' + re.escape(start)).split():
        if w not in but:
            return w
    return None


def press_in(walk, start, x, y, pressed, new=False):
    """A click in the window whose title starts so, at x, y (x from its right edge if negative),
    or where x is 'type' the keys of y typed into it; where `new`, in a window not pressed before
    in this sheet's presses (`pressed`, which it joins)."""
    but = pressed if new else ()
    if not walk.wait_for(lambda: window_named(walk, start, but), 20):
        raise RuntimeError(f'no window {start}: ' + walk.active())
    time.sleep(1)
    w = window_named(walk, start, but)
    if w not in pressed:
        pressed.append(w)
    walk.xdo('windowactivate', '--sync', w)
    if x == 'type':
        time.sleep(0.3)
        walk.xdo('type', '--delay', '80', y)
        return
    if x < 0:
        x += int(re.search(r'Geometry: (\d+)x', walk.xdo('getwindowgeometry', w)).group(1))
    time.sleep(0.3)
    walk.xdo('mousemove', '--window', w, str(x), str(y), 'click', '1')


def run_lists(walk, args, db, seeded):
    """Each list sheet printed from its window as it opens (this month, every product or
    customer); the page-count question answered は い, the page setup and print dialogs Return;
    read back for every seeded name and memo."""
    log = print
    texts = seeded['names'] + seeded.get('shorts', []) + [seeded['memo']]
    results = []
    prog = started(walk, args, db, log)
    main = walk.active_id()
    try:
        for key in args.lists.split(','):
            title, caption, presses = LISTS[key]
            tab, button = menu_button(caption)
            # The button pressed again where its window does not come (a press the menu took
            # while it was still starting its passes).
            for _ in range(2):
                walk.xdo('windowactivate', '--sync', main)
                walk.xdo('mousemove', '--window', main, str(tab[0]), str(tab[1]), 'click', '1')
                time.sleep(0.5)
                walk.xdo('mousemove', '--window', main, str(button[0]), str(button[1]), 'click', '1')
                if walk.wait_for(lambda: window_named(walk, title), 20):
                    break
            else:
                log(f'no {title}: ' + walk.active())
                results.append({'sheet': title, 'key': key, 'pdf': None, 'error': 'no window'})
                continue
            time.sleep(4)  # its list run as it opens, the passes it waits on
            walk.shot(f'{args.out}/{key}-window.png')
            before = set(glob.glob(walk.JOBS + '/*.pdf'))
            pressed = []
            try:
                for n, (start, x, y, *new) in enumerate(presses):
                    press_in(walk, start, x, y, pressed, bool(new))
                    time.sleep(3)
                    walk.shot(f'{args.out}/{key}-pressed{n + 1}.png')
            except RuntimeError as e:
                log(f'{title}: {e}')
                results.append({'sheet': title, 'key': key, 'pdf': None, 'error': str(e)})
                continue
            told, end, seen = [], time.time() + 90, set()
            while time.time() < end:
                jobs = set(glob.glob(walk.JOBS + '/*.pdf')) - before
                a = walk.active()
                if 'ページ設定' in a or 'の印刷' in a:
                    walk.keys(['key', 'Return'])
                elif a.startswith('確認'):
                    # は い to the page count: its buttons take no Return; は い stands 150 from the
                    # question's right edge and 32 from its foot.
                    w = walk.active_id()
                    W, H = map(int, re.search(r'Geometry: (\d+)x(\d+)', walk.xdo('getwindowgeometry', w)).groups())
                    walk.xdo('mousemove', '--window', w, str(W - 150), str(H - 32), 'click', '1')
                elif a and not any(a.startswith(o) for o in [title] + [p[0] for p in presses] + ['処理中']) \
                        and not a.startswith('試験商店'):
                    # Anything else (a refusal) is what the person was told: shot, noted, answered.
                    shot = f'{args.out}/{key}-told{len(told) + 1}.png'
                    walk.shot(shot)
                    told.append({'window': a, 'shot': shot})
                    log(f'  {title}: told "{a}" ({shot}): Return')
                    walk.keys(['key', 'Return'])
                elif jobs and not (jobs - seen):
                    break
                seen = jobs
                time.sleep(2)
            time.sleep(2)
            jobs = sorted(set(glob.glob(walk.JOBS + '/*.pdf')) - before,
                          key=lambda p: int(re.sub(r'\D', '', os.path.basename(p))))
            if not jobs:
                walk.shot(f'{args.out}/{key}-nothing.png')
                log(f'{title}: nothing printed ({walk.active()})')
                results.append({'sheet': title, 'key': key, 'pdf': None, 'told': told})
            for k, job in enumerate(jobs):
                kept = f'{args.out}/{key}-job{k + 1}.pdf'
                shutil.copy(job, kept)
                r = read_back(kept, texts)
                r.update({'sheet': title, 'key': key, 'pdf': kept, 'told': told,
                          'title': open(job[:-4] + '.title').read().strip()})
                results.append(r)
                log(f"{title} 「{r['title']}」 {r['pages']} p, least {r['least']} pt (seeded {r['least_seeded']}), "
                    f"missing {len(r['missing'])}, cut {len(r['cut'])}, faults {len(r['faults'])}")
                for t, v in r['texts'].items():
                    if v[0] != 'missing':
                        log(f'    {len(t)} {v[0]} {v[1]} pt  {t[:24]}')
                for f in r['faults'][:20]:
                    log(f'    {f}')
            # The windows closed again, the last opened first.
            for w in reversed(pressed):
                if w in walk.xdo('search', '--onlyvisible', '--name', '.').split():
                    walk.xdo('windowactivate', '--sync', w)
                    if walk.active_id() == w:
                        walk.keys(['key', 'ctrl+w'])
                    time.sleep(1)
    finally:
        json.dump(results, open(args.out + '/results.json', 'w'), ensure_ascii=False, indent=1)
        prog.stop()


# The slips printed from their own windows, by kind: the main-menu button, the list's title and
# the slip window's. The sales slip prints on each layout (--layouts); the others on their sheet.
KINDS = {4: ('売　上', '売上伝票一覧', '売上伝票編集'), 1: ('見　積', '見積伝票一覧', '見積書編集'),
         2: ('受　注', '受注伝票一覧', '受注伝票編集'), 3: ('発　注', '発注伝票一覧', '発注伝票編集')}


def run(walk, args, db, slips):
    log_f = open(args.out + '/log.txt', 'a')

    def log(m):
        line = time.strftime('%H:%M:%S ') + m
        print(line)
        log_f.write(line + '\n')
        log_f.flush()

    units = [u[0] for u in sql(db, [("select name from TBLunit", [])], args)]
    results = []
    prog = started(walk, args, db, log)
    try:
        caption, listed, edited = KINDS[args.kind]
        tab, button = menu_button(caption)
        main = walk.active_id()
        walk.xdo('mousemove', '--window', main, str(tab[0]), str(tab[1]), 'click', '1')
        time.sleep(0.5)
        walk.xdo('mousemove', '--window', main, str(button[0]), str(button[1]), 'click', '1')
        if not walk.wait_for(walk.active_is(listed), 15):
            raise RuntimeError('no slip list: ' + walk.active())
        time.sleep(1)
        layouts = args.layouts.split(',') if args.kind == 4 else ['sheet']
        for code in layouts:
            if args.kind == 4:
                code = int(code)
                sql(db, [("update TBLhead set printPaperType=? where U_CODE in (?,?)",
                          [code, slips[0]['head'], slips[1]['head']])], args)
            for row, slip in enumerate(slips):
                prefix = f"{args.out}/layout{code}-slip{row + 1}"
                log(f'layout {code}, slip {row + 1}')
                before = set(glob.glob(walk.JOBS + '/*.pdf'))
                walk.xdo('mousemove', str(ROWS[row][0]), str(ROWS[row][1]), 'click', '--repeat', '2',
                         '--delay', '80', '1')
                if not walk.wait_for(walk.active_is(edited), 10):
                    raise RuntimeError('no slip window: ' + walk.active())
                time.sleep(1)
                walk.click(*PRINT)
                time.sleep(1.5)
                if edited in walk.active():
                    walk.click(*PRINT)  # the first press shows the print tab
                told = answer(walk, log, prefix, lambda a: edited in a)
                walk.wait_for(lambda: set(glob.glob(walk.JOBS + '/*.pdf')) - before, 15)
                time.sleep(1)
                jobs = sorted(set(glob.glob(walk.JOBS + '/*.pdf')) - before,
                              key=lambda p: int(re.sub(r'\D', '', os.path.basename(p))))
                texts = slip['texts'] + [slip['customer']] + OWN + [BANK]
                for k, job in enumerate(jobs):
                    kept = f'{prefix}-job{k + 1}.pdf'
                    shutil.copy(job, kept)
                    r = read_back(kept, texts, units)
                    r.update({'layout': code, 'slip': row + 1, 'pdf': kept,
                              'title': open(job[:-4] + '.title').read().strip(), 'told': told})
                    results.append(r)
                    log(f"  {os.path.basename(kept)} 「{r['title']}」 {r['pages']} pages, least {r['least']} pt, "
                        f"missing {len(r['missing'])}, cut {len(r['cut'])}, faults {len(r['faults'])}")
                if not jobs:
                    results.append({'layout': code, 'slip': row + 1, 'pdf': None, 'told': told})
                    log(f'  nothing printed; told {[t["window"] for t in told]}')
                walk.click(*BACK)
                answer(walk, log, prefix + '-back', lambda a: listed in a, timeout=15)
    finally:
        json.dump(results, open(args.out + '/results.json', 'w'), ensure_ascii=False, indent=1)
        prog.stop()
    summary(results)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--engine', default='sqlite', choices=['sqlite', 'mariadb'])
    ap.add_argument('--build', default=os.environ.get('WALKS_BUILD', os.path.join(os.path.dirname(HERE), 'build')))
    ap.add_argument('--out', required=True)
    ap.add_argument('--layouts', default=','.join(map(str, LAYOUTS)))
    # The slips of this kind (4 sales; 1 estimates, 2 orders, 3 purchase orders: their own sheets).
    ap.add_argument('--kind', type=int, default=4, choices=sorted(KINDS))
    ap.add_argument('--seed-only', action='store_true')
    # The list sheets instead of the slips: tana (棚卸一覧表).
    ap.add_argument('--lists', default='')
    # talvex_editions offers the continuous form too (layout 10).
    ap.add_argument('--program', default='talvex', choices=['talvex', 'talvex_editions'])
    # The memos no longer than this (the three-part slips refuse the longer ones, naming 「摘要」).
    ap.add_argument('--memo-most', type=int, default=80)
    # The slips as a walk before seeded them (its seed.json), changed since by hand: not seeded again.
    ap.add_argument('--as-seeded', default='')
    # Reads the PDFs of an earlier run (its results.json) back again, printing nothing.
    ap.add_argument('--reread', action='store_true')
    args = ap.parse_args()
    os.environ['WALKS_BUILD'] = args.build
    import walk
    scr = walk.SCR
    args.mdb = scr + '/mdb'
    if args.engine == 'mariadb':
        walk.MDB = args.mdb
    os.makedirs(args.out, exist_ok=True)
    db = scr + '/company0/TALVEX.rsd'
    if args.reread:
        args.as_seeded = args.out + '/seed.json'
    if args.lists and args.reread:
        seeded = json.load(open(args.out + '/seed.json'))
        results = json.load(open(args.out + '/results.json'))
        for r in results:
            if r.get('pdf'):
                r.update(read_back(r['pdf'], seeded['names'] + seeded.get('shorts', []) + [seeded['memo']]))
        json.dump(results, open(args.out + '/results.json', 'w'), ensure_ascii=False, indent=1)
        return
    if args.lists:
        seeded = json.load(open(args.as_seeded)) if args.as_seeded else seed_lists(db, args)
        json.dump(seeded, open(args.out + '/seed.json', 'w'), ensure_ascii=False, indent=1)
        if not args.seed_only:
            run_lists(walk, args, db, seeded)
        return
    if args.as_seeded:
        slips = json.load(open(args.as_seeded))['slips']
    else:
        slips = seed(db, args)
    json.dump({'slips': slips, 'names': names(), 'memos': MEMOS}, open(args.out + '/seed.json', 'w'),
              ensure_ascii=False, indent=1)
    if args.seed_only:
        return
    if args.reread:
        reread(args, db)
        return
    run(walk, args, db, slips)


if __name__ == '__main__':
    main()
