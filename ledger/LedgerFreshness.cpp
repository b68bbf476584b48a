#include "ledger/LedgerFreshness.h"

#include <QSet>

#include "data/MSTcust.h"
#include "data/MSTdirtyMark.h"
#include "data/MSTprod.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"

const QString LedgerFreshness::kRecalculating = QStringLiteral("再計算中");
const QString LedgerFreshness::kNoPrintYet = LedgerFreshness::refusal(Side::Accounts, Use::Print);

QString LedgerFreshness::refusal(Side side, Use use, const QUBRAresult& failure) {
    const QString figures = side == Side::Accounts ? QStringLiteral("残高") : QStringLiteral("在庫");
    if (failure.failed()) return figures + QStringLiteral("を再計算できませんでした。\n") + failure.message();
    return figures + QStringLiteral("を再計算中です。再計算が終わるまで") +
           (use == Use::Print ? QStringLiteral("印刷") : QStringLiteral("出力")) +
           QStringLiteral("できません。しばらくしてからもう一度実行してください。");
}

namespace {

const QString& kFree = MSTdirtyMark::kNoMark;
const int kCodesPerStatement = 500;

QString tableOf(LedgerPass::Side side) {
    return side == LedgerPass::Side::Accounts ? MSTcust::tableSchema().table()
                                              : MSTprod::tableSchema().table();
}

}  // namespace

QList<qint32> LedgerFreshness::pending(Side side, const QList<qint32>& codes) {
    QSet<qint32> marked;
    for (qsizetype from = 0; from < codes.size(); from += kCodesPerStatement) {
        const QList<qint32> part = codes.mid(from, kCodesPerStatement);
        QVariantList bound{kFree};
        for (qint32 code : part) bound << code;
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select U_CODE from ") + tableOf(side) +
                QStringLiteral(" where X_updateDate>? and U_CODE in ") + QUBRAplaceholders(part.size()),
            bound);
        // A read that failed shows nothing as final.
        if (!rs.ok()) return part + codes.mid(from + part.size());
        for (int i = 0; i < rs.RecordCount(); ++i)
            marked.insert(qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue()));
    }
    QList<qint32> left;
    for (qint32 code : codes)
        if (marked.contains(code)) left << code;
    return left;
}

bool LedgerFreshness::anyPending(Side side) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(QStringLiteral("select U_CODE from ") + tableOf(side) +
                                                         QStringLiteral(" where X_updateDate>? limit 1"),
                                                     {kFree});
    return !rs.ok() || rs.RecordCount() > 0;
}

QList<qint32> LedgerFreshness::bringUp(Side side, const QList<qint32>& codes, int atMost,
                                       QUBRAresult* failure) {
    QList<qint32> left = pending(side, codes);
    if (left.isEmpty() || left.size() > atMost) return left;
    LedgerPass pass(side);
    // A row held by a pass is not waited for here: the window shows it as not final and
    // watches it (LedgerHoldWatch), so nothing freezes while that pass works.
    pass.heldWaitMs = 0;
    // A row not rebuilt (held, or its rebuild failed and put its mark back) stays marked:
    // the pending codes read afresh below say so to the caller, which shows them as not final.
    for (qint32 code : left)
        if (const QUBRAresult done = pass.runFor(code);
            failure && done.failed() && failure->ok() && done.message() != LedgerPass::kHeldElsewhere)
            *failure = done;
    return pending(side, left);
}

bool LedgerFreshness::readyToPrint(Side side, const QList<qint32>& codes) {
    QUBRAresult failure;
    if (bringUp(side, codes, 50, &failure).isEmpty()) return true;
    QUBRAmsgBox(refusal(side, Use::Print, failure));
    return false;
}

QList<qint32> LedgerFreshness::bringUpAll(Side side, int atMost, QUBRAresult* failure) {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select U_CODE from ") + tableOf(side) +
                                   QStringLiteral(" where X_updateDate>? order by U_CODE limit ?"),
                               {kFree, atMost + 1});
    QList<qint32> marked;
    for (int i = 0; i < rs.RecordCount(); ++i)
        marked << qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
    // A read that failed shows nothing as final.
    if (!rs.ok()) return {0};
    return bringUp(side, marked, atMost, failure);
}

bool LedgerFreshness::readyToPrintAll(Side side) {
    QUBRAresult failure;
    if (bringUpAll(side, 50, &failure).isEmpty()) return true;
    QUBRAmsgBox(refusal(side, Use::Print, failure));
    return false;
}
