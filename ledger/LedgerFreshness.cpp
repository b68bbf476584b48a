#include "ledger/LedgerFreshness.h"

#include <QSet>

#include <algorithm>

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
// Up to so many codes are looked up by key; more are matched against the marked rows.
const int kFewCodes = 50;

QString tableOf(LedgerPass::Side side) {
    return side == LedgerPass::Side::Accounts ? MSTcust::tableSchema().table()
                                              : MSTprod::tableSchema().table();
}

// The marked ones of a few `codes`, looked up by their keys.
QUBRArecordSet markedOf(LedgerPass::Side side, const QList<qint32>& codes) {
    QVariantList bound{kFree};
    for (qint32 code : codes) bound << code;
    return QUBRA_SYS_DBsqlSelectP(QStringLiteral("select U_CODE from ") + tableOf(side) +
                                      QStringLiteral(" where X_updateDate>? and U_CODE in ") +
                                      QUBRAplaceholders(codes.size()),
                                  bound);
}

// The marked rows of the side (at most `limit` of them, in no order): few, read through
// the mark's index.
QUBRArecordSet markedRows(LedgerPass::Side side, int limit = 0) {
    const QString all =
        QStringLiteral("select U_CODE from ") + tableOf(side) + QStringLiteral(" where X_updateDate>?");
    if (limit < 1) return QUBRA_SYS_DBsqlSelectP(all, {kFree});
    return QUBRA_SYS_DBsqlSelectP(all + QStringLiteral(" limit ?"), {kFree, limit});
}

QList<qint32> codesOf(const QUBRArecordSet& rs) {
    QList<qint32> codes;
    codes.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i)
        codes << qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
    return codes;
}

// Rebuilds the marked `codes` one by one on this thread; those still marked afterwards.
// `failure`, where given, gets the first rebuild that failed for another reason than a pass
// holding its row; `refused` the rebuilds refused; `rebuilt` the codes rebuilt.
QList<qint32> rebuildNow(LedgerPass::Side side, const QList<qint32>& codes, QUBRAresult* failure,
                         LedgerFreshness::Refused* refused, QList<qint32>* rebuilt) {
    LedgerPass pass(side);
    if (rebuilt) pass.rebuilt = [rebuilt](qint32 code) { rebuilt->append(code); };
    // A row held by a pass is not waited for here: the window shows it as not final and
    // watches it (LedgerHoldWatch), so nothing freezes while that pass works.
    pass.heldWaitMs = 0;
    // A row not rebuilt (held, or its rebuild failed and put its mark back) stays marked:
    // the pending codes read afresh below say so to the caller, which shows them as not final.
    for (qint32 code : codes) {
        const QUBRAresult done = pass.runFor(code);
        if (failure && done.failed() && failure->ok() && done.message() != LedgerPass::kHeldElsewhere)
            *failure = done;
        if (refused && done.refused()) refused->insert(code, done.message());
    }
    return LedgerFreshness::pending(side, codes);
}

}  // namespace

QList<qint32> LedgerFreshness::pending(Side side, const QList<qint32>& codes) {
    if (codes.isEmpty()) return {};
    // A whole list is matched here against the side's marked rows, read once.
    const QUBRArecordSet rs = codes.size() <= kFewCodes ? markedOf(side, codes) : markedRows(side);
    // A read that failed shows nothing as final.
    if (!rs.ok()) return codes;
    const QList<qint32> read = codesOf(rs);
    const QSet<qint32> marked(read.begin(), read.end());
    QList<qint32> left;
    if (marked.isEmpty()) return left;
    for (qint32 code : codes)
        if (marked.contains(code)) left << code;
    return left;
}

bool LedgerFreshness::anyPending(Side side) {
    const QUBRArecordSet rs = markedRows(side, 1);
    return !rs.ok() || rs.RecordCount() > 0;
}

std::optional<QSet<qint32>> LedgerFreshness::allPending(Side side) {
    const QUBRArecordSet rs = markedRows(side);
    if (!rs.ok()) return std::nullopt;
    const QList<qint32> codes = codesOf(rs);
    return QSet<qint32>(codes.begin(), codes.end());
}

QList<qint32> LedgerFreshness::rebuiltSince(const std::optional<QSet<qint32>>& atRead,
                                            const std::optional<QSet<qint32>>& atCheck,
                                            const QList<qint32>& shown, const QList<qint32>& marked) {
    const QSet<qint32> still(marked.begin(), marked.end());
    const auto in = [](const std::optional<QSet<qint32>>& set, qint32 code) {
        return !set || set->contains(code);
    };
    QList<qint32> stale;
    for (qint32 code : shown)
        if (!still.contains(code) && (in(atRead, code) || in(atCheck, code))) stale << code;
    return stale;
}

QList<qint32> LedgerFreshness::bringUp(Side side, const QList<qint32>& codes, int atMost,
                                       QUBRAresult* failure, Refused* refused, QList<qint32>* rebuilt) {
    const QList<qint32> left = pending(side, codes);
    if (left.isEmpty() || left.size() > atMost) return left;
    return rebuildNow(side, left, failure, refused, rebuilt);
}

bool LedgerFreshness::readyToPrint(Side side, const QList<qint32>& codes) {
    QUBRAresult failure;
    if (bringUp(side, codes, 50, &failure).isEmpty()) return true;
    QUBRAmsgBox(refusal(side, Use::Print, failure));
    return false;
}

QList<qint32> LedgerFreshness::bringUpAll(Side side, int atMost, QUBRAresult* failure, Refused* refused,
                                          const QSet<qint32>& passOver, QList<qint32>* rebuilt) {
    const QUBRArecordSet rs = markedRows(side, atMost + 1 + int(passOver.size()));
    // A read that failed shows nothing as final.
    if (!rs.ok()) return {0};
    QList<qint32> marked = codesOf(rs);
    marked.removeIf([&](qint32 code) { return passOver.contains(code); });
    if (marked.isEmpty() || marked.size() > atMost) return marked;
    // Rebuilt in code order.
    std::sort(marked.begin(), marked.end());
    return rebuildNow(side, marked, failure, refused, rebuilt);
}

bool LedgerFreshness::readyToPrintAll(Side side) {
    QUBRAresult failure;
    if (bringUpAll(side, 50, &failure).isEmpty()) return true;
    QUBRAmsgBox(refusal(side, Use::Print, failure));
    return false;
}
