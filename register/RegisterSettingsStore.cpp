/*
 * Reads and writes the settings row through the shared settings table, and looks up names and
 * product counts with queries of its own. A save writes the row first and then reloads it, so the
 * shared record follows the database. Reads of row 1 and of names go through a local table object,
 * which leaves the shared tables' loaded rows alone.
 */
#include "register/RegisterSettingsStore.h"

#include "data/MSTcolumnNames.h"
#include "data/MSTcust.h"
#include "data/MSTdefParam.h"
#include "data/MSTprod.h"
#include "data/TableObjects.h"
#include "lib/QUBRAquery.h"

namespace {

using D = DMSTdefParm;
// The columns writeRow() hands to updateRecord(); a register setting left out of this list is not
// named in the update.
const MSTfields<D> kRegisterColumns = {
    &D::POScustU_CODE,   &D::POSnebikiProdU_CODE, &D::POSflgNEBIKIanytime, &D::POSimagePath,
    &D::POSmessage,      &D::POSmessageU,         &D::POSprintLeftOffset,  &D::POSincomeCat1,
    &D::POSincomeCat2,   &D::POSincomeCat3,       &D::POSincomeCat4,       &D::POScalcProdCat1,
    &D::POScalcProdCat2, &D::POScalcProdCat3,     &D::POScalcProdCat4,     &D::POScalcProdCat5,
    &D::POScalcProdCat6, &D::POScalcProdCat7,
};

// Built once, on the first call. productCounts() reads the result by position, so the order here
// (category, all, sold) must match its indexes 0, 1 and 2. A null FLGretire is not true, so it
// takes the else branch and counts as 1.
const QUBRAquery& countQuery() {
    static const QUBRAquery q({
        QUBRAcolumn::carried(u"category").from(u"PcatU_CODE").whole(),
        QUBRAcolumn::carried(u"all").from(u"count(*)").whole(),
        QUBRAcolumn::carried(u"sold").from(u"sum(case when FLGretire is true then 0 else 1 end)").whole(),
    });
    return q;
}

// The two tables spell the name field differently (Name and name), so the branch is chosen at
// compile time.
template <class Table>
std::optional<QString> nameOf(qint32 code) {
    Table t;
    QString columns;
    if constexpr (std::is_same_v<Table, MSTprod>)
        columns = MSTcolumnNames({&DMSTprod::U_CODE, &DMSTprod::Name}).join(u',');
    else
        columns = MSTcolumnNames({&DMSTcust::U_CODE, &DMSTcust::name}).join(u',');
    t.searchDataP(columns, QStringLiteral("where U_CODE=?"), {code});
    if (t.recordCount != 1) return std::nullopt;
    if constexpr (std::is_same_v<Table, MSTprod>)
        return t.dat[0].Name;
    else
        return t.dat[0].name;
}

}  // namespace

bool RegisterSettingsStore::reload() {
    MSTdefParam* shared = Tables().MSTdefParam.get();
    if (!shared) return false;
    // Read into a local table first: a failed read returns before the shared record is touched.
    MSTdefParam read;
    read.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {1});
    if (read.recordCount != 1) return false;
    shared->dat = read.dat;
    shared->recordCount = read.recordCount;
    return true;
}

// Returns a copy, so changing it has no effect until it is passed to save().
DMSTdefParm RegisterSettingsStore::current() {
    const MSTdefParam* shared = Tables().MSTdefParam.get();
    return shared && !shared->dat.isEmpty() ? shared->dat[0] : DMSTdefParm();
}

std::optional<QString> RegisterSettingsStore::customerName(qint32 code) {
    return nameOf<MSTcust>(code);
}

std::optional<QString> RegisterSettingsStore::productName(qint32 code) {
    return nameOf<MSTprod>(code);
}

RegisterSettingsStore::ProductCounts RegisterSettingsStore::productCounts() {
    const QUBRAquery& q = countQuery();
    const QUBRAresultTable t = q.run(
        {QStringLiteral("select ") + q.selectList() + QStringLiteral(" from TBLprod group by PcatU_CODE")});
    // The query gives one row per category: with 5 products, 2 of them retired, all gets 5 and
    // sold gets 3.
    ProductCounts counts;
    for (int r = 0; r < t.rowCount(); ++r) {
        const qint32 category = qint32(t.value(r, 0).toLongLong());
        counts.all.insert(category, t.value(r, 1).toLongLong());
        counts.sold.insert(category, t.value(r, 2).toLongLong());
    }
    return counts;
}

QUBRAresult RegisterSettingsStore::writeRow(MSTdefParam& table, const DMSTdefParm& edited) {
    // The key is set on a copy, so the update goes to row 1 whatever U_CODE the caller's record
    // carries.
    DMSTdefParm row = edited;
    row.U_CODE = 1;
    return table.updateRecord(row, kRegisterColumns);
}

QUBRAresult RegisterSettingsStore::save(const DMSTdefParm& edited) {
    MSTdefParam* shared = Tables().MSTdefParam.get();
    if (!shared) return QUBRAresult::failure(QString(), QStringLiteral("no settings table"));
    const QUBRAresult written = writeRow(*shared, edited);
    if (written.ok()) {
        // The row as stored, with what other windows and workstations wrote into its other columns.
        if (!reload()) {
            // The write succeeded but the row could not be read back, so the edited values stand
            // in. An empty record needs its first element before it can be assigned.
            if (shared->dat.isEmpty()) shared->dat.resize(1);
            shared->dat[0] = edited;
        }
    }
    return written;
}
