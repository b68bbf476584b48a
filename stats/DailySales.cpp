/*
 * Builds a month's sales list with a column per day and several rows per product, and answers what
 * each cell shows. load() runs the grouped select from sums(), gathers the days of each product
 * into its Figures, drops products without sales unless all are wanted, and adds up the totals.
 * cellText() and cellAlignment() both ask cellAt() what a cell holds, so text and alignment always
 * agree. In every Figures, index 0 is the month and 1 upwards are the days.
 */
#include "stats/DailySales.h"

#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAmonthColumns.h"

namespace {

using C = QUBRAcolumn;

// Holds the month to 1 to 12, so 202413 gives 1 December 2024 and QDate never gets a month out of
// range.
QDate firstOf(int targetYM) {
    return QDate(targetYM / 100, qBound(1, targetYM % 100, 12), 1);
}

QString number(QUBRAcurrency v) {
    static const QUBRAnumberFormat figure(QUBRAformat::kWhole);
    return figure.apply(v);
}

// A product listed without any lines has null sums, which count as zero.
QUBRAcurrency exact(const QVariant& v) {
    return v.isNull() ? QUBRAcurrency() : v.value<QUBRAcurrency>();
}

// What a cell of the list holds: a product's key, category or name, a figure, "-" past
// the month's end, or nothing.
struct Cell {
    enum What { Empty, Key, Category, Name, TotalCaption, Dash, Figure } what = Empty;
    const DailySales::Product* product = nullptr;  // none in the total rows
    QUBRAcurrency value;
    int line = 0;  // 0 amount, 1 gross profit, 2 quantity
    bool month = false;
};

Cell cellAt(const DailySales::Table& t, int row, int column) {
    Cell cell;
    const int group = row / DailySales::kRowsPerProduct;
    if (row < 0 || group > t.products.size() || column < 0 || column >= DailySales::kColumns) return cell;
    cell.line = row % DailySales::kRowsPerProduct;
    cell.product = group < t.products.size() ? &t.products[group] : nullptr;
    if (column < DailySales::kFirstDay) {
        // Key, category, name and caption stand on the first row of a group only; the rows beneath
        // them stay empty.
        if (cell.line != 0) return cell;
        if (!cell.product) {
            if (column == 2) cell.what = Cell::TotalCaption;
        } else {
            cell.what = column == 0 ? Cell::Key : column == 1 ? Cell::Category : Cell::Name;
        }
        return cell;
    }
    // With no product the cell belongs to the totals. The same index then picks a day or, left at
    // 0, the month.
    const DailySales::Figures& f = cell.product ? cell.product->figures : t.total;
    int index = 0;  // the month
    cell.month = column == DailySales::kTotal;
    if (!cell.month) {
        index = column - DailySales::kFirstDay + 1;
        // There are always 31 day columns, so in a month of 30 days the last one shows a dash in
        // every row, the totals included.
        if (index > t.lastDay) {
            cell.what = Cell::Dash;
            return cell;
        }
        // A product's day without a figure stays empty; the totals show every day.
        if (cell.product && !f.soldOn(index)) return cell;
    }
    cell.what = Cell::Figure;
    cell.value = cell.line == 0 ? f.price[index] : cell.line == 1 ? f.profit[index] : f.count[index];
    return cell;
}

}  // namespace

// Books the figures twice, under the day and under index 0, so the month's sum is kept up with
// each call. The day must be 1 or more; a 0 would add the figures to the month twice.
void DailySales::Figures::add(int day, QUBRAcurrency p, QUBRAcurrency g, QUBRAcurrency q) {
    for (int i : {0, day}) {
        price[i] += p;
        profit[i] += g;
        count[i] += q;
    }
}

// Any one figure other than zero is enough, so a day with a quantity but no amount counts as sold.
// A day whose three sums are all zero does not, even if it had lines.
bool DailySales::Figures::soldOn(int day) const {
    const QUBRAcurrency zero;
    return price[day] != zero || profit[day] != zero || count[day] != zero;
}

SlipSums DailySales::sums(int targetYM, int category, bool everyProduct) {
    const QDate first = firstOf(targetYM);
    SlipSums s(SlipSumRows::Lines, [](const SlipKindTraits& t) { return t.kind == SlipKind::Sale; });
    // The master is the product table, which lets products without a sale appear when everyProduct
    // is set. The period ends at the first day of the next month.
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
    // A category of 0 or less means all categories.
    if (category > 0) s.whereMaster(u"TBLprod.PcatU_CODE=?", {category});
    if (!everyProduct) s.withRowsOnly();
    return s;
}

QUBRAresult DailySales::load(int targetYM, bool everyProduct, int category, Table& out) {
    const SlipSums s = sums(targetYM, category, everyProduct);
    Table t;
    t.targetYM = targetYM;
    t.category = category;
    t.lastDay = firstOf(targetYM).daysInMonth();
    // These positions follow the order in which sums() declares its columns: the three of the
    // master, the day, then the three measures. Both must be changed together.
    enum { Code, Category, Name, Day, Price, Profit, Count };
    // The grouped rows are read as they come, into the products' figures.
    const bool ok = s.each([&t](QUBRAresultRow& row) {
        // A new product begins whenever the code differs from that of the last one, so no search
        // is needed.
        const int code = int(row[Code].toLongLong());
        // A product's days follow one another: they share every order term.
        if (t.products.isEmpty() || t.products.last().code != code) {
            Product p;
            p.code = code;
            p.category = row[Category].toString();
            p.name = row[Name].toString();
            t.products << std::move(p);
        }
        // A product without lines has no day.
        const int d = int(row[Day].toLongLong() % 100);
        if (d < 1 || d > t.lastDay) return;
        t.products.last().figures.add(d, exact(row[Price]), exact(row[Profit]), exact(row[Count]));
    });
    if (!ok)
        return QUBRAresult::failure(s.statement().sql, QUBRAlastErrorText(), !QUBRAdbFLGnoErrorOccured());
    QVector<Product> kept;
    kept.reserve(t.products.size());
    for (Product& p : t.products) {
        // Looks at the days and not at the month's sum: 500 on one day and -500 on another still
        // make the product sold. The loop stops at the first such day.
        for (int d = 1; d <= t.lastDay && !p.sold; ++d) p.sold = p.figures.soldOn(d);
        if (!p.sold && !everyProduct) continue;
        for (int d = 1; d <= t.lastDay; ++d)
            if (p.figures.soldOn(d)) t.total.add(d, p.figures.price[d], p.figures.profit[d], p.figures.count[d]);
        // The move comes last because it gives up p, whose figures the loop above still reads.
        kept << std::move(p);
    }
    t.products = std::move(kept);
    // The caller's table is replaced only here, so a failed select leaves it untouched.
    out = std::move(t);
    return {};
}

QString DailySales::widths() {
    // Gives 35 widths: three of 0 for key, category and name, 31 of 80 for the days, and a 0 for
    // the total. The number does not depend on the month and must match headings().
    return QStringLiteral("0,0,0,") + QStringLiteral("80,").repeated(31) + u'0';
}

QStringList DailySales::headings(int targetYM) {
    const QDate first = firstOf(targetYM);
    QStringList h = {QStringLiteral("U_CODE"), QStringLiteral("区分"), QStringLiteral("商品名")};
    // Days past the month's end still get a heading, "-", so that there are 35 headings in any
    // month.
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

QString DailySales::cellText(const Table& t, int row, int column) {
    const Cell cell = cellAt(t, row, column);
    switch (cell.what) {
        case Cell::Empty:
            return {};
        case Cell::Key:
            // A product is present whenever cellAt() answers Key, Category or Name, so the pointer
            // needs no check in these cases.
            return QString::number(cell.product->code);
        case Cell::Category:
            return cell.product->category;
        case Cell::Name:
            return cell.product->name;
        case Cell::TotalCaption:
            return QStringLiteral("【 合計 】");
        case Cell::Dash:
            return QStringLiteral("-");
        case Cell::Figure:
            break;
    }
    // The month's grand totals are written bare.
    if (cell.month && !cell.product) return number(cell.value);
    // For a figure of 500 the amount reads "¥500", the gross profit "500" and the quantity
    // "（500）". The totals of single days are written this way too.
    if (cell.line == 0) return QStringLiteral("¥") + number(cell.value);
    if (cell.line == 2) return QStringLiteral("（") + number(cell.value) + QStringLiteral("）");
    return number(cell.value);
}

// The total caption shares the alignment of the figures and not that of the names in whose column
// it stands. Empty cells and dashes fall through to 0.
int DailySales::cellAlignment(const Table& t, int row, int column) {
    switch (cellAt(t, row, column).what) {
        case Cell::Category:
        case Cell::Name:
            return 1;
        case Cell::Key:
        case Cell::TotalCaption:
        case Cell::Figure:
            return 3;
        case Cell::Empty:
        case Cell::Dash:
            break;
    }
    return 0;
}
