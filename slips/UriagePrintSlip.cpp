/*
 * Copies one stored sales slip out of the shared table objects that App() hands out, so that a
 * print can draw from members of its own. The steps build on each other: the header gives the
 * delivery customer's code, and the lines give the memos, which in turn decide the rows. Each
 * search leaves its result in a table's dat and recordCount, which are read straight after it.
 * With TALVEX_SRY on, the load ends by adding one entry per line with its price decision and
 * process names.
 */
#include "slips/UriagePrintSlip.h"

#include "app/TALVEX.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTunit.h"
#include "lib/QUBRAprintJob.h"

// Members are filled as the steps succeed, so after a false return some may be new and others
// still from before; use them only after true.
bool UriagePrintSlip::load(int headU_CODE) {
    TALVEX& app = App();
    app.MSThead->searchDataP(QString(), QStringLiteral("where U_CODE=? order by U_CODE"), {headU_CODE});
    if (app.MSThead->recordCount != 1) {
        QUBRAprintJob::errorNotice(QStringLiteral("伝票見出しデータが不正です"));
        return false;
    }
    head = app.MSThead->dat[0];
    app.MSTcust->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {head.cust2U_CODE});
    if (app.MSTcust->recordCount != 1) {
        QUBRAprintJob::errorNotice(QStringLiteral("顧客データが不正です"));
        return false;
    }
    cust = app.MSTcust->dat[0];
    app.MSTmeisai->searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by no,U_CODE"),
                               {headU_CODE});
    if (app.MSTmeisai->recordCount < 1) return false;
    // Takes just the first recordCount entries, the ones that belong to this search.
    lines = app.MSTmeisai->dat.mid(0, app.MSTmeisai->recordCount);
    // The memos are decided once, so the rows counted are the rows printed.
    memos.clear();
    rows.clear();
    for (int i = 0; i < lines.size(); ++i) {
        memos.append(app.makeMemoString(lines[i].prodMemo));
        // With three lines of which only the second has a memo, the rows become 0, 1, 1 with memo,
        // 2, and rowCount() answers 4.
        rows.append({i, false});
        if (!memos.last().isEmpty()) rows.append({i, true});
    }
    // Settings are taken from memory without a search; value(0) gives a default row when none is
    // held.
    settings = app.MSTdefParam ? app.MSTdefParam->dat.value(0) : DMSTdefParm{};
    unitNames.clear();
    app.MSTunit->searchData(QStringLiteral("U_CODE,name"), QString());
    for (int i = 0; i < app.MSTunit->recordCount; ++i)
        unitNames.insert(app.MSTunit->dat[i].U_CODE, app.MSTunit->dat[i].Name);
#if TALVEX_SRY
    loadSryDecisions();
#endif
    return true;
}

#if TALVEX_SRY

namespace {

// "(?,?,…)" for the codes, to bind them one by one.
QString placeholders(const QVariantList& codes) {
    QStringList marks;
    for (qsizetype i = 0; i < codes.size(); ++i) marks << QStringLiteral("?");
    return u'(' + marks.join(u',') + u')';
}

// The names of the rows of `table` with those codes.
template <class Table>
QHash<qint32, QString> namesOf(Table& table, const QSet<qint32>& codes) {
    QHash<qint32, QString> names;
    QVariantList values;
    for (qint32 code : codes) values << code;
    // Without codes the condition would read "in ()", so no search is made.
    if (values.isEmpty()) return names;
    table.searchDataP(QString(), QStringLiteral("where U_CODE in ") + placeholders(values), values);
    for (int i = 0; i < table.recordCount; ++i) names.insert(table.dat[i].U_CODE, table.dat[i].name);
    return names;
}

}  // namespace

// Needs head and lines already loaded. Each table is searched once for the whole slip and its rows
// are then grouped by line code.
void UriagePrintSlip::loadSryDecisions() {
    TALVEX& app = App();
    const QString ofSlip = QStringLiteral("U_U_CODE in (select U_CODE from TBLmeisai where U_U_CODE=?)");
    const QVariantList slip{head.U_CODE};
    // A line's decision counts only where it has exactly one.
    app.MSTsryPriceMEISAI->searchDataP(QString(), QStringLiteral("where ") + ofSlip, slip);
    QHash<qint32, QVector<DMSTsryPriceMEISAI>> decisions;
    QSet<qint32> conditionCodes;
    for (int i = 0; i < app.MSTsryPriceMEISAI->recordCount; ++i) {
        const DMSTsryPriceMEISAI& d = app.MSTsryPriceMEISAI->dat[i];
        decisions[d.U_U_CODE].append(d);
        conditionCodes << d.condition1U_CODE << d.condition2U_CODE << d.condition3U_CODE;
    }
    app.MSTsryPriceMEISAIreal->searchDataP(
        QString(),
        QStringLiteral("where ") + ofSlip + QStringLiteral(" order by U_U_CODE,processU_CODE,U_CODE"), slip);
    QHash<qint32, QVector<qint32>> processCodes;
    QSet<qint32> processNameCodes;
    for (int i = 0; i < app.MSTsryPriceMEISAIreal->recordCount; ++i) {
        const DMSTsryPriceMEISAIreal& p = app.MSTsryPriceMEISAIreal->dat[i];
        processCodes[p.U_U_CODE].append(p.processU_CODE);
        processNameCodes << p.processU_CODE;
    }
    const QHash<qint32, QString> conditionNames = namesOf(*app.MSTsryCondition, conditionCodes);
    const QHash<qint32, QString> processNames = namesOf(*app.MSTsryProcessName, processNameCodes);

    sry.clear();
    for (const DMSTmeisai& l : lines) {
        SryLine line;
        const QVector<DMSTsryPriceMEISAI> found = decisions.value(l.U_CODE);
        // With none or several decisions the line stays undecided, without conditions and with
        // hakei 0.
        if (found.size() == 1) {
            const DMSTsryPriceMEISAI& d = found[0];
            line.decided = true;
            for (qint32 code : {d.condition1U_CODE, d.condition2U_CODE, d.condition3U_CODE})
                if (conditionNames.contains(code)) line.conditions += u' ' + conditionNames.value(code);
            line.hakei = d.hakei;
        }
        const QVector<qint32> codes = processCodes.value(l.U_CODE);
        // Set from the codes, not the names, so it holds even when no process name was found and
        // processes stays empty.
        line.hasProcesses = !codes.isEmpty();
        for (qint32 code : codes)
            if (processNames.contains(code)) line.processes += u' ' + processNames.value(code);
        // Appended for every line, found or not, so that sry and lines share their index.
        sry.append(line);
    }
}

#endif
