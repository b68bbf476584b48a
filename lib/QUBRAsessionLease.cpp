#include "lib/QUBRAsessionLease.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAstatementWatch.h"

namespace {

QString leaseName(qint64 id) {
    return QStringLiteral("talvex_lease_%1").arg(id);
}

qint64 steadyMs() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// How long the lease's connection waits for the server's greeting at each try.
constexpr double kGreetingSeconds = 3;

// Two clocks read a round trip apart, and a server that says only whole seconds.
constexpr qint64 kClocksApartMs = 250;

// A holder of leases seen idle: since when, by the server's count and by this program's clock.
struct IdleStretch {
    qint64 idleMs = 0;
    qint64 lookedAt = 0;
    bool exact = true;
    // Still in the stretch `earlier` saw: nothing has come from its program since.
    bool continues(const IdleStretch& earlier) const {
        const qint64 slack = kClocksApartMs + (exact && earlier.exact ? 0 : 1000);
        return idleMs + slack >= earlier.idleMs + (lookedAt - earlier.lookedAt);
    }
};

class Keeper {
public:
    static Keeper& shared() {
        static Keeper keeper;
        return keeper;
    }
    ~Keeper() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void setServer(const std::optional<QUBRAserverSession::Server>& server) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            server_ = server;
            ++generation_;
            if (server && !running_ && !stop_) {
                // Ended with the application at the latest, while the database layer is there
                // (a program whose main returns without ending the run).
                static std::once_flag endedWithTheApplication;
                std::call_once(endedWithTheApplication,
                               [] { qAddPostRoutine([] { (void)Keeper::shared().end(5000); }); });
                if (thread_.joinable()) thread_.join();
                running_ = true;
                thread_ = std::thread([this] { run(); });
            }
        }
        changed_.notify_all();
    }
    void hold(qint64 id, const QString& mark) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wanted_[id] = mark;
            asked_ = true;
        }
        changed_.notify_all();
    }
    void closed(qint64 id) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (held_.count(id) || wanted_.count(id)) closed_.insert(id);
    }
    bool holds(qint64 id) {
        std::lock_guard<std::mutex> lock(mutex_);
        return held_.count(id) > 0;
    }
    bool end(int waitMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        stop_ = true;
        changed_.notify_all();
        // (Still at work on a server that does not answer: it ends once that is over.)
        if (!changed_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !running_; }))
            return false;
        std::thread thread = std::move(thread_);
        lock.unlock();
        if (thread.joinable()) thread.join();
        lock.lock();
        stop_ = false;
        return true;
    }

private:
    // The lease's connection, kept on the lease's thread.
    struct Connection {
        QString name = QStringLiteral("talvex_lease");
        qint64 own = 0;  // its session's id (once closed, the last one's until let go)
        QString mark;    // its session's mark, as own
        bool exactIdle = true;
        bool open = false;
        void close() {
            if (!open) return;
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            open = false;
        }
    };

    void run() {
        Connection c;
        quint64 openGeneration = 0;
        std::map<qint64, IdleStretch> seen;
        for (;;) {
            std::optional<QUBRAserverSession::Server> server;
            quint64 generation = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (stop_) break;
                server = server_;
                generation = generation_;
            }
            if (!server || generation != openGeneration) {
                lostConnection(c, false);
                seen.clear();
                openGeneration = generation;
            }
            if (server && !c.open && !stopping()) {
                // The connection before this one, left on the server when it was lost: it holds
                // the leases of this program's live sessions until it is ended, by its mark
                // (its id may be another's after a restart). This program's looks never end
                // those sessions; another's would once it has stayed idle long enough.
                const QUBRAserverSession before{c.own, c.mark};
                if (open(c, *server) && before.id > 0) {
                    QUBRAserverSession::giveUp(before);
                    QUBRAserverSession::serverStaysAway();
                }
            }
            // (Each step may wait its bound on a silent server: the run's end is not kept
            // waiting for the next one.)
            if (c.open && !stopping() && !(takeWanted(c) && (stopping() || look(c, seen))))
                lostConnection(c, true);
            std::unique_lock<std::mutex> lock(mutex_);
            if (stop_) break;
            changed_.wait_for(lock, std::chrono::milliseconds(QUBRAsessionLease::renewEveryMs),
                              [&] { return stop_ || generation_ != generation || (c.open && asked_); });
        }
        lostConnection(c, false);
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
        changed_.notify_all();
    }

    bool stopping() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    }

    // The connection is gone, or let go: the leases it held went with it (a session still on
    // the server holds them until it is ended) and are taken again on the next.
    void lostConnection(Connection& c, bool keepOwn) {
        c.close();
        if (!keepOwn) {
            c.own = 0;
            c.mark.clear();
        }
        ownNow_ = 0;
        std::lock_guard<std::mutex> lock(mutex_);
        // (Its server's sessions only: another's ids are not this program's there.)
        if (!keepOwn) closed_.clear();
        for (const auto& [id, mark] : heldMarks_) wanted_[id] = mark;
        heldMarks_.clear();
        held_.clear();
    }

    bool open(Connection& c, const QUBRAserverSession::Server& server) {
        c.open = true;
        const bool ready = [&] {
            // Its greeting is waited for briefly, tried again at the next turn: the thread is
            // joined at the run's end, and a connect cannot be let go of while it waits. (On a
            // server slower to greet than that, the sessions go without a lease: none of them is
            // ended by another program, and a unit's is ended by the server once left idle.)
            QSqlDatabase db = QUBRAserverSession::probeConnection(
                server, c.name, std::min(QUBRAstatementWatch::greetingSeconds(), kGreetingSeconds));
            if (!db.open()) return false;
            QSqlQuery q(db);
            // Leased and marked by its first statement: a program that dies right after its
            // connect leaves no session on the server that holds nothing to be found by. The
            // mark is our own hex digits: nothing from outside reaches the text.
            const QString mark =
                QStringLiteral("talvex_session_") + QUuid::createUuid().toString(QUuid::Id128);
            if (!q.exec(QStringLiteral("select connection_id(), GET_LOCK(concat('talvex_lease_', "
                                       "connection_id()), 0), GET_LOCK('%1', 0)")
                            .arg(mark)) ||
                !q.next() || q.value(1).toInt() != 1 || q.value(2).toInt() != 1)
                return false;
            const qint64 own = q.value(0).toLongLong();
            c.own = own;
            c.mark = mark;
            ownNow_ = own;
            c.exactIdle =
                q.exec(QStringLiteral("select TIME_MS from information_schema.PROCESSLIST where 0"));
            return true;
        }();
        if (!ready) c.close();
        return ready;
    }

    // Takes the leases asked for: only of a session that still holds its mark.
    bool takeWanted(Connection& c) {
        std::map<qint64, QString> wanted;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wanted = wanted_;
            asked_ = false;
        }
        QSqlQuery q(QSqlDatabase::database(c.name, false));
        for (const auto& [id, mark] : wanted) {
            // Both are the program's own digits: nothing from outside reaches the text.
            if (!q.exec(QStringLiteral("select GET_LOCK('%1', 0) from dual where IS_USED_LOCK('%2')=%3")
                            .arg(leaseName(id), mark)
                            .arg(id)))
                return false;
            const bool gone = !q.next();
            const bool taken = !gone && q.value(0).toInt() == 1;
            // (Held by another: a lease session of this program's before this one, until it is ended.)
            if (!gone && !taken) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            if (wanted_.count(id) && wanted_[id] == mark) wanted_.erase(id);
            if (taken) {
                held_.insert(id);
                heldMarks_[id] = mark;
            }
        }
        return true;
    }

    // The account's sessions under a lease, each with its lease's holder: those of a holder
    // that has stayed idle its time are ended; this program's own that the server no longer
    // holds are let go. The statement renews this program's own lease.
    bool look(Connection& c, std::map<qint64, IdleStretch>& seen) {
        QSqlQuery q(QSqlDatabase::database(c.name, false));
        const QString idle = c.exactIdle ? QStringLiteral("h.TIME_MS") : QStringLiteral("h.TIME * 1000");
        if (!q.exec(QStringLiteral(
                        "select p.ID, h.ID, h.COMMAND, %1 from information_schema.PROCESSLIST p join "
                        "information_schema.PROCESSLIST h on h.ID=IS_USED_LOCK(concat('talvex_lease_', "
                        "p.ID))")
                        .arg(idle)))
            return false;
        const qint64 now = steadyMs();
        std::set<qint64> present;
        std::map<qint64, std::vector<qint64>> under;  // holder: the sessions of its leases
        std::map<qint64, IdleStretch> idleNow;
        std::vector<qint64> closedHere;  // closed by this program
        std::set<qint64> ownPresent;     // under this program's lease
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closedHere.assign(closed_.begin(), closed_.end());
        }
        while (q.next()) {
            const qint64 session = q.value(0).toLongLong();
            const qint64 holder = q.value(1).toLongLong();
            present.insert(session);
            if (holder == c.own) {
                ownPresent.insert(session);
                continue;
            }
            under[holder].push_back(session);
            if (q.value(2).toString() == QLatin1String("Sleep"))
                idleNow[holder] = {qint64(q.value(3).toDouble()), now, c.exactIdle};
        }
        std::set<qint64> own;
        std::vector<qint64> gone;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const qint64 id : held_) {
                own.insert(id);
                if (!present.count(id)) gone.push_back(id);
            }
            for (const auto& [id, mark] : wanted_) own.insert(id);
        }
        // Under this lease, so this server's own session of that id (ids are given out once
        // a server run): ended. (One whose close is only now reaching the server refuses
        // the KILL, and is gone either way.)
        for (const qint64 id : closedHere) {
            if (ownPresent.count(id)) q.exec(QStringLiteral("KILL CONNECTION %1").arg(id));
            std::lock_guard<std::mutex> lock(mutex_);
            closed_.erase(id);
        }
        for (const qint64 id : gone) {
            if (!q.exec(QStringLiteral("do RELEASE_LOCK('%1')").arg(leaseName(id)))) return false;
            std::lock_guard<std::mutex> lock(mutex_);
            held_.erase(id);
            heldMarks_.erase(id);
        }
        std::map<qint64, IdleStretch> stillSeen;
        for (const auto& [holder, stretch] : idleNow) {
            const auto earlier = seen.find(holder);
            if (earlier == seen.end() || !stretch.continues(earlier->second)) {
                stillSeen[holder] = stretch;
                continue;
            }
            stillSeen[holder] = earlier->second;
            const bool dead = stretch.idleMs >= QUBRAsessionLease::deadAfterMs &&
                              stretch.lookedAt - earlier->second.lookedAt >= QUBRAsessionLease::seenIdleMs;
            if (!dead) continue;
            // Its sessions first, then the holder: a session ended by itself meanwhile refuses
            // the KILL, and is gone either way.
            for (const qint64 session : under[holder])
                if (session != holder && !own.count(session))
                    q.exec(QStringLiteral("KILL CONNECTION %1").arg(session));
            q.exec(QStringLiteral("KILL CONNECTION %1").arg(holder));
            stillSeen.erase(holder);
        }
        seen = std::move(stillSeen);
        return true;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<QUBRAserverSession::Server> server_;  // under mutex_
    quint64 generation_ = 0;                            // under mutex_
    std::map<qint64, QString> wanted_;                  // under mutex_
    std::set<qint64> held_;                             // under mutex_
    std::set<qint64> closed_;                           // under mutex_: see closed()
    std::map<qint64, QString> heldMarks_;               // under mutex_
    bool asked_ = false;                                // under mutex_: a lease asked for since
    bool stop_ = false;                                 // under mutex_
    bool running_ = false;                              // under mutex_
    std::thread thread_;

public:
    std::atomic<qint64> ownNow_{0};  // the lease connection's session while it is open
};

}  // namespace

void QUBRAsessionLease::setServer(const std::optional<QUBRAserverSession::Server>& server) {
    Keeper::shared().setServer(server);
}

void QUBRAsessionLease::hold(qint64 id, const QString& mark) {
    if (id > 0 && !mark.isEmpty()) Keeper::shared().hold(id, mark);
}

void QUBRAsessionLease::closed(qint64 id) {
    if (id > 0) Keeper::shared().closed(id);
}

bool QUBRAsessionLease::holds(qint64 id) {
    return Keeper::shared().holds(id);
}

qint64 QUBRAsessionLease::holderOf(qint64 id) {
    QUBRAsilenceErrors quiet;
    // A lease connection holds its own lease too: that tells it from any other session.
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral(
            "select h from (select IS_USED_LOCK('%1') as h) x where IS_USED_LOCK(concat('talvex_lease_', "
            "h))=h")
            .arg(leaseName(id)));
    if (!rs.ok() || rs.RecordCount() != 1) return 0;
    const qint64 holder = rs.IdxField(1).IntegerValue();
    return holder == Keeper::shared().ownNow_.load() ? 0 : holder;
}

qint64 QUBRAsessionLease::ownConnection() {
    return Keeper::shared().ownNow_.load();
}

bool QUBRAsessionLease::endRun(int waitMs) {
    return Keeper::shared().end(waitMs);
}
