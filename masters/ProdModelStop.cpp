/*
 * Stops or releases all TBLprod rows that share one model number. The caller turns the typed
 * number into key(), count() finds how many rows hold that key, question() words the confirmation
 * from that number, and apply() writes the flag. count() and apply() use the same condition,
 * sameModel(), so the number asked about and the rows written follow one rule.
 */
#include "masters/ProdModelStop.h"

#include "data/MSTtableBase.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"

namespace {

bool& stopsByModel() {
    static bool on = false;
    return on;
}

}  // namespace

bool ProdModelStop::byModel() {
    return stopsByModel();
}

void ProdModelStop::setByModel(bool on) {
    stopsByModel() = on;
}

QString ProdModelStop::sameModel() {
    return QUBRAdbFLGrealSQL ? QStringLiteral("kataban=?") : QStringLiteral("kataban=? collate utf8mb4_bin");
}

QString ProdModelStop::key(const QString& kataban) {
    return QUBRAtrimAll(QUBRAzenToHan(kataban)).toUpper();
}

int ProdModelStop::count(const QString& key) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select count(U_CODE) from TBLprod where ") + sameModel(), {key});
    return rs.RecordCount() > 0 ? int(rs.IdxField(1).IntegerValue()) : 0;
}

QString ProdModelStop::question(bool newProduct, int count, bool stop) {
    QString opening;
    if (newProduct)
        opening = count < 1 ? QStringLiteral("この ") : QStringLiteral("他に ");
    else if (count < 2)
        return QString();
    else
        opening = QStringLiteral("この商品を含めて ");
    return opening + QString::number(count) + QStringLiteral(" 件の商品が【取り扱い停止】") +
           (stop ? QStringLiteral("となります") : QStringLiteral("が解除されます")) +
           QStringLiteral("。実行しますか？");
}

// DATEmodify is set on every matching row, also on one whose flag already had the value.
QUBRAresult ProdModelStop::apply(const QString& key, bool stop) {
    return QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLprod set FLGretire=?,DATEmodify=? where ") + sameModel(),
        {stop, MSTtableBase::nowText(), key});
}
