#include "ledger/LedgerChangeWatch.h"

#include <QTimer>

#include <utility>

#include "data/MSTcust.h"
#include "data/MSTdirtyMark.h"
#include "data/MSTprod.h"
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

namespace {

// The marked rows and the rows stamped within the lag, each with its stamp, whether it is
// marked and the server's time: one statement, so that a look (every second, in every open
// list) costs the server one round trip.
QString lookOf(const QString& table) {
    const QString now = QUBRAdbFLGrealSQL ? QStringLiteral("datetime('now','localtime')")
                                          : QStringLiteral("date_format(now(),'%Y-%m-%d %H:%i:%s')");
    const QString lagged =
        QUBRAdbFLGrealSQL
            ? QStringLiteral("datetime('now','localtime','-%1 seconds')").arg(LedgerChangeWatch::kLagSeconds)
            : QStringLiteral("date_format(now() - interval %1 second,'%Y-%m-%d %H:%i:%s')")
                  .arg(LedgerChangeWatch::kLagSeconds);
    return QStringLiteral("select U_CODE,DATEmodify,X_updateDate>?,") + now + QStringLiteral(" from ") +
           table + QStringLiteral(" where X_updateDate>? or DATEmodify>=") + lagged;
}

}  // namespace

bool LedgerChangeWatch::look() {
    // A look that fails says nothing (the next one tries again), nor does it tell the user.
    QUBRAsilenceErrors quiet;
    const QString table =
        side_ == Side::Accounts ? MSTcust::tableSchema().table() : MSTprod::tableSchema().table();
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(lookOf(table), {MSTdirtyMark::kNoMark, MSTdirtyMark::kNoMark});
    if (!rs.ok()) return false;
    QSet<qint32> marked;
    QList<std::pair<qint32, QString>> stamped;
    QString second;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const qint32 code = qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
        if (QUBRAfield(rs.row(i)[2], rs.localFile()).IntegerValue() != 0)
            marked.insert(code);
        else
            stamped.append({code, QUBRAfield(rs.row(i)[1], rs.localFile()).DateXvalue()});
        second = QUBRAfield(rs.row(i)[3], rs.localFile()).StringValue().left(19);
    }
    QList<qint32> newlyMarked;
    for (qint32 code : marked)
        if (!marked_.contains(code)) newlyMarked << code;
    marked_ = marked;
    QList<qint32> rebuilt;
    QHash<qint32, QString> stamps;
    // Each stamp is told once. One of the server's current second waits until that second is
    // over, as another rebuild may still come within it with the same stamp; one past it (a
    // peer's, by a clock ahead) is told at once, and is not told again as the server's clock
    // passes it.
    for (const auto& [code, stamp] : stamped) {
        if (stamps_.value(code) == stamp) {
            stamps.insert(code, stamp);
        } else if (stamp != second) {
            rebuilt << code;
            stamps.insert(code, stamp);
        }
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
