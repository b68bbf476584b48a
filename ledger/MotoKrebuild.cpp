#include "ledger/MotoKrebuild.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <algorithm>

#include "data/MSTcolumnNames.h"
#include "data/MSTmotoK.h"
#include "data/SlipKindTraits.h"
#include "ledger/LedgerPastRange.h"
#include "ledger/LedgerRowWriter.h"
#include "ledger/LedgerSlice.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"

namespace {
QUBRAresult selectFailed(const QString& what) {
    return QUBRAresult::failure(what, QUBRAlastErrorText());
}

// The kinds of the accounts ledger's slips as a condition on `column`.
QString ledgerKinds(QStringView column) {
    return SlipKindTraits::sqlLedger(column);
}
using Side = SlipPartnerSide;
using Figure = SlipLedgerFigure;

// The figures of the four groups UD, UM, SD, SM as the table declares them.
struct GroupFields {
    MSTfield<DMSTmotoK> before, repair, repaired, money, balance, goods, tax, total, final;
};
const GroupFields kGroupFields[4] = {
    {&DMSTmotoK::UD01before, &DMSTmotoK::UD02beforeRepair, &DMSTmotoK::UD02FLGbeforeRepair,
     &DMSTmotoK::UD03income, &DMSTmotoK::UD04zandaka, &DMSTmotoK::UD05sell, &DMSTmotoK::UD06tax,
     &DMSTmotoK::UD07total, &DMSTmotoK::UD08finalZANDAKA},
    {&DMSTmotoK::UM01before, &DMSTmotoK::UM02beforeRepair, &DMSTmotoK::UM02FLGbeforeRepair,
     &DMSTmotoK::UM03income, &DMSTmotoK::UM04zandaka, &DMSTmotoK::UM05sell, &DMSTmotoK::UM06tax,
     &DMSTmotoK::UM07total, &DMSTmotoK::UM08finalZANDAKA},
    {&DMSTmotoK::SD01before, &DMSTmotoK::SD02beforeRepair, &DMSTmotoK::SD02FLGbeforeRepair,
     &DMSTmotoK::SD03payment, &DMSTmotoK::SD04zandaka, &DMSTmotoK::SD05buy, &DMSTmotoK::SD06tax,
     &DMSTmotoK::SD07total, &DMSTmotoK::SD08finalZANDAKA},
    {&DMSTmotoK::SM01before, &DMSTmotoK::SM02beforeRepair, &DMSTmotoK::SM02FLGbeforeRepair,
     &DMSTmotoK::SM03payment, &DMSTmotoK::SM04zandaka, &DMSTmotoK::SM05buy, &DMSTmotoK::SM06tax,
     &DMSTmotoK::SM07total, &DMSTmotoK::SM08finalZANDAKA}};

// The seven figures a rebuild writes into a month row, group by group.
MSTfields<DMSTmotoK> monthFigures() {
    MSTfields<DMSTmotoK> f;
    for (const GroupFields& g : kGroupFields)
        f << g.before << g.money << g.balance << g.goods << g.tax << g.total << g.final;
    return f;
}
// The twelve movements of a month row: money, goods and tax of each group.
MSTfields<DMSTmotoK> movementFields() {
    MSTfields<DMSTmotoK> f;
    for (const GroupFields& g : kGroupFields) f << g.money << g.goods << g.tax;
    return f;
}

// ---- The statements of the rebuild, one per step ----

// The month keys of the customer's ledger slips by the slip date or the closing date.
QString ledgerSlipMonths(const QString& column) {
    return QStringLiteral(
               "select (substr(%1,1,4)*100)+substr(%1,6,2) as DATEX from TBLhead where "
               "cust1U_CODE=? and %2 group by substr(%1,1,7)")
        .arg(column, ledgerKinds(u"Dcat"));
}
// The customer's rows of months without a ledger slip by either date.
const QString kDeleteSurplusMonths =
    QStringLiteral("delete from TBLmotoK where custU_CODE=? and not(targetYM in (") +
    ledgerSlipMonths("date1") + QStringLiteral(")) and not(targetYM in (") + ledgerSlipMonths("date2") +
    QStringLiteral("))");
// The customer's months with more than one row.
const QString kDuplicatedMonths =
    QStringLiteral("select targetYM from TBLmotoK where custU_CODE=? group by targetYM having count(*)>1");
// The row of a month that stays: the one with a hand correction, the UD group's first.
const QString kMonthKeeper = QStringLiteral(
    "select U_CODE from TBLmotoK where custU_CODE=? and targetYM=? order by UD02FLGbeforeRepair desc,"
    "UM02FLGbeforeRepair desc,SD02FLGbeforeRepair desc,SM02FLGbeforeRepair desc,U_CODE limit 0,1");
const QString kDeleteBesideKeeper =
    QStringLiteral("delete from TBLmotoK where not(U_CODE=?) and custU_CODE=? and targetYM=?");

// The opening balances UD, UM, SD, SM and the two tax posting unit codes.
const QString& openingColumns() {
    static const QString columns =
        MSTcolumnNames({&DMSTcust::URstartMoney1, &DMSTcust::URstartMoney2, &DMSTcust::SHstartMoney1,
                        &DMSTcust::SHstartMoney2, &DMSTcust::URtaxRise, &DMSTcust::SHtaxRise})
            .join(u',');
    return columns;
}
const QString& openingOf() {
    static const QString select =
        QStringLiteral("select ") + openingColumns() + QStringLiteral(" from TBLcust where U_CODE=?");
    return select;
}
QString openingsOf(int customers) {
    return QStringLiteral("select U_CODE,") + openingColumns() +
           QStringLiteral(" from TBLcust where U_CODE in ") + QUBRAplaceholders(customers);
}
const QString kDeleteLedger = QStringLiteral("delete from TBLmotoK where custU_CODE=?");
const QString kLowestRow = QStringLiteral("select min(U_CODE) from TBLmotoK where custU_CODE=?");
const QString kDeleteAboveLowest = QStringLiteral("delete from TBLmotoK where custU_CODE=? and U_CODE>?");
// The one row of a customer without ledger slips, keyed by the customer.
QVector<LedgerRowWriter::Assign> openingRowFigures() {
    MSTfields<DMSTmotoK> fields;
    for (const GroupFields& g : kGroupFields) fields << g.before << g.repaired << g.balance << g.final;
    fields << &DMSTmotoK::targetYM;
    QVector<LedgerRowWriter::Assign> figures;
    for (const QString& column : MSTcolumnNames(fields)) figures.append({column, QStringLiteral("?")});
    for (const GroupFields& g : kGroupFields)
        for (const QString& zero : MSTcolumnNames({g.repair, g.money, g.goods, g.tax, g.total}))
            figures.append({zero, QStringLiteral("0")});
    return figures;
}

// The rate of the latest tax period that starts on or before the day; every period.
const QString kTaxRateOn = QStringLiteral(
    "select rate from TBLtax where startDate<=? order by startDate desc,U_CODE desc limit 0,1");
const QString kTaxPeriods =
    QStringLiteral("select startDate,rate from TBLtax order by startDate desc,U_CODE desc");

// The customers among `customers` with a ledger slip, each found by its first slip.
QString customersWithLedgerSlips(int customers) {
    return QStringLiteral("select U_CODE from TBLcust where U_CODE in ") + QUBRAplaceholders(customers) +
           QStringLiteral(
               " and exists (select 1 from TBLhead where TBLhead.cust1U_CODE=TBLcust.U_CODE and ") +
           ledgerKinds(u"TBLhead.Dcat") + u')';
}
// A ledger slip of a code without a customer row.
const QString kAnyLedgerSlip = QStringLiteral("select U_CODE from TBLhead where cust1U_CODE=? and ") +
                               ledgerKinds(u"Dcat") + QStringLiteral(" limit 0,1");

// The customers' money, goods and slip tax of each side by month of one date (date1
// by slip date, date2 by closing date).
QString slipSums(int customers, const QString& date) {
    const QString month = QStringLiteral("(substr(%1,1,4)*100)+substr(%1,6,2)").arg(date);
    const auto sumOf = [](Side side, Figure figure, const char* column, bool slipTaxOnly) {
        return QStringLiteral("sum(case when %1%2 then %3 else 0 end)")
            .arg(SlipKindTraits::sqlLedger(u"Dcat", side, figure),
                 slipTaxOnly ? QStringLiteral(" and taxRise<2") : QString(), QLatin1String(column));
    };
    QString sums;
    for (Side side : {Side::Customer, Side::Supplier})
        sums += u',' + sumOf(side, Figure::Money, "price3", false) + u',' +
                sumOf(side, Figure::Goods, "price1", false) + u',' +
                sumOf(side, Figure::Goods, "price2", true);
    return QStringLiteral("select cust1U_CODE,") + month + sums +
           QStringLiteral(" from TBLhead where cust1U_CODE in ") + QUBRAplaceholders(customers) +
           QStringLiteral(" and ") + ledgerKinds(u"Dcat") + QStringLiteral(" group by cust1U_CODE,substr(") +
           date + QStringLiteral(",1,7)");
}
// The taxable base of the customers' per-billing sales and purchases by month of one date.
// The kinds are picked by the sums only: a kind condition here would let the engine read
// every company slip of the kinds through the kind-and-date index.
QString billingBases(int customers, const QString& date) {
    return QStringLiteral(
               "select TBLhead.cust1U_CODE,(substr(TBLhead.%1,1,4)*100)+substr(TBLhead.%1,6,2),sum(case when "
               "%3 then TBLmeisai.X_prodPriceForTax else 0 end),sum(case when %4 then "
               "TBLmeisai.X_prodPriceForTax else 0 end) from TBLmeisai join TBLhead on "
               "TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLhead.cust1U_CODE in %2 and TBLhead.taxRise=2 "
               "group by TBLhead.cust1U_CODE,substr(TBLhead.%1,1,7)")
        .arg(date, QUBRAplaceholders(customers),
             SlipKindTraits::sqlLedger(u"TBLhead.Dcat", Side::Customer, Figure::Goods),
             SlipKindTraits::sqlLedger(u"TBLhead.Dcat", Side::Supplier, Figure::Goods));
}

// Every row of the customers, the customer first; of several rows of a month the lowest counts.
QString storedRowsOf(int customers) {
    QStringList columns{QStringLiteral("custU_CODE"), QStringLiteral("targetYM"), QStringLiteral("U_CODE"),
                        QStringLiteral("UtaxCalc"), QStringLiteral("StaxCalc")};
    for (const GroupFields& g : kGroupFields) columns << MSTcolumnNames({g.repaired, g.repair});
    columns << MSTcolumnNames(movementFields());
    return QStringLiteral("select ") + columns.join(u',') +
           QStringLiteral(" from TBLmotoK where custU_CODE in ") + QUBRAplaceholders(customers) +
           QStringLiteral(" order by custU_CODE,U_CODE");
}

qint64 whole(const QUBRAfield& f) {
    return f.CurrencyValue().roundedWhole();
}
}  // namespace

qint64 MotoKrebuild::perBillingTax(QUBRAcurrency base, double rate, qint32 code) {
    const qint64 units = (base * QUBRAcurrency::fromDouble(rate)).units();
    const qint64 scale = QUBRAcurrency::kScale;
    qint64 q = units / scale;
    const qint64 r = units % scale;
    if (r == 0) return q;
    if (code == 1) return r < 0 ? q - 1 : q;
    if (code == 2) return r > 0 ? q + 1 : q;
    if (2 * (r < 0 ? -r : r) >= scale) return r < 0 ? q - 1 : q + 1;
    return q;
}

std::optional<double> MotoKrebuild::taxRateOn(const QString& day) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(kTaxRateOn, {day});
    if (!rs.ok()) return std::nullopt;
    return rs.RecordCount() < 1 ? 0.0 : rs.IdxField(1).DoubleValue();
}

QUBRAresult MotoKrebuild::calcMotoK(qint32 custU_CODE, qint32 targetYM) {
    return calcMotoK(QList<LedgerItem>{{custU_CODE, targetYM}});
}

QUBRAresult MotoKrebuild::calcMotoK(const QList<LedgerItem>& items) {
    if (items.isEmpty()) return {};
    return LedgerStop::asUnit([&] { return rebuildBatch(items); });
}

QUBRAresult MotoKrebuild::deleteSurplusRows(qint32 custU_CODE) {
    QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(kDeleteSurplusMonths, {custU_CODE, custU_CODE, custU_CODE});
    if (done.failed()) return done;
    const QUBRArecordSet dup = QUBRA_SYS_DBsqlSelectP(kDuplicatedMonths, {custU_CODE});
    if (!dup.ok()) return selectFailed(QStringLiteral("TBLmotoK"));
    for (int i = 0; i < dup.RecordCount(); ++i) {
        const qint64 month = QUBRAfield(dup.row(i)[0], dup.localFile()).IntegerValue();
        const QUBRArecordSet keeper = QUBRA_SYS_DBsqlSelectP(kMonthKeeper, {custU_CODE, month});
        if (!keeper.ok()) return selectFailed(QStringLiteral("TBLmotoK"));
        if (keeper.RecordCount() < 1) continue;  // the month's rows went meanwhile: nothing to keep
        done = QUBRA_SYS_DBsqlExecuteP(kDeleteBesideKeeper,
                                       {keeper.IdxField(1).IntegerValue(), custU_CODE, month});
        if (done.failed()) return done;
    }
    return {};
}

QUBRAresult MotoKrebuild::calcMotoK01(qint32 custU_CODE) {
    const QUBRArecordSet c = QUBRA_SYS_DBsqlSelectP(openingOf(), {custU_CODE});
    if (!c.ok()) return selectFailed(QStringLiteral("TBLcust"));
    if (c.RecordCount() < 1) return {};
    const qint64 ud = whole(c.IdxField(1)), um = whole(c.IdxField(2)), sd = whole(c.IdxField(3)),
                 sm = whole(c.IdxField(4));
    if (ud == 0 && um == 0 && sd == 0 && sm == 0) return QUBRA_SYS_DBsqlExecuteP(kDeleteLedger, {custU_CODE});
    MSTmotoK table;
    const QUBRArecordSet low = QUBRA_SYS_DBsqlSelectP(kLowestRow, {custU_CODE});
    if (!low.ok()) return selectFailed(QStringLiteral("TBLmotoK"));
    const qint64 lowest = low.RecordCount() > 0 ? low.IdxField(1).IntegerValue() : 0;
    QUBRAresult done;
    if (lowest < 1)
        done = table.insertDataP(
            MSTcolumnNames({&DMSTmotoK::custU_CODE, &DMSTmotoK::UtaxCalc, &DMSTmotoK::StaxCalc}).join(u','),
            {custU_CODE, c.IdxField(5).IntegerValue(), c.IdxField(6).IntegerValue()});
    else
        done = QUBRA_SYS_DBsqlExecuteP(kDeleteAboveLowest, {custU_CODE, lowest});
    if (done.failed()) return done;
    QVariantList values;
    for (const qint64 opening : {ud, um, sd, sm}) values << opening << false << opening << opening;
    const QDate today = QUBRAtoday();
    values << today.year() * 100 + today.month();
    // A row already as it is to be keeps its stamp: the lists elsewhere find changed rows by it.
    if (lowest >= 1) {
        const std::optional<bool> holds =
            LedgerRowWriter::rowHolds(MSTmotoK::tableSchema().table(), QStringLiteral("custU_CODE=?"),
                                      {custU_CODE}, openingRowFigures(), values);
        if (!holds) return selectFailed(QStringLiteral("TBLmotoK"));
        if (*holds) return {};
    }
    return table.updateDataP(LedgerRowWriter::setClause(openingRowFigures()), QStringLiteral("custU_CODE=?"),
                             values << custU_CODE);
}

namespace {
// The tax periods, read once per rebuild on the rebuild's own connection.
struct TaxPeriods {
    QVector<std::pair<QString, double>> periods;  // start, rate; latest start first
    bool read() {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(kTaxPeriods);
        if (!rs.ok()) return false;
        for (int i = 0; i < rs.RecordCount(); ++i)
            periods.append({QUBRAfield(rs.row(i)[0], rs.localFile()).DateXvalue(),
                            QUBRAfield(rs.row(i)[1], rs.localFile()).DoubleValue()});
        return true;
    }
    double on(const QString& day) const {
        for (const auto& [start, rate] : periods)
            if (start <= day) return rate;
        return 0.0;
    }
};

// Per month: for UD, UM, SD, SM the money sum, goods sum, slip tax and per-billing base.
using MonthMoves = std::array<std::array<QUBRAcurrency, 4>, 4>;

// The customer's movements of every month, summed by one grouped statement per basis
// instead of sixteen per month (the months are the same half-open windows), and the
// slip months: the months of the ledger slips by slip date and by closing date.
struct SlipMoves {
    QMap<qint32, MonthMoves> moves;
    QMap<qint32, bool> months;
};

// A customer and month whose sum was read past what the currency holds.
struct PastRange {
    qint32 code = 0;
    qint64 month = 0;
};

// The movements of every customer of the batch, by customer; `pastRange` gets the first
// customer and month with a sum read past what the currency holds.
std::optional<QHash<qint64, SlipMoves>> slipMoves(const QVariantList& codes,
                                                  std::optional<PastRange>& pastRange) {
    QHash<qint64, SlipMoves> out;
    for (int basis = 0; basis < 2; ++basis) {
        const QString d = basis == 0 ? QStringLiteral("date2") : QStringLiteral("date1");
        const QUBRArecordSet head = QUBRA_SYS_DBsqlSelectP(slipSums(int(codes.size()), d), codes);
        const QUBRArecordSet base = QUBRA_SYS_DBsqlSelectP(billingBases(int(codes.size()), d), codes);
        if (!head.ok() || !base.ok()) return std::nullopt;
        const auto field = [](const QUBRArecordSet& rs, int row, int col) {
            return QUBRAfield(rs.row(row)[col], rs.localFile());
        };
        const auto value = [&](const QUBRArecordSet& rs, int row, int col) {
            const QUBRAcurrency v = field(rs, row, col).CurrencyValue();
            if (v.pastRange() && !pastRange)
                pastRange =
                    PastRange{qint32(field(rs, row, 0).IntegerValue()), field(rs, row, 1).IntegerValue()};
            return v;
        };
        for (int i = 0; i < head.RecordCount(); ++i) {
            SlipMoves& slips = out[field(head, i, 0).IntegerValue()];
            const qint32 key = qint32(field(head, i, 1).IntegerValue());
            slips.months.insert(key, true);
            MonthMoves& m = slips.moves[key];
            for (int side = 0; side < 2; ++side)
                for (int k = 0; k < 3; ++k) m[side * 2 + basis][k] = value(head, i, 2 + side * 3 + k);
        }
        for (int i = 0; i < base.RecordCount(); ++i) {
            MonthMoves& m =
                out[field(base, i, 0).IntegerValue()].moves[qint32(field(base, i, 1).IntegerValue())];
            for (int side = 0; side < 2; ++side) m[side * 2 + basis][3] = value(base, i, 2 + side);
        }
    }
    return out;
}

qint64 yen(QUBRAcurrency c) {
    return c.roundedWhole();
}
}  // namespace

// What the customers of one batch share: the reads of all of them, the tax periods and
// the writer of their month rows.
struct MotoKrebuild::Batch {
    QHash<qint64, SlipMoves> slips;
    QUBRArecordSet rows, opening;
    QHash<qint64, QVector<int>> rowsOf;
    QHash<qint64, QVector<int>> openingOf;
    TaxPeriods tax;
    // Rows that exist are rewritten, missing ones created with their figures and the tax
    // codes held; the corrections and tax codes of a stored row are never written.
    LedgerRowWriter writer{MSTmotoK::tableSchema().table(),
                           MSTcolumnNames({&DMSTmotoK::targetYM, &DMSTmotoK::custU_CODE, &DMSTmotoK::UtaxCalc,
                                           &DMSTmotoK::StaxCalc}) +
                               MSTcolumnNames(monthFigures()),
                           MSTcolumnNames(monthFigures())};
};

QUBRAresult MotoKrebuild::rebuildBatch(const QList<LedgerItem>& items) {
    QVariantList codes;
    for (const LedgerItem& item : items) codes << item.code;
    const QUBRArecordSet any = QUBRA_SYS_DBsqlSelectP(customersWithLedgerSlips(int(codes.size())), codes);
    if (!any.ok()) return selectFailed(QStringLiteral("TBLhead"));
    QSet<qint64> withSlips;
    for (int i = 0; i < any.RecordCount(); ++i)
        withSlips.insert(QUBRAfield(any.row(i)[0], any.localFile()).IntegerValue());
    Batch batch;
    batch.opening = QUBRA_SYS_DBsqlSelectP(openingsOf(int(codes.size())), codes);
    if (!batch.opening.ok()) return selectFailed(QStringLiteral("TBLcust"));
    batch.openingOf = batch.opening.rowsByKey();
    if (!withSlips.isEmpty()) {
        std::optional<PastRange> pastRange;
        std::optional<QHash<qint64, SlipMoves>> slips = slipMoves(codes, pastRange);
        if (!slips) return selectFailed(QStringLiteral("TBLhead"));
        // A month's sum clamped at the currency's range is no figure to roll on.
        if (pastRange) return LedgerPastRange::accounts(pastRange->code, pastRange->month);
        batch.slips = std::move(*slips);
        batch.rows = QUBRA_SYS_DBsqlSelectP(storedRowsOf(int(codes.size())), codes);
        if (!batch.rows.ok()) return selectFailed(QStringLiteral("TBLmotoK"));
        batch.rowsOf = batch.rows.rowsByKey();
        if (!batch.tax.read()) return selectFailed(QStringLiteral("TBLtax"));
    }
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0 && stop_.betweenCodes) stop_.betweenCodes();
        const qint32 code = items[i].code;
        QUBRAresult done;
        if (withSlips.contains(code)) {
            done = calcMotoK02(batch, items[i]);
        } else if (batch.openingOf.contains(code)) {
            done = calcMotoK01(code);
        } else {
            // No customer row: its slips, if any, still decide which way it goes.
            const QUBRArecordSet slip = QUBRA_SYS_DBsqlSelectP(kAnyLedgerSlip, {code});
            if (!slip.ok()) return selectFailed(QStringLiteral("TBLhead"));
            done = slip.RecordCount() < 1 ? calcMotoK01(code) : deleteSurplusRows(code);
        }
        if (done.failed()) return done;
    }
    return batch.writer.flush();
}

QUBRAresult MotoKrebuild::calcMotoK02(Batch& batch, const LedgerItem& item) {
    const qint32 custU_CODE = item.code, targetYM = item.fromYM;
    const SlipMoves slips = batch.slips.value(custU_CODE);
    LedgerSlice mine{&batch.rows, batch.rowsOf.value(custU_CODE)};
    // The clean-up statements run only when the rows read show surplus months or duplicates.
    QMap<qint32, int> perMonth;
    bool cleanUp = false;
    for (int i = 0; i < mine.size(); ++i) {
        const qint32 month = qint32(mine.at(i, 0).IntegerValue());
        cleanUp = cleanUp || !slips.months.contains(month) || ++perMonth[month] > 1;
    }
    QUBRArecordSet left;
    if (cleanUp) {
        if (QUBRAresult done = deleteSurplusRows(custU_CODE); done.failed()) return done;
        left = QUBRA_SYS_DBsqlSelectP(storedRowsOf(1), {custU_CODE});
        if (!left.ok()) return selectFailed(QStringLiteral("TBLmotoK"));
        mine = LedgerSlice::whole(left);
    }

    const LedgerSlice opening{&batch.opening, batch.openingOf.value(custU_CODE)};
    if (opening.size() < 1) return {};
    qint64 balance[4] = {whole(opening.at(0, 0)), whole(opening.at(0, 1)), whole(opening.at(0, 2)),
                         whole(opening.at(0, 3))};
    qint64 uCode = opening.at(0, 4).IntegerValue(), sCode = opening.at(0, 5).IntegerValue();

    QMap<qint32, int> rowOf;
    for (int i = mine.size() - 1; i >= 0; --i) rowOf[qint32(mine.at(i, 0).IntegerValue())] = i;

    for (const qint32 month : slips.months.keys()) {
        const auto found = rowOf.constFind(month);
        const bool stored = found != rowOf.constEnd();
        // A new row has no stored movements and no correction.
        const auto field = [&](int oneBased) { return stored ? mine.at(*found, oneBased) : QUBRAfield(); };
        if (stored) {
            uCode = field(2).IntegerValue();
            sCode = field(3).IntegerValue();
        }
        MonthSums sums{};
        if (month < targetYM) {
            for (int f = 0; f < 12; ++f) sums[f] = whole(field(12 + f));
        } else {
            const double rate = batch.tax.on(LedgerMonth::firstDay(month));
            const MonthMoves m = slips.moves.value(month);
            for (int g = 0; g < 4; ++g) {
                sums[g * 3] = yen(m[g][0]);
                sums[g * 3 + 1] = yen(m[g][1]);
                sums[g * 3 + 2] = yen(m[g][2]) + perBillingTax(m[g][3], rate, qint32(g < 2 ? uCode : sCode));
            }
        }
        QVariantList values;
        for (int g = 0; g < 4; ++g) {
            const qint64 a = sums[g * 3], b = sums[g * 3 + 1], t = sums[g * 3 + 2];
            const qint64 carried = balance[g];
            // The hand correction replaces the carried balance; the row still shows what was carried.
            qint64 working = field(4 + g * 2).BooleanValue() ? whole(field(5 + g * 2)) : carried;
            working -= a;
            const qint64 afterMoney = working;
            working += b + t;
            balance[g] = working;
            values << carried << a << afterMoney << b << t << b + t << working;
        }
        if (!LedgerRowWriter::holdsFigures(values, QUBRAcurrency::kLargestWhole))
            return LedgerPastRange::accounts(custU_CODE, month);
        const QUBRAresult queued =
            stored ? batch.writer.update(field(1).IntegerValue(), values)
                   : batch.writer.insert(QVariantList{month, custU_CODE, uCode, sCode} + values);
        if (queued.failed()) return queued;
        if (QUBRAresult stop = stop_.check(); stop.failed()) return stop;
    }
    return {};
}
