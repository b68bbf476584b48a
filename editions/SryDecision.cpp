/*
 * Loads and stores the price decision of a slip line as one head row and its process rows, both
 * tied to the line by U_U_CODE. A stored decision comes back as a shared read-only object. On
 * saving, a line's old rows are deleted before the new ones are inserted, so a line never mixes
 * two decisions.
 */
#include "editions/SryDecision.h"

#include "data/MSTsryPriceMEISAI.h"
#include "data/MSTsryPriceMEISAIreal.h"
#include "data/TableObjects.h"
#include "lib/QUBRAdb.h"

namespace {

// Clears both tables for one line and stops at the first delete that fails.
QUBRAresult dropRows(qint32 lineU_CODE) {
    for (const QString& table : SryDecision::tables())
        if (const QUBRAresult r = QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("delete from %1 where U_U_CODE=?").arg(table), {lineU_CODE});
            r.failed())
            return r;
    return {};
}

}  // namespace

std::shared_ptr<const SryDecision> SryDecision::stored(qint32 lineU_CODE) {
    MSTsryPriceMEISAI& heads = *Tables().MSTsryPriceMEISAI;
    heads.searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by U_CODE"), {lineU_CODE});
    // Without a head row the process rows are not even read.
    if (heads.recordCount < 1) return nullptr;
    auto d = std::make_shared<SryDecision>();
    d->head = heads.dat[0];
    MSTsryPriceMEISAIreal& rows = *Tables().MSTsryPriceMEISAIreal;
    rows.searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by U_CODE"), {lineU_CODE});
    d->processes = rows.dat.mid(0, rows.recordCount);
    return d;
}

QStringList SryDecision::tables() {
    return {MSTsryPriceMEISAI::tableSchema().table(), MSTsryPriceMEISAIreal::tableSchema().table()};
}

QUBRAresult SryDecision::writeLines(const SlipDocument& doc, const QVector<qint32>& lineCodes,
                                    const QVector<qint32>& deletedLines) {
    for (const qint32 gone : deletedLines)
        if (const QUBRAresult r = dropRows(gone); r.failed()) return r;
    for (int i = 0; i < lineCodes.size(); ++i) {
        const auto* decision = dynamic_cast<const SryDecision*>(doc.extraOf(i).get());
        // A line without an extra, or with one of another kind, gives null here and its stored
        // rows stay untouched.
        if (!decision) continue;
        const qint32 line = lineCodes[i];
        if (const QUBRAresult r = dropRows(line); r.failed()) return r;
        // The rows are already dropped, so a decision marked none leaves the line with nothing
        // stored.
        if (decision->none) continue;
        // Head and processes are copied because the decision is read-only; only the copies get the
        // line's code.
        DMSTsryPriceMEISAI head = decision->head;
        head.U_U_CODE = line;
        if (const QUBRAresult r = Tables().MSTsryPriceMEISAI->insertRecord(head); r.failed()) return r;
        for (DMSTsryPriceMEISAIreal p : decision->processes) {
            p.U_U_CODE = line;
            if (const QUBRAresult r = Tables().MSTsryPriceMEISAIreal->insertRecord(p); r.failed()) return r;
        }
    }
    return {};
}
