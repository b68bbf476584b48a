/*
 * Saves, numbers and deletes products together with their opening stock at each branch. Each
 * public write opens its own transaction, checks that it started, does its work and ends with
 * commit(); the helpers writeStock() and writeGridRowIn() run inside the caller's transaction. The
 * saves stamp the product with rebuildMark(). When the commit of a new product has an unknown
 * outcome, its key is carried from one call of saveNewOnce() to the next, where settleNew() asks
 * whether the product was stored.
 */
#include "masters/ProdMasterStore.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <utility>

#include "data/MSTcatProd.h"
#include "data/MSTmotoPfirst.h"
#include "data/MSTprod.h"
#include "data/MSTshiten.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAoutcome.h"

namespace {

const QString kProd = QStringLiteral("TBLprod");
const QString kStock = QStringLiteral("TBLmotoPfirst");
const QString kCategory = QStringLiteral("TBLcatProd");
const QString kZip = QStringLiteral("TBLqubraZIP");

// Pads with zeros on the left and cuts to the last digits: for two digits, 7 becomes "007" and
// then "07", while 123 becomes "00123" and then "23". Higher digits are lost without notice.
QString lastDigits(qint64 number, int digits) {
    return (QString(digits, u'0') + QString::number(number)).right(digits);
}

// The columns the editor writes, in the orders of its insert and its update.
const MSTfields<DMSTprod>& insertFields() {
    static const MSTfields<DMSTprod> f = [] {
        // Works on a copy, so the shared list of productColumns() stays as it is. Neither this
        // list nor the update list holds ZAIKOstartNum, which the grid's list does.
        MSTfields<DMSTprod> all = ProdMasterStore::productColumns();
        all << &DMSTprod::FLGnoNEBIKIforPOS;
        return all;
    }();
    return f;
}

// A stored product keeps its number and codes for life.
const MSTfields<DMSTprod>& updateFields() {
    static const MSTfields<DMSTprod> f = [] {
        // Starts from the insert list, so a column added there is also updated and compared by
        // sameEdit(), unless it is removed here.
        MSTfields<DMSTprod> all = insertFields();
        all.removeAll(MSTfield<DMSTprod>(&DMSTprod::NoInPCAT));
        all.removeAll(MSTfield<DMSTprod>(&DMSTprod::X_longProdNum));
        all.removeAll(MSTfield<DMSTprod>(&DMSTprod::X_shortProdNum));
        return all;
    }();
    return f;
}

const MSTfields<DMSTprod>& gridFields() {
    // The list goes beyond the typed cells: the reading of the name, both product numbers and the
    // search key are stored as makeCorrectData() left them in the record.
    static const MSTfields<DMSTprod> f = {
        &DMSTprod::FLGretire,      &DMSTprod::kataban,      &DMSTprod::Name,
        &DMSTprod::yomikana,       &DMSTprod::shortName,    &DMSTprod::Memo,
        &DMSTprod::ZAIKOstartNum,  &DMSTprod::NoInPCAT,     &DMSTprod::Sprice,
        &DMSTprod::Uprice1,        &DMSTprod::Uprice2,      &DMSTprod::X_longProdNum,
        &DMSTprod::X_shortProdNum, &DMSTprod::X_updateDate, &DMSTprod::X_searchStr};
    return f;
}

// Whether the opening stock row's 32-bit column holds the count.
bool holdsCount(qint64 count) {
    // Both limits are included: 2147483647 is accepted and 2147483648 is not.
    return count >= std::numeric_limits<qint32>::min() && count <= std::numeric_limits<qint32>::max();
}

// Writes each branch's count: the listed row, or a new one where the list has none. A row
// whose count stays is left as it is, with its stamp, as the ledger's rows are.
QUBRAresult writeStock(qint32 prodU_CODE, const QVector<ProdOpeningStock>& stock) {
    // Every count is checked before the first write, so a list with one count out of range writes
    // no row at all. It also makes the narrowing to 32 bits further down lossless.
    for (const ProdOpeningStock& s : stock)
        if (!holdsCount(s.count)) return QUBRArefusal(ProdMasterStore::openingCountRefusal());
    QHash<qint32, qint64> stored;
    // The stored counts are needed just for entries that name a row. A new product's entries have
    // the row code 0 and skip this query.
    if (std::any_of(stock.begin(), stock.end(), [](const ProdOpeningStock& s) { return s.rowU_CODE > 0; })) {
        const QString sql =
            QStringLiteral("select U_CODE,no from ") + kStock + QStringLiteral(" where prodU_CODE=?");
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, {prodU_CODE});
        // Stops here because an empty map would make unchanged rows look changed and have them
        // written.
        if (!rs.ok()) return QUBRAresult::failure(sql, QUBRAlastErrorText());
        for (int i = 0; i < rs.RecordCount(); ++i)
            stored.insert(qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue()),
                          QUBRAfield(rs.row(i)[1], rs.localFile()).IntegerValue());
    }
    MSTmotoPfirst table;
    // The update writes the count alone and leaves the row's branch and product as stored; the
    // insert has to supply both.
    auto update = table.writer(MSTrecordWriter<DMSTmotoPfirst>::Mode::Update, {&DMSTmotoPfirst::no});
    auto insert =
        table.writer(MSTrecordWriter<DMSTmotoPfirst>::Mode::Insert,
                     {&DMSTmotoPfirst::no, &DMSTmotoPfirst::shitenU_CODE, &DMSTmotoPfirst::prodU_CODE});
    for (const ProdOpeningStock& s : stock) {
        // If row 12 holds 5, a typed 5 is skipped and a typed 6 is updated. An entry with the row
        // code 0 is inserted even when its count is 0.
        if (const auto at = stored.constFind(s.rowU_CODE);
            s.rowU_CODE > 0 && at != stored.cend() && *at == s.count)
            continue;
        DMSTmotoPfirst row;
        row.U_CODE = s.rowU_CODE;
        row.prodU_CODE = prodU_CODE;
        row.shitenU_CODE = s.shitenU_CODE;
        row.no = qint32(s.count);
        const QUBRAresult done = s.rowU_CODE > 0 ? update.write(row) : insert.write(row);
        if (done.failed()) return done;
    }
    return {};
}

// Lays the cells of one grid row over the stored product. It opens no transaction, so the caller
// must have one running and must commit. A product that is no longer stored gives Gone before
// anything is written.
QUBRAoutcome<MasterWrite> writeGridRowIn(const ProdGridValues& v) {
    MSTprod table;
    const std::optional<DMSTprod> stored = table.recordOf(v.U_CODE);
    if (!stored) return MasterWrite::Gone;
    // Starting from the whole stored record lets makeCorrectData() see the columns the grid does
    // not have, not just the typed ones.
    DMSTprod p = *stored;
    p.NoInPCAT = v.NoInPCAT;
    p.kataban = v.kataban;
    p.Name = v.name;
    p.Uprice1 = v.Uprice1.toDouble();
    p.Uprice2 = v.Uprice2.toDouble();
    p.Sprice = v.Sprice.toDouble();
    p.ZAIKOstartNum = v.ZAIKOstartNum;
    p.shortName = v.shortName;
    p.FLGretire = v.FLGretire;
    p.Memo = v.memo;
    // Runs after the cells are copied in, so that it works on the new values. The memo and the
    // stamp are set after it and override whatever it did to them.
    p.makeCorrectData();
    p.Memo = v.memo;  // the memo is written as it stands in the cell
    p.X_updateDate = ProdMasterStore::rebuildMark();
    // Written is paired with the result even if the update failed, so callers test failed() before
    // they read the outcome.
    return {table.updateRecord(p, gridFields()), MasterWrite::Written};
}

}  // namespace

// A fixed past date, not the time of saving. Where a save's field list includes X_updateDate, the
// column holds this date afterwards and does not tell when the product was edited.
QDateTime ProdMasterStore::rebuildMark() {
    return QDateTime(QDate(1902, 1, 1), QTime(0, 0));
}

// The base of the editor's insert and update lists; a column added here reaches both.
const MSTfields<DMSTprod>& ProdMasterStore::productColumns() {
    static const MSTfields<DMSTprod> f = {&DMSTprod::FLGbuai,
                                          &DMSTprod::FLGdaichoDSP,
                                          &DMSTprod::FLGdaichoPRT,
                                          &DMSTprod::FLGjyoudai,
                                          &DMSTprod::FLGretire,
                                          &DMSTprod::FLGsyukka,
                                          &DMSTprod::FLGtanaoroshiDSP,
                                          &DMSTprod::FLGtanaoroshiPRT,
                                          &DMSTprod::kataban,
                                          &DMSTprod::Name,
                                          &DMSTprod::yomikana,
                                          &DMSTprod::shortName,
                                          &DMSTprod::Memo,
                                          &DMSTprod::unitU_CODE,
                                          &DMSTprod::NoInPCAT,
                                          &DMSTprod::PcatU_CODE,
                                          &DMSTprod::PcatU_CODE2,
                                          &DMSTprod::PcatU_CODE3,
                                          &DMSTprod::PcatU_CODE4,
                                          &DMSTprod::ScustU_CODE,
                                          &DMSTprod::Sprice,
                                          &DMSTprod::StaxRise,
                                          &DMSTprod::Uprice1,
                                          &DMSTprod::Uprice2,
                                          &DMSTprod::UtaxRise,
                                          &DMSTprod::X_longProdNum,
                                          &DMSTprod::X_shortProdNum,
                                          &DMSTprod::X_searchStr,
                                          &DMSTprod::X_updateDate};
    return f;
}

// Two digits of the category and ten of the product: category 3 and number 45 give "030000000045".
// Category 103 would give the same text, as its first digit is cut.
QString ProdMasterStore::longProdNum(int categoryNo, int noInPcat) {
    return lastDigits(categoryNo, 2) + lastDigits(noInPcat, 10);
}

// Category 3 and number 45 give "03-00045". Past five digits the short number repeats within a
// category: 23456 and 123456 both end in "23456", while their long numbers differ.
QString ProdMasterStore::shortProdNum(int categoryNo, int noInPcat) {
    return lastDigits(categoryNo, 2) + u'-' + lastDigits(noInPcat, 5);
}

// Gives one entry for each branch, in branch order, starting with the row code 0 and the count 0.
// A failed read still returns the entries gathered so far, so a caller that must tell failure from
// missing stock has to pass read.
QVector<ProdOpeningStock> ProdMasterStore::openingStock(qint32 prodU_CODE, QUBRAresult* read) {
    if (read) *read = {};
    MSTshiten branches;
    branches.searchData(QString(), QStringLiteral("order by no,U_CODE"));
    QVector<ProdOpeningStock> out;
    for (int i = 0; i < branches.recordCount; ++i)
        out.append({0, branches.dat[i].U_CODE, branches.dat[i].Name, 0});
    if (branches.searchFailed() && read) *read = QUBRAresult::failure(QString(), QUBRAlastErrorText());
    // A product not yet stored has no rows to look up; its branches are returned with zero counts,
    // ready to be typed over.
    if (prodU_CODE < 1 || out.isEmpty()) return out;

    // Of several rows for one branch the oldest is the one used; a branch without one keeps
    // the code 0, and the save writes its row.
    MSTmotoPfirst rows;
    rows.searchDataP(QString(), QStringLiteral("where prodU_CODE=? order by U_CODE"), {prodU_CODE});
    if (rows.searchFailed() && read) *read = QUBRAresult::failure(QString(), QUBRAlastErrorText());
    for (ProdOpeningStock& s : out)
        for (int i = 0; i < rows.recordCount; ++i)
            if (rows.dat[i].shitenU_CODE == s.shitenU_CODE) {
                // With rows 8 (count 5) and 11 (count 9) for the same branch, the ascending order
                // brings row 8 first, and the break keeps its count of 5.
                s.rowU_CODE = rows.dat[i].U_CODE;
                s.count = rows.dat[i].no;
                break;
            }
    return out;
}

// The same three tables that saveNew() opens its transaction with as its first list.
QStringList ProdMasterStore::writtenTables() {
    return {kProd, kStock, kZip};
}

// Categories supply the number that starts the product numbers; branches supply the entries of
// openingStock().
QStringList ProdMasterStore::readTables() {
    return {kCategory, MSTshiten::tableSchema().table()};
}

QUBRAresult ProdMasterStore::saveNew(DMSTprod p, const QVector<ProdOpeningStock>& stock) {
    return saveNew(std::move(p), stock, insertFields());
}

QUBRAresult ProdMasterStore::saveNew(DMSTprod p, const QVector<ProdOpeningStock>& stock,
                                     const MSTfields<DMSTprod>& fields) {
    // Opened before the category and the highest number are read, so that reading the number,
    // inserting the product and writing its stock belong to one transaction.
    QUBRAtransaction tx({kProd, kStock, kZip}, {kCategory});
    if (!tx.started()) return tx.result();
    // The category's number; 0 for a category that is gone.
    MSTcatProd categories;
    categories.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {p.PcatU_CODE});
    if (categories.searchFailed()) return tx.result();
    const bool found = categories.recordCount == 1;
    const qint32 categoryCode = found ? categories.dat[0].U_CODE : 0;
    const qint32 categoryNo = found ? categories.dat[0].No : 0;
    MSTprod table;
    // The next number is one above the highest in use: after 41 comes 42. If product 42 is deleted
    // while it is the highest, 42 is given out again.
    table.searchDataP(QStringLiteral("max(NoInPCAT)"), QStringLiteral("WHERE PcatU_CODE=?"), {categoryCode});
    p.NoInPCAT = table.recordCount == 1 ? table.dat[0].NoInPCAT + 1 : 1;
    // Both texts contain the number, so they can be built only after it is assigned; whatever the
    // caller put in these fields is replaced.
    p.X_longProdNum = longProdNum(categoryNo, p.NoInPCAT);
    p.X_shortProdNum = shortProdNum(categoryNo, p.NoInPCAT);
    p.X_updateDate = rebuildMark();
    const QUBRAresult inserted = table.insertRecord(p, fields);
    if (inserted.failed()) return inserted;
    // The stock rows refer to the product by this key, which is known only after the insert.
    const qint32 key = qint32(inserted.key());
    QVector<ProdOpeningStock> fresh = stock;
    for (ProdOpeningStock& s : fresh) s.rowU_CODE = 0;  // a new product has no rows yet
    if (const QUBRAresult done = writeStock(key, fresh); done.failed()) return done;
    // The check looks for the new key together with its long number, not for the key alone.
    tx.setCommitCheck(
        QUBRAtransaction::rowIsThere(kProd, key, QStringLiteral("X_longProdNum"), p.X_longProdNum));
    const QUBRAresult committed = tx.commit();
    // A failed commit still carries the key, because saveNewOnce() needs it to ask later whether
    // the product was stored.
    return committed.failed() ? committed.keptKey(key) : QUBRAresult::withKey(key);
}

// unsettled passes the key of a save with an unknown outcome from one try to the next, so the
// caller must keep the variable between tries. Zero or less means that no earlier save is open,
// and the product is simply saved as new.
QUBRAresult ProdMasterStore::saveNewOnce(DMSTprod product, const QVector<ProdOpeningStock>& stock,
                                         qint64& unsettled) {
    if (unsettled > 0) {
        const std::optional<bool> stored = settleNew(unsettled);
        // The database could not answer, so nothing is written and unsettled keeps its key; the
        // next try asks again.
        if (!stored) return QUBRAtransaction::tellStillUnknown(QStringLiteral("保存"));
        const qint64 key = std::exchange(unsettled, 0);
        if (*stored) {
            // The stored product's own stock rows, with the counts typed for their branches.
            QUBRAresult read;
            QVector<ProdOpeningStock> rows = openingStock(qint32(key), &read);
            if (read.failed()) return read;
            // Entries are matched by branch code, not by position. A branch without a typed entry
            // keeps its stored count, and a typed entry for a branch no longer listed is dropped.
            for (ProdOpeningStock& row : rows)
                for (const ProdOpeningStock& typed : stock)
                    if (typed.shitenU_CODE == row.shitenU_CODE) row.count = typed.count;
            // The earlier save already gave this product its numbers. saveEdit() leaves those
            // columns out, so the fields of the record passed in cannot overwrite them.
            product.U_CODE = qint32(key);
            const QUBRAresult done = saveEdit(product, rows);
            return done.failed() ? done : QUBRAresult::withKey(key);
        }
    }
    const QUBRAresult done = saveNew(std::move(product), stock);
    // Just an unknown outcome is remembered. After a plain failure the next try is a new insert
    // with a newly read number.
    if (done.outcomeUnknown()) unsettled = done.key();
    return done;
}

// Gives true or false once the database has answered, and no value when it has not. The row is
// looked up by its key alone, since the caller has no number to compare.
std::optional<bool> ProdMasterStore::settleNew(qint64 key) {
    return QUBRAtransaction::askCommitted(
        {kProd}, QUBRAtransaction::rowIsThere(kProd, key, QStringLiteral("U_CODE"), key));
}

// Compares just the columns an edit would write, so a difference in the product's numbers does not
// count as a change. The stock lists must also agree in order, entry by entry.
bool ProdMasterStore::sameEdit(const DMSTprod& product, const QVector<ProdOpeningStock>& stock,
                               const DMSTprod& loaded, const QVector<ProdOpeningStock>& loadedStock) {
    return stock == loadedStock && MSTsameFields(product, loaded, updateFields());
}

// Writes the given columns and leaves the stock rows alone. The stamp reaches the database only if
// fields contains X_updateDate.
QUBRAresult ProdMasterStore::saveEdit(const DMSTprod& product, const MSTfields<DMSTprod>& fields) {
    DMSTprod p = product;
    p.X_updateDate = rebuildMark();
    QUBRAtransaction tx({kProd});
    if (!tx.started()) return tx.result();
    if (const QUBRAresult done = MSTprod().updateRecord(p, fields); done.failed()) return done;
    const QUBRAresult committed = tx.commit();
    return committed.failed() ? committed : QUBRAresult::withKey(p.U_CODE);
}

// Product and stock share one transaction, and a failure in either returns before the commit.
// Entries of stock need the row codes from openingStock(); one with the code 0 is inserted as a
// new row.
QUBRAresult ProdMasterStore::saveEdit(const DMSTprod& product, const QVector<ProdOpeningStock>& stock) {
    DMSTprod p = product;
    p.X_updateDate = rebuildMark();
    QUBRAtransaction tx({kProd, kStock});
    if (!tx.started()) return tx.result();
    MSTprod table;
    if (const QUBRAresult done = table.updateRecord(p, updateFields()); done.failed()) return done;
    if (const QUBRAresult done = writeStock(p.U_CODE, stock); done.failed()) return done;
    const QUBRAresult committed = tx.commit();
    return committed.failed() ? committed : QUBRAresult::withKey(p.U_CODE);
}

namespace {

// Money lines keep a money category in prodU_CODE, not a product.
const QString kUsed = QStringLiteral("select 1 from TBLmeisai where TBLmeisai.prodU_CODE=? and not") +
                      SlipKindTraits::sqlMatch(u"TBLmeisai.X_Dcat", [](const SlipKindTraits& t) {
                          // The match is negated by the "and not" in front: a money line with 5 in
                          // prodU_CODE means money category 5 and does not count as a use of
                          // product 5.
                          return t.lineEditor == SlipLineEditorKind::Money;
                      });

}  // namespace

bool ProdMasterStore::usedOnSlips(qint32 prodU_CODE) {
    // One matching line settles the question, so the search stops at the first.
    return QUBRA_SYS_DBsqlSelectP(kUsed + QStringLiteral(" limit 1"), {prodU_CODE}).RecordCount() > 0;
}

// The delete statement tests for use itself, so no separate check has to come before it. A product
// in use is left in place without an error, which is why the outcome is worked out from its
// presence before and after.
QUBRAoutcome<MasterDelete> ProdMasterStore::deleteUnused(qint32 prodU_CODE) {
    QUBRAtransaction tx({kProd, QStringLiteral("TBLmeisai")});
    // The outcome beside a failed result is a filler; callers must look at the result first.
    if (!tx.started()) return {tx.result(), MasterDelete::InUse};
    const auto present = [&] {
        return QUBRA_SYS_DBsqlSelectP(QStringLiteral("select U_CODE from TBLprod where U_CODE=?"),
                                      {prodU_CODE})
                   .RecordCount() > 0;
    };
    const bool before = present();
    // The key is bound twice: once for the product row and once for the placeholder inside kUsed.
    const QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("delete from TBLprod where U_CODE=? and not exists (") + kUsed + u')',
        {prodU_CODE, prodU_CODE});
    if (done.failed()) return {done, MasterDelete::InUse};
    const bool after = before && present();
    // Absent at the start gives Gone, present both times gives InUse, and present and then absent
    // gives Deleted.
    return {tx.commit(), !before ? MasterDelete::Gone : after ? MasterDelete::InUse : MasterDelete::Deleted};
}

QUBRAoutcome<MasterWrite> ProdMasterStore::writeGridRow(const ProdGridValues& row) {
    QUBRAtransaction tx({kProd, kCategory});
    if (!tx.started()) return {tx.result(), MasterWrite::Gone};
    const QUBRAoutcome<MasterWrite> done = writeGridRowIn(row);
    if (done.failed()) return done;
    return {tx.commit(), done.outcome()};
}

// One transaction covers the whole list, and the first failing row returns before the commit. Each
// row's outcome is dropped, so the caller is not told which products were Gone.
QUBRAresult ProdMasterStore::writeGridRows(const QVector<ProdGridValues>& rows) {
    QUBRAtransaction tx({kProd, kCategory});
    if (!tx.started()) return tx.result();
    for (const ProdGridValues& row : rows)
        if (const QUBRAresult done = writeGridRowIn(row); done.failed()) return done;
    return tx.commit();
}

// Names the same limits that holdsCount() tests; the two must change together.
QString ProdMasterStore::openingCountRefusal() {
    return QUBRAformat::pastRangeWord(QStringLiteral("在庫数"), std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<qint32>::max());
}

// Leaves one row for the product at the branch: inserts it if there is none, and otherwise updates
// the one with the lowest code, the same row openingStock() reads.
QUBRAresult ProdMasterStore::writeOpeningCount(qint32 prodU_CODE, qint32 shitenU_CODE, qint64 count) {
    if (!holdsCount(count)) return QUBRArefusal(openingCountRefusal());
    QUBRAtransaction tx({kStock, kProd});
    if (!tx.started()) return tx.result();
    MSTmotoPfirst stock;
    stock.searchDataP(QStringLiteral("U_CODE"),
                      QStringLiteral("where prodU_CODE=? and shitenU_CODE=? order by U_CODE"),
                      {prodU_CODE, shitenU_CODE});
    DMSTmotoPfirst row;
    row.prodU_CODE = prodU_CODE;
    row.shitenU_CODE = shitenU_CODE;
    row.no = qint32(count);
    QUBRAresult done;
    if (stock.recordCount == 0) {
        done = stock.insertRecord(
            row, {&DMSTmotoPfirst::shitenU_CODE, &DMSTmotoPfirst::prodU_CODE, &DMSTmotoPfirst::no});
    } else {
        row.U_CODE = stock.dat[0].U_CODE;
        // With rows 8, 11 and 15, row 8 is kept and the two higher codes are deleted.
        if (stock.recordCount > 1)
            done = QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral(
                    "delete from TBLmotoPfirst where U_CODE>? and prodU_CODE=? and shitenU_CODE=?"),
                {row.U_CODE, prodU_CODE, shitenU_CODE});
        // done starts out as a success, so a single row is updated at once; after a delete the
        // update runs only if the delete succeeded.
        if (done.ok()) done = stock.updateRecord(row, {&DMSTmotoPfirst::no});
    }
    if (done.failed()) return done;
    // This record has nothing but its key and the stamp filled in. The update must stay limited to
    // X_updateDate, or the blank fields would overwrite the product.
    DMSTprod mark;
    mark.U_CODE = prodU_CODE;
    mark.X_updateDate = rebuildMark();
    if (const QUBRAresult m = MSTprod().updateRecord(mark, {&DMSTprod::X_updateDate}); m.failed()) return m;
    return tx.commit();
}
