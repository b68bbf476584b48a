#include "ledger/LedgerPass.h"

#include <QElapsedTimer>
#include <QThread>

#include "data/MSTcust.h"
#include "data/MSTdirtyMark.h"
#include "data/MSTprod.h"
#include "ledger/LedgerMonth.h"
#include "ledger/MotoKrebuild.h"
#include "ledger/MotoPrebuild.h"
#include "ledger/SlipDateRepair.h"
#include "lib/QUBRAbusyCursor.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"

namespace {
const QString kFree = QStringLiteral("1900-01-01 00:00:00");
}

LedgerPass::LedgerPass(Side side) : side_(side) {}

QString LedgerPass::table() const {
    return side_ == Side::Accounts ? QStringLiteral("TBLcust") : QStringLiteral("TBLprod");
}

std::optional<LedgerPass::Clock> LedgerPass::serverClock() const {
    // The server's clock on the server; the local file has only this machine's.
    const QUBRArecordSet rs =
        QUBRAdbFLGrealSQL
            ? QUBRA_SYS_DBsqlSelect(QStringLiteral(
                  "select datetime('now','localtime'),datetime('now','localtime','-5 minutes')"))
            : QUBRA_SYS_DBsqlSelect(
                  QStringLiteral("select date_format(now(),'%Y-%m-%d %H:%i:%s'),"
                                 "date_format(now() - interval 5 minute,'%Y-%m-%d %H:%i:%s')"));
    if (!rs.ok() || rs.RecordCount() < 1) return std::nullopt;
    return Clock{rs.IdxField(1).StringValue(), rs.IdxField(2).StringValue()};
}

QList<qint32> LedgerPass::candidates(const QString& reference, int limit) const {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select U_CODE from ") + table() +
            QStringLiteral(" where X_updateDate>? and (X_updateDateStart<? or X_updateDateStart is null) "
                           "order by U_CODE limit ?"),
        {kFree, reference, limit});
    QList<qint32> codes;
    for (int i = 0; i < rs.RecordCount(); ++i)
        codes << qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
    return codes;
}

bool LedgerPass::claim(qint32 code, const QString& stamp, const QString& reference) const {
    const QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update ") + table() +
            QStringLiteral(" set X_updateDateStart=? where U_CODE=? and X_updateDate>? and "
                           "(X_updateDateStart<? or X_updateDateStart is null)"),
        {stamp, code, kFree, reference});
    return done.ok() && QUBRAlastRowsAffected() == 1;
}

bool LedgerPass::restamp(qint32 code, const QString& held, const QString& now) const {
    const QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update ") + table() +
            QStringLiteral(" set X_updateDateStart=? where U_CODE=? and X_updateDateStart=?"),
        {now, code, held});
    return done.ok() && QUBRAlastRowsAffected() == 1;
}

QUBRAresult LedgerPass::release(qint32 code, const QString& held) const {
    return QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update ") + table() +
            QStringLiteral(" set X_updateDateStart=? where U_CODE=? and X_updateDateStart=?"),
        {kFree, code, held});
}

std::optional<qint32> LedgerPass::takeMark(qint32 code) const {
    MSTcust cust;
    MSTprod prod;
    QString read;
    // A writer that lowers the mark between the read and the clear makes the clear miss: read again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select X_updateDate from ") + table() + QStringLiteral(" where U_CODE=?"),
            {code});
        if (!rs.ok()) return std::nullopt;
        read = rs.RecordCount() > 0 ? rs.IdxField(1).DateXvalue() : kFree;
        if (pause) pause(Point::MarkRead);
        const qint32 key = LedgerMonth::keyOf(read);
        if (key == 190001) return key;
        const QUBRAresult cleared = side_ == Side::Accounts ? cust.LIBclearUpdateDate(code, read)
                                                            : prod.LIBclearUpdateDate(code, read);
        if (cleared.failed()) return std::nullopt;
        if (QUBRAlastRowsAffected() == 1) return key;
    }
    // Still moving: rebuild from the last value read and leave the mark for the next pass.
    return LedgerMonth::keyOf(read);
}

QUBRAresult LedgerPass::putBack(qint32 code, qint32 monthKey) const {
    const QString mark = LedgerMonth::markFor(monthKey);
    if (side_ == Side::Accounts) {
        MSTcust cust;
        return cust.LIBsetUpdateDate(code, mark);
    }
    MSTprod prod;
    return prod.LIBsetUpdateDate(code, mark);
}

QUBRAresult LedgerPass::rebuild(qint32 code, qint32 monthKey) const {
    LedgerStop stop;
    if (context_) stop.requested = [c = context_] { return c->stopRequested(); };
    if (pause) stop.betweenMonths = [this] { pause(Point::BetweenMonths); };
    if (rebuildLog) rebuildLog(code, monthKey, true);
    const QUBRAresult done = side_ == Side::Accounts ? MotoKrebuild(stop).calcMotoK(code, monthKey)
                                                     : MotoPrebuild(stop).calcMotoP(code, monthKey);
    if (rebuildLog) rebuildLog(code, monthKey, false);
    return done;
}

bool LedgerPass::heldElsewhere(qint32 code, const QString& reference) const {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select U_CODE from ") + table() +
                                   QStringLiteral(" where U_CODE=? and X_updateDateStart>=?"),
                               {code, reference});
    return rs.ok() && rs.RecordCount() > 0;
}

QUBRAresult LedgerPass::runFor(qint32 code) {
    QUBRAsilenceErrors quiet;  // the caller tells the user, once
    std::optional<Clock> clock = serverClock();
    if (!clock) return QUBRAresult::failure(QString(), QUBRAlastErrorText());
    // A row held by another pass (this workstation's timer, another workstation) is being
    // rebuilt now, its mark perhaps already taken: its figures are fresh only once it
    // is let go, so wait for that, then claim it if it was marked again meanwhile.
    QElapsedTimer waited;
    waited.start();
    std::optional<QUBRAbusyCursor> busy;
    while (!claim(code, clock->now, clock->reference)) {
        if (!heldElsewhere(code, clock->reference)) return QUBRAresult();
        if (waited.elapsed() >= heldWaitMs)
            return QUBRAresult::failure(
                table(),
                QStringLiteral("別の処理が再計算中です。しばらくしてからもう一度実行してください。"));
        if (!busy) busy.emplace();
        QThread::msleep(100);
        clock = serverClock();
        if (!clock) return QUBRAresult::failure(QString(), QUBRAlastErrorText());
    }
    QUBRAresult result;
    if (const std::optional<qint32> key = takeMark(code)) {
        const QUBRAresult built = rebuild(code, *key);
        if (built.failed()) {
            result &= built;
            result &= putBack(code, *key);
        }
    } else {
        result &= QUBRAresult::failure(table(), QUBRAlastErrorText());
    }
    release(code, clock->now).ignore();  // a failed release ages out after five minutes
    return result;
}

QUBRAresult LedgerPass::run(QUBRAjobContext* context, int batch) {
    // A worker has no one to show a database error to; the pass's result carries it.
    QUBRAsilenceErrors quiet;
    context_ = context;
    const auto stopped = [context] { return context && context->stopRequested(); };
    // Before the select, so the marks the repair sets are taken up by this same pass.
    if (const QUBRAresult repaired = SlipDateRepair().calcDcheck(); repaired.failed()) return repaired;
    std::optional<Clock> clock = serverClock();
    if (!clock) return QUBRAresult::failure(QString(), QUBRAlastErrorText());
    const QList<qint32> found = candidates(clock->reference, batch);
    if (pause) pause(Point::Selected);
    struct Held {
        qint32 code;
        QString stamp;
    };
    QList<Held> held;
    for (qint32 code : found)
        if (claim(code, clock->now, clock->reference)) held.append({code, clock->now});
    QUBRAresult result;
    for (int i = 0; i < held.size(); ++i) {
        if (context) context->setProgress(i, int(held.size()));
        if (stopped()) {
            // Rows not reached keep their marks; only the claims go.
            for (int j = i; j < held.size(); ++j)
                release(held[j].code, held[j].stamp).ignore();  // else it ages out
            return QUBRAresult::failure(QString(), QStringLiteral("ledger pass stopped"), true);
        }
        clock = serverClock();
        if (!clock) return QUBRAresult::failure(QString(), QUBRAlastErrorText());
        bool mine = true;
        for (int j = i; j < held.size(); ++j) {
            const bool still = restamp(held[j].code, held[j].stamp, clock->now);
            if (still) held[j].stamp = clock->now;
            if (j == i) mine = still;
        }
        // Taken over after five minutes: that workstation rebuilds it now.
        if (!mine) continue;
        const qint32 code = held[i].code;
        const std::optional<qint32> key = takeMark(code);
        if (!key) {
            result &= QUBRAresult::failure(table(), QUBRAlastErrorText());
            release(code, held[i].stamp).ignore();  // a failed release ages out after five minutes
            continue;
        }
        const QUBRAresult built = rebuild(code, *key);
        if (built.failed()) {
            result &= built;
            result &= putBack(code, *key);
        }
        release(code, held[i].stamp).ignore();  // a failed release ages out after five minutes
    }
    if (context) context->setProgress(int(held.size()), int(held.size()));
    return result;
}
