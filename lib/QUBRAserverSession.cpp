#include "lib/QUBRAserverSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAdbInternal.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAsessionLease.h"

namespace {

QMutex serverMutex;
std::optional<QUBRAserverSession::Server> openServer;  // guarded by serverMutex
// The server last opened: what was left on it is forgotten once another is opened.
std::optional<QUBRAserverSession::Server> lastServer;  // guarded by serverMutex

std::optional<QUBRAserverSession::Server> server() {
    QMutexLocker lock(&serverMutex);
    return openServer;
}

thread_local QUBRAserverSession threadSession;

// A statement whose answer came before the server was done with its session cannot be told
// from one whose answer never came by less than this (the two clocks are read a round trip
// apart).
constexpr qint64 kClocksApartMs = 250;
// How long an answer may be on its way on a slow or loaded line before, nothing of it having
// come, it counts as lost.
constexpr qint64 kOnItsWayMs = 2000;

// The engine's codes for a server that did not answer at all.
bool silentCode(const QString& code) {
    static const QStringList silent = {QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2005"),
                                       QStringLiteral("2006"), QStringLiteral("2013")};
    return silent.contains(code);
}

// Runs `use` on a new probe connection to the open company's server: whether the server
// answered (true also when none is open). `why` says what was met when it did not.
template <class Use>
bool onProbe(const char* kind, double seconds, QString* why, Use use) {
    const std::optional<QUBRAserverSession::Server> s = server();
    if (!s) return true;
    static std::atomic<int> asked{0};
    const QString name = QStringLiteral("talvex_%1_probe_%2").arg(QLatin1String(kind)).arg(++asked);
    bool answered = false;
    {
        QSqlDatabase probe = QUBRAserverSession::probeConnection(*s, name, seconds);
        answered = probe.open();
        if (answered) {
            use(probe);
        } else {
            answered = !silentCode(probe.lastError().nativeErrorCode());
            if (why) *why = probe.lastError().text();
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return answered;
}

// The look-ups' own connection, kept open from one to the next on a thread of its own (a
// connection is used only on the thread that opened it): a statement that waits long behind
// another workstation's lock (a rebuild holding a ledger) is asked about every few seconds,
// on the one connection, not on a new one each time. Unused for QUBRAidleConnectionMs(), it
// is closed.
class KeptProbe {
public:
    static KeptProbe& shared() {
        static KeptProbe kept;
        return kept;
    }
    ~KeptProbe() { end(-1); }
    // As onProbe(), on the kept connection to `s` while it answers (opened again, with its
    // greeting waited for `seconds`, when it is not open, or is found lost at once): whether
    // the server answered. One whose round trip on the kept connection goes unanswered for
    // its bound is silent.
    bool run(const QUBRAserverSession::Server& s, double seconds, QString* why,
             const std::function<void(QSqlDatabase&)>& use) {
        const std::lock_guard<std::mutex> one(runMutex_);
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            // Ended with the application at the latest, while the database layer is there.
            static std::once_flag endedWithTheApplication;
            std::call_once(endedWithTheApplication,
                           [] { qAddPostRoutine([] { (void)KeptProbe::shared().end(5000); }); });
            thread_ = std::thread([this] { loop(); });
        }
        job_ = [&] { return onKept(s, seconds, why, use); };
        done_.reset();
        changed_.notify_all();
        changed_.wait(lock, [this] { return done_.has_value() || !thread_.joinable(); });
        return done_.value_or(true);
    }
    // Closed at its next turn: the company's server is no longer open.
    void forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        forget_ = true;
        changed_.notify_all();
    }
    // The thread closes the connection and ends: false when it is still at work after `waitMs`
    // (-1: for as long as it takes).
    bool end(int waitMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable()) return true;
        stop_ = true;
        changed_.notify_all();
        if (waitMs >= 0 &&
            !changed_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return ended_; }))
            return false;
        std::thread thread = std::move(thread_);
        lock.unlock();
        thread.join();
        lock.lock();
        stop_ = false;
        ended_ = false;
        changed_.notify_all();
        return true;
    }

private:
    static constexpr const char* kName = "talvex_kept_probe";

    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto due = [this] { return stop_ || forget_ || (job_ && !done_); };
        for (;;) {
            if (!open_) {
                changed_.wait(lock, due);
            } else if (!changed_.wait_for(lock, std::chrono::milliseconds(QUBRAidleConnectionMs()), due)) {
                // Unused since the last look-up: closed, so that it is not counted against the
                // server's connections, nor found dropped on the way at the next look-up.
                lock.unlock();
                close();
                lock.lock();
                continue;
            }
            if (forget_) {
                forget_ = false;
                lock.unlock();
                close();
                lock.lock();
            }
            if (stop_) break;
            if (!job_ || done_) continue;
            const std::function<bool()> job = std::move(job_);
            job_ = nullptr;
            lock.unlock();
            const bool answered = job();
            lock.lock();
            done_ = answered;
            changed_.notify_all();
        }
        lock.unlock();
        close();
        lock.lock();
        ended_ = true;
        changed_.notify_all();
    }

    bool onKept(const QUBRAserverSession::Server& s, double seconds, QString* why,
                const std::function<void(QSqlDatabase&)>& use) {
        if (open_ && (s.host != server_.host || s.port != server_.port || s.user != server_.user)) close();
        QElapsedTimer asked;
        asked.start();
        if (open_) {
            {
                QSqlDatabase db = QSqlDatabase::database(QLatin1String(kName), false);
                QSqlQuery ping(db);
                if (ping.exec(QStringLiteral("do 0"))) {
                    use(db);
                    return true;
                }
            }
            // Closed by the server, a restarted one, or silent for the round trip's bound,
            // which is shorter than a greeting's: a paused server, or the connection dropped
            // on the way with the server there. Only a new connection's greeting, waited for
            // what is left of the look-up's time, tells silence from a lost connection.
            close();
        }
        const double left = seconds - double(asked.elapsed()) / 1000;
        if (left < 1) return false;  // its whole time gone without an answer
        bool answered = false;
        {
            QSqlDatabase db = QUBRAserverSession::probeConnection(s, QLatin1String(kName), left);
            if (db.open()) {
                open_ = true;
                server_ = s;
                use(db);
                return true;
            }
            answered = !silentCode(db.lastError().nativeErrorCode());
            if (why) *why = db.lastError().text();
        }
        QSqlDatabase::removeDatabase(QLatin1String(kName));
        return answered;
    }

    void close() {
        if (!QSqlDatabase::contains(QLatin1String(kName))) return;
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(kName), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(kName));
        open_ = false;
    }

    std::mutex runMutex_;  // one look-up at a time
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<bool()> job_;  // under mutex_
    std::optional<bool> done_;   // under mutex_
    bool forget_ = false;        // under mutex_
    bool stop_ = false;          // under mutex_
    bool ended_ = false;         // under mutex_
    std::thread thread_;
    // On the kept thread only.
    bool open_ = false;
    QUBRAserverSession::Server server_;
};

// How long the server may keep the session of a machine that stops answering before the
// user is told at the open: the TCP keep-alive's idle time and its probes.
constexpr qint64 kKeepAliveAtMostSeconds = 150;
// How long a session left behind, still at work on its last statement, is waited for to end
// by itself before it is ended all the same.
constexpr qint64 kLeftAtWorkMs = 3000;

qint64 steadyMs() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// What the server says of the session that holds `mark`: gone (none holds it), or its id
// and, when it is idle, for how long (ms; -1 while it is at work). Nullopt when it cannot say.
struct Holder {
    bool gone = false;
    qint64 id = 0;
    qint64 idleMs = -1;
    qint64 lookedAt = 0;  // steadyMs() when asked
    bool exact = true;    // the idle time to the millisecond, not in whole seconds
    // Idle in the stretch `earlier` found it idle in: nothing has come to it since.
    bool stillIdleSince(const Holder& earlier) const {
        if (gone || earlier.gone || id != earlier.id || idleMs < 0 || earlier.idleMs < 0) return false;
        const qint64 slack = kClocksApartMs + (exact && earlier.exact ? 0 : 1000);
        return idleMs + slack >= earlier.idleMs + (lookedAt - earlier.lookedAt);
    }
};

// `run(q, text)` runs one statement on `q`.
template <class Run>
std::optional<Holder> holderOf(QSqlQuery& q, const QString& mark, Run run) {
    // The mark is the program's own hex digits: nothing from outside reaches the text.
    if (!run(q, QStringLiteral("select IS_USED_LOCK('%1')").arg(mark)) || !q.next()) return std::nullopt;
    Holder h;
    h.lookedAt = steadyMs();
    if (q.value(0).isNull()) {
        h.gone = true;
        return h;
    }
    h.id = q.value(0).toLongLong();
    // How long it has been idle, to the millisecond where the server says so (MariaDB), else
    // the longest its whole seconds allow.
    const QString where = QStringLiteral(" from information_schema.PROCESSLIST where ID=%1").arg(h.id);
    h.exact = run(q, QStringLiteral("select COMMAND, TIME_MS") + where);
    if (!h.exact && !run(q, QStringLiteral("select COMMAND, TIME * 1000 + 999") + where)) return std::nullopt;
    if (!q.next()) {
        h.gone = true;
        return h;
    }
    if (q.value(0).toString() == QLatin1String("Sleep")) h.idleMs = qint64(q.value(1).toDouble());
    return h;
}

bool plainExec(QSqlQuery& q, const QString& text) {
    return q.exec(text);
}

// Whether the statement of `w`, whose session `holder` found idle, lost its answer on the way:
// it has received nothing since the server was done with it, a while ago (or for as long as a
// dead line takes to be found).
bool lostOnTheWay(const QUBRAstatementWatch::Waiting& w, const Holder& holder) {
    // Read after the server's idle time: a statement that has received anything since the
    // server was done with it has a shorter silence than that.
    const qint64 silent = w.silentMs();
    if (silent < 0) return false;
    const bool nothingSinceDone = silent + kClocksApartMs >= holder.idleMs && holder.idleMs >= kOnItsWayMs;
    const bool deadLine = silent >= qint64(QUBRAstatementWatch::deadLineSeconds() * 1000);
    return nothingSinceDone || deadLine;
}

// Ends each of `left` the server still holds, by its mark: when it stays idle across a second
// look; one at work on its last statement (a server that has just gone on with it) ends by
// itself once done, the connection being gone, or is ended after a while all the same. What
// is settled (ended now, or gone, or its mark held by another session) is returned; what the
// server did not answer about is not.
template <class Run, class Pause>
std::vector<QUBRAserverSession> endEach(QSqlQuery& q, const std::vector<QUBRAserverSession>& left, Run run,
                                        Pause pause) {
    struct Look {
        QUBRAserverSession session;
        std::optional<Holder> idle;
        bool settled = false;
    };
    std::vector<Look> looks;
    for (const QUBRAserverSession& s : left) looks.push_back({s, std::nullopt, false});
    std::vector<QUBRAserverSession> settled;
    const qint64 start = steadyMs();
    for (;;) {
        bool open = false;
        for (Look& l : looks) {
            if (l.settled) continue;
            const std::optional<Holder> h = holderOf(q, l.session.mark, run);
            if (!h) return settled;
            const bool again = !h->gone && h->id == l.session.id && l.idle && h->stillIdleSince(*l.idle);
            if (h->gone || h->id != l.session.id ||
                (again && h->lookedAt - l.idle->lookedAt >= QUBRAserverSession::secondLookMs) ||
                steadyMs() - start >= kLeftAtWorkMs) {
                // (A session that has ended by itself meanwhile refuses the KILL: it is gone either way.)
                if (!h->gone && h->id == l.session.id)
                    run(q, QStringLiteral("KILL CONNECTION %1").arg(l.session.id));
                l.settled = true;
                settled.push_back(l.session);
                continue;
            }
            if (!again) l.idle = h->idleMs >= 0 ? h : std::nullopt;
            open = true;
        }
        if (!open) return settled;
        pause(100);
    }
}

// The sessions the program has given up on, until each is ended, and the thread that asks
// the server about them meanwhile on a connection of its own.
class LeftSessions {
public:
    static LeftSessions& shared() {
        static LeftSessions left;
        return left;
    }
    ~LeftSessions() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (asker_.joinable()) asker_.join();
    }
    bool any() const { return any_.load(); }
    std::vector<QUBRAserverSession> now() {
        std::lock_guard<std::mutex> lock(mutex_);
        return left_;
    }
    void add(const QUBRAserverSession& s) {
        std::lock_guard<std::mutex> lock(mutex_);
        left_.push_back(s);
        any_ = true;
    }
    // Asks the server about those left from now on until none is, on a thread of its own.
    void askMeanwhile() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (left_.empty() || asking_ || stop_) return;
        if (asker_.joinable()) asker_.join();  // ended: it found none left
        asking_ = true;
        asker_ = std::thread([this] { ask(); });
    }
    void forget(const std::vector<QUBRAserverSession>& settled) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(left_, [&](const QUBRAserverSession& s) {
            return std::any_of(settled.begin(), settled.end(),
                               [&](const QUBRAserverSession& e) { return e.id == s.id && e.mark == s.mark; });
        });
        any_ = !left_.empty();
    }
    // Another company's server: what was left on the one before is not asked about there.
    void forgetAll() { forget(now()); }
    // The run ends: the thread stops asking and is joined, unless it is still at work with a
    // server that does not answer after `waitMs`. Asking may start again after.
    bool end(int waitMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        stop_ = true;
        changed_.notify_all();
        const bool ended =
            changed_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !asking_; });
        if (!ended) return false;
        std::thread asker = std::move(asker_);
        lock.unlock();
        if (asker.joinable()) asker.join();
        lock.lock();
        stop_ = false;
        return true;
    }

private:
    // A new connection's greeting, waited for at each try (short: the thread is joined at the
    // program's end, and the statements of the program end them as well).
    static constexpr double kGreetingSeconds = 3;
    static constexpr int kTryEveryMs = 250;

    void ask() {
        for (;;) {
            const std::vector<QUBRAserverSession> left = now();
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (stop_ || left_.empty()) {
                    asking_ = false;
                    changed_.notify_all();
                    return;
                }
            }
            // Asked only of a server that answers; with no company open, nothing is asked.
            if (server())
                onProbe("left", kGreetingSeconds, nullptr, [&](QSqlDatabase& probe) {
                    QSqlQuery q(probe);
                    forget(endEach(q, left, plainExec, [](int ms) { QThread::msleep(ms); }));
                });
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait_for(lock, std::chrono::milliseconds(kTryEveryMs), [this] { return stop_; });
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<QUBRAserverSession> left_;  // under mutex_
    std::atomic<bool> any_{false};
    bool asking_ = false;  // under mutex_
    bool stop_ = false;    // under mutex_
    std::thread asker_;
};

}  // namespace

QSqlDatabase QUBRAserverSession::probeConnection(const Server& s, const QString& name, double seconds) {
    QSqlDatabase probe = QSqlDatabase::addDatabase(s.driver, name);
    probe.setHostName(s.host);
    probe.setPort(s.port);
    probe.setUserName(s.user);
    probe.setPassword(s.password);
    probe.setConnectOptions(
        QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
            .arg(qMax(1, int(std::ceil(seconds))))
            .arg(int(QUBRAstatementWatch::answerSeconds())));
    return probe;
}

void QUBRAserverSession::setServer(std::optional<Server> s) {
    QUBRAsessionLease::setServer(s);
    const bool none = !s;
    bool another = false;
    {
        QMutexLocker lock(&serverMutex);
        another = s && lastServer && (s->host != lastServer->host || s->port != lastServer->port);
        if (s) lastServer = s;
        openServer = std::move(s);
    }
    if (another) LeftSessions::shared().forgetAll();
    if (none || another) KeptProbe::shared().forget();
}

const QUBRAserverSession& QUBRAserverSession::ofThisThread() {
    return threadSession;
}

void QUBRAserverSession::beginNew() {
    threadSession = {};
}

bool QUBRAserverSession::markNew(QSqlDatabase& db) {
    threadSession = {};
    const QString mark = QStringLiteral("talvex_session_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlQuery q(db);
    // The mark is our own hex digits: nothing from outside reaches the text.
    if (!QUBRAdbInternal::exec(q, QStringLiteral("select connection_id(), GET_LOCK('%1', 0)").arg(mark)))
        return false;
    if (q.next() && q.value(1).toInt() == 1) {
        threadSession = {q.value(0).toLongLong(), mark};
        QUBRAsessionLease::hold(threadSession.id, threadSession.mark);
    }
    return true;
}

void QUBRAserverSession::giveUpThisThreads() {
    giveUp(std::exchange(threadSession, {}));
}

void QUBRAserverSession::giveUp(const QUBRAserverSession& left) {
    if (left.id <= 0 || left.mark.isEmpty()) return;
    LeftSessions::shared().add(left);
}

bool QUBRAserverSession::endRun(int waitMs) {
    // The jobs first: their statements are what the watch below still watches.
    const bool jobs = QUBRAjobRunner::endRun(waitMs);
    const bool leased = QUBRAsessionLease::endRun(waitMs);
    const bool asked = LeftSessions::shared().end(waitMs);
    const bool watched = QUBRAstatementWatch::endRun(waitMs);
    const bool kept = KeptProbe::shared().end(waitMs);
    if (!kept) qWarning("The run ends while its look-up still waits on the server.");
    if (!asked) qWarning("The run ends while its own session clean-up still waits on the server.");
    if (!leased) qWarning("The run ends while its sessions' lease still waits on the server.");
    return jobs && leased && asked && watched && kept;
}

void QUBRAserverSession::serverStaysAway() {
    LeftSessions::shared().askMeanwhile();
}

bool QUBRAserverSession::anyLeft() {
    return LeftSessions::shared().any();
}

void QUBRAserverSession::endLeft(QSqlDatabase& db) {
    LeftSessions& left = LeftSessions::shared();
    // (Its own statements, run as every statement is, do not end them again.)
    thread_local bool ending = false;
    if (!left.any() || ending) return;
    const QScopedValueRollback<bool> endingNow(ending, true);
    QSqlQuery q(db);
    const auto watched = [](QSqlQuery& query, const QString& text) {
        return QUBRAdbInternal::exec(query, text);
    };
    left.forget(endEach(q, left.now(), watched, [](int ms) { QUBRAstatementWatch::pause(ms); }));
}

QString QUBRAserverSession::keepAliveNotice() {
    QUBRAsilenceErrors quiet;
    // A server whose sessions can each hold several named locks keeps the sessions' leases
    // (QUBRAsessionLease): a dead machine's are ended by the others, whatever its keep-alive.
    const QString second = QStringLiteral("talvex_second_lock_") + QUuid::createUuid().toString(QUuid::Id128);
    const QUBRArecordSet both =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select GET_LOCK('%1', 0), IS_USED_LOCK('%2')=connection_id()")
                                  .arg(second, threadSession.mark));
    // A probe lock not let go here goes with the session.
    QUBRA_SYS_DBsqlExecute(QStringLiteral("do RELEASE_LOCK('%1')").arg(second)).ignore();
    if (!threadSession.mark.isEmpty() && both.ok() && both.RecordCount() == 1 &&
        both.IdxField(1).IntegerValue() == 1 && both.IdxField(2).IntegerValue() == 1)
        return {};
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(
        QStringLiteral("select @@global.tcp_keepalive_time, @@global.tcp_keepalive_interval, "
                       "@@global.tcp_keepalive_probes"));
    // (A server without them refuses the read: nothing can be set there.)
    if (!rs.ok() || rs.RecordCount() != 1) return {};
    // 0 stands for the system's own: 2 hours idle, then 9 probes 75 s apart (Linux).
    const auto setting = [&rs](int column, qint64 systems) {
        const qint64 value = rs.IdxField(column).IntegerValue();
        return value > 0 ? value : systems;
    };
    const qint64 seconds = setting(1, 7200) + setting(2, 75) * setting(3, 9);
    if (seconds <= kKeepAliveAtMostSeconds) return {};
    return QStringLiteral(
               "データベースサーバーは，電源が切れたりネットワークから外れたりしたパソコンの接続を，"
               "およそ %1 分のあいだ残します（tcp_keepalive_time，tcp_keepalive_interval，"
               "tcp_keepalive_probes "
               "の設定）。\nそのあいだ，そのパソコンが処理中だったデータを使うほかのパソコンの"
               "処理が待たされます。\nサーバーの管理者に，tcp_keepalive_time ＋ tcp_keepalive_interval × "
               "tcp_keepalive_probes が %2 秒以内になるよう設定を依頼してください（例：60，10，5）。")
        .arg((seconds + 59) / 60)
        .arg(kKeepAliveAtMostSeconds);
}

bool QUBRAserverSession::answers(double seconds, QString* why) {
    return onProbe("silence", seconds, why, [](QSqlDatabase&) {});
}

bool QUBRAserverSession::lookUp(std::vector<QUBRAstatementWatch::Waiting>& waiting, double greetingSeconds) {
    const auto judge = [&waiting](QSqlDatabase& probe) {
        QSqlQuery q(probe);
        // Those found idle with nothing received since, each with what the server said.
        std::vector<std::pair<QUBRAstatementWatch::Waiting*, Holder>> idle;
        for (QUBRAstatementWatch::Waiting& w : waiting) {
            // An unmarked session cannot be told from another: a dead line under it is
            // found by its socket's own keep-alive.
            if (w.mark().isEmpty() || w.session() <= 0 || w.silentMs() < 0) continue;
            const std::optional<Holder> holder = holderOf(q, w.mark(), plainExec);
            if (!holder) continue;
            if (holder->gone) {
                // The server holds no session of it (restarted, or the session was ended):
                // its answer cannot come.
                w.cut();
                continue;
            }
            if (holder->id != w.session() || holder->idleMs < 0) continue;
            if (lostOnTheWay(w, *holder)) idle.emplace_back(&w, *holder);
        }
        if (idle.empty()) return;
        // A server that has just gone on after a pause has the statement on its way to the
        // session still unread: looked at again, the session is at work on it, or done.
        // (Not once the run ends: what waits then is not waited for.)
        if (!QUBRAstatementWatch::pauseUnlessEnding(secondLookMs)) return;
        for (auto& [w, first] : idle) {
            if (w->silentMs() < 0) continue;
            const std::optional<Holder> holder = holderOf(q, w->mark(), plainExec);
            if (!holder) continue;
            if (holder->gone) {
                w->cut();
                continue;
            }
            if (!holder->stillIdleSince(first) || !lostOnTheWay(*w, *holder)) continue;
            // Cut first, so that it counts as cut however it ends; then its session goes, and
            // the locks it holds with it, now and not when the server gives up on it hours later.
            if (w->cut()) q.exec(QStringLiteral("KILL CONNECTION %1").arg(holder->id));
        }
    };
    // A server slow to greet is waited for: only one that refuses the probe or does not greet
    // it at all has lost what waits on it. Asked on the kept connection where its round trip's
    // bound is within the wait (a look-up shortened to what is left of a statement's time is
    // asked on a new one, whose greeting is waited for that long).
    const std::optional<Server> s = server();
    if (!s) return true;
    if (greetingSeconds < QUBRAstatementWatch::answerSeconds())
        return onProbe("session", greetingSeconds, nullptr, judge);
    return KeptProbe::shared().run(*s, greetingSeconds, nullptr, judge);
}
