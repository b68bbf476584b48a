/*
 * Rewrites stored rows into their normal form, one job per call. Each job collects the keys of its
 * rows without a lock and hands them to one shared loop, which opens a transaction for every batch
 * and calls the job's own step for each key. The steps for products, customers, slip lines and
 * slip heads read the record again, correct it and write back a chosen set of fields; the money
 * step is a single conditional update. After a job succeeds, the statistics of its table are
 * refreshed.
 */
#include "maintenance/DataRepair.h"

#include <QDateTime>
#include <QVector>

#include <functional>
#include <optional>

#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTprod.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"

namespace {

// Rows written in one transaction: the lock is let go now and then for other workstations.
const int kRowsPerTransaction = 200;

// The select must give the key as its first column. With no rows the list is empty, and eachRow
// then succeeds without opening a transaction.
QVector<qint64> keys(const QString& select) {
    QVector<qint64> out;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(select);
    out.reserve(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r) out.append(rs.row(r)[0].toLongLong());
    return out;
}

// Midnight of the date; no date stays the no-date value.
QDateTime midnight(const QDateTime& d) {
    // Only the time of day is dropped: 14:20 on 3 May becomes 00:00 on 3 May. An invalid date
    // becomes 1 January 1900, so a valid value is always written.
    return (d.isValid() ? d.date() : QDate(1900, 1, 1)).startOfDay();
}

// Goes through the rows in key order, each one re-read and written by `repairRow`
// inside a transaction that holds `locked`; reports progress and stops between rows.
QUBRAresult eachRow(const QVector<qint64>& rows, const QStringList& locked, QUBRAjobContext* context,
                    const std::function<QUBRAresult(qint64)>& repairRow) {
    const int total = int(rows.size());
    // Empty between batches. That state is what makes the loop look at the stop request and open
    // the next transaction.
    std::optional<QUBRAtransaction> tx;
    for (int i = 0; i < total; ++i) {
        if (!tx) {
            // Looked at only while no transaction is open, so a batch that has begun is carried to
            // its commit. Batches committed before a stop stay in the database; a later run goes
            // through them again.
            if (context && context->stopRequested())
                return QUBRAresult::failure(QString(), QStringLiteral("中止しました。"));
            tx.emplace(locked);
            if (!tx->started()) return tx->result();
        }
        // Leaves without committing the open batch; the batches before it are already stored.
        if (const QUBRAresult r = repairRow(rows[i]); r.failed()) return r;
        // With 450 rows the commits come after rows 200, 400 and 450; the second condition closes
        // the short last batch. The transaction is reset before the result is examined, so the
        // locks are let go on a failed commit too.
        if ((i + 1) % kRowsPerTransaction == 0 || i + 1 == total) {
            const QUBRAresult r = tx->commit();
            tx.reset();
            if (r.failed()) return r;
        }
        // Reported after rows 1, 51, 101 and so on, and after the last one, so that the bar ends
        // full without an update for every row.
        if (context && (i % 50 == 0 || i + 1 == total)) context->setProgress(i + 1, total);
    }
    return {};
}

QUBRAresult products(bool upperModel, QUBRAjobContext* context) {
    MSTprod table;
    return eachRow(
        keys(QStringLiteral("select U_CODE from TBLprod order by U_CODE")),
        {QStringLiteral("TBLprod"), QStringLiteral("TBLcatProd")}, context, [&](qint64 key) {
            std::optional<DMSTprod> p = table.recordOf(qint32(key));
            // Success rather than failure, since a failed result would end the whole job over one
            // missing row. The other jobs do the same.
            if (!p) return QUBRAresult();  // deleted meanwhile
            p->makeCorrectData();
            // Done after the correction, so the stored model number is upper case whatever that
            // step made of it.
            if (upperModel) p->kataban = p->kataban.toUpper();
            // The list names the fields to be written; a field that the correction changes must
            // stand here as well to be stored.
            return table.updateRecord(
                *p, {&DMSTprod::Name, &DMSTprod::kataban, &DMSTprod::yomikana, &DMSTprod::X_longProdNum,
                     &DMSTprod::X_shortProdNum, &DMSTprod::shortName, &DMSTprod::X_searchStr});
        });
}

QUBRAresult customers(QUBRAjobContext* context) {
    MSTcust table;
    return eachRow(
        keys(QStringLiteral("select U_CODE from TBLcust order by U_CODE")),
        {QStringLiteral("TBLcust"), QStringLiteral("TBLshiten")}, context, [&](qint64 key) {
            std::optional<DMSTcust> c = table.recordOf(qint32(key));
            if (!c) return QUBRAresult();
            c->makeCorrectData();
            return table.updateRecord(
                *c, {&DMSTcust::name, &DMSTcust::yomikana, &DMSTcust::addzip1, &DMSTcust::addzip2,
                     &DMSTcust::add1, &DMSTcust::add2, &DMSTcust::add3, &DMSTcust::addTel, &DMSTcust::addFax,
                     &DMSTcust::X_number, &DMSTcust::shortName, &DMSTcust::X_searchStr});
        });
}

QUBRAresult slipLines(QUBRAjobContext* context) {
    MSTmeisai table;
    // The select and the test inside the step use the same trait, marksProducts, so both agree on
    // which kinds of slip belong to this job.
    return eachRow(
        keys(QStringLiteral("select U_CODE from TBLmeisai where ") +
             SlipKindTraits::sqlMatch(u"X_Dcat", [](const SlipKindTraits& t) { return t.marksProducts; }) +
             QStringLiteral(" order by U_CODE")),
        {QStringLiteral("TBLmeisai")}, context, [&](qint64 key) {
            std::optional<DMSTmeisai> line = table.recordOf(qint32(key));
            // The keys were read before the lock was taken, so the line may since have been
            // deleted or given another kind; either way it is left alone.
            if (!line || !SlipKindTraits::of(SlipKind(line->X_Dcat)).marksProducts) return QUBRAresult();
            // Only the search text is stored; the name keeps its form.
            line->makeCorrectData();
            line->X_Ddate = midnight(line->X_Ddate);
            return table.updateRecord(*line, {&DMSTmeisai::X_Ddate, &DMSTmeisai::X_searchStr});
        });
}

QUBRAresult slipHeads(QUBRAjobContext* context) {
    MSThead table;
    return eachRow(
        keys(QStringLiteral("select U_CODE from TBLhead order by U_CODE")), {QStringLiteral("TBLhead")},
        context, [&](qint64 key) {
            std::optional<DMSThead> head = table.recordOf(qint32(key));
            if (!head) return QUBRAresult();
            // The three dates are treated alike, and one that was never set is stored as the
            // no-date value.
            head->date1 = midnight(head->date1);
            head->date2 = midnight(head->date2);
            head->date3 = midnight(head->date3);
            return table.updateRecord(*head, {&DMSThead::date1, &DMSThead::date2, &DMSThead::date3});
        });
}

// Gives money lines without a category the one whose name begins with the same three characters.
// The matching is done in one query before any lock is taken, and the updates follow in batches.
QUBRAresult moneyLines(QUBRAjobContext* context) {
    // substr works on characters on both engines (the local file has no left()); the
    // first category in key order is taken for each line, whatever order the engine reads in.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select TBLmeisai.U_CODE,TBLcatMoney.U_CODE from TBLmeisai left join TBLcatMoney on "
                       "substr(TBLmeisai.prodName,1,3)=substr(TBLcatMoney.name,1,3) where ") +
        SlipKindTraits::sqlMatch(
            u"TBLmeisai.X_Dcat",
            [](const SlipKindTraits& t) { return t.lineEditor == SlipLineEditorKind::Money; }) +
        QStringLiteral(" and (TBLmeisai.prodU_CODE is null) order by TBLmeisai.U_CODE,TBLcatMoney.U_CODE"));
    if (!rs.ok()) return QUBRAresult::failure(QString(), QUBRAlastErrorText(), true);
    QVector<qint64> lines;
    QHash<qint64, qint64> category;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const qint64 line = rs.row(r)[0].toLongLong();
        if (category.contains(line)) continue;
        lines.append(line);
        // The left join also returns lines that match nothing, with a null that reads as 0. The 0
        // is stored, and as it is not null, a later run no longer selects the line.
        category.insert(line, rs.row(r)[1].toLongLong());  // no match: 0
    }
    // Taken once, so all lines changed by one run carry the same modification time.
    const QString now = MSTtableBase::nowText();
    return eachRow(lines, {QStringLiteral("TBLmeisai")}, context, [&](qint64 key) {
        // A line that got its category meanwhile keeps it.
        return QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral(
                "update TBLmeisai set prodU_CODE=?,DATEmodify=? where U_CODE=? and prodU_CODE is null"),
            {category.value(key), now, key});
    });
}

}  // namespace

QString DataRepair::message(int job) {
    // Indexed by the Job values, so the texts must stay in the order of that enum.
    static const char* const texts[kJobs] = {"商品マスタの調整中です", "顧客マスタの調整中です",
                                             "売上/仕入伝票明細の調整中です", "伝票見出データの調整中です",
                                             "入出金データの調整中です"};
    return job >= 0 && job < kJobs ? QString::fromUtf8(texts[job]) : QString();
}

QUBRAresult DataRepair::run(int job, bool upperModel, QUBRAjobContext* context) {
    QUBRAresult done;
    QString table;
    // A number outside the enum matches no case: no row is touched, the table name stays empty and
    // so no statistics are refreshed.
    switch (job) {
        case Products:
            done = products(upperModel, context);
            table = QStringLiteral("TBLprod");
            break;
        case Customers:
            done = customers(context);
            table = QStringLiteral("TBLcust");
            break;
        case SlipLines:
            done = slipLines(context);
            table = QStringLiteral("TBLmeisai");
            break;
        case SlipHeads:
            done = slipHeads(context);
            table = QStringLiteral("TBLhead");
            break;
        case MoneyLines:
            done = moneyLines(context);
            table = QStringLiteral("TBLmeisai");
            break;
    }
    // Every row of the table may have been rewritten; the lists plan on it next.
    if (done.ok() && !table.isEmpty()) QUBRArefreshStatistics({table});
    return done;
}
