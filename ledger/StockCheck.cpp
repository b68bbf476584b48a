/*
 * Rebuilds the stock ledger while the user waits, one product after another, carrying each month's
 * closing stock into the next. A run first reads the server clock and the settings row, turns away
 * if a live claim is there, clears orphaned rows, and takes the claim itself when it covers the
 * whole product list. Each product is then rebuilt in two phases: its movements, openings and
 * stored rows are read into maps, then every branch is walked month by month and its rows written.
 * A mark is cleared only after its product succeeded, and the claim is given back last, even after
 * a failure in the product loop.
 */
#include "ledger/StockCheck.h"

#include <QDate>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <optional>

#include "data/MSTcolumnNames.h"
#include "data/MSTmotoP.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "data/SlipKindTraits.h"
#include "data/SlipLineKinds.h"
#include "ledger/LedgerPass.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"

// The five minutes the user is asked to wait match the age at which a claim goes stale.
const QString StockCheck::kBusyMessage = QStringLiteral(
    "他の端末で在庫集計中のため，今は処理できません。もし，そういう状況でないのにこのメッセージが表示された場"
    "合は，"
    "五分後に再度実行してください。");

namespace {
// Stands for "no date" in three roles: the claim time when there is no settings row, the floor
// above which a product counts as marked, and the stamp written when a claim is released.
const QString kNoDate = QStringLiteral("1900-01-01 00:00:00");

// ---- The statements of the check, one per step ----

// Stock rows whose product or branch (`column` naming a row of `table`) is gone, or
// whose code is below 1.
QString deleteOrphansOf(const QString& table, const QString& column) {
    // A row whose code is null goes too: the comparison with null finds no partner, so "not
    // exists" holds.
    return QStringLiteral(
               "delete from TBLmotoP where not exists (select 1 from %1 where %1.U_CODE=TBLmotoP.%2 and "
               "%1.U_CODE>=1)")
        .arg(table, column);
}
const QString kLastCheck =
    QStringLiteral("select updatedMonthP,updatedDATEp from TBLdefParam where U_CODE=1");
// Shared by claim and release, so both bind the month first and the stamp second, ahead of the
// values of their where clause.
const QString kCheckStamp =
    MSTsetClause<DMSTdefParm>({&DMSTdefParm::updatedMonthP, &DMSTdefParm::updatedDATEp});
// The all-products claim, taken only where it is free or stale.
const QString kClaimCheck =
    QStringLiteral("update TBLdefParam set ") + kCheckStamp +
    QStringLiteral(
        " where U_CODE=1 and (updatedMonthP is null or updatedMonthP>=0 or updatedDATEp is null or "
        "updatedDATEp<=?)");
// The month of the check written, only while this run's claim holds.
const QString kReleaseCheck = QStringLiteral("update TBLdefParam set ") + kCheckStamp +
                              QStringLiteral(" where U_CODE=1 and updatedMonthP=-1 and updatedDATEp=?");
const QString kProducts = QStringLiteral("select U_CODE,X_updateDate from TBLprod");
// Added between kProducts and the order clause, hence the leading space. A null mark does not pass
// the comparison, so such a product is left to the all-products runs.
const QString kMarkedProducts = QStringLiteral(" where X_updateDate>?");
// The first and last month of the product's movements (transfers included) and corrections.
const QString kMovementRange =
    QStringLiteral("select min(X_Ddate),max(X_Ddate) from TBLmeisai where prodU_CODE=? and ") +
    stockCheckMovementKinds(u"X_Dcat");
const QString kCorrectionRange = QStringLiteral(
    "select min(targetYM),max(targetYM) from TBLmotoP where FLGbeforeRepair=? and prodU_CODE=?");
const QString kDeleteBefore = QStringLiteral("delete from TBLmotoP where targetYM<? and prodU_CODE=?");
// In and out per branch of the slip's staff member and month, from a first month.
const QString kInOutByStaffBranch =
    QStringLiteral(
        "select TBLstaff.shitenU_CODE,(substr(TBLhead.date1,1,4)*100)+substr(TBLhead.date1,6,2),sum(case "
        "when %1 then TBLmeisai.prodCount else 0 end),sum(case when %2 then TBLmeisai.prodCount else 0 end) "
        "from TBLmeisai join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE join TBLstaff on "
        "TBLhead.staff1U_CODE=TBLstaff.U_CODE where TBLmeisai.prodU_CODE=? and %3 and TBLhead.date1>=? group "
        "by TBLstaff.shitenU_CODE,substr(TBLhead.date1,1,7)")
        .arg(SlipKindTraits::sqlStock(u"TBLhead.Dcat", SlipStock::In),
             SlipKindTraits::sqlStock(u"TBLhead.Dcat", SlipStock::Out),
             SlipKindTraits::sqlMatch(u"TBLhead.Dcat",
                                      [](const SlipKindTraits& t) { return t.stock != SlipStock::None; }));
// The order matters: rows are put into a map one after another, so the highest U_CODE of a branch
// is the one that remains.
const QString kOpenings =
    QStringLiteral("select shitenU_CODE,no from TBLmotoPfirst where prodU_CODE=? order by U_CODE");
// Ascending U_CODE makes the first row met for a month the lowest one, which is the row kept;
// kDeleteDuplicates relies on this by removing the higher codes.
const QString kStoredRows = QStringLiteral(
    "select shitenU_CODE,targetYM,U_CODE,FLGbeforeRepair,beforeRepair,inNo,outNo from TBLmotoP where "
    "prodU_CODE=? order by U_CODE");
const QString kDeleteDuplicates =
    QStringLiteral("delete from TBLmotoP where targetYM=? and prodU_CODE=? and shitenU_CODE=? and U_CODE>?");
const MSTfields<DMSTmotoP> kRowKey = {&DMSTmotoP::targetYM, &DMSTmotoP::prodU_CODE, &DMSTmotoP::shitenU_CODE};
// The values bound in rebuild follow this order exactly, with the row's U_CODE after them; a field
// added or moved here must be added or moved there.
const MSTfields<DMSTmotoP> kRowFigures = {
    &DMSTmotoP::targetYM,   &DMSTmotoP::prodU_CODE, &DMSTmotoP::shitenU_CODE, &DMSTmotoP::beforeCount,
    &DMSTmotoP::beforeReal, &DMSTmotoP::inNo,       &DMSTmotoP::outNo,        &DMSTmotoP::total};
const QString kDeleteAfter =
    QStringLiteral("delete from TBLmotoP where targetYM>? and prodU_CODE=? and shitenU_CODE=?");

QUBRAresult selectFailed(const QString& what) {
    return QUBRAresult::failure(what, QUBRAlastErrorText());
}

// The month after a key of the form year*100+month: 202403 gives 202404, and 202412 gives 202501,
// since plain addition would yield a month 13.
qint32 nextKey(qint32 key) {
    return key % 100 == 12 ? (key / 100 + 1) * 100 + 1 : key + 1;
}

qint32 keyOf(const QDate& d) {
    return d.year() * 100 + d.month();
}

// Counts steps, not months covered: from 202411 to 202502 is 24302 - 24299 = 3, although four
// months lie in that range.
qint32 monthsBetween(qint32 from, qint32 to) {
    return (to / 100 * 12 + to % 100) - (from / 100 * 12 + from % 100);
}

// Counts are read as floating point and rounded to whole pieces, so 11.6 becomes 12.
qint64 whole(const QUBRAfield& f) {
    return qRound64(f.DoubleValue());
}

// The earliest and latest month key of a min/max pair, when there is one.
std::optional<std::pair<qint32, qint32>> bounds(const QUBRArecordSet& rs, bool dates) {
    // A min/max select without grouping returns a row even when nothing matched, with nulls in it,
    // so the null test is what detects a product without movements.
    if (rs.RecordCount() < 1 || rs.IdxField(1).isNull() || rs.IdxField(2).isNull()) return std::nullopt;
    if (!dates)
        return std::pair(qint32(rs.IdxField(1).IntegerValue()), qint32(rs.IdxField(2).IntegerValue()));
    const qint32 first = LedgerMonth::keyOf(rs.IdxField(1).DateXvalue());
    const qint32 last = LedgerMonth::keyOf(rs.IdxField(2).DateXvalue());
    // 190001 is the month of kNoDate. If either end falls there the pair is dropped whole,
    // otherwise the rebuild would walk every month since 1900.
    if (first == 190001 || last == 190001) return std::nullopt;
    return std::pair(first, last);
}
}  // namespace

QUBRAresult StockCheck::removeOrphans() const {
    // Rows whose product or branch is gone, or whose code is below 1.
    for (const auto& [table, column] :
         {std::pair(QStringLiteral("TBLprod"), QStringLiteral("prodU_CODE")),
          std::pair(QStringLiteral("TBLshiten"), QStringLiteral("shitenU_CODE"))}) {
        const QUBRAresult done = QUBRA_SYS_DBsqlExecute(deleteOrphansOf(table, column));
        if (done.failed()) return done;
    }
    return {};
}

QUBRAresult StockCheck::checkMotoPdataBKUP(bool forced, bool allProducts) {
    // Cleared first, so that refused() speaks of this run and not of an earlier one.
    refused_ = false;
    const LedgerPass clockSource(LedgerPass::Side::Stock);
    const std::optional<LedgerPass::Clock> clock = clockSource.serverClock();
    if (!clock) return selectFailed(QString());
    const QUBRArecordSet param = QUBRA_SYS_DBsqlSelect(kLastCheck);
    if (!param.ok()) return selectFailed(QStringLiteral("TBLdefParam"));
    // Month 0 equals no calendar month, so it leads to an all-products run. A failed all-products
    // run stores the same 0.
    const qint64 lastMonth = param.RecordCount() > 0 ? param.IdxField(1).IntegerValue() : 0;
    const QString claimedAt = param.RecordCount() > 0 ? param.IdxField(2).DateXvalue() : kNoDate;
    // A claim younger than five minutes, or dated after now (clocks apart), holds; one five
    // minutes old or older is stale.
    const auto refuse = [this] {
        // Refusal and database errors both come back as failures; this flag is how the caller
        // tells them apart.
        refused_ = true;
        return QUBRAresult::failure(QString(), kBusyMessage);
    };
    // A negative month means claimed. The test stands before the first delete, so a run refused
    // here has changed nothing, and it also turns away runs for marked products, which take no
    // claim of their own.
    if (lastMonth < 0 && claimedAt > clock->reference) return refuse();
    if (QUBRAresult done = removeOrphans(); done.failed()) return done;

    const int month = clock->now.mid(5, 2).toInt();
    // With month 2 stored and a clock in March, 3 differs from 2 and every product is taken; later
    // runs in March then take only the marked ones.
    const bool everything = lastMonth != month || allProducts;
    if (everything) {
        // Taken only by the statement that finds it free or stale: two runs never both hold it.
        const QUBRAresult taken = QUBRA_SYS_DBsqlExecuteP(kClaimCheck, {-1, clock->now, clock->reference});
        if (taken.failed()) return taken;
        // The settings were read earlier, so another workstation may have claimed in between. The
        // affected row count tells who won.
        if (QUBRAlastRowsAffected() != 1) return refuse();
    }
    const QUBRArecordSet list = QUBRA_SYS_DBsqlSelectP(
        kProducts + (everything ? QString() : kMarkedProducts) + QStringLiteral(" order by U_CODE"),
        everything ? QVariantList{} : QVariantList{kNoDate});
    // A failed select does not return here, because the claim may already be held and must still
    // reach the release below.
    QUBRAresult result = list.ok() ? QUBRAresult() : selectFailed(QStringLiteral("TBLprod"));
    if (result.ok() && (everything || list.RecordCount() > 0)) {
        QString label = QStringLiteral("月次棚卸情報をチェックしています");
        if (everything) label += QStringLiteral("【全商品対象】");
        if (forced) label += QStringLiteral("【強制再集計】");
        if (opened) opened(label, list.RecordCount());
        MSTprod prod;
        for (int i = 0; i < list.RecordCount() && result.ok(); ++i) {
            const qint32 code = qint32(QUBRAfield(list.row(i)[0], list.localFile()).IntegerValue());
            const QString mark = QUBRAfield(list.row(i)[1], list.localFile()).DateXvalue();
            result &= checkMotoPdataEachPRODBKUP(code, mark, forced);
            // A mark lowered by a slip saved meanwhile stays for the next rebuild.
            if (result.ok()) result &= prod.LIBclearUpdateDate(code, mark);
            // Reported for a failed product as well, and closed() follows the loop either way, so
            // the progress window does not stay open after an error.
            if (productDone) productDone(i);
        }
        if (closed) closed();
    }
    if (everything) {
        // A run that failed leaves no month, so the next run takes every product again.
        const std::optional<LedgerPass::Clock> end = clockSource.serverClock();
        // The clock is read again, so the month stored is the one in which the run ended. Without
        // a clock reading 0 is stored, as after a failure.
        const int doneMonth = result.ok() && end ? end->now.mid(5, 2).toInt() : 0;
        // clock->now is the stamp this run claimed with. If the claim went stale and another run
        // took it over, the stamp differs, no row matches and the other claim stays.
        result &= QUBRA_SYS_DBsqlExecuteP(kReleaseCheck, {doneMonth, kNoDate, clock->now});
    }
    return result;
}

QUBRAresult StockCheck::checkMotoPdataEachPRODBKUP(qint32 prodU_CODE, const QString& mark, bool forced) {
    // The rebuild is passed on as one piece, so a failure or a requested stop at any month leaves
    // through the same result.
    return LedgerStop::asUnit([&] { return rebuild(prodU_CODE, mark, forced); });
}

// Everything is read before the walk starts; inside it, only writes are issued and figures come
// from the maps. A month's total depends on the month before, so the months of a branch must run
// in ascending order.
QUBRAresult StockCheck::rebuild(qint32 prodU_CODE, const QString& mark, bool forced) {
    // The range: first to last movement or correction, this month where there is none.
    const qint32 present = keyOf(QUBRAtoday());
    const QUBRArecordSet lines = QUBRA_SYS_DBsqlSelectP(kMovementRange, {prodU_CODE});
    const QUBRArecordSet fixes = QUBRA_SYS_DBsqlSelectP(kCorrectionRange, {true, prodU_CODE});
    if (!lines.ok() || !fixes.ok()) return selectFailed(QStringLiteral("TBLmotoP"));
    const auto moved = bounds(lines, true);
    qint32 start = moved ? moved->first : present;
    qint32 end = moved ? moved->second : present;
    // Corrections only widen the range: movements from 202403 to 202406 with a correction in
    // 202401 give 202401 to 202406.
    if (const auto fixed = bounds(fixes, false)) {
        start = std::min(start, fixed->first);
        end = std::max(end, fixed->second);
    }
    if (end < start) std::swap(start, end);
    // Must run before the stored rows are selected, or the map would hold rows that are gone.
    QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(kDeleteBefore, {start, prodU_CODE});
    if (done.failed()) return done;

    const std::optional<QVector<qint64>> branches = MSTshiten::codesInOrder();
    // In and out per branch of the slip's staff member and month, from the range's first month.
    const QUBRArecordSet moves =
        QUBRA_SYS_DBsqlSelectP(kInOutByStaffBranch, {prodU_CODE, LedgerMonth::firstDay(start)});
    const QUBRArecordSet firsts = QUBRA_SYS_DBsqlSelectP(kOpenings, {prodU_CODE});
    const QUBRArecordSet rows = QUBRA_SYS_DBsqlSelectP(kStoredRows, {prodU_CODE});
    // branches is empty when its read failed, so it may be dereferenced only after this test.
    if (!branches || !moves.ok() || !firsts.ok() || !rows.ok())
        return selectFailed(QStringLiteral("TBLmotoP"));
    const auto at = [](const QUBRArecordSet& rs, int row, int col) {
        return QUBRAfield(rs.row(row)[col], rs.localFile());
    };
    using Cell = std::pair<qint64, qint64>;  // branch, month
    // Keyed by branch and the month number built in the statement: a slip dated 2024-03-15 is
    // summed under 202403, the same form as targetYM.
    QMap<Cell, std::pair<qint64, qint64>> inOut;
    for (int i = 0; i < moves.RecordCount(); ++i)
        inOut[{at(moves, i, 0).IntegerValue(), at(moves, i, 1).IntegerValue()}] = {whole(at(moves, i, 2)),
                                                                                   whole(at(moves, i, 3))};
    QMap<qint64, qint64> opening;  // the latest opening-stock row of a branch counts
    for (int i = 0; i < firsts.RecordCount(); ++i)
        opening[at(firsts, i, 0).IntegerValue()] = whole(at(firsts, i, 1));
    QMap<Cell, int> rowOf;  // the lowest row of a month stays
    QSet<Cell> duplicated;
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const Cell cell{at(rows, i, 0).IntegerValue(), at(rows, i, 1).IntegerValue()};
        if (rowOf.contains(cell))
            duplicated.insert(cell);
        else
            rowOf.insert(cell, i);
    }

    const qint32 markKey = LedgerMonth::keyOf(mark);
    const qint32 later = keyOf(QUBRAtoday().addMonths(1));
    const int count = monthsBetween(start, end);
    // Ten steps or fewer, such as 202401 to 202411, leave the maximum at 0, which the window takes
    // as a short range.
    int progress = 0, maximum = count > 10 ? int(branches->size()) * count : 0;
    if (months) months(0, maximum);
    MSTmotoP table;
    for (qsizetype b = 0; b < branches->size(); ++b) {
        const qint64 branch = branches->at(b);
        qint64 carried = opening.value(branch, 0);
        // Once set, it stays set for the rest of the branch: from the first month that is new,
        // duplicated or marked, in and out come from the slips instead of the stored row.
        bool recompute = forced;
        // The loop has no end condition because end can move while it runs; the way out is the
        // break below.
        for (qint32 month = start;; month = nextKey(month)) {
            if (month > end) {
                // Stock left at the end runs on to next month, for this branch and the ones after it.
                if (carried == 0 || end >= later) break;
                // With end 202403, today in May 2024 and 7 pieces left, end becomes 202406 and
                // April to June are written too. At 202407 end has reached later, so the branch
                // finishes.
                end = later;
                recompute = true;
                if (b == branches->size() - 1) maximum = 0;
            }
            const Cell cell{branch, month};
            bool flagged = false;
            qint64 repair = 0, in = 0, out = 0, code = 0;
            if (const auto found = rowOf.constFind(cell); found != rowOf.constEnd()) {
                code = at(rows, *found, 2).IntegerValue();
                flagged = at(rows, *found, 3).BooleanValue();
                repair = whole(at(rows, *found, 4));
                in = whole(at(rows, *found, 5));
                out = whole(at(rows, *found, 6));
                if (duplicated.contains(cell)) {
                    done = QUBRA_SYS_DBsqlExecuteP(kDeleteDuplicates, {month, prodU_CODE, branch, code});
                    if (done.failed()) return done;
                    recompute = true;
                }
            } else {
                done = table.insertDataP(MSTcolumnNames(kRowKey).join(u','), {month, prodU_CODE, branch});
                if (done.failed()) return done;
                // Read directly after the insert, before another statement can change it; the
                // update below finds the new row by this key.
                code = QUBRAlastInsertId();
                if (code < 1)
                    return QUBRAresult::failure(QStringLiteral("TBLmotoP"),
                                                QStringLiteral("no key for the new stock row"));
                recompute = true;
            }
            if (month == markKey) recompute = true;
            if (recompute) {
                // A month without slips has no entry and counts as 0 in and 0 out, which also
                // overwrites old figures whose slips are gone.
                const std::pair<qint64, qint64> summed = inOut.value(cell, {0, 0});
                in = summed.first;
                out = summed.second;
            }
            // A correction replaces the carried stock, it is not added to it. With 50 carried, a
            // correction of 45, 10 in and 4 out, the total is 51; the row keeps both 50 and 45,
            // and the next month starts from 51.
            const qint64 used = flagged ? repair : carried;
            const qint64 total = used + in - out;
            done = table.updateDataP(MSTsetClause(kRowFigures), QStringLiteral("U_CODE=?"),
                                     {month, prodU_CODE, branch, carried, used, in, out, total, code});
            if (done.failed()) return done;
            carried = total;
            if (months) months(++progress, maximum);
            // Asked after each month's row is written, so a stop takes effect within a long
            // product and not only between products.
            if (QUBRAresult stop = stop_.check(); stop.failed()) return stop;
        }
        // Uses end as it stands after this branch, so months just added for remaining stock
        // survive and only rows beyond them go.
        done = QUBRA_SYS_DBsqlExecuteP(kDeleteAfter, {end, prodU_CODE, branch});
        if (done.failed()) return done;
    }
    if (months) months(0, 0);
    return {};
}
