#include "ledger/MotoKrebuild.h"

#include <QMap>
#include <QStringList>
#include <QVector>

#include <algorithm>

#include "data/MSTmotoK.h"
#include "ledger/LedgerRowWriter.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"

namespace {
const QString kLedgerKinds = QStringLiteral("(Dcat>3 and Dcat<8)");

QUBRAresult selectFailed(const QString& what) {
    return QUBRAresult::failure(what, QUBRAlastErrorText());
}

// The months of the customer's ledger slips by slip date and by closing date.
QString slipMonths(const QString& column) {
    return QStringLiteral(
               "select (substr(%1,1,4)*100)+substr(%1,6,2) as DATEX from TBLhead where "
               "cust1U_CODE=? and %2 group by substr(%1,1,7)")
        .arg(column, kLedgerKinds);
}

const char* const kMovementColumns[12] = {"UD03income", "UD05sell",    "UD06tax",     "UM03income",
                                          "UM05sell",   "UM06tax",     "SD03payment", "SD05buy",
                                          "SD06tax",    "SM03payment", "SM05buy",     "SM06tax"};
const char* const kGroups[4] = {"UD", "UM", "SD", "SM"};

// The opening balances UD, UM, SD, SM and the two tax posting unit codes.
QUBRArecordSet openingOf(qint32 custU_CODE) {
    return QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select URstartMoney1,URstartMoney2,SHstartMoney1,SHstartMoney2,"
                       "URtaxRise,SHtaxRise from TBLcust where U_CODE=?"),
        {custU_CODE});
}

qint64 whole(const QUBRAfield& f) {
    return qRound64(f.DoubleValue());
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
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select rate from TBLtax where startDate<=? order by startDate desc,U_CODE desc limit 0,1"),
        {day});
    if (!rs.ok()) return std::nullopt;
    return rs.RecordCount() < 1 ? 0.0 : rs.IdxField(1).DoubleValue();
}

QUBRAresult MotoKrebuild::calcMotoK(qint32 custU_CODE, qint32 targetYM) {
    return LedgerStop::asUnit([&] { return rebuildWhole(custU_CODE, targetYM); });
}

QUBRAresult MotoKrebuild::rebuildWhole(qint32 custU_CODE, qint32 targetYM) {
    const QUBRArecordSet any = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select U_CODE from TBLhead where cust1U_CODE=? and Dcat>3 limit 0,1"), {custU_CODE});
    if (!any.ok()) return selectFailed(QStringLiteral("TBLhead"));
    if (any.RecordCount() < 1) return calcMotoK01(custU_CODE);
    return calcMotoK02(custU_CODE, targetYM);
}

QUBRAresult MotoKrebuild::deleteSurplusRows(qint32 custU_CODE) {
    QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("delete from TBLmotoK where custU_CODE=? and not(targetYM in (") +
            slipMonths("date1") + QStringLiteral(")) and not(targetYM in (") + slipMonths("date2") +
            QStringLiteral("))"),
        {custU_CODE, custU_CODE, custU_CODE});
    if (done.failed()) return done;
    const QUBRArecordSet dup = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral(
            "select targetYM from TBLmotoK where custU_CODE=? group by targetYM having count(*)>1"),
        {custU_CODE});
    if (!dup.ok()) return selectFailed(QStringLiteral("TBLmotoK"));
    for (int i = 0; i < dup.RecordCount(); ++i) {
        const qint64 month = QUBRAfield(dup.row(i)[0], dup.localFile()).IntegerValue();
        // The row with a hand correction survives, the UD group's first.
        const QUBRArecordSet keeper = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE from TBLmotoK where custU_CODE=? and targetYM=? order by "
                           "UD02FLGbeforeRepair desc,UM02FLGbeforeRepair desc,SD02FLGbeforeRepair desc,"
                           "SM02FLGbeforeRepair desc,U_CODE limit 0,1"),
            {custU_CODE, month});
        if (!keeper.ok()) return selectFailed(QStringLiteral("TBLmotoK"));
        if (keeper.RecordCount() < 1) continue;  // the month's rows went meanwhile: nothing to keep
        done = QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("delete from TBLmotoK where not(U_CODE=?) and custU_CODE=? and targetYM=?"),
            {keeper.IdxField(1).IntegerValue(), custU_CODE, month});
        if (done.failed()) return done;
    }
    return {};
}

QUBRAresult MotoKrebuild::calcMotoK01(qint32 custU_CODE) {
    const QUBRArecordSet c = openingOf(custU_CODE);
    if (!c.ok()) return selectFailed(QStringLiteral("TBLcust"));
    if (c.RecordCount() < 1) return {};
    const qint64 ud = whole(c.IdxField(1)), um = whole(c.IdxField(2)), sd = whole(c.IdxField(3)),
                 sm = whole(c.IdxField(4));
    if (ud == 0 && um == 0 && sd == 0 && sm == 0)
        return QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmotoK where custU_CODE=?"),
                                       {custU_CODE});
    MSTmotoK table;
    const QUBRArecordSet low = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select min(U_CODE) from TBLmotoK where custU_CODE=?"), {custU_CODE});
    if (!low.ok()) return selectFailed(QStringLiteral("TBLmotoK"));
    const qint64 lowest = low.RecordCount() > 0 ? low.IdxField(1).IntegerValue() : 0;
    QUBRAresult done;
    if (lowest < 1)
        done = table.insertDataP(QStringLiteral("custU_CODE,UtaxCalc,StaxCalc"),
                                 {custU_CODE, c.IdxField(5).IntegerValue(), c.IdxField(6).IntegerValue()});
    else
        done = QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmotoK where custU_CODE=? and U_CODE>?"),
                                       {custU_CODE, lowest});
    if (done.failed()) return done;
    QStringList set;
    QVariantList values;
    const qint64 opening[4] = {ud, um, sd, sm};
    for (int g = 0; g < 4; ++g) {
        const QString p = QLatin1String(kGroups[g]);
        const bool sales = g < 2;
        set << p + QStringLiteral("01before=?") << p + QStringLiteral("02beforeRepair=0")
            << p + QStringLiteral("02FLGbeforeRepair=?")
            << p + (sales ? QStringLiteral("03income=0") : QStringLiteral("03payment=0"))
            << p + QStringLiteral("04zandaka=?")
            << p + (sales ? QStringLiteral("05sell=0") : QStringLiteral("05buy=0"))
            << p + QStringLiteral("06tax=0") << p + QStringLiteral("07total=0")
            << p + QStringLiteral("08finalZANDAKA=?");
        values << opening[g] << false << opening[g] << opening[g];
    }
    const QDate today = QUBRAtoday();
    set << QStringLiteral("targetYM=?");
    values << today.year() * 100 + today.month() << custU_CODE;
    return table.updateDataP(set.join(u','), QStringLiteral("custU_CODE=?"), values);
}

std::optional<MotoKrebuild::MonthSums> MotoKrebuild::calcMotoK03(qint32 custU_CODE, qint32 targetYM,
                                                                 qint32 uTaxCode, qint32 sTaxCode) {
    const QString from = LedgerMonth::firstDay(targetYM);
    const QString to = LedgerMonth::nextFirstDay(targetYM);
    const std::optional<double> rate = taxRateOn(from);
    if (!rate) return std::nullopt;
    MonthSums sums{};
    struct Group {
        int money, goods;
        const char* date;
        qint32 code;
    };
    const Group groups[4] = {{5, 4, "date2", uTaxCode},
                             {5, 4, "date1", uTaxCode},
                             {7, 6, "date2", sTaxCode},
                             {7, 6, "date1", sTaxCode}};
    for (int g = 0; g < 4; ++g) {
        const Group& gr = groups[g];
        const QString window = QStringLiteral("(%1>=? and %1<?)").arg(QLatin1String(gr.date));
        // One pass over the headers gives the money sum, the goods sum and the slip tax.
        const QUBRArecordSet head = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select sum(case when Dcat=? then price3 else 0 end),"
                           "sum(case when Dcat=? then price1 else 0 end),"
                           "sum(case when Dcat=? and taxRise<2 then price2 else 0 end) from TBLhead where "
                           "(Dcat=? or Dcat=?) and cust1U_CODE=? and ") +
                window,
            {gr.money, gr.goods, gr.goods, gr.money, gr.goods, custU_CODE, from, to});
        const QUBRArecordSet base = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral(
                "select sum(TBLmeisai.X_prodPriceForTax) from TBLmeisai left join TBLhead on "
                "TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLhead.Dcat=? and TBLhead.cust1U_CODE=? and "
                "TBLhead.taxRise=2 and (TBLhead.%1>=? and TBLhead.%1<?)")
                .arg(QLatin1String(gr.date)),
            {gr.goods, custU_CODE, from, to});
        if (!head.ok() || !base.ok()) return std::nullopt;
        const qint64 money = head.RecordCount() ? whole(head.IdxField(1)) : 0;
        const qint64 goods = head.RecordCount() ? whole(head.IdxField(2)) : 0;
        const qint64 slipTax = head.RecordCount() ? whole(head.IdxField(3)) : 0;
        const QUBRAcurrency billed =
            base.RecordCount() ? QUBRAcurrency::fromDouble(base.IdxField(1).DoubleValue()) : QUBRAcurrency();
        sums[g * 3] = money;
        sums[g * 3 + 1] = goods;
        sums[g * 3 + 2] = slipTax + perBillingTax(billed, *rate, gr.code);
    }
    return sums;
}

namespace {
// The tax periods, read once per rebuild on the rebuild's own connection.
struct TaxPeriods {
    QVector<std::pair<QString, double>> periods;  // start, rate; latest start first
    bool read() {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
            QStringLiteral("select startDate,rate from TBLtax order by startDate desc,U_CODE desc"));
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

std::optional<SlipMoves> slipMoves(qint32 custU_CODE) {
    SlipMoves out;
    QMap<qint32, MonthMoves>& moves = out.moves;
    for (int basis = 0; basis < 2; ++basis) {
        const QString d = basis == 0 ? QStringLiteral("date2") : QStringLiteral("date1");
        const QString month = QStringLiteral("(substr(%1,1,4)*100)+substr(%1,6,2)").arg(d);
        const QUBRArecordSet head = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select ") + month +
                QStringLiteral(
                    ",sum(case when Dcat=5 then price3 else 0 end),sum(case when Dcat=4 then price1 else 0 "
                    "end),sum(case when Dcat=4 and taxRise<2 then price2 else 0 end),sum(case when Dcat=7 "
                    "then price3 else 0 end),sum(case when Dcat=6 then price1 else 0 end),sum(case when "
                    "Dcat=6 and taxRise<2 then price2 else 0 end) from TBLhead where cust1U_CODE=? and "
                    "Dcat>3 and Dcat<8 group by substr(") +
                d + QStringLiteral(",1,7)"),
            {custU_CODE});
        // The kinds are picked by the sums only: a kind condition here would let the engine
        // read every company slip of the kinds through the kind-and-date index.
        const QUBRArecordSet base = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral(
                "select (substr(TBLhead.%1,1,4)*100)+substr(TBLhead.%1,6,2),sum(case when TBLhead.Dcat=4 "
                "then TBLmeisai.X_prodPriceForTax else 0 end),sum(case when TBLhead.Dcat=6 then "
                "TBLmeisai.X_prodPriceForTax else 0 end) from TBLmeisai join TBLhead on "
                "TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLhead.cust1U_CODE=? and TBLhead.taxRise=2 "
                "group by substr(TBLhead.%1,1,7)")
                .arg(d),
            {custU_CODE});
        if (!head.ok() || !base.ok()) return std::nullopt;
        const auto value = [](const QUBRArecordSet& rs, int row, int col) {
            return QUBRAcurrency::fromDouble(QUBRAfield(rs.row(row)[col], rs.localFile()).DoubleValue());
        };
        for (int i = 0; i < head.RecordCount(); ++i) {
            const qint32 key = qint32(QUBRAfield(head.row(i)[0], head.localFile()).IntegerValue());
            out.months.insert(key, true);
            MonthMoves& m = moves[key];
            for (int side = 0; side < 2; ++side)
                for (int k = 0; k < 3; ++k) m[side * 2 + basis][k] = value(head, i, 1 + side * 3 + k);
        }
        for (int i = 0; i < base.RecordCount(); ++i) {
            MonthMoves& m = moves[qint32(QUBRAfield(base.row(i)[0], base.localFile()).IntegerValue())];
            for (int side = 0; side < 2; ++side) m[side * 2 + basis][3] = value(base, i, 1 + side);
        }
    }
    return out;
}

qint64 yen(QUBRAcurrency c) {
    return qRound64(c.toDouble());
}
}  // namespace

QUBRAresult MotoKrebuild::calcMotoK02(qint32 custU_CODE, qint32 targetYM) {
    const std::optional<SlipMoves> slips = slipMoves(custU_CODE);
    if (!slips) return selectFailed(QStringLiteral("TBLhead"));
    QString rowColumns = QStringLiteral(
        "U_CODE,UtaxCalc,StaxCalc,UD02FLGbeforeRepair,UD02beforeRepair,UM02FLGbeforeRepair,UM02beforeRepair,"
        "SD02FLGbeforeRepair,SD02beforeRepair,SM02FLGbeforeRepair,SM02beforeRepair");
    for (const char* m : kMovementColumns) rowColumns += u',' + QLatin1String(m);
    // Every row of the customer at once; of several rows of a month the lowest counts.
    const QString rowsOfCustomer = QStringLiteral("select targetYM,") + rowColumns +
                                   QStringLiteral(" from TBLmotoK where custU_CODE=? order by U_CODE");
    QUBRArecordSet all = QUBRA_SYS_DBsqlSelectP(rowsOfCustomer, {custU_CODE});
    if (!all.ok()) return selectFailed(QStringLiteral("TBLmotoK"));
    // The clean-up statements run only when the rows read show surplus months or duplicates.
    QMap<qint32, int> perMonth;
    bool cleanUp = false;
    for (int i = 0; i < all.RecordCount(); ++i) {
        const qint32 month = qint32(QUBRAfield(all.row(i)[0], all.localFile()).IntegerValue());
        cleanUp = cleanUp || !slips->months.contains(month) || ++perMonth[month] > 1;
    }
    if (cleanUp) {
        if (QUBRAresult done = deleteSurplusRows(custU_CODE); done.failed()) return done;
        all = QUBRA_SYS_DBsqlSelectP(rowsOfCustomer, {custU_CODE});
        if (!all.ok()) return selectFailed(QStringLiteral("TBLmotoK"));
    }

    const QUBRArecordSet c = openingOf(custU_CODE);
    if (!c.ok()) return selectFailed(QStringLiteral("TBLcust"));
    if (c.RecordCount() < 1) return {};
    qint64 balance[4] = {whole(c.IdxField(1)), whole(c.IdxField(2)), whole(c.IdxField(3)),
                         whole(c.IdxField(4))};
    qint64 uCode = c.IdxField(5).IntegerValue(), sCode = c.IdxField(6).IntegerValue();
    TaxPeriods tax;
    if (!tax.read()) return selectFailed(QStringLiteral("TBLtax"));

    QMap<qint32, int> rowOf;
    for (int i = all.RecordCount() - 1; i >= 0; --i)
        rowOf[qint32(QUBRAfield(all.row(i)[0], all.localFile()).IntegerValue())] = i;

    // Rows that exist are rewritten, missing ones created with their figures and the tax
    // codes held; the corrections and tax codes of a stored row are never written.
    QStringList figures;
    for (int g = 0; g < 4; ++g) {
        const QString p = QLatin1String(kGroups[g]);
        figures << p + QStringLiteral("01before") << QLatin1String(kMovementColumns[g * 3])
                << p + QStringLiteral("04zandaka") << QLatin1String(kMovementColumns[g * 3 + 1])
                << p + QStringLiteral("06tax") << p + QStringLiteral("07total")
                << p + QStringLiteral("08finalZANDAKA");
    }
    LedgerRowWriter writer(QStringLiteral("TBLmotoK"),
                           QStringList{QStringLiteral("targetYM"), QStringLiteral("custU_CODE"),
                                       QStringLiteral("UtaxCalc"), QStringLiteral("StaxCalc")} +
                               figures,
                           figures);
    for (const qint32 month : slips->months.keys()) {
        const auto found = rowOf.constFind(month);
        const bool stored = found != rowOf.constEnd();
        // A new row has no stored movements and no correction.
        const auto field = [&](int oneBased) {
            return stored ? QUBRAfield(all.row(*found)[oneBased], all.localFile()) : QUBRAfield();
        };
        if (stored) {
            uCode = field(2).IntegerValue();
            sCode = field(3).IntegerValue();
        }
        MonthSums sums{};
        if (month < targetYM) {
            for (int f = 0; f < 12; ++f) sums[f] = whole(field(12 + f));
        } else {
            const double rate = tax.on(LedgerMonth::firstDay(month));
            const MonthMoves m = slips->moves.value(month);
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
        const QUBRAresult queued =
            stored ? writer.update(field(1).IntegerValue(), values)
                   : writer.insert(QVariantList{month, custU_CODE, uCode, sCode} + values);
        if (queued.failed()) return queued;
        if (QUBRAresult stop = stop_.check(); stop.failed()) return stop;
    }
    return writer.flush();
}
