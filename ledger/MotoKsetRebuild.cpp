#include "ledger/MotoKsetRebuild.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

#include "data/MSTcolumnNames.h"
#include "data/MSTtableBase.h"
#include "data/SlipKindTraits.h"
#include "ledger/LedgerCodeSet.h"
#include "ledger/LedgerRowWriter.h"
#include "ledger/MotoKrebuild.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"

namespace {
// The four groups of a month row: receipts and sales by closing date (UD) and by slip
// date (UM), payments and purchases likewise (SD, SM).
struct Group {
    const char* name;
    int basis;   // 0: closing date (date2), 1: slip date (date1)
    bool sales;  // else purchases
    const char* opening;
    const char* money;
    const char* goods;
};
const Group kGroups[4] = {{"UD", 0, true, "URstartMoney1", "UD03income", "UD05sell"},
                          {"UM", 1, true, "URstartMoney2", "UM03income", "UM05sell"},
                          {"SD", 0, false, "SHstartMoney1", "SD03payment", "SD05buy"},
                          {"SM", 1, false, "SHstartMoney2", "SM03payment", "SM05buy"}};

using Side = SlipPartnerSide;
using Figure = SlipLedgerFigure;

QString g(const Group& gr, const char* suffix) {
    return QLatin1String(gr.name) + QLatin1String(suffix);
}

// The customers' ledger slips (kinds 4 to 7) grouped by slip month and closing month:
// money (receipts, payments), goods and slip tax of each side.
QString headsStep(const LedgerCodeSet& set) {
    return QStringLiteral(
               "select TBLhead.cust1U_CODE as c,%1 as m1,%2 as m2,sum(case when %5 then price3 else 0 end) "
               "as "
               "sa,sum(case when %6 then price1 else 0 end) as sb,sum(case when %6 and taxRise<2 then price2 "
               "else 0 end) as st,sum(case when %7 then price3 else 0 end) as pa,sum(case when %8 then "
               "price1 "
               "else 0 end) as pb,sum(case when %8 and taxRise<2 then price2 else 0 end) as pt from "
               "TBLhead%3%4 on %4.code=TBLhead.cust1U_CODE where %10 and %9 group by c,m1,m2")
        .arg(LedgerMonth::keySql(QStringLiteral("date1")), LedgerMonth::keySql(QStringLiteral("date2")),
             LedgerCodeSet::orderedJoin(), LedgerCodeSet::kTable,
             SlipKindTraits::sqlLedger(u"Dcat", Side::Customer, Figure::Money),
             SlipKindTraits::sqlLedger(u"Dcat", Side::Customer, Figure::Goods),
             SlipKindTraits::sqlLedger(u"Dcat", Side::Supplier, Figure::Money),
             SlipKindTraits::sqlLedger(u"Dcat", Side::Supplier, Figure::Goods),
             SlipKindTraits::sqlLedger(u"Dcat"), set.within(QStringLiteral("TBLhead.cust1U_CODE")));
}

// The lines of per-billing slips: the taxable base of the sales and purchases.
QString basesStep(const LedgerCodeSet& set) {
    return QStringLiteral(
               "select TBLhead.cust1U_CODE as c,%1 as m1,%2 as m2,sum(case when %5 then "
               "TBLmeisai.X_prodPriceForTax else 0 end) as su,sum(case when %6 then "
               "TBLmeisai.X_prodPriceForTax else 0 end) as pu from TBLhead%3%4 on "
               "%4.code=TBLhead.cust1U_CODE "
               "join TBLmeisai on TBLmeisai.U_U_CODE=TBLhead.U_CODE where %7 and TBLhead.taxRise=2 group by "
               "c,m1,m2")
        .arg(LedgerMonth::keySql(QStringLiteral("TBLhead.date1")),
             LedgerMonth::keySql(QStringLiteral("TBLhead.date2")), LedgerCodeSet::orderedJoin(),
             LedgerCodeSet::kTable, SlipKindTraits::sqlLedger(u"TBLhead.Dcat", Side::Customer, Figure::Goods),
             SlipKindTraits::sqlLedger(u"TBLhead.Dcat", Side::Supplier, Figure::Goods),
             set.within(QStringLiteral("TBLhead.cust1U_CODE")));
}

// One basis of the heads or the bases as rows (c, basis, m, slip, sa, sb, st, pa, pb, pt, su, pu).
QString basisRows(bool heads, int basis) {
    const QString m = basis == 0 ? QStringLiteral("m2") : QStringLiteral("m1");
    const QString sums = heads ? QStringLiteral(
                                     "1 as slip,sum(sa) as sa,sum(sb) as sb,sum(st) as st,sum(pa) as "
                                     "pa,sum(pb) as pb,sum(pt) as pt,0 as su,0 as pu")
                               : QStringLiteral(
                                     "0 as slip,0 as sa,0 as sb,0 as st,0 as pa,0 as pb,0 as pt,"
                                     "sum(su) as su,sum(pu) as pu");
    return QStringLiteral("select c,%1 as basis,%2 as m,%3 from %4 group by c,%2")
        .arg(QString::number(basis), m, sums,
             heads ? QStringLiteral("TMPmotoKh") : QStringLiteral("TMPmotoKl"));
}

// A slip month of a customer with a row: the sixteen sums of its four groups.
QString monthsStep() {
    QStringList sums;
    for (const Group& gr : kGroups) {
        const QString when = QStringLiteral("sum(case when basis=%1 then %2 else 0 end) as ").arg(gr.basis);
        const QString side = gr.sales ? QStringLiteral("s") : QStringLiteral("p");
        sums << when.arg(side + u'a') + g(gr, "a") << when.arg(side + u'b') + g(gr, "b")
             << when.arg(side + u't') + g(gr, "t") << when.arg(side + u'u') + g(gr, "u");
    }
    return QStringLiteral("select c,m,") + sums.join(u',') +
           QStringLiteral(
               " from TMPmotoKsums join TBLcust on TBLcust.U_CODE=TMPmotoKsums.c group by c,m having "
               "max(slip)=1");
}

const QString kMovedStep = QStringLiteral("select distinct c from TMPmotoKmonths");
const QString kRateMonthsStep = QStringLiteral("select distinct m from TMPmotoKmonths");
const QString kOthersStep = QStringLiteral(
    "select code from TMPledgerCodes where not(code in (select c from TMPmotoKmoved)) and not(code in "
    "(select c "
    "from TMPmotoKplain))");

// Customers with a row and without a slip of a kind above 3: one row of the current
// month with the opening balances, none when they are all 0.
QString plainStep() {
    QStringList columns{QStringLiteral("TBLcust.U_CODE as c"),
                        QStringLiteral("coalesce(URtaxRise,0) as uCust"),
                        QStringLiteral("coalesce(SHtaxRise,0) as sCust")};
    for (const Group& gr : kGroups)
        columns << LedgerCodeSet::whole(QStringLiteral("coalesce(%1,0)").arg(QLatin1String(gr.opening))) +
                       QStringLiteral(" as ") + g(gr, "o");
    return QStringLiteral("select ") + columns.join(u',') +
           QStringLiteral(
               " from TMPledgerCodes join TBLcust on TBLcust.U_CODE=TMPledgerCodes.code where not "
               "exists (select 1 from TBLhead where TBLhead.cust1U_CODE=TBLcust.U_CODE and ") +
           SlipKindTraits::sqlLedger(u"TBLhead.Dcat") + u')';
}
const QString kPlainZero = QStringLiteral("UDo=0 and UMo=0 and SDo=0 and SMo=0");
const QString kPlainEmptyStep =
    QStringLiteral("delete from TBLmotoK where custU_CODE in (select c from TMPmotoKplain where %1)")
        .arg(kPlainZero);
// Of the rows left the lowest stays.
const QString kPlainExtraStep = QStringLiteral(
    "delete from TBLmotoK where U_CODE in (select U_CODE from (select U_CODE,row_number() over (partition by "
    "custU_CODE order by U_CODE) as n from TBLmotoK where custU_CODE in (select c from TMPmotoKplain)) d "
    "where "
    "n>1)");
QString plainInsertStep() {
    const QStringList columns =
        MSTcolumnNames({&DMSTmotoK::custU_CODE, &DMSTmotoK::UtaxCalc, &DMSTmotoK::StaxCalc,
                        &DMSTmotoK::DATEcreate, &DMSTmotoK::DATEmodify});
    return QStringLiteral("insert into TBLmotoK (") + columns.join(u',') +
           QStringLiteral(
               ") select c,uCust,sCust,?,? from TMPmotoKplain where not(%1) and not exists (select 1 from "
               "TBLmotoK where TBLmotoK.custU_CODE=TMPmotoKplain.c) order by c")
               .arg(kPlainZero);
}
LedgerRowWriter::SetUpdate plainUpdateStep() {
    QVector<LedgerRowWriter::Assign> figures;
    const QString zero = QStringLiteral("0");
    for (const Group& gr : kGroups) {
        const QString o = QStringLiteral("TMPmotoKplain.") + g(gr, "o");
        figures.append({g(gr, "01before"), o});
        figures.append({g(gr, "02beforeRepair"), zero});
        figures.append({g(gr, "02FLGbeforeRepair"), QStringLiteral("false")});
        figures.append({QLatin1String(gr.money), zero});
        figures.append({g(gr, "04zandaka"), o});
        figures.append({QLatin1String(gr.goods), zero});
        figures.append({g(gr, "06tax"), zero});
        figures.append({g(gr, "07total"), zero});
        figures.append({g(gr, "08finalZANDAKA"), o});
    }
    figures.append({QStringLiteral("targetYM"), QStringLiteral("?")});
    return LedgerRowWriter::setUpdate(
        QStringLiteral("TBLmotoK"), QStringLiteral("TMPmotoKplain"),
        QStringLiteral("TBLmotoK.custU_CODE=TMPmotoKplain.c and not(%1)").arg(kPlainZero), figures);
}

// Rows of months without ledger slips go.
const QString kSurplusStep = QStringLiteral(
    "delete from TBLmotoK where custU_CODE in (select c from TMPmotoKmoved) and not exists (select 1 from "
    "TMPmotoKmonths where TMPmotoKmonths.c=TBLmotoK.custU_CODE and TMPmotoKmonths.m=TBLmotoK.targetYM)");
// Of several rows of a month the one with a hand correction stays, the UD group's first.
const QString kDuplicatesStep = QStringLiteral(
    "delete from TBLmotoK where U_CODE in (select U_CODE from (select U_CODE,row_number() over (partition by "
    "custU_CODE,targetYM order by UD02FLGbeforeRepair desc,UM02FLGbeforeRepair desc,SD02FLGbeforeRepair "
    "desc,SM02FLGbeforeRepair desc,U_CODE) as n from TBLmotoK where custU_CODE in (select c from "
    "TMPmotoKmoved)) d where n>1)");

QString idiv(const QString& a, const QString& b) {
    return QUBRAdbFLGrealSQL ? u'(' + a + u'/' + b + u')' : u'(' + a + QStringLiteral(" div ") + b + u')';
}

// MotoKrebuild::perBillingTax in integer arithmetic: base and rate in ten-thousandths,
// their product rounded to ten-thousandths, then to yen by the code.
QString taxUnits(const QString& baseUnits) {
    const QString p = u'(' + baseUnits + QStringLiteral("*ru)");
    return QStringLiteral("(case when %1<0 then -%2 else %3 end)")
        .arg(p, idiv(QStringLiteral("(-%1+5000)").arg(p), QStringLiteral("10000")),
             idiv(QStringLiteral("(%1+5000)").arg(p), QStringLiteral("10000")));
}

QString perBillingTax(const QString& units, const QString& code) {
    const QString q = idiv(units, QStringLiteral("10000"));
    const QString r = QStringLiteral("(%1 % 10000)").arg(units);
    return QStringLiteral(
               "(%1+case when %2=1 then -(case when %3<0 then 1 else 0 end) when %2=2 then (case when %3>0 "
               "then 1 "
               "else 0 end) when 2*abs(%3)>=10000 then (case when %3<0 then -1 else 1 end) else 0 end)")
        .arg(q, code, r);
}

// The moved customers whose ledger needs the segments: a stored row with a correction,
// or with tax codes other than the customer's own (later months carry them).
QString complexStep() {
    QStringList tests;
    for (const Group& gr : kGroups) tests << QStringLiteral("TBLmotoK.") + g(gr, "02FLGbeforeRepair=true");
    tests << QStringLiteral("not(coalesce(TBLmotoK.UtaxCalc,0)=coalesce(TBLcust.URtaxRise,0))")
          << QStringLiteral("not(coalesce(TBLmotoK.StaxCalc,0)=coalesce(TBLcust.SHtaxRise,0))");
    return QStringLiteral(
               "select distinct TBLmotoK.custU_CODE as c from TBLmotoK join TBLcust on "
               "TBLcust.U_CODE=TBLmotoK.custU_CODE where TBLmotoK.custU_CODE in (select c from "
               "TMPmotoKmoved) and (") +
           tests.join(QStringLiteral(" or ")) + u')';
}

// Every slip month of the moved customers with its sums, stored row, correction and
// rate: only the customers that need the segments, or only the others.
QString gridOf(bool complex) {
    const auto w = &LedgerCodeSet::whole;
    QStringList grid{QStringLiteral("TMPmotoKmonths.c as c"),
                     QStringLiteral("TMPmotoKmonths.m as m"),
                     QStringLiteral("TBLmotoK.U_CODE as U_CODE"),
                     QStringLiteral("TBLmotoK.UtaxCalc as uStored"),
                     QStringLiteral("TBLmotoK.StaxCalc as sStored"),
                     QStringLiteral("coalesce(TBLcust.URtaxRise,0) as uCust"),
                     QStringLiteral("coalesce(TBLcust.SHtaxRise,0) as sCust"),
                     QStringLiteral("TMPmotoKrates.ru as ru")};
    for (const Group& gr : kGroups) {
        grid << w(QStringLiteral("coalesce(TBLcust.%1,0)").arg(QLatin1String(gr.opening))) +
                    QStringLiteral(" as ") + g(gr, "o")
             << w(g(gr, "a")) + QStringLiteral(" as ") + g(gr, "a")
             << w(g(gr, "b")) + QStringLiteral(" as ") + g(gr, "b")
             << w(g(gr, "t")) + QStringLiteral(" as ") + g(gr, "st")
             << QStringLiteral("cast(round(%1*10000) as %2) as %3")
                    .arg(g(gr, "u"), QUBRAdbFLGrealSQL ? QStringLiteral("integer") : QStringLiteral("signed"),
                         g(gr, "bu"))
             << QStringLiteral("case when TBLmotoK.%1=true then 1 else 0 end as %2")
                    .arg(g(gr, "02FLGbeforeRepair"), g(gr, "corr"))
             << w(QStringLiteral("coalesce(TBLmotoK.%1,0)").arg(g(gr, "02beforeRepair"))) +
                    QStringLiteral(" as ") + g(gr, "rep");
    }
    return QStringLiteral("select ") + grid.join(u',') +
           QStringLiteral(
               " from TMPmotoKmonths join TBLcust on TBLcust.U_CODE=TMPmotoKmonths.c join TMPmotoKrates on "
               "TMPmotoKrates.m=TMPmotoKmonths.m left join TBLmotoK on "
               "TBLmotoK.custU_CODE=TMPmotoKmonths.c and TBLmotoK.targetYM=TMPmotoKmonths.m where ") +
           (complex ? QString() : QStringLiteral("not ")) +
           QStringLiteral("exists (select 1 from TMPmotoKcomplex x where x.c=TMPmotoKmonths.c)");
}

const QString kRunning =
    QStringLiteral(" over (partition by c%1 order by m rows between unbounded preceding and current row)");

// The tax of each group: the slip tax and the per-billing tax of the month's base.
QString taxesOf(const QString& from, const QString& alias) {
    QStringList units;
    for (const Group& gr : kGroups) units << taxUnits(g(gr, "bu")) + QStringLiteral(" as ") + g(gr, "un");
    const QString withUnits = QStringLiteral("select ") + alias + QStringLiteral(".*,") + units.join(u',') +
                              QStringLiteral(" from (") + from + QStringLiteral(") ") + alias;
    QStringList taxes;
    for (const Group& gr : kGroups) {
        const QString t =
            g(gr, "st") + u'+' +
            perBillingTax(g(gr, "un"), gr.sales ? QStringLiteral("uCode") : QStringLiteral("sCode"));
        taxes << t + QStringLiteral(" as ") + g(gr, "t");
    }
    return QStringLiteral("select lt.*,") + taxes.join(u',') + QStringLiteral(" from (") + withUnits +
           QStringLiteral(") lt");
}

// The row's figures, named as its columns, from the carried balance `c`, the used one
// (the correction or `c`) and the final balance `f` of each group.
QString rowOf(const QString& from, const std::function<QString(const Group&)>& used) {
    QStringList out{QStringLiteral("U_CODE"), QStringLiteral("c"), QStringLiteral("m"),
                    QStringLiteral("uCode"), QStringLiteral("sCode")};
    for (const Group& gr : kGroups)
        out << g(gr, "c") + QStringLiteral(" as ") + g(gr, "01before")
            << g(gr, "a") + QStringLiteral(" as ") + QLatin1String(gr.money)
            << used(gr) + u'-' + g(gr, "a") + QStringLiteral(" as ") + g(gr, "04zandaka")
            << g(gr, "b") + QStringLiteral(" as ") + QLatin1String(gr.goods)
            << g(gr, "t") + QStringLiteral(" as ") + g(gr, "06tax")
            << g(gr, "b") + u'+' + g(gr, "t") + QStringLiteral(" as ") + g(gr, "07total")
            << g(gr, "f") + QStringLiteral(" as ") + g(gr, "08finalZANDAKA");
    return QStringLiteral("select ") + out.join(u',') + QStringLiteral(" from (") + from +
           QStringLiteral(") lr");
}

// Customers with their own tax codes and no correction: each group's balance is the
// opening balance and every month's movement up to it, one running sum.
QString plainRowsStep() {
    const QString codes = QStringLiteral("select l1.*,uCust as uCode,sCust as sCode from (") + gridOf(false) +
                          QStringLiteral(") l1");
    QStringList finals;
    for (const Group& gr : kGroups)
        finals << QStringLiteral("%1+sum(%2+%3-%4)").arg(g(gr, "o"), g(gr, "b"), g(gr, "t"), g(gr, "a")) +
                      kRunning.arg(QString()) + QStringLiteral(" as ") + g(gr, "f");
    const QString balances = QStringLiteral("select l4.*,") + finals.join(u',') + QStringLiteral(" from (") +
                             taxesOf(codes, QStringLiteral("l3")) + QStringLiteral(") l4");
    QStringList carried;
    for (const Group& gr : kGroups)
        carried << QStringLiteral("%1-(%2+%3-%4) as %5")
                       .arg(g(gr, "f"), g(gr, "b"), g(gr, "t"), g(gr, "a"), g(gr, "c"));
    const QString withCarried = QStringLiteral("select l6.*,") + carried.join(u',') +
                                QStringLiteral(" from (") + balances + QStringLiteral(") l6");
    return rowOf(withCarried, [](const Group& gr) { return g(gr, "c"); });
}

// The others: the tax codes carried from the last stored row; the tax; then each group's
// balance carried month to month, restarting at a corrected month from its correction.
QString complexRowsStep() {
    const QString l2 = QStringLiteral("select l1.*,count(U_CODE)") + kRunning.arg(QString()) +
                       QStringLiteral(" as kept from (") + gridOf(true) + QStringLiteral(") l1");
    const QString code = QStringLiteral(
        "case when kept=0 then %1Cust else max(case when U_CODE is not null then coalesce(%1Stored,0) end) "
        "over (partition by c,kept) end as %1Code");
    const QString l3 = QStringLiteral("select l2.*,") + code.arg(QStringLiteral("u")) + u',' +
                       code.arg(QStringLiteral("s")) + QStringLiteral(" from (") + l2 +
                       QStringLiteral(") l2");
    QStringList segments;
    for (const Group& gr : kGroups)
        segments << QStringLiteral("sum(%1)").arg(g(gr, "corr")) + kRunning.arg(QString()) +
                        QStringLiteral(" as ") + g(gr, "seg");
    const QString l5 = QStringLiteral("select l4.*,") + segments.join(u',') + QStringLiteral(" from (") +
                       taxesOf(l3, QStringLiteral("l3")) + QStringLiteral(") l4");
    QStringList finals;
    for (const Group& gr : kGroups)
        finals << QStringLiteral(
                      "(case when %1=0 then %2 else max(case when %3=1 then %4 end) over (partition by "
                      "c,%1) end)+sum(%5+%6-%7)")
                          .arg(g(gr, "seg"), g(gr, "o"), g(gr, "corr"), g(gr, "rep"), g(gr, "b"), g(gr, "t"),
                               g(gr, "a")) +
                      kRunning.arg(u',' + g(gr, "seg")) + QStringLiteral(" as ") + g(gr, "f");
    const QString l6 = QStringLiteral("select l5.*,") + finals.join(u',') + QStringLiteral(" from (") + l5 +
                       QStringLiteral(") l5");
    QStringList carried;
    for (const Group& gr : kGroups)
        carried << QStringLiteral("coalesce(lag(%1) over (partition by c order by m),%2) as %3")
                       .arg(g(gr, "f"), g(gr, "o"), g(gr, "c"));
    const QString l7 = QStringLiteral("select l6.*,") + carried.join(u',') + QStringLiteral(" from (") + l6 +
                       QStringLiteral(") l6");
    return rowOf(l7, [](const Group& gr) {
        return QStringLiteral("(case when %1=1 then %2 else %3 end)")
            .arg(g(gr, "corr"), g(gr, "rep"), g(gr, "c"));
    });
}

// The figures a rebuild writes, group by group, as the table declares them; rowOf names
// its columns alike.
QStringList figureColumns() {
    using K = DMSTmotoK;
    return MSTcolumnNames(
        {&K::UD01before,       &K::UD03income,       &K::UD04zandaka,      &K::UD05sell,
         &K::UD06tax,          &K::UD07total,        &K::UD08finalZANDAKA, &K::UM01before,
         &K::UM03income,       &K::UM04zandaka,      &K::UM05sell,         &K::UM06tax,
         &K::UM07total,        &K::UM08finalZANDAKA, &K::SD01before,       &K::SD03payment,
         &K::SD04zandaka,      &K::SD05buy,          &K::SD06tax,          &K::SD07total,
         &K::SD08finalZANDAKA, &K::SM01before,       &K::SM03payment,      &K::SM04zandaka,
         &K::SM05buy,          &K::SM06tax,          &K::SM07total,        &K::SM08finalZANDAKA});
}

// Stored rows get their figures; corrections and tax codes stay as they are.
LedgerRowWriter::SetUpdate updateStep() {
    QVector<LedgerRowWriter::Assign> figures;
    for (const QString& column : figureColumns())
        figures.append({column, QStringLiteral("TMPmotoKrows.") + column});
    return LedgerRowWriter::setUpdate(QStringLiteral("TBLmotoK"), QStringLiteral("TMPmotoKrows"),
                                      QStringLiteral("TBLmotoK.U_CODE=TMPmotoKrows.U_CODE"), figures);
}

// New rows with the tax codes carried to them, in the order the one-by-one rebuild creates them.
QString insertStep() {
    using K = DMSTmotoK;
    const QString figures = figureColumns().join(u',');
    const QStringList keys = MSTcolumnNames({&K::targetYM, &K::custU_CODE, &K::UtaxCalc, &K::StaxCalc});
    const QStringList stamps = MSTcolumnNames({&K::DATEcreate, &K::DATEmodify});
    return QStringLiteral("insert into TBLmotoK (") + keys.join(u',') + u',' + figures + u',' +
           stamps.join(u',') + QStringLiteral(") select m,c,uCode,sCode,") + figures +
           QStringLiteral(",?,? from TMPmotoKrows where U_CODE is null order by c,m");
}

// The rows of the moved customers, from their months and stored rows; refused, as the
// one-by-one rebuild refuses a row, when a figure lies past what the currency holds.
QUBRAresult rowsOf(LedgerCodeSet& set) {
    QUBRAresult done = set.keep(QStringLiteral("TMPmotoKcomplex"), complexStep(), QStringLiteral("c"));
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoKrows"), plainRowsStep());
    if (done.ok())
        done = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TMPmotoKrows ") + complexRowsStep());
    if (done.ok()) done = LedgerRowWriter::holdsFigures(QStringLiteral("TMPmotoKrows"), figureColumns());
    return done;
}

// The sixteen sums of a slip month, as monthsStep names them.
QStringList monthSums() {
    QStringList sums;
    for (const Group& gr : kGroups) sums << g(gr, "a") << g(gr, "b") << g(gr, "t") << g(gr, "u");
    return sums;
}

// Whether no moved customer has a ledger row; nothing when it could not be read.
std::optional<bool> noMovedRow() {
    return LedgerCodeSet::noRowOf(QStringLiteral("TMPmotoKmoved"), QStringLiteral("c"),
                                  QStringLiteral("TBLmotoK"), QStringLiteral("custU_CODE"));
}

QList<qint64> firstColumn(const QUBRArecordSet& rs) {
    QList<qint64> values;
    for (int i = 0; i < rs.RecordCount(); ++i)
        values << QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue();
    return values;
}
}  // namespace

QHash<qint32, qint64> MotoKsetRebuild::rowsPerCode() {
    return LedgerCodeSet::rowsBy(QStringLiteral("TBLhead"), QStringLiteral("cust1U_CODE"));
}

QUBRAresult MotoKsetRebuild::calcMotoK(const QList<qint32>& codes) {
    if (codes.isEmpty()) return {};
    LedgerCodeSet set;
    QUBRAresult done = set.fill(codes);
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoKh"), headsStep(set));
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoKl"), basesStep(set));
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoKsums"), basisRows(true, 0));
    for (const auto& [heads, basis] : {std::pair{true, 1}, std::pair{false, 0}, std::pair{false, 1}})
        if (done.ok())
            done =
                QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TMPmotoKsums ") + basisRows(heads, basis));
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoKmonths"), monthsStep(), QStringLiteral("c,m"));
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoKmoved"), kMovedStep, QStringLiteral("c"));
    // A month's sum past what the currency holds is no figure to roll on: the rebuild stops
    // before anything is written.
    if (done.ok()) done = LedgerRowWriter::holdsFigures(QStringLiteral("TMPmotoKmonths"), monthSums());
    if (done.ok()) done = stop_.requestedStop();
    if (done.failed()) return done;

    // The rate of each month, as the one-by-one rebuild takes it, in ten-thousandths.
    const QUBRArecordSet months = QUBRA_SYS_DBsqlSelect(kRateMonthsStep);
    if (!months.ok()) return QUBRAresult::failure(QStringLiteral("TMPmotoKmonths"), QUBRAlastErrorText());
    QString rates = QStringLiteral("select 0 as m,0 as ru");
    for (const qint64 month : firstColumn(months)) {
        const std::optional<double> rate = MotoKrebuild::taxRateOn(LedgerMonth::firstDay(qint32(month)));
        if (!rate) return QUBRAresult::failure(QStringLiteral("TBLtax"), QUBRAlastErrorText());
        rates += QStringLiteral(" union all select %1,%2")
                     .arg(month)
                     .arg(QUBRAcurrency::fromDouble(*rate).units());
    }
    if (done = set.keep(QStringLiteral("TMPmotoKrates"), rates, QStringLiteral("m")); done.failed())
        return done;

    done = set.keep(QStringLiteral("TMPmotoKplain"), plainStep(), QStringLiteral("c"));
    if (done.failed()) return done;
    // Customers without a row, or with slips of other kinds only, are few: one by one.
    const QUBRArecordSet others = QUBRA_SYS_DBsqlSelect(kOthersStep);
    if (!others.ok()) return QUBRAresult::failure(LedgerCodeSet::kTable, QUBRAlastErrorText());
    QList<LedgerItem> single;
    for (const qint64 code : firstColumn(others)) single.append({qint32(code), 190001});
    // Customers without a ledger row, as after a restore, have their rows worked out
    // before the turn to write; the writes then only copy them.
    const std::optional<bool> fresh = noMovedRow();
    if (!fresh) return QUBRAresult::failure(QStringLiteral("TBLmotoK"), QUBRAlastErrorText());
    if (*fresh) done = rowsOf(set);
    if (done.ok()) done = stop_.requestedStop();
    if (done.failed()) return done;
    // What was read is written in one unit on the local file.
    return turn_.write([&] { return LedgerStop::asUnit([&] { return write(set, single, *fresh); }); });
}

QUBRAresult MotoKsetRebuild::write(LedgerCodeSet& set, const QList<LedgerItem>& single, bool fresh) const {
    const QString now = MSTtableBase::nowText();
    const QDate today = QUBRAtoday();
    QUBRAresult done = QUBRA_SYS_DBsqlExecute(kPlainEmptyStep);
    if (done.ok()) done = QUBRA_SYS_DBsqlExecute(kPlainExtraStep);
    if (done.ok()) done = QUBRA_SYS_DBsqlExecuteP(plainInsertStep(), {now, now});
    if (done.ok())
        done = LedgerRowWriter::runSetUpdate(plainUpdateStep(), now, {today.year() * 100 + today.month()});
    if (done.ok()) done = MotoKrebuild(stop_).calcMotoK(single);
    if (done.ok()) done = QUBRA_SYS_DBsqlExecute(kSurplusStep);
    if (done.ok()) done = QUBRA_SYS_DBsqlExecute(kDuplicatesStep);
    if (done.failed()) return done;
    // Worked out again unless no moved customer has a row still.
    const std::optional<bool> still = fresh ? noMovedRow() : std::optional<bool>(false);
    if (!still) return QUBRAresult::failure(QStringLiteral("TBLmotoK"), QUBRAlastErrorText());
    if (!*still) done = rowsOf(set);
    if (done.ok()) done = stop_.requestedStop();
    if (done.ok()) done = LedgerRowWriter::runSetUpdate(updateStep(), now, {});
    if (done.ok()) done = QUBRA_SYS_DBsqlExecuteP(insertStep(), {now, now});
    return done;
}
