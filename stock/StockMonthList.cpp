/*
 * Builds a product's month-by-month stock list for one branch and works out whether a
 * hand-corrected opening stock can stand. load reads the stored rows oldest first and the cost
 * price; build rolls them forward, carrying the closing stock into months without a row, and
 * returns the list newest first. In StockCorrection, firstPastRange rolls an entry through that
 * list towards index 0, and check turns a month past the range into a refusal. write tests the
 * entry's own range but not the later months, which are left to check.
 */
#include "stock/StockMonthList.h"

#include <QDate>

#include "data/MSTmotoP.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "controls/LedgerWindowFrame.h"
#include "ledger/LedgerMonthWalk.h"
#include "ledger/LedgerPastRange.h"
#include "ledger/LedgerRowWriter.h"
#include "ledger/MotoPrebuild.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAoutcome.h"
#include "lib/QUBRAtext.h"

namespace {

// A closing stock at the cost price, in whole yen.
QUBRAcurrency stockValue(qint64 total, QUBRAcurrency price) {
    return QUBRAcurrency::fromWhole(QUBRAroundByCode(QUBRAcurrency::fromWhole(total) * price, 0));
}

}  // namespace

int StockMonthList::limitMonth() {
    return LedgerMonthWalk::limitMonth();
}

QVector<StockMonthList::Stored> StockMonthList::stored(qint32 prodU_CODE, qint32 shitenU_CODE) {
    // U_CODE as the second sort key puts the lowest code first among rows of one month, the same
    // row that month() picks.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select U_CODE,targetYM,beforeCount,FLGbeforeRepair,beforeRepair,inNo,outNo,total "
                       "from TBLmotoP where prodU_CODE=? and shitenU_CODE=? order by targetYM,U_CODE"),
        {prodU_CODE, shitenU_CODE});
    QVector<Stored> out;
    out.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const auto& r = rs.row(i);
        const auto f = [&](int c) { return QUBRAfield(r.value(c), rs.localFile()); };
        // The brace list fills Stored by position, so the select's columns, these indexes and the
        // struct's members must stay in one order.
        out.append({qint32(f(0).IntegerValue()), f(1).IntegerValue(), f(2).IntegerValue(),
                    f(3).BooleanValue(), f(4).IntegerValue(), f(5).IntegerValue(), f(6).IntegerValue(),
                    f(7).IntegerValue()});
    }
    return out;
}

QUBRAcurrency StockMonthList::price(qint32 prodU_CODE) {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select Sprice from TBLprod where U_CODE=?"), {prodU_CODE});
    // No product row, or more than one, gives a default amount instead of a price.
    if (rs.RecordCount() != 1) return {};
    return QUBRAcurrency::fromDouble(rs.IdxField(1).DoubleValue());
}

QVector<StockMonthList::Row> StockMonthList::build(const QVector<Stored>& rows, QUBRAcurrency price,
                                                   int limitYM) {
    QVector<qint64> keys;
    keys.reserve(rows.size());
    for (const Stored& s : rows) keys.append(s.targetYM);
    QVector<Row> out;
    qint64 carried = 0;
    // The slots come oldest first, which the carrying relies on; stored is an index into rows, or
    // negative for a month without a row.
    for (const LedgerMonthWalk::Slot& m : LedgerMonthWalk::walk(keys, limitYM)) {
        Row row;
        row.year = m.key / 100;
        row.month = m.key % 100;
        if (m.stored >= 0) {
            const Stored& own = rows[m.stored];
            row.U_CODE = own.U_CODE;
            row.before = own.beforeCount;
            row.repaired = own.FLGbeforeRepair;
            row.repair = own.beforeRepair;
            row.inNo = own.inNo;
            row.outNo = own.outNo;
            row.total = own.total;
        } else {
            // With closing stocks of 12 in 202403 and 9 in 202405, the month 202404 shows 12 as
            // both before and total, and 202405 then takes its own figures.
            row.before = carried;
            row.total = carried;
        }
        carried = row.total;
        row.value = stockValue(row.total, price);
        // Prepending turns the oldest-first walk into the newest-first list that firstPastRange
        // expects.
        out.prepend(row);
    }
    return out;
}

QVector<StockMonthList::Row> StockMonthList::load(qint32 prodU_CODE, qint32 shitenU_CODE) {
    return build(stored(prodU_CODE, shitenU_CODE), price(prodU_CODE), limitMonth());
}

std::optional<StockMonthList::Row> StockMonthList::month(qint32 prodU_CODE, qint32 shitenU_CODE,
                                                         qint32 targetYM) {
    // Taking the last row up to the target finds, in one read, either the month's own row or the
    // earlier one to carry from.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select U_CODE,targetYM,beforeCount,FLGbeforeRepair,beforeRepair,inNo,outNo,total "
            "from TBLmotoP where prodU_CODE=? and shitenU_CODE=? and targetYM<=? order by targetYM "
            "desc,U_CODE limit 1"),
        {prodU_CODE, shitenU_CODE, targetYM});
    if (rs.RecordCount() < 1) return std::nullopt;
    const auto f = [&](int c) { return QUBRAfield(rs.row(0).value(c), rs.localFile()); };
    Row row;
    // Asked for 202405 when the latest row is 202403 closing on 12, the result is year 2024, month
    // 5, before and total 12, and U_CODE 0.
    row.year = targetYM / 100;
    row.month = targetYM % 100;
    row.total = f(7).IntegerValue();
    if (f(1).IntegerValue() == targetYM) {
        row.U_CODE = qint32(f(0).IntegerValue());
        row.before = f(2).IntegerValue();
        row.repaired = f(3).BooleanValue();
        row.repair = f(4).IntegerValue();
        row.inNo = f(5).IntegerValue();
        row.outNo = f(6).IntegerValue();
    } else {
        row.before = row.total;
    }
    row.value = stockValue(row.total, price(prodU_CODE));
    return row;
}

namespace {

constexpr qint64 kLargestStock = MotoPrebuild::kLargestFigure;

bool holdsStock(std::optional<qint64> entered) {
    // A blank entry passes, as it stands for removing the correction.
    return !entered || (*entered >= -kLargestStock && *entered <= kLargestStock);
}

}  // namespace

QUBRAresult StockCorrection::write(qint32 ledgerU_CODE, qint32 prodU_CODE, std::optional<qint64> entered,
                                   qint64 carried) {
    if (!holdsStock(entered)) return QUBRArefusal(refusalWord());
    DMSTmotoP rec;
    rec.U_CODE = ledgerU_CODE;
    // With 10 carried, an entry of 12 stores true, 12 and 12; an entry of 10, or a blank one,
    // stores false, 0 and 10.
    if (!entered || *entered == carried) {
        rec.FLGbeforeRepair = false;
        rec.beforeRepair = 0;
        rec.beforeReal = qint32(carried);
    } else {
        rec.FLGbeforeRepair = true;
        rec.beforeRepair = qint32(*entered);
        rec.beforeReal = qint32(*entered);
    }
    QUBRAresult r = MSTmotoP().updateRecord(
        rec, {&DMSTmotoP::FLGbeforeRepair, &DMSTmotoP::beforeRepair, &DMSTmotoP::beforeReal});
    // The product is marked even after a failed write, so the ledger is rebuilt from what is stored.
    r &= MSTprod().LIBsetUpdateDate(prodU_CODE, QStringLiteral("1901-01-01"));
    return r;
}

qint64 StockCorrection::firstPastRange(const QVector<StockMonthList::Row>& months, int row,
                                       std::optional<qint64> entered) {
    // A row outside the list gives 0, the same answer as when no month passes the range.
    if (row < 0 || row >= months.size()) return 0;
    qint64 carried = months[row].before;
    // Newest first: the later months stand above the corrected one.
    for (int i = row; i >= 0; --i) {
        const StockMonthList::Row& m = months[i];
        // The entry applies to the chosen month; a later month with its own correction starts
        // again from that figure, so the entry's effect on the totals ends there. With 10 carried,
        // 15 entered, 3 in and 4 out, the total is 14, which the next month carries.
        const qint64 used = i == row ? entered.value_or(carried) : m.repaired ? m.repair : carried;
        const qint64 total = used + m.inNo - m.outNo;
        // A month without a row of its own carries the stock; the rebuild writes no row for it.
        if (m.U_CODE != 0 &&
            !LedgerRowWriter::holdsFigures({carried, used, m.inNo, m.outNo, total}, kLargestStock))
            return m.year * 100 + m.month;
        carried = total;
    }
    return 0;
}

QUBRAresult StockCorrection::check(const QVector<StockMonthList::Row>& months, int row, qint32 prodU_CODE,
                                   qint32 shitenU_CODE, std::optional<qint64> entered) {
    // Tested before the roll, so an entry too large by itself gets the plain range text rather
    // than one naming a month.
    if (!holdsStock(entered)) return QUBRArefusal(refusalWord());
    const qint64 past = firstPastRange(months, row, entered);
    if (past == 0) return {};
    return QUBRArefusal(QStringLiteral("訂正数が大きすぎます。\n") +
                        LedgerPastRange::stock(prodU_CODE, past, shitenU_CODE).message());
}

QString StockCorrection::refusalWord() {
    return QUBRAformat::pastRangeWord(QStringLiteral("訂正数"), -kLargestStock, kLargestStock);
}

QString StockCorrection::notWholeWord() {
    return LedgerWindowFrame::notWholeWord(QStringLiteral("訂正数"), -kLargestStock, kLargestStock);
}

QString StockMonthList::heading(qint32 prodU_CODE, qint32 shitenU_CODE) {
    const std::optional<DMSTprod> prod = MSTprod().recordOf(prodU_CODE);
    const std::optional<DMSTshiten> branch = MSTshiten().recordOf(shitenU_CODE);
    // Both rows must be there: a missing one is never read.
    if (!prod || !branch) return QStringLiteral("※※ データ異常 ※※");
    return QStringLiteral("（") + branch->Name + QStringLiteral("）") + prod->Name;
}
