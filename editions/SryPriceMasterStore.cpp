/*
 * Checks and writes the conditions, processes and price rows behind process pricing. The check
 * methods only report the first lacking field; the save methods do not call them, so a caller
 * checks first. New rows go through the table objects, while changes are direct updates that set
 * their own modification time. Work that spans several statements runs in a transaction, single
 * statements run without one.
 */
#include "editions/SryPriceMasterStore.h"

#include "data/MSTsryCondition.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryProcessName.h"
#include "data/MSTtableBase.h"
#include "data/TableObjects.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"

namespace {

// An entry of nothing but spaces counts as missing.
bool blank(const QString& text) {
    return QUBRAtrimAll(text).isEmpty();
}

// The time text for DATEmodify, which each direct update in this file has to set itself.
QString stamp() {
    return MSTtableBase::nowText();
}

// Text that is not blank but holds no number passes the checks and becomes 0 here.
qint32 numberOf(const QString& text) {
    return qint32(QUBRAval(text));
}

// Whether any row of `table` matches, read and then acted on in one transaction.
QUBRAoutcome<SryPriceMasterStore::Deleted> deleteUnlessNamed(const QString& table, qint32 U_CODE,
                                                             const QString& namedBy, const QString& where,
                                                             const QVariantList& values) {
    using Deleted = SryPriceMasterStore::Deleted;
    // Both tables belong to the transaction, because the answer of the count must still hold when
    // the delete runs.
    QUBRAtransaction tx({table, namedBy});
    if (!tx.started()) return {tx.result(), Deleted::Done};
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select count(*) from ") + namedBy + QStringLiteral(" where ") + where, values);
    if (!rs.ok()) return {tx.result(), Deleted::Done};
    // A refusal is not a failure: the result is empty and only the value says InUse, so a caller
    // has to look at both.
    if (rs.IdxField(1).IntegerValue() > 0) return {QUBRAresult(), Deleted::InUse};
    // A failed delete also carries Done as its value, so the result must be looked at before the
    // value.
    if (const QUBRAresult r = QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("delete from ") + table + QStringLiteral(" where U_CODE=?"), {U_CODE});
        r.failed())
        return {r, Deleted::Done};
    return {tx.commit(), Deleted::Done};
}

}  // namespace

// The order of the tests decides what is reported: with group and name both blank, the answer is
// Group.
SryPriceMasterStore::Missing SryPriceMasterStore::checkCondition(qint32 prodU_CODE, const QString& group,
                                                                 const QString& no, const QString& name) {
    if (prodU_CODE < 1) return Missing::Product;
    if (blank(group)) return Missing::Group;
    if (blank(no)) return Missing::Number;
    if (blank(name)) return Missing::Name;
    return Missing::None;
}

// A key below 1 inserts and any other key updates. The product's key stands in the condition of
// the update and not among the values set, so a row of another product matches nothing.
QUBRAresult SryPriceMasterStore::saveCondition(qint32 prodU_CODE, qint32 U_CODE, const QString& group,
                                               const QString& no, const QString& name) {
    DMSTsryCondition c;
    c.U_CODE = U_CODE;
    c.prodU_CODE = prodU_CODE;
    c.conditionNo = numberOf(group);
    c.no = numberOf(no);
    c.name = name;
    MSTsryCondition& t = *Tables().MSTsryCondition;
    // A change keeps the row's product: a row is changed only while it is still that product's.
    if (U_CODE < 1) return t.insertRecord(c);
    return QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLsryCondition set conditionNo=?,no=?,name=?,DATEmodify=? where U_CODE=? and "
                       "prodU_CODE=?"),
        {c.conditionNo, c.no, c.name, stamp(), U_CODE, prodU_CODE});
}

SryPriceMasterStore::Missing SryPriceMasterStore::checkProcess(qint32 prodU_CODE, const QString& no,
                                                               const QString& name) {
    if (prodU_CODE < 1) return Missing::Product;
    if (blank(no)) return Missing::Number;
    if (blank(name)) return Missing::Name;
    return Missing::None;
}

// Works like saveCondition, with c1, c2 and c3 stored as given in the three condition columns.
// deleteCondition later looks in these same columns to see whether a condition is in use.
QUBRAresult SryPriceMasterStore::saveProcess(qint32 prodU_CODE, qint32 U_CODE, const QString& no,
                                             const QString& name, qint32 c1, qint32 c2, qint32 c3) {
    DMSTsryProcessName p;
    p.prodU_CODE = prodU_CODE;
    p.no = numberOf(no);
    p.name = name;
    p.condition1U_CODE = c1;
    p.condition2U_CODE = c2;
    p.condition3U_CODE = c3;
    if (U_CODE < 1) return Tables().MSTsryProcessName->insertRecord(p);
    return QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLsryProcessName set no=?,name=?,condition1U_CODE=?,condition2U_CODE=?,"
                       "condition3U_CODE=?,DATEmodify=? where U_CODE=? and prodU_CODE=?"),
        {p.no, p.name, c1, c2, c3, stamp(), U_CODE, prodU_CODE});
}

// A process may name the condition in any of its three columns, so the key is bound once for each.
QUBRAoutcome<SryPriceMasterStore::Deleted> SryPriceMasterStore::deleteCondition(qint32 U_CODE) {
    return deleteUnlessNamed(QStringLiteral("TBLsryCondition"), U_CODE, QStringLiteral("TBLsryProcessName"),
                             QStringLiteral("condition1U_CODE=? or condition2U_CODE=? or condition3U_CODE=?"),
                             {U_CODE, U_CODE, U_CODE});
}

// Price rows hold a process by its key, so a single one of them is enough to refuse the delete.
QUBRAoutcome<SryPriceMasterStore::Deleted> SryPriceMasterStore::deleteProcess(qint32 U_CODE) {
    return deleteUnlessNamed(QStringLiteral("TBLsryProcessName"), U_CODE, QStringLiteral("TBLsryPrice"),
                             QStringLiteral("processNameU_CODE=?"), {U_CODE});
}

// Inserts one row per process in the order given, so the key at position 0 belongs to the first
// process. The first failed insert returns before the commit. An empty list commits nothing new
// and gives no keys.
SryPriceMasterStore::Added SryPriceMasterStore::addPriceRows(qint32 prodU_CODE,
                                                             const QVector<qint32>& processes, double hakei) {
    QUBRAtransaction tx({QStringLiteral("TBLsryPrice")});
    if (!tx.started()) return Added(tx.result());
    QVector<qint32> keys;
    for (const qint32 process : processes) {
        DMSTsryPrice p;
        p.prodU_CODE = prodU_CODE;
        p.processNameU_CODE = process;
        p.hakei = hakei;
        const QUBRAresult r = Tables().MSTsryPrice->insertRecord(p);
        if (r.failed()) return Added(r);
        keys << qint32(r.key());
    }
    Added added(tx.commit());
    // Keys are handed out only after the commit has succeeded, so a caller never holds the key of
    // a row that was not kept.
    if (!added.failed()) added.keys = keys;
    return added;
}

// Inserts without looking for an existing row; the caller must know that the process has none at
// this diameter.
QUBRAresult SryPriceMasterStore::addPrice(qint32 prodU_CODE, qint32 processU_CODE, double hakei,
                                          double price) {
    DMSTsryPrice p;
    p.prodU_CODE = prodU_CODE;
    p.processNameU_CODE = processU_CODE;
    p.hakei = hakei;
    p.price = price;
    return Tables().MSTsryPrice->insertRecord(p);
}

// Moves a set of price rows to another diameter together: if one update fails, the method returns
// before the commit.
QUBRAresult SryPriceMasterStore::writeHakei(const QVector<qint32>& priceRows, double hakei) {
    QUBRAtransaction tx({QStringLiteral("TBLsryPrice")});
    if (!tx.started()) return tx.result();
    for (const qint32 row : priceRows)
        if (const QUBRAresult r = QUBRA_SYS_DBsqlExecuteP(
                QStringLiteral("update TBLsryPrice set hakei=?,DATEmodify=? where U_CODE=?"),
                {hakei, stamp(), row});
            r.failed())
            return r;
    return tx.commit();
}

// One statement for one row, so no transaction is opened; the diameter and process stay as they
// are.
QUBRAresult SryPriceMasterStore::writePrice(qint32 priceU_CODE, double price) {
    return QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLsryPrice set price=?,DATEmodify=? where U_CODE=?"),
        {price, stamp(), priceU_CODE});
}
