#include "ledger/MotoPrebuild.h"

#include "data/MSTmotoP.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"

namespace {
QUBRAresult selectFailed(const QString& what) {
    return QUBRAresult::failure(what, QUBRAlastErrorText());
}

const QString kMoves = QStringLiteral("(X_Dcat=4 or X_Dcat=6)");

qint64 whole(const QUBRAfield& f) {
    return qRound64(f.DoubleValue());
}

// The product's opening stock at the branch: the lowest row counts.
std::optional<qint64> openingStock(qint32 prod, qint64 branch) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select no from TBLmotoPfirst where prodU_CODE=? and shitenU_CODE=? order by U_CODE"),
        {prod, branch});
    if (!rs.ok()) return std::nullopt;
    return rs.RecordCount() > 0 ? whole(rs.IdxField(1)) : 0;
}
}  // namespace

QUBRAresult MotoPrebuild::calcMotoP(qint32 prodU_CODE, qint32 fromYM) {
    const QUBRArecordSet any =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select U_CODE from TBLmeisai where prodU_CODE=? and ") +
                                   kMoves + QStringLiteral(" limit 0,1"),
                               {prodU_CODE});
    if (!any.ok()) return selectFailed(QStringLiteral("TBLmeisai"));
    if (any.RecordCount() < 1) return calcMotoP01(prodU_CODE);
    QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral(
            "delete from TBLmotoP where prodU_CODE=? and not(targetYM in (select "
            "(substr(X_Ddate,1,4)*100)+substr(X_Ddate,6,2) from TBLmeisai where prodU_CODE=? and ") +
            kMoves + QStringLiteral(" group by substr(X_Ddate,1,7)))"),
        {prodU_CODE, prodU_CODE});
    if (done.failed()) return done;
    const QUBRArecordSet branches =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLshiten order by no,U_CODE"));
    if (!branches.ok()) return selectFailed(QStringLiteral("TBLshiten"));
    for (int b = 0; b < branches.RecordCount(); ++b) {
        const qint64 branch = QUBRAfield(branches.row(b)[0], branches.localFile()).IntegerValue();
        const QUBRArecordSet dup = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral(
                "select targetYM from TBLmotoP where prodU_CODE=? and shitenU_CODE=? group by targetYM "
                "having count(*)>1"),
            {prodU_CODE, branch});
        if (!dup.ok()) return selectFailed(QStringLiteral("TBLmotoP"));
        for (int i = 0; i < dup.RecordCount(); ++i) {
            const qint64 month = QUBRAfield(dup.row(i)[0], dup.localFile()).IntegerValue();
            const QUBRArecordSet keeper = QUBRA_SYS_DBsqlSelectP(
                QStringLiteral(
                    "select U_CODE from TBLmotoP where prodU_CODE=? and shitenU_CODE=? and targetYM=? "
                    "order by FLGbeforeRepair desc,beforeRepair desc,U_CODE limit 0,1"),
                {prodU_CODE, branch, month});
            if (!keeper.ok()) return selectFailed(QStringLiteral("TBLmotoP"));
            if (keeper.RecordCount() < 1) continue;
            done = QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("delete from TBLmotoP where not(U_CODE=?) and prodU_CODE=? and targetYM=? and "
                               "shitenU_CODE=?"),
                {keeper.IdxField(1).IntegerValue(), prodU_CODE, month, branch});
            if (done.failed()) return done;
        }
    }
    return calcMotoP02(prodU_CODE, fromYM);
}

QUBRAresult MotoPrebuild::calcMotoP01(qint32 prodU_CODE) {
    const QUBRArecordSet branches =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLshiten order by no,U_CODE"));
    if (!branches.ok()) return selectFailed(QStringLiteral("TBLshiten"));
    MSTmotoP table;
    const QDate today = QUBRAtoday();
    for (int b = 0; b < branches.RecordCount(); ++b) {
        const qint64 branch = QUBRAfield(branches.row(b)[0], branches.localFile()).IntegerValue();
        const std::optional<qint64> stock = openingStock(prodU_CODE, branch);
        if (!stock) return selectFailed(QStringLiteral("TBLmotoPfirst"));
        QUBRAresult done;
        if (*stock == 0) {
            done = QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("delete from TBLmotoP where prodU_CODE=? and shitenU_CODE=?"),
                {prodU_CODE, branch});
            if (done.failed()) return done;
            continue;
        }
        const QUBRArecordSet low = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select min(U_CODE) from TBLmotoP where prodU_CODE=? and shitenU_CODE=?"),
            {prodU_CODE, branch});
        if (!low.ok()) return selectFailed(QStringLiteral("TBLmotoP"));
        const qint64 lowest = low.RecordCount() > 0 ? low.IdxField(1).IntegerValue() : 0;
        if (lowest < 1)
            done = table.insertDataP(QStringLiteral("prodU_CODE,shitenU_CODE"), {prodU_CODE, branch});
        else
            done = QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("delete from TBLmotoP where prodU_CODE=? and shitenU_CODE=? and U_CODE>?"),
                {prodU_CODE, branch, lowest});
        if (done.failed()) return done;
        done = table.updateDataP(
            QStringLiteral(
                "beforeCount=?,beforeRepair=0,FLGbeforeRepair=?,beforeReal=?,inNo=0,outNo=0,total=?,"
                "targetYM=?"),
            QStringLiteral("prodU_CODE=? and shitenU_CODE=?"),
            {*stock, false, *stock, *stock, today.year() * 100 + today.month(), prodU_CODE, branch});
        if (done.failed()) return done;
    }
    return {};
}

QUBRAresult MotoPrebuild::calcMotoP02(qint32 prodU_CODE, qint32 fromYM) {
    const QUBRArecordSet branches =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLshiten order by no,U_CODE"));
    if (!branches.ok()) return selectFailed(QStringLiteral("TBLshiten"));
    const QUBRArecordSet months = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select (substr(X_Ddate,1,4)*100)+substr(X_Ddate,6,2) as DATEX from TBLmeisai where "
                       "prodU_CODE=? and ") +
            kMoves + QStringLiteral(" group by substr(X_Ddate,1,7) order by DATEX"),
        {prodU_CODE});
    if (!months.ok()) return selectFailed(QStringLiteral("TBLmeisai"));
    MSTmotoP table;
    for (int b = 0; b < branches.RecordCount(); ++b) {
        const qint64 branch = QUBRAfield(branches.row(b)[0], branches.localFile()).IntegerValue();
        const std::optional<qint64> opening = openingStock(prodU_CODE, branch);
        if (!opening) return selectFailed(QStringLiteral("TBLmotoPfirst"));
        qint64 carried = *opening;
        for (int i = 0; i < months.RecordCount(); ++i) {
            const qint32 month = qint32(QUBRAfield(months.row(i)[0], months.localFile()).IntegerValue());
            QUBRArecordSet row;
            for (int attempt = 0;; ++attempt) {
                row = QUBRA_SYS_DBsqlSelectP(
                    QStringLiteral(
                        "select U_CODE,FLGbeforeRepair,beforeRepair,inNo,outNo from TBLmotoP where "
                        "prodU_CODE=? and shitenU_CODE=? and targetYM=? order by U_CODE limit 0,1"),
                    {prodU_CODE, branch, month});
                if (!row.ok()) return selectFailed(QStringLiteral("TBLmotoP"));
                if (row.RecordCount() > 0) break;
                if (attempt == 2)
                    return QUBRAresult::failure(QStringLiteral("TBLmotoP"),
                                                QStringLiteral("stock row %1/%2/%3 not created")
                                                    .arg(prodU_CODE)
                                                    .arg(branch)
                                                    .arg(month));
                QUBRAresult inserted = table.insertDataP(QStringLiteral("targetYM,prodU_CODE,shitenU_CODE"),
                                                         {month, prodU_CODE, branch});
                inserted.ignore();  // the row is looked up again; a second failure stops the rebuild
            }
            qint64 in = whole(row.IdxField(4)), out = whole(row.IdxField(5));
            if (month >= fromYM) {
                const QString sum = QStringLiteral(
                    "select sum(TBLmeisai.prodCount) from TBLmeisai left join TBLhead on "
                    "TBLmeisai.U_U_CODE=TBLhead.U_CODE where TBLmeisai.prodU_CODE=? and TBLhead.Dcat=? and "
                    "TBLhead.X_shitenU_CODE=? and TBLhead.date1>=? and TBLhead.date1<?");
                const QString from = LedgerMonth::firstDay(month), to = LedgerMonth::nextFirstDay(month);
                const QUBRArecordSet o = QUBRA_SYS_DBsqlSelectP(sum, {prodU_CODE, 4, branch, from, to});
                const QUBRArecordSet n = QUBRA_SYS_DBsqlSelectP(sum, {prodU_CODE, 6, branch, from, to});
                if (!o.ok() || !n.ok()) return selectFailed(QStringLiteral("TBLmeisai"));
                out = o.RecordCount() ? whole(o.IdxField(1)) : 0;
                in = n.RecordCount() ? whole(n.IdxField(1)) : 0;
            }
            const qint64 used = row.IdxField(2).BooleanValue() ? whole(row.IdxField(3)) : carried;
            const qint64 total = used + in - out;
            // beforeRepair is not written back: a correction typed in meanwhile stays.
            QUBRAresult written = table.updateDataP(
                QStringLiteral("beforeCount=?,beforeReal=?,inNo=?,outNo=?,total=?"),
                QStringLiteral("U_CODE=?"), {carried, used, in, out, total, row.IdxField(1).IntegerValue()});
            if (written.failed()) return written;
            carried = total;
            if (QUBRAresult stop = stop_.check(); stop.failed()) return stop;
        }
    }
    return {};
}
