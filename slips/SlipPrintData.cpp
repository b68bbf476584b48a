/*
 * Reads one slip from the database into the object's own copies and derives the printed rows and
 * the addressee text from them. print() hands load() to a QUBRAprintRun as a callback; load()
 * fetches header, partner, staff member and lines in turn and gives false when the header, a
 * required partner or the lines are missing. With the process rows switched on, loadSryDecisions()
 * adds an entry per line with the help of processesOf() and namesOf(). The searches use shared
 * table objects whose results the next search replaces, so what is needed is copied out first.
 */
#include "slips/SlipPrintData.h"

#include "data/TableObjects.h"
#include "data/MSTcust.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "data/MSTstaff.h"
#include "data/MSTunit.h"
#include "data/MSTprinterList.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRAtext.h"

// The members are a complete slip only after true. A false return can leave the new header beside
// the lines and rows of an earlier load.
bool SlipPrintData::load(int headU_CODE, const Reading& reading) {
    TableObjects& app = Tables();
    app.MSThead->searchDataP(QString(), QStringLiteral("where U_CODE=? order by U_CODE"), {headU_CODE});
    if (app.MSThead->recordCount != 1) {
        QUBRAprintJob::errorNotice(reading.headError);
        return false;
    }
    head = app.MSThead->dat[0];
    using Partner = Reading::Partner;
    app.MSTcust->searchDataP(QString(), QStringLiteral("where U_CODE=?"),
                             {reading.partner == Partner::Delivery ? head.cust2U_CODE : head.cust1U_CODE});
    if (app.MSTcust->recordCount >= 1) {
        cust = app.MSTcust->dat[0];
    } else if (reading.partner == Partner::BillTo) {
        // A customer deleted since: the slip's own bill-to name, under empty address lines.
        cust = DMSTcust{};
        cust.name = head.cust1Name;
    } else {
        QUBRAprintJob::errorNotice(QStringLiteral("顧客データが不正です"));
        return false;
    }
    app.MSTstaff->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {head.staff3U_CODE});
    staffName = app.MSTstaff->recordCount >= 1 ? app.MSTstaff->dat[0].Name : QString();
    // Lines with the same no are ordered by U_CODE, so their print order stays the same from one
    // print to the next.
    app.MSTmeisai->searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by no,U_CODE"),
                               {headU_CODE});
    if (app.MSTmeisai->recordCount < 1) return false;
    lines = app.MSTmeisai->dat.mid(0, app.MSTmeisai->recordCount);
    // The memos are decided once, so the rows counted are the rows printed.
    memos.clear();
    rows.clear();
    // Two lines of which only the first has a memo give the rows {0, false}, {0, true}, {1,
    // false}. Without memoRows the memos are still filled, one per line, but get no row.
    for (int i = 0; i < lines.size(); ++i) {
        memos.append(app.MSTdefParam->makeMemoString(lines[i].prodMemo));
        rows.append({i, false});
        if (reading.memoRows && !memos.last().isEmpty()) rows.append({i, true});
    }
    settings = app.MSTdefParam ? app.MSTdefParam->dat.value(0) : DMSTdefParm{};
    unitNames = app.MSTunit->LIBnames();
    // The switch is read at load time. Clearing sry when it is off keeps a reused object from
    // showing the entries of an earlier slip.
    if (processRowsOn())
        loadSryDecisions();
    else
        sry.clear();
    return true;
}

bool SlipPrintData::print(QUBRAprintLayout& layout, int headU_CODE, const QString& setupKey,
                          const Reading& reading, const std::function<QUBRAresult()>& count) {
    // The load callback refers to this call's parameters, which outlive the local run object.
    const QUBRAprintRun run{.setupKey = setupKey,
                            .store = Tables().MSTprinterList.get(),
                            .load = [&] { return load(headU_CODE, reading); },
                            .count = count};
    return run.exec(layout);
}

SlipPrintData::Reading SlipPrintData::fixedForm() {
    Reading r;
    r.partner = Reading::Partner::BillTo;
    r.memoRows = false;
    r.headError = QStringLiteral("データ (HEAD) が不正です");
    return r;
}

// The values are listed in the order of Addressee's members. The one-off address takes the name
// from the header, whichever customer was loaded into cust.
SlipPrintData::Addressee SlipPrintData::addressee() const {
    if (head.printTmpFLGuseInfo)
        return {head.printTmpZip1, head.printTmpZip2, head.printTmpAdd1,      head.printTmpAdd2,
                head.printTmpAdd3, head.cust1Name,    head.printTmpFLGcompany};
    return {cust.addzip1, cust.addzip2, cust.add1, cust.add2, cust.add3, cust.name, cust.FLGcompany};
}

QString SlipPrintData::recipientText() const {
    const Addressee a = addressee();
    const QChar cr(13);
    // The blank test reads the parts as typed; the printed code is folded, then stripped.
    const QString zip = QUBRAtrimAll(a.zip1 + a.zip2).isEmpty()
                            ? QStringLiteral(" ")
                            : QUBRAtrimAll(QUBRAzenToHan(QStringLiteral("〒") + a.zip1 + u'-' + a.zip2));
    // An empty part still keeps its line: a blank postal code prints as one space and an empty
    // add3 as its indent, so the name is on the fourth line either way.
    QString text = zip + cr + QStringLiteral("　") + a.add1 + a.add2 + cr + QStringLiteral("　") + a.add3 +
                   cr + QStringLiteral("　") + a.name + honorific(a.company) + cr;
    if (!head.printTmpFLGuseInfo)
        text += QStringLiteral("　　TEL ") + cust.addTel + QStringLiteral(" FAX ") + cust.addFax;
    return text;
}

QString SlipPrintData::slipNumber() const {
    return QUBRAisBlank(head.DnoFree) ? head.X_Dno : head.DnoFree;
}

QString SlipPrintData::honorific(bool company) {
    return company ? QStringLiteral("　御中") : QStringLiteral("　様");
}

// 7 becomes "007" and then "07"; 123 becomes "00123" and then "23"; 100 gives "00".
QString SlipPrintData::lastTwo(int n) {
    return (QStringLiteral("00") + QString::number(n)).right(2);
}

namespace {

// One switch for the whole program, not one per slip.
bool processRows = false;

// The names of the rows of `table` with those codes.
template <class Table>
QHash<qint32, QString> namesOf(Table& table, const QSet<qint32>& codes) {
    QHash<qint32, QString> names;
    QVariantList values;
    for (qint32 code : codes) values << code;
    // No codes means no search, since the IN list would have no members. Codes without a row are
    // simply absent from the result.
    if (values.isEmpty()) return names;
    table.searchDataP(QString(), QStringLiteral("where U_CODE in ") + QUBRAplaceholders(values.size()),
                      values);
    for (int i = 0; i < table.recordCount; ++i) names.insert(table.dat[i].U_CODE, table.dat[i].name);
    return names;
}

}  // namespace

void SlipPrintData::setProcessRowsOn(bool on) {
    processRows = on;
}

bool SlipPrintData::processRowsOn() {
    return processRows;
}

// Needs head and lines already loaded. The entries of sry follow the order of lines, so both share
// one index.
void SlipPrintData::loadSryDecisions() {
    TableObjects& app = Tables();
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
    const QHash<qint32, QString> processes = processesOf(ofSlip, slip);
    const QHash<qint32, QString> conditionNames = namesOf(*app.MSTsryCondition, conditionCodes);

    sry.clear();
    for (const DMSTmeisai& l : lines) {
        SryLine line;
        const QVector<DMSTsryPriceMEISAI> found = decisions.value(l.U_CODE);
        // With two decisions on a line, decided stays false, conditions empty and hakei 0, as if
        // it had none. A single decision with conditions named A and B gives " A B", leading space
        // included.
        if (found.size() == 1) {
            const DMSTsryPriceMEISAI& d = found[0];
            line.decided = true;
            for (qint32 code : {d.condition1U_CODE, d.condition2U_CODE, d.condition3U_CODE})
                if (conditionNames.contains(code)) line.conditions += u' ' + conditionNames.value(code);
            line.hakei = d.hakei;
        }
        // Tested by key, not by text: a line whose processes have no names still has process
        // prices.
        line.hasProcesses = processes.contains(l.U_CODE);
        line.processes = processes.value(l.U_CODE);
        sry.append(line);
    }
}

// ofLines becomes part of the SQL text, so it needs one placeholder for each entry of values, in
// the same order.
QHash<qint32, QString> SlipPrintData::processesOf(const QString& ofLines, const QVariantList& values) {
    TableObjects& app = Tables();
    app.MSTsryPriceMEISAIreal->searchDataP(
        QString(),
        QStringLiteral("where ") + ofLines + QStringLiteral(" order by U_U_CODE,processU_CODE,U_CODE"),
        values);
    QHash<qint32, QVector<qint32>> processCodes;
    QSet<qint32> processNameCodes;
    for (int i = 0; i < app.MSTsryPriceMEISAIreal->recordCount; ++i) {
        const DMSTsryPriceMEISAIreal& p = app.MSTsryPriceMEISAIreal->dat[i];
        processCodes[p.U_U_CODE].append(p.processU_CODE);
        processNameCodes << p.processU_CODE;
    }
    const QHash<qint32, QString> processNames = namesOf(*app.MSTsryProcessName, processNameCodes);
    QHash<qint32, QString> out;
    for (auto it = processCodes.cbegin(); it != processCodes.cend(); ++it) {
        // Creates the line's entry before any name is looked up, which is what lets a caller tell
        // a line without names from one without process prices. The codes were appended in the
        // sorted order of the search, so the hash's own order does not affect the text.
        QString& text = out[it.key()];
        for (qint32 code : it.value())
            if (processNames.contains(code)) text += u' ' + processNames.value(code);
    }
    return out;
}
