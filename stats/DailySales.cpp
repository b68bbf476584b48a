#include "stats/DailySales.h"

#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAmonthColumns.h"

namespace {

using C = QUBRAcolumn;

QDate firstOf(int targetYM) {
    return QDate(targetYM / 100, qBound(1, targetYM % 100, 12), 1);
}

QString number(QUBRAcurrency v) {
    static const QUBRAnumberFormat figure(QUBRAformat::kWhole);
    return figure.apply(v);
}

QUBRAcurrency exact(const QUBRAresultTable& t, int r, int c) {
    const QVariant v = t.value(r, c);
    return v.isNull() ? QUBRAcurrency() : v.value<QUBRAcurrency>();
}

}  // namespace

DailySales::Figures::Figures() {
    price.fill(QUBRAcurrency(), 32);
    profit.fill(QUBRAcurrency(), 32);
    count.fill(QUBRAcurrency(), 32);
}

void DailySales::Figures::add(int day, QUBRAcurrency p, QUBRAcurrency g, QUBRAcurrency q) {
    for (int i : {0, day}) {
        price[i] += p;
        profit[i] += g;
        count[i] += q;
    }
}

bool DailySales::Figures::soldOn(int day) const {
    const QUBRAcurrency zero;
    return price[day] != zero || profit[day] != zero || count[day] != zero;
}

SlipSums DailySales::sums(int targetYM, int category, bool everyProduct) {
    const QDate first = firstOf(targetYM);
    SlipSums s(SlipSumRows::Lines, [](const SlipKindTraits& t) { return t.kind == SlipKind::Sale; });
    s.master(u"TBLprod", u"TBLmeisai.prodU_CODE")
        .masterJoin(u"left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE")
        .masterColumn(C::carried(u"U_CODE").from(u"TBLprod.U_CODE").whole())
        .masterColumn(C::carried(u"category").from(u"TBLcatProd.name"))
        .masterColumn(C::carried(u"name").from(u"TBLprod.name"))
        .key(C::carried(u"day").from(QUBRAmonthColumns::dayOf(QStringLiteral("TBLmeisai.X_Ddate"))).whole())
        .measure(C::carried(u"price").from(u"TBLmeisai.prodPrice"))
        .measure(C::carried(u"profit").from(u"TBLmeisai.X_profit"))
        .measure(C::carried(u"count").from(u"TBLmeisai.prodCount"))
        .period(first, first.addMonths(1))
        .orderBy(u"TBLcatProd.no,TBLprod.NoInPcat,TBLprod.U_CODE");
    if (category > 0) s.whereMaster(u"TBLprod.PcatU_CODE=?", {category});
    if (!everyProduct) s.withRowsOnly();
    return s;
}

QUBRAresult DailySales::load(int targetYM, bool everyProduct, int category, Table& out) {
    const SlipSums s = sums(targetYM, category, everyProduct);
    bool ok = false;
    const QUBRAresultTable rows = s.run(&ok);
    if (!ok) return QUBRAresult::failure(s.statement().sql, QUBRAlastErrorText(), !QUBRAdbFLGnoErrorOccured());
    Table t;
    t.targetYM = targetYM;
    t.category = category;
    t.lastDay = firstOf(targetYM).daysInMonth();
    enum { Code, Category, Name, Day, Price, Profit, Count };
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int code = int(rows.value(r, Code).toLongLong());
        // A product's days follow one another: they share every order term.
        if (t.products.isEmpty() || t.products.last().code != code) {
            Product p;
            p.code = code;
            p.category = rows.value(r, Category).toString();
            p.name = rows.value(r, Name).toString();
            t.products << p;
        }
        const QVariant day = rows.value(r, Day);
        if (day.isNull()) continue;
        const int d = int(day.toLongLong() % 100);
        if (d < 1 || d > t.lastDay) continue;
        t.products.last().figures.add(d, exact(rows, r, Price), exact(rows, r, Profit), exact(rows, r, Count));
    }
    QVector<Product> kept;
    kept.reserve(t.products.size());
    for (Product& p : t.products) {
        for (int d = 1; d <= t.lastDay && !p.sold; ++d) p.sold = p.figures.soldOn(d);
        if (!p.sold && !everyProduct) continue;
        for (int d = 1; d <= t.lastDay; ++d)
            if (p.figures.soldOn(d)) t.total.add(d, p.figures.price[d], p.figures.profit[d], p.figures.count[d]);
        kept << std::move(p);
    }
    t.products = std::move(kept);
    out = std::move(t);
    return {};
}

QString DailySales::widths() {
    return QStringLiteral("0,0,0,") + QStringLiteral("80,").repeated(31) + u'0';
}

QStringList DailySales::headings(int targetYM) {
    const QDate first = firstOf(targetYM);
    QStringList h = {QStringLiteral("U_CODE"), QStringLiteral("区分"), QStringLiteral("商品名")};
    for (int d = 1; d <= 31; ++d) {
        if (d > first.daysInMonth()) {
            h << QStringLiteral("-");
            continue;
        }
        // Sunday is day 1 of the week, Saturday 7.
        const int weekday = first.addDays(d - 1).dayOfWeek() % 7 + 1;
        h << QString::number(d) + QStringLiteral("日 (") + QUBRAgetJapaneseDayName(weekday, false) + u')';
    }
    h << QStringLiteral("合計");
    return h;
}

DailySales::Grid DailySales::grid(const Table& t) {
    Grid g;
    const auto addGroup = [&g](const Figures& f, int lastDay, bool total) {
        const int r = int(g.cells.size());
        for (int i = 0; i < kRowsPerProduct; ++i) {
            g.cells << QStringList(kColumns);
            g.align << QVector<int>(kColumns, 0);
        }
        for (int d = 1; d <= 31; ++d) {
            const int c = kFirstDay + d - 1;
            if (d > lastDay) {
                for (int i = 0; i < kRowsPerProduct; ++i) g.cells[r + i][c] = QStringLiteral("-");
                continue;
            }
            // A product's day without a figure stays empty; the totals show every day.
            if (!total && !f.soldOn(d)) continue;
            g.cells[r][c] = QStringLiteral("¥") + number(f.price[d]);
            g.cells[r + 1][c] = number(f.profit[d]);
            g.cells[r + 2][c] = QStringLiteral("（") + number(f.count[d]) + QStringLiteral("）");
            for (int i = 0; i < kRowsPerProduct; ++i) g.align[r + i][c] = 3;
        }
        if (total) {
            g.cells[r][kTotal] = number(f.price[0]);
            g.cells[r + 2][kTotal] = number(f.count[0]);
        } else {
            g.cells[r][kTotal] = QStringLiteral("¥") + number(f.price[0]);
            g.cells[r + 2][kTotal] = QStringLiteral("（") + number(f.count[0]) + QStringLiteral("）");
        }
        g.cells[r + 1][kTotal] = number(f.profit[0]);
        for (int i = 0; i < kRowsPerProduct; ++i) g.align[r + i][kTotal] = 3;
        return r;
    };
    for (const Product& p : t.products) {
        const int r = addGroup(p.figures, t.lastDay, false);
        g.cells[r][0] = QString::number(p.code);
        g.cells[r][1] = p.category;
        g.cells[r][2] = p.name;
        g.align[r][0] = 3;
        g.align[r][1] = 1;
        g.align[r][2] = 1;
    }
    const int r = addGroup(t.total, t.lastDay, true);
    g.cells[r][2] = QStringLiteral("【 合計 】");
    g.align[r][2] = 3;
    return g;
}
