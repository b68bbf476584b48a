#include "ledger/LedgerChangeWatch.h"

#include <QTimer>

#include <utility>

#include "data/MSTcust.h"
#include "data/MSTprod.h"
#include "ledger/LedgerFreshness.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"

LedgerChangeWatch::LedgerChangeWatch(Side side, QObject* parent) : QObject(parent), side_(side) {
    timer_ = new QTimer(this);
    timer_->setInterval(pollMs);
    connect(timer_, &QTimer::timeout, this, [this] { (void)look(); });
    (void)look();
    timer_->start();
}

bool LedgerChangeWatch::look() {
    // A look that fails says nothing (the next one tries again), nor does it tell the user.
    QUBRAsilenceErrors quiet;
    const std::optional<LedgerPass::Clock> clock = LedgerPass::serverClock(kLagSeconds);
    if (!clock) return false;
    const std::optional<QSet<qint32>> marked = LedgerFreshness::allPending(side_);
    if (!marked) return false;
    const QString table =
        side_ == Side::Accounts ? MSTcust::tableSchema().table() : MSTprod::tableSchema().table();
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select U_CODE,DATEmodify from ") + table + QStringLiteral(" where DATEmodify>=?"),
        {clock->reference});
    if (!rs.ok()) return false;
    QList<qint32> newlyMarked;
    for (qint32 code : *marked)
        if (!marked_.contains(code)) newlyMarked << code;
    marked_ = *marked;
    const QString second = clock->now.left(19);
    QList<qint32> rebuilt;
    QHash<qint32, QString> stamps;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const qint32 code = qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
        const QString stamp = QUBRAfield(rs.row(i)[1], rs.localFile()).DateXvalue();
        if (stamps_.value(code) != stamp && !marked->contains(code)) rebuilt << code;
        // Kept only once its second is over: another rebuild within it would carry the same stamp.
        if (stamp < second) stamps.insert(code, stamp);
    }
    // The stamps older than the lag are read no more; those of this look stand for them.
    stamps_ = std::move(stamps);
    const bool first = !primed_;
    primed_ = true;
    if (first || (newlyMarked.isEmpty() && rebuilt.isEmpty())) return true;
    emit changed(newlyMarked, rebuilt);
    return true;
}

QList<qint32> LedgerChangeWatch::shownOf(const QUBRAlistBox* list, const std::function<qint32(int)>& codeAt,
                                         const QList<qint32>& codes) {
    const QSet<qint32> wanted(codes.begin(), codes.end());
    QList<qint32> shown;
    for (int r = 0; r < list->ListCount(); ++r)
        if (const qint32 code = codeAt(r); wanted.contains(code) && !shown.contains(code)) shown << code;
    return shown;
}

LedgerChangeWatch* LedgerChangeWatch::forShown(Side side, QObject* window, std::function<qint32()> shown,
                                               std::function<void()> readAgain) {
    auto* watch = new LedgerChangeWatch(side, window);
    connect(watch, &LedgerChangeWatch::changed, window,
            [shown = std::move(shown), readAgain = std::move(readAgain)](const QList<qint32>& marked,
                                                                         const QList<qint32>& rebuilt) {
                const qint32 code = shown();
                if (code > 0 && (marked.contains(code) || rebuilt.contains(code))) readAgain();
            });
    return watch;
}
