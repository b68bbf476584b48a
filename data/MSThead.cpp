/*
 * Keeps the slip heads in TBLhead: it binds the row structure to the table's columns, numbers and
 * inserts new slips, counts prints and deletes a slip together with its lines. One column list
 * feeds the schema, the row binding and the look-up of column names, so the three agree. A new
 * slip's number comes from the slips of the same kind created in the same year, which makes Dcat
 * and DATEcreate part of the numbering. Deleting reads what the slip touched, removes it and
 * lowers the dirty marks of its partner and products within one transaction, so that their ledgers
 * are rebuilt from the slip's date.
 */
#include "data/MSThead.h"

#include "data/MSTcolumnNames.h"

#include "data/MSTcust.h"
#include "data/MSTdirtyMark.h"
#include "data/MSTmeisai.h"
#include "data/MSTprod.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAstampClock.h"

namespace {

// Each entry ties a column name and its SQL type to the member that holds it. A member without an
// entry here has no column in the schema and no name for a field selection.
const MSTcolumn<DMSThead> kColumns[] = {
    {"DATEcreate", "DATETIME", &DMSThead::DATEcreate},
    {"DATEmodify", "DATETIME", &DMSThead::DATEmodify},
    {"U_CODE", "integer not null primary key auto_increment", &DMSThead::U_CODE},
    {"Dcat", "integer", &DMSThead::Dcat},
    {"DnoFree", "text", &DMSThead::DnoFree},
    {"cust1U_CODE", "integer", &DMSThead::cust1U_CODE},
    {"cust1Name", "text", &DMSThead::cust1Name},
    {"cust2U_CODE", "integer", &DMSThead::cust2U_CODE},
    {"cust2Name", "text", &DMSThead::cust2Name},
    {"date1", "DATETIME", &DMSThead::date1},
    {"date2", "DATETIME", &DMSThead::date2},
    {"date3", "DATETIME", &DMSThead::date3},
    {"staff1U_CODE", "integer", &DMSThead::staff1U_CODE},
    {"staff2U_CODE", "integer", &DMSThead::staff2U_CODE},
    {"staff3U_CODE", "integer", &DMSThead::staff3U_CODE},
    {"kenmei", "text", &DMSThead::kenmei},
    {"memo", "text", &DMSThead::memo},
    {"price1", "double", &DMSThead::price1},
    {"price2", "double", &DMSThead::price2},
    {"price3", "double", &DMSThead::price3},
    {"taxCalc", "integer", &DMSThead::taxCalc},
    {"taxRise", "integer", &DMSThead::taxRise},
    {"taxRate", "double", &DMSThead::taxRate},
    {"printNo", "integer", &DMSThead::printNo},
    {"FLGuniqueIP", "boolean", &DMSThead::FLGuniqueIP},
    {"uniqueIPu_code", "integer", &DMSThead::uniqueIPu_code},
    {"printPaperType", "Integer", &DMSThead::printPaperType},
    {"printTmpFLGuseInfo", "boolean", &DMSThead::printTmpFLGuseInfo},
    {"printTmpFLGcompany", "boolean", &DMSThead::printTmpFLGcompany},
    {"printTmpZip1", "text", &DMSThead::printTmpZip1},
    {"printTmpZip2", "text", &DMSThead::printTmpZip2},
    {"printTmpAdd1", "text", &DMSThead::printTmpAdd1},
    {"printTmpAdd2", "text", &DMSThead::printTmpAdd2},
    {"printTmpAdd3", "text", &DMSThead::printTmpAdd3},
    {"printTmpTel", "text", &DMSThead::printTmpTel},
    {"printTmpFax", "text", &DMSThead::printTmpFax},
    {"printSendFLGuseInfo", "boolean", &DMSThead::printSendFLGuseInfo},
    {"printSendFLGcompany", "boolean", &DMSThead::printSendFLGcompany},
    {"printSendZip1", "text", &DMSThead::printSendZip1},
    {"printSendZip2", "text", &DMSThead::printSendZip2},
    {"printSendAdd1", "text", &DMSThead::printSendAdd1},
    {"printSendAdd2", "text", &DMSThead::printSendAdd2},
    {"printSendAdd3", "text", &DMSThead::printSendAdd3},
    {"printSendTel", "text", &DMSThead::printSendTel},
    {"printSendName", "text", &DMSThead::printSendName},
    {"printSendMemo", "text", &DMSThead::printSendMemo},
    {"ESTkigen", "text", &DMSThead::ESTkigen},
    {"ESTnouki", "text", &DMSThead::ESTnouki},
    {"ESTplace", "text", &DMSThead::ESTplace},
    {"ESTpayment", "text", &DMSThead::ESTpayment},
    {"FLGtimeOut", "boolean", &DMSThead::FLGtimeOut},
    {"FLGpostedAccount", "boolean", &DMSThead::FLGpostedAccount},
    {"X_no", "integer", &DMSThead::X_no},
    {"X_Dno", "text", &DMSThead::X_Dno},
    {"X_profit", "double", &DMSThead::X_profit},
    {"X_FLGinvalidData", "boolean", &DMSThead::X_FLGinvalidData},
    {"X_shitenU_CODE", "integer", &DMSThead::X_shitenU_CODE},
    {"X_SearchStr", "text", &DMSThead::X_SearchStr},
};

// Two pairs index one column twice; kept as every existing database has them.
const MSTindexDef kIndexes[] = {
    {"IDX_CUST1U_CODE", "cust1U_CODE"},
    {"IDX_HEAD_CUSTU_CODE", "cust1U_CODE"},
    {"IDX_HEAD_DCAT", "dCat"},
    {"IDX_HEAD_DATE1", "date1"},
    {"IDX_HEAD_DATE2", "date2"},
    {"IDX_HEAD_UNIQUEU_CODE", "uniqueIPu_code"},
    {"IDX_HEAD_FLG_UNIQUE", "uniqueIPu_code"},
    {"IDX_HEAD_SEARCHSTR", "X_SearchStr"},
    // The yearly numbering reads the newest slip of the kind from this index, and finds
    // whether its number + 1 is taken through the next, whatever the history.
    {"IDX_HEAD_DCAT_CREATE", "Dcat,DATEcreate,X_no"},
    {"IDX_HEAD_DCAT_NO", "Dcat,X_no,DATEcreate"},
    // The slip list reads a kind's slips of a date range, the order look-up and the
    // transfer a kind's slips newest first, through this index.
    {"IDX_HEAD_DCAT_DATE1", "Dcat,date1"},
    // The slip list's invalid slips of a kind, whatever their date, newest first.
    {"IDX_HEAD_DCAT_INVALID", "Dcat,X_FLGinvalidData,date1"},
};

// Amounts with two decimals, the tax rate too.
const MSTbackupColumn kBackup[] = {{"DATEcreate"},
                                   {"DATEmodify"},
                                   {"U_CODE"},
                                   {"Dcat"},
                                   {"cust1U_CODE"},
                                   {"cust1Name"},
                                   {"cust2U_CODE"},
                                   {"cust2Name"},
                                   {"date1"},
                                   {"date2"},
                                   {"date3"},
                                   {"staff1U_CODE"},
                                   {"staff2U_CODE"},
                                   {"staff3U_CODE"},
                                   {"kenmei"},
                                   {"memo"},
                                   {"price1", 2},
                                   {"price2", 2},
                                   {"price3", 2},
                                   {"taxCalc"},
                                   {"taxRise"},
                                   {"taxRate", 2},
                                   {"X_no"},
                                   {"X_Dno"},
                                   {"X_profit", 2},
                                   {"X_FLGinvalidData"},
                                   {"X_shitenU_CODE"},
                                   {"FLGuniqueIP"},
                                   {"printNo"},
                                   {"uniqueIPu_code"},
                                   {"printTmpFLGuseInfo"},
                                   {"printTmpFLGcompany"},
                                   {"printTmpZip1"},
                                   {"printTmpZip2"},
                                   {"printTmpAdd1"},
                                   {"printTmpAdd2"},
                                   {"printTmpAdd3"},
                                   {"ESTkigen"},
                                   {"ESTnouki"},
                                   {"ESTpayment"},
                                   {"ESTplace"},
                                   {"FLGtimeOut"},
                                   {"printTmpTel"},
                                   {"printTmpFax"},
                                   {"printSendZip1"},
                                   {"printSendZip2"},
                                   {"printSendAdd1"},
                                   {"printSendAdd2"},
                                   {"printSendAdd3"},
                                   {"printSendTel"},
                                   {"printSendName"},
                                   {"printSendFLGuseInfo"},
                                   {"printSendFLGcompany"},
                                   {"printSendMemo"},
                                   {"FLGpostedAccount"},
                                   {"X_SearchStr"},
                                   {"DnoFree"},
                                   {"printPaperType"}};

}  // namespace

// Built on the first call and shared by every instance afterwards. LIBdeleteSlip takes table names
// for its lock from such schemas.
const MSTschema& MSThead::tableSchema() {
    static const MSTschema schema("TBLhead", kColumns, kIndexes, {}, kBackup);
    return schema;
}

MSThead::MSThead() : MSTtable(tableSchema(), kColumns) {}

// Turns a selection of members into column names through the same list the schema is built from,
// so callers need not spell column names themselves.
QStringList MSTcolumnNames(const MSTfields<DMSThead>& fields) {
    return MSTnamesOf<DMSThead>(kColumns, fields);
}

void MSThead::checkTable() {
    createTable();
}

// The database does the addition in one statement, so two workstations printing the same slip are
// both counted, which reading, adding and writing back would not guarantee. A NULL count is taken
// as 0 and becomes 1.
QUBRAresult MSThead::LIBcountPrintRun(qint32 headU_CODE) {
    return updateDataP(QStringLiteral("printNo=coalesce(printNo,0)+1"), QStringLiteral("U_CODE=?"),
                       {headU_CODE});
}

// Returns the months of the earliest and the latest date1 as year * 100 + month. Each end falls
// back to its own half of `none` when it has no usable date, as on an empty table, where min and
// max are NULL.
std::pair<int, int> MSThead::LIBslipMonths(std::pair<int, int> none) {
    // Each end from the date index on its own: the local file scans the whole index for a
    // min and a max asked together.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select (select min(date1) from TBLhead),(select max(date1) from TBLhead)"));
    // Field numbers start at 1. The text 2024-03-15 gives 2024 * 100 + 3 = 202403. Empty text
    // converts to year 0 and so takes the fallback, as does any date before 1901, the same limit
    // the dirty marks use for a missing date.
    const auto month = [&rs](int field, int fallback) {
        const QString d = rs.RecordCount() > 0 ? rs.IdxField(field).DateXvalue() : QString();
        const int year = d.left(4).toInt();
        return year < 1900 + 1 ? fallback : year * 100 + d.mid(5, 2).toInt();
    };
    return {month(1, none.first), month(2, none.second)};
}

// Puts the highest X_no of the kind in the calendar year of DATEcreate into `highest`, or 0 when
// there is none. False means that a read failed; `highest` must not be used then, because it may
// hold an intermediate value.
bool MSThead::LIBhighestNumber(qint32 dcat, int year, qint32& highest) {
    const QString first = QStringLiteral("%1-01-01 00:00:00").arg(year);
    const QString last = QStringLiteral("%1-12-31 23:59:59").arg(year);
    // The slips of a year are numbered in the order they are created, so the newest one
    // holds the highest number: two steps down the indexes instead of a walk over the
    // year. Where workstations' clocks disagree and the number after it is taken, the
    // newest slip up to this workstation's own clock is tried the same way (its own last
    // slip, when its clock is behind the others'); where that fails too, the whole year
    // is read.
    const QString now = QUBRAstampText();
    // The whole year is tried first. The own clock is added only when it falls inside that year
    // and before its end: earlier, the range would be empty, and later, it would repeat the first
    // pass. Comparing as text works because both sides are written year first with fixed widths.
    QStringList upTo{last};
    if (now >= first && now < last) upTo << now;
    qint32 newestOverall = 0;
    // Example: a workstation running ten minutes fast stamps number 120 at 10:10, then another
    // creates 121 to 123 by 10:03. The first pass finds 120, but 121 is taken. At 10:04 on the
    // second workstation the next pass finds 123, and with 124 free the answer is 123.
    for (const QString& bound : upTo) {
        // Slips stamped in the same second are ordered by number, so the higher one counts as the
        // newest.
        const QUBRArecordSet newest = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select X_no from TBLhead where Dcat=? and DATEcreate>=? and DATEcreate<=? "
                           "order by DATEcreate desc,X_no desc limit 1"),
            {dcat, first, bound});
        // A failed read must not pass for an empty year, or the numbering would start again at 1.
        if (!newest.ok()) return false;
        highest = newest.RecordCount() == 1 ? qint32(newest.IdxField(1).IntegerValue()) : 0;
        if (bound == last) {
            // No number found in the year: 0 is the answer and the next slip becomes number 1.
            if (highest == 0) return true;
            newestOverall = highest;
        } else if (highest <= newestOverall) {
            // The number after the newest slip is taken: one below it cannot be the highest.
            break;
        }
        // The count covers the whole year, not just up to `bound`, because the slip holding the
        // next number may carry a later stamp than this workstation's clock.
        const QUBRArecordSet taken = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select count(*) from TBLhead where Dcat=? and X_no=? and DATEcreate>=? and "
                           "DATEcreate<=?"),
            {dcat, highest + 1, first, last});
        // A count returns exactly one row even when nothing matches, so any other result is
        // treated as a failed read.
        if (!taken.ok() || taken.RecordCount() != 1) return false;
        if (taken.IdxField(1).IntegerValue() == 0) return true;
    }
    // The maximum does not depend on the order of the time stamps, so it settles the cases in
    // which both quick passes found the following number taken.
    const QUBRArecordSet all = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select max(X_no) from TBLhead where Dcat=? and DATEcreate>=? and DATEcreate<=?"),
        {dcat, first, last});
    if (!all.ok()) return false;
    highest = all.RecordCount() == 1 ? qint32(all.IdxField(1).IntegerValue()) : 0;
    return true;
}

// Selects only the six listed columns, so the other members are not read from the table. "is true"
// leaves out NULL flags as well as false ones. X_Dno is zero-padded text, so within one year its
// text order is its number order: 24-00010 comes before 24-00009 in this descending list.
void MSThead::searchSettledAlone(SlipKind kind) {
    searchDataP(QStringLiteral("U_CODE,cust1Name,cust2Name,date1,price3,X_Dno"),
                QStringLiteral("where (Dcat=?) and (FLGuniqueIP is true) order by date1 DESC,X_Dno DESC"),
                {storedValue(kind)});
}

// Numbers, stamps and inserts the row, and returns the insert's result. The number is read and the
// row inserted in separate statements with no transaction opened here, so the two are one step
// only within a lock the caller holds. `row` keeps its new number and stamps even when the insert
// fails.
QUBRAresult MSThead::LIBinsertNewSlip(DMSThead& row, const QDateTime& now, MSTfields<DMSThead> fields,
                                      const std::function<void(DMSThead&)>& complete) {
    // The year searched, the prefix of X_Dno and DATEcreate all come from `now`; a different
    // creation time would put the slip in another year's numbering.
    const int year = now.date().year();
    qint32 highest = 0;
    if (!LIBhighestNumber(row.Dcat, year, highest))
        return QUBRAresult::failure(QStringLiteral("select max(X_no) from TBLhead"), QUBRAlastErrorText());
    row.X_no = highest + 1;
    // With 41 as the highest number in 2024, X_no becomes 42 and X_Dno 24-00042. Five digits is a
    // minimum width, so number 100000 is written in full.
    row.X_Dno = QStringLiteral("%1-%2")
                    .arg(year % 100, 2, 10, QLatin1Char('0'))
                    .arg(row.X_no, 5, 10, QLatin1Char('0'));
    row.DATEcreate = now;
    row.DATEmodify = now;
    // Runs once the number and stamps are set, so that the callback can build on them, and before
    // the insert, so that its changes can be stored. A member it fills is written only if `fields`
    // names it or it is one of the five below.
    if (complete) complete(row);
    // These five are written whatever the caller selected, since the next call finds this slip by
    // its kind and creation time and counts on from its number.
    for (MSTfield<DMSThead> f :
         {MSTfield<DMSThead>(&DMSThead::X_no), MSTfield<DMSThead>(&DMSThead::X_Dno),
          MSTfield<DMSThead>(&DMSThead::Dcat), MSTfield<DMSThead>(&DMSThead::DATEcreate),
          MSTfield<DMSThead>(&DMSThead::DATEmodify)})
        if (!fields.contains(f)) fields << f;
    const QUBRAresult inserted = insertRecord(row, fields);
    // The code is taken over only after a successful insert; otherwise U_CODE stays as the caller
    // passed it.
    if (inserted.ok()) row.U_CODE = qint32(inserted.key());
    return inserted;
}

// Deletes the head and its lines and marks the affected ledgers, all or nothing. `gone` may be
// null; when given, it tells a slip that was no longer there from one deleted now, as both return
// success. `withProducts` decides whether the products on the lines are marked too.
QUBRAresult MSThead::LIBdeleteSlip(qint32 headU_CODE, bool withProducts, bool* gone) {
    if (gone) *gone = false;
    MSTmeisai lines;
    MSTcust cust;
    MSTprod prod;
    // All four tables are named at the start because a further table lock on the server would
    // replace the ones held. For the same reason the marks are lowered with lowerWithin further
    // down, not with lower, which opens a transaction of its own.
    QUBRAtransaction tx(
        {lines.schema().table(), schema().table(), cust.schema().table(), prod.schema().table()});
    if (!tx.started()) return tx.result();
    const QUBRArecordSet head = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select date1,cust1U_CODE from TBLhead where U_CODE=?"), {headU_CODE});
    if (head.RecordCount() != 1) {
        if (gone) *gone = true;
        return {};
    }
    const bool local = head.localFile();
    // The first ten characters are the date alone. An empty or no-date text sorts below 1901-01-01
    // and is raised to it, the earliest date lowerWithin accepts; an older one would leave the
    // marks untouched.
    QString date = QUBRAfield(head.row(0)[0], local).DateXvalue().left(10);
    // A slip without a date may have touched any month: rebuild from the first.
    if (date < QLatin1String("1901-01-01")) date = QStringLiteral("1901-01-01");
    const qint32 custU_CODE = qint32(QUBRAfield(head.row(0)[1], local).IntegerValue());

    // Collected before the lines are deleted, as the codes cannot be read afterwards. Repeated
    // codes and codes below 1 may stay in the list, since lowerWithin drops them.
    QList<qint32> products;
    if (withProducts) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select prodU_CODE from TBLmeisai where U_U_CODE=?"), {headU_CODE});
        for (int i = 0; i < rs.RecordCount(); ++i)
            products.append(qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue()));
    }
    // From here each step runs only if the one before succeeded, and `r` carries the first failure
    // to the end.
    QUBRAresult r =
        QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_U_CODE=?"), {headU_CODE});
    if (r.ok())
        r = QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where U_CODE=?"), {headU_CODE});
    // An empty product list writes nothing and counts as success, so the partner's mark is still
    // lowered.
    if (r.ok()) r = MSTdirtyMark::lowerWithin(prod, products, date);
    if (r.ok()) r = MSTdirtyMark::lowerWithin(cust, {custU_CODE}, date);
    // A failure leaves before the commit, so a slip is not deleted without its ledgers being
    // marked.
    if (r.failed()) return r;
    return tx.commit();
}
