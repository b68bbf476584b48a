#include "ledger/LedgerChangeWatch.h"

#include <QTimer>

#include <memory>
#include <utility>

#include "data/MSTcust.h"
#include "data/MSTdirtyMark.h"
#include "data/MSTmotoK.h"
#include "data/MSTmotoP.h"
#include "data/MSTprod.h"
#include "ledger/LedgerWatchedWindow.h"
#include "lib/AppContext.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"

struct LedgerChangeWatch::Aside {
    QUBRArecordSet rows;
    int since = 0;
};

LedgerChangeWatch::LedgerChangeWatch(Side side, QObject* parent) : QObject(parent), side_(side) {
    timer_ = new QTimer(this);
    timer_->setInterval(pollMs);
    connect(timer_, &QTimer::timeout, this, &LedgerChangeWatch::lookAside);
    window_ = new LedgerWatchedWindow(parent, timer_);
    if (side == Side::Accounts && AppExists())
        connect(&App().ledgerNotices, &LedgerNotices::accountsRebuilt, this, &LedgerChangeWatch::heard);
    (void)look();
    timer_->start();
}

LedgerChangeWatch::~LedgerChangeWatch() {
    // A look still at work is left to end on its own: the window goes without waiting for the
    // server.
    if (runner_ && runner_->running()) {
        runner_->disconnect(this);
        runner_->leaveToEnd();
    }
}

namespace {

// The marked rows and the rows stamped within the lag, each with its stamp, whether it is
// marked, the server's time, and how many ledger rows it has with the newest of their stamps
// (through the ledger's code index, for these few rows only): one statement, so that a look
// (every second, in every open list) costs the server one round trip.
QString lookOf(LedgerChangeWatch::Side side) {
    const bool accounts = side == LedgerChangeWatch::Side::Accounts;
    const QString table = accounts ? MSTcust::tableSchema().table() : MSTprod::tableSchema().table();
    const QString ledger = accounts ? MSTmotoK::tableSchema().table() : MSTmotoP::tableSchema().table();
    const QString of = QStringLiteral(" from ") + ledger + QStringLiteral(" where ") +
                       (accounts ? QStringLiteral("custU_CODE") : QStringLiteral("prodU_CODE")) +
                       QStringLiteral("=") + table + QStringLiteral(".U_CODE)");
    const QString now = QUBRAdbFLGrealSQL ? QStringLiteral("datetime('now','localtime')")
                                          : QStringLiteral("date_format(now(),'%Y-%m-%d %H:%i:%s')");
    const QString lagged =
        QUBRAdbFLGrealSQL
            ? QStringLiteral("datetime('now','localtime','-%1 seconds')").arg(LedgerChangeWatch::kLagSeconds)
            : QStringLiteral("date_format(now() - interval %1 second,'%Y-%m-%d %H:%i:%s')")
                  .arg(LedgerChangeWatch::kLagSeconds);
    return QStringLiteral("select U_CODE,DATEmodify,X_updateDate>?,") + now +
           QStringLiteral(",(select count(*)") + of + QStringLiteral(",(select max(DATEmodify)") + of +
           QStringLiteral(" from ") + table + QStringLiteral(" where X_updateDate>? or DATEmodify>=") +
           lagged;
}

// What a rebuild may change of a code's ledger rows: how many there are and the newest stamp.
QString ledgerKey(qint64 rows, const QString& newest) {
    return QString::number(rows) + u'|' + newest;
}

}  // namespace

bool LedgerChangeWatch::look() {
    // A look that fails says nothing (the next one tries again), nor does it tell the user.
    QUBRAsilenceErrors quiet;
    ++readHere_;
    return apply(QUBRA_SYS_DBsqlSelectP(lookOf(side_), {MSTdirtyMark::kNoMark, MSTdirtyMark::kNoMark}));
}

void LedgerChangeWatch::lookAside() {
    if (!runner_) {
        runner_ = new QUBRAjobRunner(this, QUBRAjobRunner::Worker::Kept);
        connect(runner_, &QUBRAjobRunner::finished, this, [this] {
            const std::shared_ptr<Aside> read = std::exchange(aside_, nullptr);
            if (read && read->since == readHere_ && !window_->closed()) (void)apply(read->rows);
        });
    }
    // One look at a time: while one waits on the server, the next is not due.
    if (runner_->running()) return;
    auto read = std::make_shared<Aside>();
    read->since = readHere_;
    aside_ = read;
    const QString sql = lookOf(side_);
    (void)runner_->start([read, sql](QUBRAjobContext&) {
        QUBRAsilenceErrors quiet;
        read->rows = QUBRA_SYS_DBsqlSelectP(sql, {MSTdirtyMark::kNoMark, MSTdirtyMark::kNoMark});
        return QUBRAresult();
    });
}

bool LedgerChangeWatch::apply(const QUBRArecordSet& rs) {
    if (!rs.ok()) return false;
    const bool first = !primed_;
    primed_ = true;
    struct Stamped {
        qint32 code;
        QString stamp;
        qint64 rows;
        QString newest;
    };
    QList<Stamped> stamped;
    QHash<qint32, Ledger> marks;
    QList<qint32> newlyMarked;
    QSet<qint32> seen;
    // The server's second (every row carries it).
    const QString second =
        rs.RecordCount() > 0 ? QUBRAfield(rs.row(0)[3], rs.localFile()).StringValue().left(19) : QString();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const auto field = [&](int c) { return QUBRAfield(rs.row(i)[c], rs.localFile()); };
        const qint32 code = qint32(field(0).IntegerValue());
        const qint64 rows = field(4).IntegerValue();
        const QString newest = rows > 0 ? field(5).DateXvalue() : QString();
        seen.insert(code);
        if (field(2).IntegerValue() == 0) {
            stamped.append({code, field(1).DateXvalue(), rows, newest});
            continue;
        }
        // What was marked at the start is known; a mark seen first now is told at once, so
        // that the list shows its figures as not final until the rebuild is told.
        const auto known = marked_.constFind(code);
        if (known == marked_.cend() && !first) newlyMarked << code;
        marks.insert(code, known != marked_.cend() ? *known : Ledger{ledgerKey(rows, newest), second});
    }
    // A mark gone: its rebuild is told with its stamp, against the ledger rows as they were.
    for (auto m = marked_.cbegin(); m != marked_.cend(); ++m)
        if (!marks.contains(m.key()) && !ledgerBefore_.contains(m.key())) ledgerBefore_.insert(m.key(), *m);
    marked_ = std::move(marks);
    QList<qint32> rebuilt;
    QList<qint32> kept;
    QHash<qint32, QString> stamps;
    // Each stamp is told once. One of the server's current second waits until that second is
    // over, as another rebuild may still come within it with the same stamp; one past it (a
    // peer's, by a clock ahead) is told at once, and is not told again as the server's clock
    // passes it.
    for (const Stamped& s : stamped) {
        if (stamps_.value(s.code) == s.stamp) {
            stamps.insert(s.code, s.stamp);
        } else if (s.stamp != second) {
            stamps.insert(s.code, s.stamp);
            if (first) continue;
            rebuilt << s.code;
            // Its ledger rows count as untouched only where they were seen while it was
            // marked and have not changed since, nor was the newest of them stamped within
            // that look's second (a rebuild may have kept that stamp). Marked and rebuilt
            // between two looks: touched, as nothing tells otherwise.
            const auto before = ledgerBefore_.constFind(s.code);
            const bool untouched = before != ledgerBefore_.cend() &&
                                   before->key == ledgerKey(s.rows, s.newest) && s.newest < before->second;
            if (untouched) kept << s.code;
            ledgerBefore_.remove(s.code);
        }
    }
    // The stamps older than the lag are read no more; those of this look stand for them.
    stamps_ = std::move(stamps);
    for (auto b = ledgerBefore_.begin(); b != ledgerBefore_.end();)
        b = seen.contains(b.key()) ? std::next(b) : ledgerBefore_.erase(b);
    if (first || (newlyMarked.isEmpty() && rebuilt.isEmpty())) return true;
    emit changed(newlyMarked, rebuilt, kept);
    return true;
}

QList<qint32> LedgerChangeWatch::take(const QList<qint32>& codes) {
    ++readHere_;
    QStringList numbers;
    for (qint32 code : codes)
        if (code > 0) numbers << QString::number(code);
    if (numbers.isEmpty()) return codes;
    const QString table =
        side_ == Side::Accounts ? MSTcust::tableSchema().table() : MSTprod::tableSchema().table();
    QUBRAsilenceErrors quiet;
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE,DATEmodify from ") + table +
                              QStringLiteral(" where U_CODE in (") + numbers.join(u',') + u')');
    // Unread, the look may tell the stamp again: a read more, nothing missed.
    if (!rs.ok()) return codes;
    QSet<qint32> told;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const qint32 code = qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
        const QString stamp = QUBRAfield(rs.row(i)[1], rs.localFile()).DateXvalue();
        if (stamps_.value(code) == stamp) told.insert(code);
        stamps_.insert(code, stamp);
        ledgerBefore_.remove(code);
    }
    QList<qint32> untold;
    for (qint32 code : codes)
        if (!told.contains(code)) untold << code;
    return untold;
}

void LedgerChangeWatch::takeAsTold(const QList<qint32>& codes) {
    (void)take(codes);
}

void LedgerChangeWatch::heard(qint32 code) {
    if (window_->closed()) return;
    if (!heardHere_.contains(code)) heardHere_ << code;
    // A pass tells its codes one by one: those told together are read and told on together,
    // leaving out those a look has told already.
    if (heardHere_.size() == 1)
        QTimer::singleShot(0, this, [this] {
            if (window_->closed()) {
                heardHere_.clear();
                return;
            }
            const QList<qint32> codes = take(std::exchange(heardHere_, {}));
            if (!codes.isEmpty()) emit rebuiltHere(codes);
        });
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
                                               std::function<void()> showNotFinal,
                                               std::function<void()> readAgain) {
    auto* watch = new LedgerChangeWatch(side, window);
    connect(watch, &LedgerChangeWatch::changed, window,
            [shown = std::move(shown), showNotFinal = std::move(showNotFinal),
             readAgain = std::move(readAgain)](const QList<qint32>& marked, const QList<qint32>& rebuilt) {
                const qint32 code = shown();
                if (code < 1) return;
                if (rebuilt.contains(code))
                    readAgain();
                else if (marked.contains(code))
                    showNotFinal();
            });
    return watch;
}
