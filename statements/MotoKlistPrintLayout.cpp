/*
 * Prints the month's ledger list for one side and closing basis. exec reads the rows, stops if
 * there are none and hands a layout to the print run. One column declaration per group drives both
 * the select list and the printed columns, and further carried columns feed the closing day and
 * the carried-over balance without being printed. rows fills that balance after the read, so a
 * table for this layout should come from there or have the column filled by hand.
 */
#include "statements/MotoKlistPrintLayout.h"

#include "data/TableObjects.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAprintRun.h"

const QString MotoKlistPrintLayout::kSetupKey = QStringLiteral("LISTA4");

namespace {

using C = QUBRAcolumn;

// Positions of the carried columns, which follow the printed ones. The order here must match the
// C::carried entries in make(), or the closing day and balance are taken from the wrong cells.
enum Carried { LimitDay = MotoKlistPrintLayout::Final + 1, Flag, Stored, Repair };

C amount(QStringView name, const QString& heading, const QString& source = {}) {
    C c = C::shown(name, heading).amount(QUBRAformat::kWhole).counted();
    // A column without a source, as `before` is, gets its value after the read.
    if (!source.isEmpty()) c.from(source);
    return c;
}

QUBRAquery make(MotoKgroup g) {
    const auto m = [](const QString& column) { return QStringLiteral("m.") + column; };
    return QUBRAquery({
        C::shown(u"closing", u"締").aligned(3).computed([](const QUBRAresultRow& row) {
            const qint64 day = row[LimitDay].toLongLong();
            // Day 27 prints as 27; 28 to 31 print as 末, the end of the month.
            return day > 27 ? QStringLiteral("末") : QString::number(day);
        }),
        C::shown(u"shortName", u"取引先").from(u"c.shortName"),
        amount(u"before", QStringLiteral("前月残")),
        amount(u"received", g.salesSide ? QStringLiteral("入金") : QStringLiteral("支払"), m(g.received())),
        amount(u"balance", QStringLiteral("残高"), m(g.balance())),
        amount(u"sold", g.salesSide ? QStringLiteral("売上") : QStringLiteral("仕入"), m(g.sold())),
        amount(u"tax", QStringLiteral("消費税"), m(g.tax())),
        amount(u"final", QStringLiteral("当月請求"), m(g.finalBalance())),
        C::carried(u"limitDay").from(QStringLiteral("c.") + g.closingDay()).whole(),
        C::carried(u"flag").from(m(g.repairFlag())).flag(),
        C::carried(u"stored").from(m(g.before())).amount(QUBRAformat::kWhole),
        C::carried(u"repair").from(m(g.repair())).amount(QUBRAformat::kWhole),
    });
}

int index(MotoKgroup g) {
    // Gives 0 and 1 for sales by closing day and by calendar month, 2 and 3 for purchases; the
    // array in query() must keep this order.
    return (g.salesSide ? 0 : 2) + (g.closingDayBasis ? 0 : 1);
}

// The counterparts' short names, as the customer master keeps them.
const QUBRAlistSheet kDeclared{
    QStringLiteral("売上台帳一覧"), [](const QUBRAlistSheet::Specimen& s) {
        const MotoKgroup group{true, true};
        QUBRAresultTable t = MotoKlistPrintLayout::query(group).empty();
        for (int i = 0; i < s.lines; ++i) {
            QUBRAresultRow row(t.columns().size());
            row[MotoKlistPrintLayout::Name] = QStringLiteral("サンプル商事");
            // Prints as 末 through the computed closing column.
            row[LimitDay] = qint64(31);
            for (int c = MotoKlistPrintLayout::Before; c <= MotoKlistPrintLayout::Final; ++c)
                row[c] = QVariant::fromValue(s.figureOf(i + c));
            t.appendRow(row);
        }
        // Fixed month and print date, so the specimen doesn't change with the day it is made.
        return std::make_unique<MotoKlistPrintLayout>(std::move(t), group, 202405, QDate(2024, 6, 1));
    }};

}  // namespace

const QUBRAquery& MotoKlistPrintLayout::query(MotoKgroup group) {
    // Built once, on the first call, and kept, so the returned reference stays valid.
    static const QUBRAquery queries[4] = {make({true, true}), make({true, false}), make({false, true}),
                                          make({false, false})};
    return queries[index(group)];
}

QString MotoKlistPrintLayout::title(MotoKgroup g) {
    return (g.salesSide ? QStringLiteral("売上") : QStringLiteral("仕入")) +
           (g.closingDayBasis ? QStringLiteral("台帳") : QStringLiteral("元帳")) + QStringLiteral("一覧");
}

QUBRAstatement MotoKlistPrintLayout::statement(MotoKgroup g, int targetYM) {
    // A row is left out only when all seven figures are 0; one with nothing but a carried-over
    // balance still prints. The stored correction counts here even when its flag is off.
    QStringList zero;
    for (const QString& c :
         {g.before(), g.repair(), g.received(), g.balance(), g.sold(), g.tax(), g.finalBalance()})
        zero << QStringLiteral("m.") + c + QStringLiteral("=0");
    return {QStringLiteral("select ") + query(g).selectList() +
                QStringLiteral(
                    " from TBLmotoK m join TBLcust c on m.custU_CODE=c.U_CODE where m.targetYM=? and (c.") +
                g.sideFlag() + QStringLiteral(" is true) and not(") + zero.join(QStringLiteral(" and ")) +
                QStringLiteral(") order by c.") + g.closingDay() +
                QStringLiteral(",c.yomikana,c.U_CODE,m.U_CODE"),
            {targetYM}};
}

QUBRAresultTable MotoKlistPrintLayout::rows(MotoKgroup group, int targetYM) {
    // With 1000 stored and a correction of 800, the row shows 800 if the flag is set and 1000 if
    // not.
    return query(group).run(statement(group, targetYM), [](QUBRAresultRow& row) {
        // The carried-over balance as the month works with it.
        row[Before] = row[row[Flag].toBool() ? Repair : Stored];
    });
}

MotoKlistPrintLayout::MotoKlistPrintLayout(const QUBRAresultTable& rows, MotoKgroup group, int targetYM,
                                           QDate printDate)
    : QUBRAlistPrintLayout(kDeclared, rows, lista4Month(title(group), targetYM, printDate, false)) {}

// Takes over a table the caller no longer needs, as the specimen does; exec passes its const table
// to the other constructor.
MotoKlistPrintLayout::MotoKlistPrintLayout(QUBRAresultTable&& rows, MotoKgroup group, int targetYM,
                                           QDate printDate)
    : QUBRAlistPrintLayout(kDeclared, std::move(rows),
                           lista4Month(title(group), targetYM, printDate, false)) {}

QVector<QUBRAtablePrinter::Placed> MotoKlistPrintLayout::columns(QUBRAgraphics& g, int) const {
    // Column stops from the width: 5% for the closing day, 17% for the name, 13% for each amount.
    const double U = g.Width() - 20;
    const double shares[8] = {0.05, 0.17, 0.13, 0.13, 0.13, 0.13, 0.13, 0.13};
    int x[9] = {10};
    // Each stop starts from the rounded one before it. A width of 560 gives U = 540 and stops at
    // 10, 37, 128, 198, 268, 338, 408, 478 and 548; the fractions cut off leave the last one 2
    // short of 550.
    for (int i = 0; i < 8; ++i) x[i + 1] = int(x[i] + U * shares[i]);
    QVector<QUBRAtablePrinter::Placed> placed;
    for (int i = 0; i < 8; ++i) {
        // The closing day ends 5 points before the name; the name is cut where the amounts begin.
        const double right = i == 0 ? x[1] - 5 : x[i + 1];
        // Left edge and width: with those stops the closing day gets 10 and 22. Names are taken by
        // index, so the shares must follow the order of the printed columns in make().
        placed.append({table().columns()[i].name, double(x[i]), right - x[i]});
    }
    return placed;
}

QUBRAtablePrinter::Style MotoKlistPrintLayout::style() const {
    return lista4Style();
}

bool MotoKlistPrintLayout::exec(MotoKgroup group, int targetYM) {
    const QUBRAresultTable table = rows(group, targetYM);
    // An empty month returns false before a layout is built or the print run begins.
    if (table.rowCount() == 0) return false;
    MotoKlistPrintLayout layout(table, group, targetYM, QUBRAtoday());
    const QUBRAprintRun run{.setupKey = kSetupKey,
                            .store = Tables().MSTprinterList.get(),
                            .load = {},
                            .confirm = {},
                            .count = {}};
    return run.exec(layout);
}
