#include "ledger/MotoPrebuild.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "data/MSTcolumnNames.h"
#include "data/MSTmotoP.h"
#include "data/MSTshiten.h"
#include "data/SlipKindTraits.h"
#include "ledger/LedgerPastRange.h"
#include "ledger/LedgerRowWriter.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAdb.h"

namespace {
QUBRAresult selectFailed(const QString& what) {
    return QUBRAresult::failure(what, QUBRAlastErrorText());
}

// The kinds that move stock.
const auto kMovesStock = [](const SlipKindTraits& t) { return t.stock != SlipStock::None; };

// ---- The statements of the rebuild, one per step ----

// The products' lines grouped by both their own month and kind (the movement months)
// and their slip's branch, month and kind (the quantities).
QString linesOf(int products) {
    return QStringLiteral(
               "select "
               "TBLmeisai.prodU_CODE,(substr(TBLmeisai.X_Ddate,1,4)*100)+substr(TBLmeisai.X_Ddate,6,2),"
               "TBLmeisai.X_Dcat,TBLhead.X_shitenU_CODE,(substr(TBLhead.date1,1,4)*100)+substr(TBLhead.date1,"
               "6,"
               "2),TBLhead.Dcat,sum(TBLmeisai.prodCount) from TBLmeisai left join TBLhead on "
               "TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLmeisai.prodU_CODE in %1 and (%2 or %3) group by "
               "TBLmeisai.prodU_CODE,substr(TBLmeisai.X_Ddate,1,7),TBLmeisai.X_Dcat,TBLhead.X_shitenU_CODE,"
               "substr(TBLhead.date1,1,7),TBLhead.Dcat")
        .arg(QUBRAplaceholders(products), SlipKindTraits::sqlMatch(u"TBLmeisai.X_Dcat", kMovesStock),
             SlipKindTraits::sqlMatch(u"TBLhead.Dcat", kMovesStock));
}
// The products' stored rows, the product first, in key order.
QString storedRowsOf(int products) {
    return QStringLiteral(
               "select prodU_CODE,shitenU_CODE,targetYM,U_CODE,FLGbeforeRepair,beforeRepair,inNo,outNo from "
               "TBLmotoP where prodU_CODE in ") +
           QUBRAplaceholders(products) + QStringLiteral(" order by prodU_CODE,U_CODE");
}
// The products' opening stocks, the product first, in key order.
QString openingsOf(int products) {
    return QStringLiteral("select prodU_CODE,shitenU_CODE,no from TBLmotoPfirst where prodU_CODE in ") +
           QUBRAplaceholders(products) + QStringLiteral(" order by prodU_CODE,U_CODE");
}
// The product's opening stock at the branch: the lowest row counts.
const QString kOpeningAt =
    QStringLiteral("select no from TBLmotoPfirst where prodU_CODE=? and shitenU_CODE=? order by U_CODE");
// In and out of every branch and month of one product from a first month.
const QString kInOutFrom =
    QStringLiteral(
        "select TBLhead.X_shitenU_CODE,(substr(TBLhead.date1,1,4)*100)+substr(TBLhead.date1,6,2),sum(case "
        "when %1 then TBLmeisai.prodCount else 0 end),sum(case when %2 then TBLmeisai.prodCount else 0 end) "
        "from TBLmeisai join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLmeisai.prodU_CODE=? and "
        "%3 "
        "and TBLhead.date1>=? group by TBLhead.X_shitenU_CODE,substr(TBLhead.date1,1,7)")
        .arg(SlipKindTraits::sqlStock(u"TBLhead.Dcat", SlipStock::In),
             SlipKindTraits::sqlStock(u"TBLhead.Dcat", SlipStock::Out),
             SlipKindTraits::sqlMatch(u"TBLhead.Dcat", kMovesStock));
// The product's rows of months without movement of its lines.
const QString kDeleteSurplusMonths =
    QStringLiteral(
        "delete from TBLmotoP where prodU_CODE=? and not(targetYM in (select "
        "(substr(X_Ddate,1,4)*100)+substr(X_Ddate,6,2) from TBLmeisai where prodU_CODE=? and %1 group by "
        "substr(X_Ddate,1,7)))")
        .arg(SlipKindTraits::sqlMatch(u"X_Dcat", kMovesStock));
// The product's branches and months with more than one row.
const QString kDuplicatedMonths = QStringLiteral(
    "select shitenU_CODE,targetYM from TBLmotoP where prodU_CODE=? group by shitenU_CODE,targetYM having "
    "count(*)>1");
// The row of a month that stays: the corrected one, then the larger correction, then the first.
const QString kMonthKeeper = QStringLiteral(
    "select U_CODE from TBLmotoP where prodU_CODE=? and shitenU_CODE=? and targetYM=? order by "
    "FLGbeforeRepair desc,beforeRepair desc,U_CODE limit 0,1");
const QString kDeleteBesideKeeper = QStringLiteral(
    "delete from TBLmotoP where not(U_CODE=?) and prodU_CODE=? and targetYM=? and shitenU_CODE=?");
const QString kDeleteBranch = QStringLiteral("delete from TBLmotoP where prodU_CODE=? and shitenU_CODE=?");
const QString kLowestRow =
    QStringLiteral("select min(U_CODE) from TBLmotoP where prodU_CODE=? and shitenU_CODE=?");
const QString kDeleteAboveLowest =
    QStringLiteral("delete from TBLmotoP where prodU_CODE=? and shitenU_CODE=? and U_CODE>?");
// The one row of a product without movement at a branch: the opening stock, no
// correction, this month.
QVector<LedgerRowWriter::Assign> openingRowFigures() {
    QVector<LedgerRowWriter::Assign> figures;
    for (const QString& column : MSTcolumnNames(
             MSTfields<DMSTmotoP>{&DMSTmotoP::beforeCount, &DMSTmotoP::FLGbeforeRepair,
                                  &DMSTmotoP::beforeReal, &DMSTmotoP::total, &DMSTmotoP::targetYM}))
        figures.append({column, QStringLiteral("?")});
    for (const QString& zero :
         MSTcolumnNames({&DMSTmotoP::beforeRepair, &DMSTmotoP::inNo, &DMSTmotoP::outNo}))
        figures.append({zero, QStringLiteral("0")});
    return figures;
}

// The figures a rebuild writes into a month row.
const MSTfields<DMSTmotoP> kFigures = {&DMSTmotoP::beforeCount, &DMSTmotoP::beforeReal, &DMSTmotoP::inNo,
                                       &DMSTmotoP::outNo, &DMSTmotoP::total};

constexpr qint64 kLargestFigure = MotoPrebuild::kLargestFigure;

// Reads the whole quantities of a rebuild; one past what a month row holds (a sum of many
// slips) is no figure to roll on, and is kept as read past it, with the month and branch
// it belongs to, for the rebuild to stop.
struct Wholes {
    bool pastRange = false;
    qint64 pastMonth = 0, pastBranch = 0;
    qint64 operator()(const QUBRAfield& f, qint64 month, qint64 branch) {
        const double x = f.DoubleValue();
        if (!(std::fabs(x) <= double(kLargestFigure))) {
            if (!pastRange) pastMonth = month, pastBranch = branch;
            pastRange = true;
            return 0;
        }
        return qRound64(x);
    }
    QUBRAresult refusal(qint32 prodU_CODE) const {
        return LedgerPastRange::stock(prodU_CODE, pastMonth, pastBranch);
    }
};

QUBRAfield at(const QUBRArecordSet& rs, int row, int col) {
    return QUBRAfield(rs.row(row)[col], rs.localFile());
}

// The product's opening stock at the branch: the lowest row counts.
// `month`: the row it goes into.
std::optional<qint64> openingStock(qint32 prod, qint64 branch, qint64 month, Wholes& whole) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(kOpeningAt, {prod, branch});
    if (!rs.ok()) return std::nullopt;
    return rs.RecordCount() > 0 ? whole(rs.IdxField(1), month, branch) : 0;
}
}  // namespace

QUBRAresult MotoPrebuild::calcMotoP(qint32 prodU_CODE, qint32 fromYM) {
    return calcMotoP(QList<LedgerItem>{{prodU_CODE, fromYM}});
}

QUBRAresult MotoPrebuild::calcMotoP(const QList<LedgerItem>& items) {
    if (items.isEmpty()) return {};
    return LedgerStop::asUnit([&] { return rebuildBatch(items); });
}

// What the products of one batch share: the reads of all of them, the branches and
// the writer of their month rows.
class MotoPrebuild::Batch {
public:
    QUBRArecordSet lines, rows, firsts;
    QHash<qint64, QVector<int>> linesOf, rowsOf, firstsOf;
    QVector<qint64> branches;
    Wholes whole;
    LedgerRowWriter writer{
        MSTmotoP::tableSchema().table(),
        MSTcolumnNames({&DMSTmotoP::targetYM, &DMSTmotoP::prodU_CODE, &DMSTmotoP::shitenU_CODE}) +
            MSTcolumnNames(kFigures),
        MSTcolumnNames(kFigures), kLargestFigure};

    static LedgerSlice slice(const QUBRArecordSet& rs, const QHash<qint64, QVector<int>>& of, qint64 code) {
        return LedgerSlice{&rs, of.value(code)};
    }
};

QUBRAresult MotoPrebuild::rebuildBatch(const QList<LedgerItem>& items) {
    QVariantList codes;
    for (const LedgerItem& item : items) codes << item.code;
    Batch batch;
    // One pass over the products' lines gives the movement months (the lines' own kind and
    // date) and the quantities in and out per branch and month (their slip's), grouped
    // by both.
    batch.lines = QUBRA_SYS_DBsqlSelectP(linesOf(int(codes.size())), codes);
    if (!batch.lines.ok()) return selectFailed(QStringLiteral("TBLmeisai"));
    const std::optional<QVector<qint64>> branches = MSTshiten::codesInOrder();
    if (!branches) return selectFailed(QStringLiteral("TBLshiten"));
    batch.branches = *branches;
    batch.rows = QUBRA_SYS_DBsqlSelectP(storedRowsOf(int(codes.size())), codes);
    if (!batch.rows.ok()) return selectFailed(QStringLiteral("TBLmotoP"));
    batch.firsts = QUBRA_SYS_DBsqlSelectP(openingsOf(int(codes.size())), codes);
    if (!batch.firsts.ok()) return selectFailed(QStringLiteral("TBLmotoPfirst"));
    batch.linesOf = batch.lines.rowsByKey();
    batch.rowsOf = batch.rows.rowsByKey();
    batch.firstsOf = batch.firsts.rowsByKey();
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0 && stop_.betweenCodes) stop_.betweenCodes();
        if (QUBRAresult done = rebuildOne(batch, items[i]); done.failed()) return done;
    }
    return batch.writer.flush();
}

QUBRAresult MotoPrebuild::rebuildOne(Batch& batch, const LedgerItem& item) {
    const qint32 prodU_CODE = item.code;
    const LedgerSlice lines = batch.slice(batch.lines, batch.linesOf, prodU_CODE);
    QSet<qint64> movementMonths;
    InOut summed;
    QMap<std::tuple<qint64, qint64, qint64>, int> parts;
    const qint64 firstSummed = std::max(item.fromYM, 190101);
    for (int i = 0; i < lines.size(); ++i) {
        const qint64 kind = lines.at(i, 1).IntegerValue(), slipKind = lines.at(i, 4).IntegerValue();
        const auto stockOf = [](qint64 k) { return SlipKindTraits::of(SlipKind(k)).stock; };
        if (stockOf(kind) != SlipStock::None) movementMonths.insert(lines.at(i, 0).IntegerValue());
        const qint64 branch = lines.at(i, 2).IntegerValue(), month = lines.at(i, 3).IntegerValue();
        const SlipStock way = stockOf(slipKind);
        if (way == SlipStock::None || month < firstSummed) continue;
        ++parts[{branch, month, slipKind}];
        (way == SlipStock::In ? summed[{branch, month}].first : summed[{branch, month}].second) =
            batch.whole(lines.at(i, 5), month, branch);
    }
    if (batch.whole.pastRange) return batch.whole.refusal(prodU_CODE);
    if (movementMonths.isEmpty()) return calcMotoP01(prodU_CODE);
    // A slip month whose lines differ in date or kind was summed in parts: summed whole instead.
    bool unsplit = true;
    for (int n : parts) unsplit = unsplit && n == 1;
    QList<qint64> months = movementMonths.values();
    std::sort(months.begin(), months.end());
    LedgerSlice rows = batch.slice(batch.rows, batch.rowsOf, prodU_CODE);

    // The clean-up statements run only when the rows read show something for them to do.
    QSet<qint64> listed;
    for (const qint64 branch : batch.branches) listed.insert(branch);
    QMap<std::pair<qint64, qint64>, int> perMonth;
    bool surplus = false, duplicates = false;
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 branch = rows.at(i, 0).IntegerValue(), month = rows.at(i, 1).IntegerValue();
        surplus = surplus || !movementMonths.contains(month);
        duplicates = duplicates || (listed.contains(branch) && ++perMonth[{branch, month}] > 1);
    }
    if (!surplus && !duplicates) return calcMotoP02(batch, item, months, rows, unsplit ? &summed : nullptr);
    QUBRAresult done;
    if (surplus) {
        done = QUBRA_SYS_DBsqlExecuteP(kDeleteSurplusMonths, {prodU_CODE, prodU_CODE});
        if (done.failed()) return done;
    }
    // The months of every branch at once; a branch that is not listed keeps its rows.
    const QUBRArecordSet dup = QUBRA_SYS_DBsqlSelectP(kDuplicatedMonths, {prodU_CODE});
    if (!dup.ok()) return selectFailed(QStringLiteral("TBLmotoP"));
    for (int i = 0; i < dup.RecordCount(); ++i) {
        const qint64 branch = at(dup, i, 0).IntegerValue();
        const qint64 month = at(dup, i, 1).IntegerValue();
        if (!listed.contains(branch)) continue;
        const QUBRArecordSet keeper = QUBRA_SYS_DBsqlSelectP(kMonthKeeper, {prodU_CODE, branch, month});
        if (!keeper.ok()) return selectFailed(QStringLiteral("TBLmotoP"));
        if (keeper.RecordCount() < 1) continue;
        done = QUBRA_SYS_DBsqlExecuteP(kDeleteBesideKeeper,
                                       {keeper.IdxField(1).IntegerValue(), prodU_CODE, month, branch});
        if (done.failed()) return done;
    }
    const QUBRArecordSet left = QUBRA_SYS_DBsqlSelectP(storedRowsOf(1), {prodU_CODE});
    if (!left.ok()) return selectFailed(QStringLiteral("TBLmotoP"));
    rows = LedgerSlice::whole(left);
    return calcMotoP02(batch, item, months, rows, unsplit ? &summed : nullptr);
}

QUBRAresult MotoPrebuild::calcMotoP01(qint32 prodU_CODE) {
    const std::optional<QVector<qint64>> branches = MSTshiten::codesInOrder();
    if (!branches) return selectFailed(QStringLiteral("TBLshiten"));
    MSTmotoP table;
    const QDate today = QUBRAtoday();
    for (const qint64 branch : *branches) {
        Wholes whole;
        const std::optional<qint64> stock =
            openingStock(prodU_CODE, branch, today.year() * 100 + today.month(), whole);
        if (!stock) return selectFailed(QStringLiteral("TBLmotoPfirst"));
        if (whole.pastRange) return whole.refusal(prodU_CODE);
        QUBRAresult done;
        if (*stock == 0) {
            done = QUBRA_SYS_DBsqlExecuteP(kDeleteBranch, {prodU_CODE, branch});
            if (done.failed()) return done;
            continue;
        }
        const QUBRArecordSet low = QUBRA_SYS_DBsqlSelectP(kLowestRow, {prodU_CODE, branch});
        if (!low.ok()) return selectFailed(QStringLiteral("TBLmotoP"));
        const qint64 lowest = low.RecordCount() > 0 ? low.IdxField(1).IntegerValue() : 0;
        if (lowest < 1)
            done = table.insertDataP(
                MSTcolumnNames({&DMSTmotoP::prodU_CODE, &DMSTmotoP::shitenU_CODE}).join(u','),
                {prodU_CODE, branch});
        else
            done = QUBRA_SYS_DBsqlExecuteP(kDeleteAboveLowest, {prodU_CODE, branch, lowest});
        if (done.failed()) return done;
        const QVariantList values{*stock, false, *stock, *stock, today.year() * 100 + today.month()};
        // A row already as it is to be keeps its stamp: the lists elsewhere find changed rows by it.
        if (lowest >= 1) {
            const std::optional<bool> holds = LedgerRowWriter::rowHolds(
                MSTmotoP::tableSchema().table(), QStringLiteral("prodU_CODE=? and shitenU_CODE=?"),
                {prodU_CODE, branch}, openingRowFigures(), values);
            if (!holds) return selectFailed(QStringLiteral("TBLmotoP"));
            if (*holds) continue;
        }
        done = table.updateDataP(LedgerRowWriter::setClause(openingRowFigures()),
                                 QStringLiteral("prodU_CODE=? and shitenU_CODE=?"),
                                 QVariantList(values) << prodU_CODE << branch);
        if (done.failed()) return done;
    }
    return {};
}

QUBRAresult MotoPrebuild::calcMotoP02(Batch& batch, const LedgerItem& item, const QList<qint64>& months,
                                      const LedgerSlice& rows, const InOut* summed) {
    const qint32 prodU_CODE = item.code, fromYM = item.fromYM;
    Wholes& whole = batch.whole;
    InOut inOut;
    if (summed) {
        inOut = *summed;
    } else {
        // In and out of every branch and month from the first month to re-sum, in one statement.
        const QUBRArecordSet moves =
            QUBRA_SYS_DBsqlSelectP(kInOutFrom, {prodU_CODE, LedgerMonth::firstDay(std::max(fromYM, 190101))});
        if (!moves.ok()) return selectFailed(QStringLiteral("TBLhead"));
        for (int i = 0; i < moves.RecordCount(); ++i) {
            const qint64 month = at(moves, i, 1).IntegerValue();
            const qint64 branch = at(moves, i, 0).IntegerValue();
            inOut[{branch, month}] = {whole(at(moves, i, 2), month, branch),
                                      whole(at(moves, i, 3), month, branch)};
        }
    }
    const LedgerSlice firsts = batch.slice(batch.firsts, batch.firstsOf, prodU_CODE);
    QMap<qint64, qint64> opening;  // the lowest row of a branch counts
    for (int i = firsts.size() - 1; i >= 0; --i)
        opening[firsts.at(i, 0).IntegerValue()] =
            whole(firsts.at(i, 1), months.first(), firsts.at(i, 0).IntegerValue());
    if (whole.pastRange) return whole.refusal(prodU_CODE);
    QMap<std::pair<qint64, qint64>, int> rowOf;  // of several rows of a month the lowest counts
    for (int i = rows.size() - 1; i >= 0; --i)
        rowOf[{rows.at(i, 0).IntegerValue(), rows.at(i, 1).IntegerValue()}] = i;

    // Rows that exist are rewritten, missing ones created with their figures; of the
    // stored row beforeRepair is not written back: a correction typed in meanwhile stays.
    LedgerRowWriter& writer = batch.writer;
    for (const qint64 branch : batch.branches) {
        qint64 carried = opening.value(branch, 0);
        for (const qint64 month : months) {
            const auto found = rowOf.constFind({branch, month});
            const bool stored = found != rowOf.constEnd();
            // A new row has no stored movements and no correction.
            qint64 in = stored ? whole(rows.at(*found, 5), month, branch) : 0,
                   out = stored ? whole(rows.at(*found, 6), month, branch) : 0;
            if (month >= fromYM) {
                const std::pair<qint64, qint64> summed = inOut.value({branch, month}, {0, 0});
                in = summed.first;
                out = summed.second;
            }
            const qint64 used = stored && rows.at(*found, 3).BooleanValue()
                                    ? whole(rows.at(*found, 4), month, branch)
                                    : carried;
            if (whole.pastRange) return whole.refusal(prodU_CODE);
            const qint64 total = used + in - out;
            if (!LedgerRowWriter::holdsFigures({carried, used, in, out, total}, kLargestFigure))
                return LedgerPastRange::stock(prodU_CODE, month, branch);
            const QUBRAresult queued =
                stored ? writer.update(rows.at(*found, 2).IntegerValue(), {carried, used, in, out, total})
                       : writer.insert({month, prodU_CODE, branch, carried, used, in, out, total});
            if (queued.failed()) return queued;
            carried = total;
            if (QUBRAresult stop = stop_.check(); stop.failed()) return stop;
        }
    }
    return {};
}
