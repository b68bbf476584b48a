#include "ledger/MotoPsetRebuild.h"

#include <QDate>
#include <QVariantList>

#include <optional>

#include "data/MSTcolumnNames.h"
#include "data/MSTtableBase.h"
#include "data/SlipKindTraits.h"
#include "ledger/LedgerCodeSet.h"
#include "ledger/LedgerRowWriter.h"
#include "ledger/MotoPrebuild.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"

namespace {
// The kinds whose lines move stock.
const auto kMoving = [](const SlipKindTraits& t) { return t.stock != SlipStock::None; };

// The products' lines in one grouped scan: by the line's own month (its movement month
// when its own kind moves stock) and by its slip's branch and month, with the slip's
// quantities in and out.
QString linesStep(const LedgerCodeSet& set) {
    return QStringLiteral(
               "select TBLmeisai.prodU_CODE as p,%1 as lm,TBLhead.X_shitenU_CODE as b,%2 as hm,sum(case when "
               "%5 then TBLmeisai.prodCount else 0 end) as qin,sum(case when %6 then TBLmeisai.prodCount "
               "else 0 end) as qout,max(case when %7 then 1 else 0 end) as mv from TBLmeisai%3%4 on "
               "%4.code=TBLmeisai.prodU_CODE left join TBLhead on TBLmeisai.U_U_CODE=TBLhead.U_CODE where %9 "
               "and (%7 or %8) group by p,lm,b,hm")
        .arg(LedgerMonth::keySql(QStringLiteral("TBLmeisai.X_Ddate")),
             LedgerMonth::keySql(QStringLiteral("TBLhead.date1")), LedgerCodeSet::orderedJoin(),
             LedgerCodeSet::kTable, SlipKindTraits::sqlStock(u"TBLhead.Dcat", SlipStock::In),
             SlipKindTraits::sqlStock(u"TBLhead.Dcat", SlipStock::Out),
             SlipKindTraits::sqlMatch(u"TBLmeisai.X_Dcat", kMoving),
             SlipKindTraits::sqlMatch(u"TBLhead.Dcat", kMoving),
             set.within(QStringLiteral("TBLmeisai.prodU_CODE")));
}

const QString kMonthsStep = QStringLiteral("select distinct p,lm as m from TMPmotoPlines where mv=1");
const QString kMovedStep = QStringLiteral("select distinct p from TMPmotoPmonths");
// The sums and opening stocks are rounded to whole numbers once, where they are grouped, on
// the local file, whose grid below then reads them as they are; the server measured faster
// rounding them in the grid's cells.
QString roundedOnce(const QString& expr) {
    return QUBRAdbFLGrealSQL ? LedgerCodeSet::whole(expr) : expr;
}
QString roundedInGrid(const QString& expr) {
    return QUBRAdbFLGrealSQL ? expr : LedgerCodeSet::whole(expr);
}
QString sumsStep() {
    return QStringLiteral("select p,b,hm as m,%1 as qin,%2 as qout from TMPmotoPlines group by p,b,hm")
        .arg(roundedOnce(QStringLiteral("sum(qin)")), roundedOnce(QStringLiteral("sum(qout)")));
}
const QString kUnmovedStep =
    QStringLiteral("select code as p from TMPledgerCodes where not(code in (select p from TMPmotoPmoved))");

// The listed branches in their order.
const QString kBranches =
    QStringLiteral("(select U_CODE as b,row_number() over (order by no,U_CODE) as bo from TBLshiten)");
// The opening stock of each product and branch: its lowest row, as a whole number.
QString openingsStep() {
    return QStringLiteral("select prodU_CODE,shitenU_CODE,") + roundedOnce(QStringLiteral("no")) +
           QStringLiteral(
               " as no from (select prodU_CODE,shitenU_CODE,no,row_number() over (partition by "
               "prodU_CODE,shitenU_CODE order by U_CODE) as n from TBLmotoPfirst where prodU_CODE in (select "
               "code from TMPledgerCodes)) f where n=1");
}
const QString kOpenings = QStringLiteral("TMPmotoPfirst");

// A product without movement has one row of the current month in each listed branch
// with opening stock, and none in the others.
QString unmovedOpeningStep() {
    return QStringLiteral("select TMPmotoPunmoved.p as p,br.b as b,br.bo as bo,") +
           roundedInGrid(QStringLiteral("coalesce(o.no,0)")) +
           QStringLiteral(" as op from TMPmotoPunmoved cross join ") + kBranches +
           QStringLiteral(" br left join ") + kOpenings +
           QStringLiteral(" o on o.prodU_CODE=TMPmotoPunmoved.p and o.shitenU_CODE=br.b");
}
const QString kUnmovedEmptyStep = QStringLiteral(
    "delete from TBLmotoP where prodU_CODE in (select p from TMPmotoPunmoved) and exists (select 1 from "
    "TMPmotoPopen where TMPmotoPopen.p=TBLmotoP.prodU_CODE and TMPmotoPopen.b=TBLmotoP.shitenU_CODE and "
    "TMPmotoPopen.op=0)");
// Of the rows left in a listed branch the lowest stays.
const QString kUnmovedExtraStep = QStringLiteral(
    "delete from TBLmotoP where U_CODE in (select U_CODE from (select U_CODE,row_number() over (partition by "
    "prodU_CODE,shitenU_CODE order by U_CODE) as n from TBLmotoP where prodU_CODE in (select p from "
    "TMPmotoPunmoved) and shitenU_CODE in (select U_CODE from TBLshiten)) d where n>1)");
QString unmovedInsertStep() {
    const QStringList columns = MSTcolumnNames(
        {&DMSTmotoP::prodU_CODE, &DMSTmotoP::shitenU_CODE, &DMSTmotoP::DATEcreate, &DMSTmotoP::DATEmodify});
    return QStringLiteral("insert into TBLmotoP (") + columns.join(u',') +
           QStringLiteral(
               ") select p,b,?,? from TMPmotoPopen where not(op=0) and not exists (select 1 from TBLmotoP "
               "where TBLmotoP.prodU_CODE=TMPmotoPopen.p and TBLmotoP.shitenU_CODE=TMPmotoPopen.b) order by "
               "p,bo");
}
LedgerRowWriter::SetUpdate unmovedUpdateStep() {
    const QString op = QStringLiteral("TMPmotoPopen.op");
    return LedgerRowWriter::setUpdate(
        QStringLiteral("TBLmotoP"), QStringLiteral("TMPmotoPopen"),
        QStringLiteral("TBLmotoP.prodU_CODE=TMPmotoPopen.p and "
                       "TBLmotoP.shitenU_CODE=TMPmotoPopen.b and not(TMPmotoPopen.op=0)"),
        {{QStringLiteral("beforeCount"), op},
         {QStringLiteral("beforeRepair"), QStringLiteral("0")},
         {QStringLiteral("FLGbeforeRepair"), QStringLiteral("false")},
         {QStringLiteral("beforeReal"), op},
         {QStringLiteral("inNo"), QStringLiteral("0")},
         {QStringLiteral("outNo"), QStringLiteral("0")},
         {QStringLiteral("total"), op},
         {QStringLiteral("targetYM"), QStringLiteral("?")}});
}

// Rows of months without movement go, in every branch.
const QString kSurplusStep = QStringLiteral(
    "delete from TBLmotoP where prodU_CODE in (select p from TMPmotoPmoved) and not exists (select 1 from "
    "TMPmotoPmonths where TMPmotoPmonths.p=TBLmotoP.prodU_CODE and TMPmotoPmonths.m=TBLmotoP.targetYM)");
// Of several rows of a listed branch's month the corrected one stays, then the larger
// correction, then the first.
const QString kDuplicatesStep = QStringLiteral(
    "delete from TBLmotoP where U_CODE in (select U_CODE from (select U_CODE,row_number() over (partition by "
    "prodU_CODE,shitenU_CODE,targetYM order by FLGbeforeRepair desc,beforeRepair desc,U_CODE) as n from "
    "TBLmotoP where prodU_CODE in (select p from TMPmotoPmoved) and shitenU_CODE in (select U_CODE from "
    "TBLshiten)) d where n>1)");

// The stored rows of the moved products, once their leftovers and duplicates are gone:
// at most one per listed branch and month.
QString storedStep() {
    return QStringLiteral(
               "select prodU_CODE as p,shitenU_CODE as b,targetYM as m,U_CODE,case when FLGbeforeRepair=true "
               "then 1 else 0 end as corr,%1 as rep from TBLmotoP where prodU_CODE in (select p from "
               "TMPmotoPmoved)")
        .arg(LedgerCodeSet::whole(QStringLiteral("coalesce(beforeRepair,0)")));
}
// The products and branches with a corrected month: their carried stock restarts there.
const QString kCorrectedStep = QStringLiteral("select distinct p,b from TMPmotoPstored where corr=1");

// Every listed branch in every movement month, with its quantities, opening stock (the
// lowest row), stored row and correction; only the products and branches with a
// corrected month, or only the others.
enum class Grid { Corrected, Uncorrected, Fresh };
QString gridOf(Grid part) {
    const QString cells =
        QStringLiteral(
            "select g.p as p,br.b as b,br.bo as bo,g.m as m,%1 as qin,%2 as qout,%3 as op,%4 from "
            "TMPmotoPmonths g cross join %5 br left join TMPmotoPsums s on s.p=g.p and s.b=br.b and s.m=g.m "
            "left join %6 o on o.prodU_CODE=g.p and o.shitenU_CODE=br.b")
            .arg(roundedInGrid(QStringLiteral("coalesce(s.qin,0)")),
                 roundedInGrid(QStringLiteral("coalesce(s.qout,0)")),
                 roundedInGrid(QStringLiteral("coalesce(o.no,0)")),
                 part == Grid::Fresh ? QStringLiteral("null as U_CODE,0 as corr,0 as rep")
                                     : QStringLiteral("r.U_CODE as U_CODE,coalesce(r.corr,0) as "
                                                      "corr,coalesce(r.rep,0) as rep"),
                 kBranches, kOpenings);
    // No stored row at all: nothing to join.
    if (part == Grid::Fresh) return cells;
    return cells + QStringLiteral(
                       " left join TMPmotoPstored r on r.p=g.p and r.b=br.b and r.m=g.m where %1exists "
                       "(select 1 from "
                       "TMPmotoPcorrected f where f.p=g.p and f.b=br.b)")
                       .arg(part == Grid::Corrected ? QString() : QStringLiteral("not "));
}

const QString kRunning =
    QStringLiteral(" over (partition by p,bo%1 order by m rows between unbounded preceding and current row)");

// Without a correction the stock carried into a month is the opening stock and every
// month's movement before it: one running sum.
QString plainRowsStep(Grid part) {
    return QStringLiteral(
               "select U_CODE,p,b,bo,m,qin,qout,t-qin+qout as c,t-qin+qout as u,t from (select "
               "l1.*,op+sum(qin-qout)") +
           kRunning.arg(QString()) + QStringLiteral(" as t from (") + gridOf(part) +
           QStringLiteral(") l1) l2");
}

// With corrections the stock restarts at each corrected month from its correction: the
// months are counted into segments first.
QString correctedRowsStep() {
    const QString segments = QStringLiteral("select l1.*,sum(corr)") + kRunning.arg(QString()) +
                             QStringLiteral(" as seg from (") + gridOf(Grid::Corrected) +
                             QStringLiteral(") l1");
    const QString totals =
        QStringLiteral(
            "select l2.*,(case when seg=0 then op else max(case when corr=1 then rep end) over "
            "(partition by p,b,seg) end)+sum(qin-qout)") +
        kRunning.arg(QStringLiteral(",seg")) + QStringLiteral(" as t from (") + segments +
        QStringLiteral(") l2");
    const QString carried =
        QStringLiteral("select l3.*,coalesce(lag(t) over (partition by p,b order by m),op) as c from (") +
        totals + QStringLiteral(") l3");
    return QStringLiteral(
               "select U_CODE,p,b,bo,m,qin,qout,c,case when corr=1 then rep else c end as u,t from (") +
           carried + QStringLiteral(") l4");
}

// Stored rows get their figures; the correction and its flag stay as they are.
LedgerRowWriter::SetUpdate updateStep() {
    const QStringList columns = MSTcolumnNames({&DMSTmotoP::beforeCount, &DMSTmotoP::beforeReal,
                                                &DMSTmotoP::inNo, &DMSTmotoP::outNo, &DMSTmotoP::total});
    const char* const from[] = {"TMPmotoProws.c", "TMPmotoProws.u", "TMPmotoProws.qin", "TMPmotoProws.qout",
                                "TMPmotoProws.t"};
    QVector<LedgerRowWriter::Assign> figures;
    for (qsizetype i = 0; i < columns.size(); ++i) figures.append({columns[i], QLatin1String(from[i])});
    return LedgerRowWriter::setUpdate(QStringLiteral("TBLmotoP"), QStringLiteral("TMPmotoProws"),
                                      QStringLiteral("TBLmotoP.U_CODE=TMPmotoProws.U_CODE"), figures);
}

// New rows in the order the product-by-product rebuild creates them.
QString insertStep(const QString& from) {
    const QStringList columns =
        MSTcolumnNames({&DMSTmotoP::targetYM, &DMSTmotoP::prodU_CODE, &DMSTmotoP::shitenU_CODE,
                        &DMSTmotoP::beforeCount, &DMSTmotoP::beforeReal, &DMSTmotoP::inNo, &DMSTmotoP::outNo,
                        &DMSTmotoP::total, &DMSTmotoP::DATEcreate, &DMSTmotoP::DATEmodify});
    return QStringLiteral("insert into TBLmotoP (") + columns.join(u',') +
           QStringLiteral(") select m,p,b,c,u,qin,qout,t,?,? from ") + from;
}
const QString kNewRows = QStringLiteral("TMPmotoProws where U_CODE is null order by p,bo,m");
// The rows of ledgers built from nothing, worked out before the writes, in the order
// they came out of the running sums.
const QString kFreshRows = QStringLiteral("TMPmotoPfresh");
QString freshInOrder() {
    return kFreshRows +
           (QUBRAdbFLGrealSQL ? QStringLiteral(" order by rowid") : QStringLiteral(" order by p,bo,m"));
}
// Whether no product of the set has a row at all; nothing when it could not be read.
std::optional<bool> noRow() {
    return LedgerCodeSet::noRowOf(LedgerCodeSet::kTable, QStringLiteral("code"), QStringLiteral("TBLmotoP"),
                                  QStringLiteral("prodU_CODE"));
}
// A month row's figures as the rows worked out name them, and what they must stay within,
// as the product-by-product rebuild checks them.
const QStringList kRowFigures = {QStringLiteral("c"), QStringLiteral("u"), QStringLiteral("qin"),
                                 QStringLiteral("qout"), QStringLiteral("t")};
QUBRAresult holdsFigures(const QString& rows, const QStringList& columns = kRowFigures) {
    return LedgerRowWriter::holdsFigures(rows, columns, MotoPrebuild::kLargestFigure);
}

// Whether a moved product has a stored row: without one every row is new and none corrected.
const QString kAnyStored = QStringLiteral("select p from TMPmotoPstored limit 1");

}  // namespace

QHash<qint32, qint64> MotoPsetRebuild::rowsPerCode() {
    return LedgerCodeSet::rowsBy(QStringLiteral("TBLmeisai"), QStringLiteral("prodU_CODE"));
}

QUBRAresult MotoPsetRebuild::calcMotoP(const QList<qint32>& codes) {
    if (codes.isEmpty()) return {};
    // The slips and lines are read into the connection's own tables first; only then is
    // the ledger written, in one unit on the local file.
    LedgerCodeSet set;
    QUBRAresult done = set.fill(codes);
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoPlines"), linesStep(set));
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoPmonths"), kMonthsStep, QStringLiteral("p,m"));
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoPmoved"), kMovedStep, QStringLiteral("p"));
    if (done.ok())
        done = set.keep(QStringLiteral("TMPmotoPfirst"), openingsStep(),
                        QStringLiteral("prodU_CODE,shitenU_CODE"));
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoPsums"), sumsStep(), QStringLiteral("p,b,m"));
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoPunmoved"), kUnmovedStep, QStringLiteral("p"));
    if (done.ok())
        done = set.keep(QStringLiteral("TMPmotoPopen"), unmovedOpeningStep(), QStringLiteral("p,b"));
    // A month's quantities or an opening stock past what a row holds stop the rebuild
    // before anything is written.
    if (done.ok())
        done = holdsFigures(QStringLiteral("TMPmotoPsums"), {QStringLiteral("qin"), QStringLiteral("qout")});
    if (done.ok()) done = holdsFigures(kOpenings, {QStringLiteral("no")});
    if (done.failed()) return done;
    // Products without a ledger row, as after a restore, have their rows worked out
    // before the turn to write; the writes then only copy them.
    const std::optional<bool> empty = noRow();
    if (!empty) return QUBRAresult::failure(QStringLiteral("TBLmotoP"), QUBRAlastErrorText());
    if (*empty) done = set.keep(kFreshRows, plainRowsStep(Grid::Fresh));
    if (done.ok() && *empty) done = holdsFigures(kFreshRows);
    if (done.ok()) done = stop_.requestedStop();
    if (done.failed()) return done;
    return turn_.write([&] { return LedgerStop::asUnit([&] { return write(set, *empty); }); });
}

QUBRAresult MotoPsetRebuild::write(LedgerCodeSet& set, bool fresh) const {
    const QString now = MSTtableBase::nowText();
    const QDate today = QUBRAtoday();
    // Still without a row (nothing wrote meanwhile): nothing to clean up or match, the
    // rows as worked out go in.
    if (fresh) {
        const std::optional<bool> still = noRow();
        if (!still) return QUBRAresult::failure(QStringLiteral("TBLmotoP"), QUBRAlastErrorText());
        if (*still) {
            QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(unmovedInsertStep(), {now, now});
            if (done.ok())
                done = LedgerRowWriter::runSetUpdate(unmovedUpdateStep(), now,
                                                     {today.year() * 100 + today.month()});
            if (done.ok()) done = QUBRA_SYS_DBsqlExecuteP(insertStep(freshInOrder()), {now, now});
            return done;
        }
    }
    QUBRAresult done = QUBRA_SYS_DBsqlExecute(kUnmovedEmptyStep);
    if (done.ok()) done = QUBRA_SYS_DBsqlExecute(kUnmovedExtraStep);
    if (done.ok()) done = QUBRA_SYS_DBsqlExecuteP(unmovedInsertStep(), {now, now});
    if (done.ok())
        done = LedgerRowWriter::runSetUpdate(unmovedUpdateStep(), now, {today.year() * 100 + today.month()});
    if (done.ok()) done = QUBRA_SYS_DBsqlExecute(kSurplusStep);
    if (done.ok()) done = QUBRA_SYS_DBsqlExecute(kDuplicatesStep);
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoPstored"), storedStep(), QStringLiteral("p,b,m"));
    if (done.failed()) return done;
    const QUBRArecordSet stored = QUBRA_SYS_DBsqlSelect(kAnyStored);
    if (!stored.ok()) return QUBRAresult::failure(QStringLiteral("TMPmotoPstored"), QUBRAlastErrorText());
    // A ledger built from nothing goes straight in, product, branch and month in the order
    // the running sums come out, without a table of its rows between.
    if (stored.RecordCount() < 1) {
        const QString rows = u'(' + plainRowsStep(Grid::Fresh) + QStringLiteral(") r");
        done = holdsFigures(rows);
        return done.failed() ? done : QUBRA_SYS_DBsqlExecuteP(insertStep(rows), {now, now});
    }
    done = set.keep(QStringLiteral("TMPmotoPcorrected"), kCorrectedStep, QStringLiteral("p,b"));
    if (done.ok()) done = set.keep(QStringLiteral("TMPmotoProws"), plainRowsStep(Grid::Uncorrected));
    if (done.ok())
        done = QUBRA_SYS_DBsqlExecute(QStringLiteral("insert into TMPmotoProws ") + correctedRowsStep());
    if (done.ok()) done = holdsFigures(QStringLiteral("TMPmotoProws"));
    if (done.ok()) done = stop_.requestedStop();
    if (done.ok()) done = LedgerRowWriter::runSetUpdate(updateStep(), now, {});
    if (done.ok()) done = QUBRA_SYS_DBsqlExecuteP(insertStep(kNewRows), {now, now});
    return done;
}
