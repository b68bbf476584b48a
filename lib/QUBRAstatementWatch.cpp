#include "lib/QUBRAstatementWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSqlDriver>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "lib/QUBRAwaitSign.h"
#include "lib/QUBRAwindowWait.h"

namespace {

qint64 nowMs() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed() + 1;  // never 0, which means none
}

// The client library the driver uses (loaded with the driver, so looked up only once a
// server connection exists; asked for by name so that nothing links it twice).
struct ClientLibrary {
    using GetSocket = unsigned int (*)(void*);
    using ThreadId = unsigned long (*)(void*);
    using Options = int (*)(void*, int, ...);
    using ErrorNumber = unsigned int (*)(void*);
    using ErrorText = const char* (*)(void*);
    using Init = void* (*)(void*);
    using Close = void (*)(void*);
    GetSocket getSocket = nullptr;
    ThreadId threadId = nullptr;
    Options setOption = nullptr;
    ErrorNumber errorNumber = nullptr;
    ErrorText errorText = nullptr;
    Init init = nullptr;
    Close close = nullptr;
};

const ClientLibrary* clientLibrary() {
    static std::atomic<const ClientLibrary*> found{nullptr};
    if (const ClientLibrary* lib = found.load()) return lib;
    void* handle = dlopen("libmariadb.so.3", RTLD_NOW | RTLD_NOLOAD);
    if (!handle) handle = dlopen("libmysqlclient.so.21", RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return nullptr;
    auto* lib = new ClientLibrary;  // kept for the life of the process
    lib->getSocket = reinterpret_cast<ClientLibrary::GetSocket>(dlsym(handle, "mysql_get_socket"));
    lib->threadId = reinterpret_cast<ClientLibrary::ThreadId>(dlsym(handle, "mysql_thread_id"));
    lib->setOption = reinterpret_cast<ClientLibrary::Options>(dlsym(handle, "mysql_optionsv"));
    lib->errorNumber = reinterpret_cast<ClientLibrary::ErrorNumber>(dlsym(handle, "mysql_errno"));
    lib->errorText = reinterpret_cast<ClientLibrary::ErrorText>(dlsym(handle, "mysql_error"));
    lib->init = reinterpret_cast<ClientLibrary::Init>(dlsym(handle, "mysql_init"));
    lib->close = reinterpret_cast<ClientLibrary::Close>(dlsym(handle, "mysql_close"));
    if (!lib->getSocket) {
        delete lib;
        return nullptr;
    }
    const ClientLibrary* none = nullptr;
    if (!found.compare_exchange_strong(none, lib)) delete lib;
    return found.load();
}

// The driver's MYSQL* (named by its struct, st_mysql*), null for any other connection.
void* clientHandle(const QSqlDriver* driver) {
    if (!driver || !driver->isOpen()) return nullptr;
    const QVariant handle = driver->handle();
    const char* type = handle.typeName();
    if (qstrcmp(type, "MYSQL*") != 0 && qstrcmp(type, "st_mysql*") != 0) return nullptr;
    return *static_cast<void* const*>(handle.constData());
}

// The library is looked for only once a server handle exists: before that it is not
// loaded, and looking would open and search its files on every statement.
int socketOf(void* mysql) {
    if (!mysql) return -1;
    const ClientLibrary* lib = clientLibrary();
    return lib ? int(lib->getSocket(mysql)) : -1;
}

qint64 sessionOf(void* mysql) {
    const ClientLibrary* lib = clientLibrary();
    return lib && lib->threadId ? qint64(lib->threadId(mysql)) : 0;
}

}  // namespace

// The statement of one thread that is waiting on the server. Its start, end and cut change
// under `mutex`, so that a cut meets the statement it was meant for and its socket is still
// that statement's while it is shut down.
struct QUBRAstatementWatch::Slot {
    QMutex mutex;
    std::atomic<qint64> since{0};  // monotonic ms of its start, 0 when none is in flight
    std::atomic<quint64> serial{0};
    // When the statement's current socket wait began, 0 while it is not waiting (it has just
    // received or sent something): kept only where the program does the waits (ownWait).
    std::atomic<qint64> waitingSince{0};
    std::atomic<bool> ownWait{false};
    std::atomic<int> socket{-1};
    std::atomic<bool> cut{false};
    std::atomic<qint64> limitMs{0};           // how long it may carry nothing before the server is asked
    std::atomic<qint64> boundMs{0};           // how long it may carry nothing at all (0: no such bound)
    std::atomic<qint64> session{0};           // the server's id of its connection, 0 when not known
    std::atomic<Qt::HANDLE> thread{nullptr};  // the thread whose statements these are
    // Its thread's work is waited for by the window's thread (QUBRAstatementWatch::hurry).
    std::atomic<bool> hurried{false};
    std::atomic<bool> cutHurried{false};  // a statement of it was cut while hurried
    // When its work was hurried (monotonic ms), 0 when it is not: the close's one deadline runs
    // from there for every statement of that work, one sent later too.
    std::atomic<qint64> hurriedAt{0};
    QString mark;  // under `mutex`

    // How long its socket has carried nothing (ms); on the watcher's thread, under `mutex`.
    qint64 silentMs() const {
        const qint64 start = since.load();
        if (start == 0) return -1;
        if (ownWait.load()) {
            const qint64 waiting = waitingSince.load();
            return waiting == 0 ? 0 : nowMs() - waiting;
        }
        // The library waits itself: what the socket has received says it.
        const int s = socket.load();
        int pending = 0;
        if (::ioctl(s, FIONREAD, &pending) == 0 && pending > 0) return 0;
        tcp_info info{};
        socklen_t length = sizeof info;
        if (::getsockopt(s, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return nowMs() - start;
        return qMin<qint64>(nowMs() - start, info.tcpi_last_data_recv);
    }
};

using Slot = QUBRAstatementWatch::Slot;

namespace {

// When a statement of `slot` falls due, `ownDue` by its own time: for work being ended, one sent
// after the hurry falls due as one sent before it did, the close having one deadline.
qint64 dueOf(const Slot& slot, qint64 ownDue) {
    const qint64 at = slot.hurriedAt.load();
    return at > 0 && slot.since.load() > at ? qMin(ownDue, at + slot.limitMs.load()) : ownDue;
}

// What is left of a hurried statement's wait: `ms` (-1 when its end is not known), whether the
// server has been found silent for it (firm), not merely not due yet, and whether one waits.
struct HurriedLeft {
    qint64 ms = -1;
    bool firm = false;
    bool waiting = false;
    void join(HurriedLeft other) {
        if (other.ms > ms) ms = other.ms;
        firm = firm || (other.ms >= 0 && other.firm);
        waiting = waiting || other.waiting;
    }
};

// The statement in flight on this thread, for the socket waits the library hands over.
thread_local Slot* inFlightSlot = nullptr;

// What the window's thread shows while its statement waits on the server.
struct WindowWait {
    const Slot* slot = nullptr;  // the statement waited on; null on other threads
    std::unique_ptr<QUBRAwaitSign> sign;
    qint64 shownSecond = -1;
    QString shownText;
};
thread_local WindowWait windowWait;
// What a wait of the window's thread does instead of saying itself (see Meanwhile).
thread_local std::function<void()> meanwhileStep;

// The client library's option that has the program wait on the socket itself
// (MARIADB_OPT_IO_WAIT): the window's thread, blocked in the driver, can paint meanwhile.
constexpr int kIoWaitOption = 7024;
// How often a waiting window's thread looks up from the socket.
constexpr int kSliceMs = 50;
// How long after a statement falls due its look-up may take to begin.
constexpr qint64 kDueSlackMs = 1500;
// The shortest greeting a look-up waits for.
constexpr qint64 kShortestLookUpMs = 1000;

QString waitText(qint64 waitedMs) {
    const QString text = QStringLiteral("データベースサーバーの応答を待っています");
    const qint64 seconds = waitedMs / 1000;
    return seconds < 1 ? text : text + QStringLiteral("（%1 秒）").arg(seconds);
}

qint64 windowHurriedLeftMs();

// The windows painted and the wait said, once the statement has waited a moment, then
// again each second; a line already shown (a reconnect's) is left to say it alone. Once a close
// is taken meanwhile (the thread hurried), the wait is the close's: counted down to its deadline
// where it is known.
void showWait() {
    WindowWait& w = windowWait;
    const qint64 since = w.slot ? w.slot->since.load() : 0;
    if (since == 0) return;
    const qint64 waited = nowMs() - since;
    if (waited < QUBRAstatementWatch::paintAfterMs) return;
    if (w.sign) w.sign->keepDrawn();
    const qint64 left = w.slot->hurried.load() ? windowHurriedLeftMs() : -1;
    if (w.sign && left < 0 && waited / 1000 == w.shownSecond) return;
    if (!w.sign && QUBRAwaitSign::anyShown()) return;
    w.shownSecond = waited / 1000;
    const QString text = left >= 0 ? QUBRAserverWaitCount::text(left) : waitText(waited);
    if (!w.sign)
        w.sign = std::make_unique<QUBRAwaitSign>(text);
    else if (text != w.shownText)
        w.sign->setText(text);
    w.shownText = text;
}

// Waits as the client library would for the socket to be ready, the window's thread in
// short steps with the windows painted between (and between the waits of an answer that
// comes slowly). A statement in flight waits as long as the
// watch lets it, and says how long it has waited so far; the library's own timeout (a
// timeout of 0 or less waits without end) bounds only what runs outside one, the connect.
int waitOnSocket(int socket, char forReading, int timeoutMs) {
    pollfd p{};
    p.fd = socket;
    p.events = forReading ? POLLIN : POLLOUT;
    Slot* const slot = inFlightSlot;
    const bool window = slot && windowWait.slot == slot;
    const qint64 start = nowMs();
    const int bound = slot ? 0 : timeoutMs;
    if (slot) slot->waitingSince = start;
    int rc = 0;
    for (;;) {
        int step = bound > 0 ? int(qMax<qint64>(0, bound - (nowMs() - start))) : -1;
        if (window && (step < 0 || step > kSliceMs)) step = kSliceMs;
        rc = ::poll(&p, 1, step);
        // Said and painted also while an answer comes slowly, a wait at a time.
        if (window) {
            meanwhileStep ? meanwhileStep() : showWait();
            // (Answered once the server has been silent a slice: a quick answer runs nothing.)
            if (rc == 0) QUBRAwindowWait::answerForStatement();
        }
        if (rc > 0 || (rc < 0 && errno != EINTR)) break;
        if (bound > 0 && nowMs() - start >= bound) {
            errno = ETIMEDOUT;
            rc = 0;
            break;
        }
    }
    if (slot) slot->waitingSince = 0;
    return rc;
}

// True when the library hands its socket waits over.
bool waitHere(void* mysql) {
    const ClientLibrary* lib = clientLibrary();
    return lib && lib->setOption &&
           lib->setOption(mysql, kIoWaitOption, reinterpret_cast<void*>(&waitOnSocket)) == 0;
}

class Watcher {
public:
    static Watcher& instance() {
        static Watcher w;
        return w;
    }

    std::shared_ptr<Slot> slotOfThisThread() {
        thread_local std::shared_ptr<Slot> slot;
        if (!slot) {
            slot = std::make_shared<Slot>();
            slot->thread = QThread::currentThreadId();
            QMutexLocker lock(&mutex_);
            slots_.push_back(slot);  // the registry's copy is dropped once the thread has gone
        }
        if (!alive_.load()) {
            std::lock_guard<std::mutex> lock(life_);
            startLocked();
        }
        return slot;
    }

    bool end(int waitMs) {
        std::lock_guard<std::mutex> life(life_);
        {
            std::lock_guard<std::mutex> lock(wake_);
            stop_ = true;
        }
        woken_.notify_all();
        // The round never waits on the server: it ends within a step.
        if (thread_.joinable()) thread_.join();
        const qint64 start = nowMs();
        while (asking_.load() && nowMs() - start < waitMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (asking_.load()) {
            qWarning(
                "the database server did not answer the statement watch's look-up within %d ms; the "
                "program ends without waiting for it",
                waitMs);
            return false;
        }
        if (asker_.joinable()) asker_.join();
        std::lock_guard<std::mutex> lock(wake_);
        stop_ = false;
        return true;
    }

    bool pause(int ms) {
        std::unique_lock<std::mutex> lock(wake_);
        return !woken_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; });
    }

    // The record of `thread`'s statements, null when it has run none.
    std::shared_ptr<Slot> slotOf(Qt::HANDLE thread) {
        QMutexLocker lock(&mutex_);
        for (const std::shared_ptr<Slot>& s : slots_)
            if (s->thread.load() == thread) return s;
        return nullptr;
    }

    // Each of `owners`, and every thread doing part of their work, all at one moment: one
    // close, with one deadline.
    void hurry(const QList<Qt::HANDLE>& owners) {
        QList<Qt::HANDLE> threads = owners;
        {
            QMutexLocker lock(&mutex_);
            for (Qt::HANDLE owner : owners) threads += helpers_.values(owner);
        }
        const qint64 at = nowMs();
        for (Qt::HANDLE t : threads) hurryOne(t, at);
    }
    bool hurried(Qt::HANDLE thread) {
        if (const std::shared_ptr<Slot> slot = slotOf(thread)) return slot->hurried.load();
        QMutexLocker lock(&mutex_);
        return hurriedEarly_.contains(thread);
    }
    // When `thread`'s work was hurried, 0 when it is not.
    qint64 hurriedAt(Qt::HANDLE thread) {
        if (const std::shared_ptr<Slot> slot = slotOf(thread)) return slot->hurriedAt.load();
        QMutexLocker lock(&mutex_);
        return hurriedEarly_.value(thread, 0);
    }
    void addHelper(Qt::HANDLE owner, Qt::HANDLE helper) {
        {
            QMutexLocker lock(&mutex_);
            helpers_.insert(owner, helper);
        }
        // (A hurry that came meanwhile reaches it twice: no matter.)
        if (const qint64 at = hurriedAt(owner); at > 0) hurryOne(helper, at);
    }
    void removeHelper(Qt::HANDLE owner, Qt::HANDLE helper) {
        QMutexLocker lock(&mutex_);
        helpers_.remove(owner, helper);
    }
    QList<Qt::HANDLE> helpersOf(Qt::HANDLE owner) {
        QMutexLocker lock(&mutex_);
        return helpers_.values(owner);
    }
    // `thread`'s work is hurried and the server left a statement of it (on this thread, on
    // the one it works for, or on another working for that) without an answer for its time.
    bool givenUp(Qt::HANDLE thread) {
        if (!hurried(thread)) return false;
        if (const std::shared_ptr<Slot> slot = slotOf(thread); slot && slot->cutHurried.load()) return true;
        Qt::HANDLE owner = nullptr;
        {
            QMutexLocker lock(&mutex_);
            owner = helpers_.key(thread, nullptr);
        }
        const std::shared_ptr<Slot> ownerSlot = owner ? slotOf(owner) : nullptr;
        return ownerSlot && ownerSlot->cutHurried.load();
    }
    // A statement of `thread`, hurried, was cut: so was the work of the thread it works for.
    void noteHurriedCut(Qt::HANDLE thread) {
        Qt::HANDLE owner = nullptr;
        {
            QMutexLocker lock(&mutex_);
            owner = helpers_.key(thread, nullptr);
        }
        if (!owner) return;
        if (const std::shared_ptr<Slot> slot = slotOf(owner)) slot->cutHurried = true;
    }

    // Threads hurried before their first statement. `at`: when the work was hurried.
    void hurryOne(Qt::HANDLE thread, qint64 at = nowMs()) {
        if (const std::shared_ptr<Slot> slot = slotOf(thread)) {
            QMutexLocker lock(&slot->mutex);
            slot->hurried = true;
            if (slot->hurriedAt.load() == 0) slot->hurriedAt = at;
            // One in flight falls due as the window's thread's would.
            if (slot->since.load() != 0) slot->limitMs = qint64(silenceSeconds.load() * 1000);
            return;
        }
        QMutexLocker lock(&mutex_);
        if (!hurriedEarly_.contains(thread)) hurriedEarly_.insert(thread, at);
    }
    // When the thread was hurried before its first statement, 0 if it was not; no longer noted.
    qint64 takeHurriedEarly(Qt::HANDLE thread) {
        QMutexLocker lock(&mutex_);
        return hurriedEarly_.take(thread);
    }

    // The count said for the work hurried at `at` (see hurriedLeftMs()), given what is left of
    // its statements now.
    qint64 closeCount(qint64 at, HurriedLeft left) {
        const qint64 now = nowMs();
        const quint64 answered = answers_.load();
        QMutexLocker lock(&mutex_);
        const auto found = closeCounts_.find(at);
        if (found == closeCounts_.end() || found->deadline == 0) {
            // Once the server has answered, only a statement it has left silent since is counted
            // again: not one merely sent and not yet due, which a server that answers answers.
            if (left.ms < 0 || (found != closeCounts_.end() && !left.firm)) return -1;
            closeCounts_[at] = CloseCount{now + left.ms, answered, false};
            return left.ms;
        }
        CloseCount& count = *found;
        const qint64 toDeadline = qMax<qint64>(0, count.deadline - now);
        // A look-up greeted has found the server answering for what waits; a statement of the
        // work answered says so only once none of it waits any more.
        const bool answeredSince = answered != count.answersAtFix || (count.answeredHere && !left.waiting);
        if (left.ms >= 0 && (left.firm || !answeredSince)) return qMin(left.ms, toDeadline);
        // Between its statements, or a look-up just begun: the server not heard from since the
        // count was said, it goes on.
        if (!answeredSince) return toDeadline;
        count.deadline = 0;
        return -1;
    }
    // The deadline said for the work hurried at `at`, 0 when none is said (or the server has
    // answered since): a statement of it is given up by then.
    qint64 closeDeadline(qint64 at) {
        if (at == 0) return 0;
        QMutexLocker lock(&mutex_);
        return closeCounts_.value(at).deadline;
    }
    // The count of the work hurried at `at` is forgotten once no thread of it is hurried.
    void forgetCloseCount(qint64 at) {
        if (at == 0) return;
        std::vector<std::shared_ptr<Slot>> all;
        {
            QMutexLocker lock(&mutex_);
            for (const qint64 early : std::as_const(hurriedEarly_))
                if (early == at) return;
            all = slots_;
        }
        for (const auto& s : all)
            if (s->hurriedAt.load() == at) return;
        QMutexLocker lock(&mutex_);
        closeCounts_.remove(at);
    }
    // The server answered: a look-up or a connection was greeted.
    void noteAnswered() { ++answers_; }
    // A statement of the work hurried at `at` got its answer.
    void noteAnsweredFor(qint64 at) {
        QMutexLocker lock(&mutex_);
        if (const auto found = closeCounts_.find(at); found != closeCounts_.end()) found->answeredHere = true;
    }

    void setLookUp(QUBRAstatementWatch::LookUp lookUp) {
        QMutexLocker lock(&mutex_);
        lookUp_ = std::move(lookUp);
    }

    // The window's thread holds the screen while it waits, so its server is asked soon;
    // a worker holds no window and waits three times as long first.
    std::atomic<double> silenceSeconds{1.0};
    std::atomic<double> greetingSeconds{60.0};

    ~Watcher() {
        {
            std::lock_guard<std::mutex> lock(wake_);
            stop_ = true;
        }
        woken_.notify_all();
        if (thread_.joinable()) thread_.join();
        if (asker_.joinable()) asker_.join();
    }

private:
    // (Again, should the thread have ended: statements must never go unwatched.) Under `life_`.
    void startLocked() {
        if (alive_.load()) return;
        if (thread_.joinable()) thread_.join();
        alive_ = true;
        thread_ = std::thread([this] {
            run();
            alive_ = false;
        });
    }

    // The statements whose socket has carried nothing for their time, and the shortest time;
    // in `overBound`, those of a connection being set up that have carried nothing past their
    // bound.
    std::vector<QUBRAstatementWatch::Waiting> waiting(qint64& limit, QUBRAstatementWatch::LookUp& lookUp,
                                                      std::vector<QUBRAstatementWatch::Waiting>& overBound) {
        std::vector<std::shared_ptr<Slot>> all;
        {
            QMutexLocker lock(&mutex_);
            std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return s.use_count() == 1; });
            all = slots_;
            lookUp = lookUp_;
        }
        std::vector<QUBRAstatementWatch::Waiting> found;
        for (const auto& s : all) {
            QMutexLocker lock(&s->mutex);
            if (s->cut.load()) continue;
            const qint64 own = s->limitMs.load();
            const qint64 silent = s->silentMs();
            if (const qint64 bound = s->boundMs.load(); bound > 0) {
                if (silent >= bound) overBound.emplace_back(s, silent);
                continue;
            }
            if (silent < own) continue;
            found.emplace_back(s, silent);
            limit = limit == 0 ? own : qMin(limit, own);
        }
        return found;
    }

    void run() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(wake_);
                woken_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; });
                if (stop_) return;
            }
            qint64 limit = 0;
            QUBRAstatementWatch::LookUp lookUp;
            std::vector<QUBRAstatementWatch::Waiting> overBound;
            std::vector<QUBRAstatementWatch::Waiting> found = waiting(limit, lookUp, overBound);
            // The server is not asked about a session still being set up: it cannot say
            // which one is the program's (it holds no mark yet), and a server that greeted
            // answers those statements at once, so one that got nothing is lost.
            for (QUBRAstatementWatch::Waiting& w : overBound) w.cut();
            // A server asked lately is asked again only after a statement's own time.
            if (found.empty() || !lookUp || asking_.load() || nowMs() - lastAsked_.load() < limit) continue;
            ask(std::move(found), std::move(lookUp));
        }
    }

    // The server asked on a thread of its own: its greeting may take a minute, and meanwhile
    // every bound of a statement being set up is held by the round above.
    void ask(std::vector<QUBRAstatementWatch::Waiting> found, QUBRAstatementWatch::LookUp lookUp) {
        if (asker_.joinable()) asker_.join();  // done: `asking_` is clear
        asking_ = true;
        asker_ = std::thread([this, found = std::move(found), lookUp = std::move(lookUp)]() mutable {
            const qint64 started = nowMs();
            askStarted_ = started;
            const qint64 greetingMs = qint64(greetingSeconds.load() * 1000);
            // A statement is given up on once the server has greeted nothing for a greeting's
            // time since it was due. One that fell due while an earlier look-up was finding the
            // server silent has part of that time behind it: it is not made to wait a whole
            // look-up more.
            const qint64 silentFrom = silentFoundAt_.load() != 0 ? silentStreakFrom_.load() : started;
            const auto deadline = [&](const QUBRAstatementWatch::Waiting& w) {
                return closeBound(w, qMax(w.dueMs(), silentFrom) + greetingMs);
            };
            qint64 soonest = started + greetingMs;
            for (const QUBRAstatementWatch::Waiting& w : found) soonest = qMin(soonest, deadline(w));
            const qint64 waitMs = qBound<qint64>(kShortestLookUpMs, soonest - started, greetingMs);
            bool answers = true;
            bool asked = true;
            try {
                answers = lookUp(found, double(waitMs) / 1000);
            } catch (...) {
                asked = false;  // asked again on the next round
            }
            if (asked) {
                lastAsked_ = nowMs();
                if (answers) noteAnswered();
                if (!answers && silentFoundAt_.load() == 0) silentStreakFrom_ = started;
                silentFoundAt_ = answers ? 0 : nowMs();
            }
            // A server that does not greet a new connection is silent: what waits on it still
            // is cut once its time is over (at once when the server refused the connection
            // outright), and so is every statement found waiting its time meanwhile that has
            // heard nothing since the server was asked. One whose time is not over yet is
            // asked about again.
            if (asked && !answers) {
                const qint64 now = nowMs();
                const bool refused = now - started < waitMs - kClockSlackMs;
                for (QUBRAstatementWatch::Waiting& w : found)
                    if (refused || deadline(w) <= now + kClockSlackMs) w.cut();
                std::vector<QUBRAstatementWatch::Waiting> since = silentSince(now - started);
                for (QUBRAstatementWatch::Waiting& w : since) w.cut();
                // So is work being ended that was sent meanwhile, its deadline (the close's) past.
                const qint64 streak = silentStreakFrom_.load();
                for (QUBRAstatementWatch::Waiting& w : silentSince(0, true))
                    if (closeBound(w, qMax(w.dueMs(), streak) + greetingMs) <= now + kClockSlackMs) w.cut();
            }
            asking_ = false;
        });
    }

    // When `w` is given up, `own` by its own time: for work being ended, no later than the
    // close's deadline once that has been said.
    qint64 closeBound(const QUBRAstatementWatch::Waiting& w, qint64 own) {
        const qint64 said = closeDeadline(w.hurriedAtMs());
        return said > 0 ? qMin(own, said) : own;
    }

    // The statements, not being set up, past their own time that have carried nothing for
    // at least `silentMs`.
    // `hurriedOnly`: only those of work being ended.
    std::vector<QUBRAstatementWatch::Waiting> silentSince(qint64 silentMs, bool hurriedOnly = false) {
        std::vector<std::shared_ptr<Slot>> all;
        {
            QMutexLocker lock(&mutex_);
            all = slots_;
        }
        std::vector<QUBRAstatementWatch::Waiting> found;
        for (const auto& s : all) {
            QMutexLocker lock(&s->mutex);
            if (s->cut.load() || s->boundMs.load() > 0 || (hurriedOnly && !s->hurried.load())) continue;
            const qint64 silent = s->silentMs();
            if (silent >= silentMs && silent >= s->limitMs.load()) found.emplace_back(s, silent);
        }
        return found;
    }

public:
    // When the server was last found silent by a look-up (monotonic ms), 0 once it answered.
    std::atomic<qint64> silentFoundAt_{0};
    std::atomic<bool> asking_{false};    // a look-up is in progress
    std::atomic<qint64> askStarted_{0};  // when the look-up in progress began (monotonic ms)
    // When the first of the look-ups that have found the server silent since it last greeted
    // began (monotonic ms); read only while silentFoundAt_ is set.
    std::atomic<qint64> silentStreakFrom_{0};
    bool asking() const { return asking_.load(); }

private:
    QMutex mutex_;
    std::vector<std::shared_ptr<Slot>> slots_;
    QHash<Qt::HANDLE, qint64> hurriedEarly_;  // when each was hurried, under mutex_
    // What the close's count said for the work hurried at one moment (by that moment).
    struct CloseCount {
        qint64 deadline = 0;  // 0 once the server has answered since it was said
        quint64 answersAtFix = 0;
        bool answeredHere = false;  // a statement of that work got its answer since
    };
    QHash<qint64, CloseCount> closeCounts_;       // under mutex_
    std::atomic<quint64> answers_{0};             // how often the server answered
    QMultiHash<Qt::HANDLE, Qt::HANDLE> helpers_;  // owner to the threads doing its work, under mutex_
    QUBRAstatementWatch::LookUp lookUp_;
    std::atomic<qint64> lastAsked_{0};
    // The slack of the clocks' reads.
    static constexpr qint64 kClockSlackMs = 200;
    std::thread asker_;
    std::mutex life_;  // the threads' start and end
    std::mutex wake_;
    std::condition_variable woken_;
    bool stop_ = false;  // under wake_
    std::atomic<bool> alive_{false};
    std::thread thread_;
};

thread_local bool lastCut = false;

}  // namespace

QUBRAstatementWatch::Waiting::Waiting(std::shared_ptr<Slot> slot, qint64 silentMs)
    : slot_(std::move(slot)),
      serial_(slot_->serial.load()),
      waitStart_(slot_->waitingSince.load()),
      silentMs_(silentMs),
      dueMs_(dueOf(*slot_, nowMs() - silentMs + slot_->limitMs.load())),
      session_(slot_->session.load()),
      mark_(slot_->mark) {}

qint64 QUBRAstatementWatch::Waiting::hurriedAtMs() const {
    return slot_->hurriedAt.load();
}

qint64 QUBRAstatementWatch::Waiting::silentMs() const {
    const Slot& s = *slot_;
    if (s.serial.load() != serial_ || s.since.load() == 0) return -1;
    if (s.ownWait.load()) {
        const qint64 waiting = s.waitingSince.load();
        return waiting == 0 || waiting != waitStart_ ? -1 : nowMs() - waiting;
    }
    QMutexLocker lock(&slot_->mutex);
    const qint64 silent = s.silentMs();
    return silent < silentMs_ ? -1 : silent;
}

bool QUBRAstatementWatch::Waiting::cut() {
    if (cut_) return true;
    if (!slot_) return false;
    Slot& s = *slot_;
    QMutexLocker lock(&s.mutex);
    if (s.serial.load() != serial_ || s.since.load() == 0) return false;
    if (s.ownWait.load() ? s.waitingSince.load() != waitStart_ : s.silentMs() < silentMs_) return false;
    s.cut = true;
    if (s.hurried.load()) {
        s.cutHurried = true;
        Watcher::instance().noteHurriedCut(s.thread.load());
    }
    // Still in flight, under the lock: the socket is still this statement's.
    const int socket = s.socket.load();
    if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
    cut_ = true;
    return true;
}

void QUBRAstatementWatch::setLookUp(LookUp lookUp) {
    Watcher::instance().setLookUp(std::move(lookUp));
}

bool QUBRAstatementWatch::endRun(int waitMs) {
    return Watcher::instance().end(waitMs);
}

bool QUBRAstatementWatch::pauseUnlessEnding(int ms) {
    return Watcher::instance().pause(ms);
}

void QUBRAstatementWatch::setSilenceSeconds(double seconds) {
    Watcher::instance().silenceSeconds = seconds;
}

double QUBRAstatementWatch::silenceSeconds() {
    return Watcher::instance().silenceSeconds.load();
}

void QUBRAstatementWatch::setGreetingSeconds(double seconds) {
    Watcher::instance().greetingSeconds = seconds;
}

double QUBRAstatementWatch::greetingSeconds() {
    return Watcher::instance().greetingSeconds.load();
}

bool QUBRAstatementWatch::lookingUp() {
    return Watcher::instance().asking();
}

bool QUBRAstatementWatch::serverFoundSilent() {
    return Watcher::instance().silentFoundAt_.load() != 0;
}

void QUBRAstatementWatch::serverAnswered() {
    Watcher::instance().noteAnswered();
    Watcher::instance().silentFoundAt_ = 0;
}

qint64 QUBRAstatementWatch::boundLeftMs() {
    const Slot* slot = inFlightSlot;
    if (!slot || slot->boundMs.load() <= 0 || !slot->ownWait.load()) return -1;
    const qint64 waiting = slot->waitingSince.load();
    return qMax<qint64>(0, slot->boundMs.load() - (waiting == 0 ? 0 : nowMs() - waiting));
}

namespace {

QMutex connectsMutex;
std::multiset<qint64> connectDeadlines;               // under connectsMutex
std::multimap<Qt::HANDLE, qint64> connectDeadlineOf;  // the same by thread, under connectsMutex

}  // namespace

QUBRAstatementWatch::Connecting::Connecting(qint64 boundMs)
    : deadline_(nowMs() + boundMs), thread_(QThread::currentThreadId()) {
    QMutexLocker lock(&connectsMutex);
    connectDeadlines.insert(deadline_);
    connectDeadlineOf.emplace(thread_, deadline_);
}

QUBRAstatementWatch::Connecting::~Connecting() {
    QMutexLocker lock(&connectsMutex);
    connectDeadlines.erase(connectDeadlines.find(deadline_));
    for (auto [at, end] = connectDeadlineOf.equal_range(thread_); at != end; ++at)
        if (at->second == deadline_) {
            connectDeadlineOf.erase(at);
            break;
        }
}

qint64 QUBRAstatementWatch::connectLeftMs() {
    QMutexLocker lock(&connectsMutex);
    return connectDeadlines.empty() ? -1 : qMax<qint64>(0, *connectDeadlines.rbegin() - nowMs());
}

qint64 QUBRAstatementWatch::connectLeftMs(Qt::HANDLE thread) {
    if (!thread) return -1;
    QList<Qt::HANDLE> threads = Watcher::instance().helpersOf(thread);
    threads.prepend(thread);
    QMutexLocker lock(&connectsMutex);
    qint64 latest = -1;
    for (Qt::HANDLE t : threads)
        for (auto [at, end] = connectDeadlineOf.equal_range(t); at != end; ++at)
            latest = qMax(latest, at->second);
    return latest < 0 ? -1 : qMax<qint64>(0, latest - nowMs());
}

void QUBRAstatementWatch::hurry(Qt::HANDLE thread) {
    if (thread) Watcher::instance().hurry({thread});
}

void QUBRAstatementWatch::hurry(const QList<Qt::HANDLE>& threads) {
    QList<Qt::HANDLE> some = threads;
    some.removeAll(nullptr);
    if (!some.isEmpty()) Watcher::instance().hurry(some);
}

namespace {

// hurriedLeftMs() for one thread's statement, as its own deadline says it.
HurriedLeft hurriedLeftOf(Watcher& watcher, Qt::HANDLE thread) {
    const std::shared_ptr<QUBRAstatementWatch::Slot> slot = thread ? watcher.slotOf(thread) : nullptr;
    if (!slot) return {};
    QMutexLocker lock(&slot->mutex);
    if (!slot->hurried.load() || slot->cut.load()) return {};
    const qint64 silent = slot->silentMs();
    if (silent < 0) return {};
    const qint64 limit = slot->limitMs.load();
    const qint64 greetingMs = qint64(watcher.greetingSeconds.load() * 1000);
    const qint64 now = nowMs();
    const qint64 ownDue = now - silent + limit;
    const qint64 due = dueOf(*slot, ownDue);
    const bool silentFound = watcher.silentFoundAt_.load() != 0;
    // Not due by its own time yet: given up a greeting's time after it fell due (counted from the
    // first look-up that found the server silent), and not before a look-up about it has waited.
    if (ownDue + kDueSlackMs >= now)
        return {
            qMax<qint64>(0, qMax(qMax(due, silentFound ? watcher.silentStreakFrom_.load() : due) + greetingMs,
                                 ownDue + kShortestLookUpMs) -
                                now),
            silentFound, true};
    // Due a while ago. It is given up a greeting's time after it fell due, counted from the
    // first look-up since that found the server silent.
    if (silentFound)
        return {qMax<qint64>(0, qMax(due, watcher.silentStreakFrom_.load()) + greetingMs - now), true, true};
    // No look-up has found the server silent: the server answered for it, a statement with
    // much to do, whose end is not known; a look-up in progress changes that only once the
    // server has left it without a greeting for a while (a server that answers greets at once).
    const qint64 askedAt = watcher.askStarted_.load();
    if (!watcher.asking_.load() || now - askedAt < kDueSlackMs) return {-1, false, true};
    return {qMax<qint64>(0, qMax(due, askedAt) + greetingMs - now), true, true};
}

qint64 windowHurriedLeftMs() {
    return QUBRAstatementWatch::hurriedLeftMs(QThread::currentThreadId());
}

}  // namespace

qint64 QUBRAstatementWatch::hurriedLeftMs(Qt::HANDLE thread) {
    if (!thread) return -1;
    Watcher& watcher = Watcher::instance();
    HurriedLeft left = hurriedLeftOf(watcher, thread);
    for (Qt::HANDLE helper : watcher.helpersOf(thread)) left.join(hurriedLeftOf(watcher, helper));
    const qint64 at = watcher.hurriedAt(thread);
    return at > 0 ? watcher.closeCount(at, left) : left.ms;
}

QUBRAstatementWatch::WorkingFor::WorkingFor(Qt::HANDLE owner) : owner_(owner) {
    if (owner_) Watcher::instance().addHelper(owner_, QThread::currentThreadId());
}

QUBRAstatementWatch::WorkingFor::~WorkingFor() {
    if (!owner_) return;
    Watcher::instance().removeHelper(owner_, QThread::currentThreadId());
    // (What it gave up was noted as the owner's as it was cut.)
    (void)endHurryHere();
}

bool QUBRAstatementWatch::hurriedHere() {
    // (Also before the thread's first statement: a slice started after the hurry.)
    return Watcher::instance().hurried(QThread::currentThreadId());
}

bool QUBRAstatementWatch::givenUpHere() {
    return Watcher::instance().givenUp(QThread::currentThreadId());
}

void QUBRAstatementWatch::lostHere() {
    Watcher& watcher = Watcher::instance();
    const Qt::HANDLE thread = QThread::currentThreadId();
    if (!watcher.hurried(thread)) return;
    if (const std::shared_ptr<Slot> slot = watcher.slotOf(thread)) slot->cutHurried = true;
    watcher.noteHurriedCut(thread);
}

bool QUBRAstatementWatch::endHurryHere() {
    Watcher& watcher = Watcher::instance();
    const qint64 early = watcher.takeHurriedEarly(QThread::currentThreadId());
    const std::shared_ptr<Slot> slot = watcher.slotOf(QThread::currentThreadId());
    if (!slot) {
        watcher.forgetCloseCount(early);
        return false;
    }
    qint64 at = 0;
    bool gaveUp = false;
    {
        QMutexLocker lock(&slot->mutex);
        slot->hurried = false;
        at = slot->hurriedAt.exchange(0);
        gaveUp = slot->cutHurried.exchange(false);
    }
    watcher.forgetCloseCount(at);
    return gaveUp;
}

bool QUBRAstatementWatch::waitsItself() {
    // Asked of a handle of its own, once the library is there.
    static std::atomic<int> known{-1};
    if (const int k = known.load(); k >= 0) return k == 1;
    const ClientLibrary* lib = clientLibrary();
    if (!lib) return false;
    bool takes = false;
    if (lib->setOption && lib->init && lib->close)
        if (void* probe = lib->init(nullptr)) {
            takes = lib->setOption(probe, kIoWaitOption, reinterpret_cast<void*>(&waitOnSocket)) == 0;
            lib->close(probe);
        }
    known = takes ? 1 : 0;
    return takes;
}

void QUBRAstatementWatch::watchLine(const QSqlDriver* driver) {
    const int s = socketOf(clientHandle(driver));
    if (s < 0) return;
    // Options a socket of another kind does not take are left as they are.
    const int on = 1, idle = keepAliveIdleSeconds, interval = 1, probes = keepAliveProbes;
    const unsigned int unacknowledgedMs = unsigned(deadLineSeconds() * 1000);
    ::setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(s, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(s, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(s, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ::setsockopt(s, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledgedMs, sizeof unacknowledgedMs);
}

int QUBRAstatementWatch::clientError(const QSqlDriver* driver, QString* text) {
    void* mysql = clientHandle(driver);
    const ClientLibrary* lib = mysql ? clientLibrary() : nullptr;
    if (!lib || !lib->errorNumber) return 0;
    const int code = int(lib->errorNumber(mysql));
    if (code != 0 && text && lib->errorText) *text = QString::fromUtf8(lib->errorText(mysql));
    return code;
}

QUBRAstatementWatch::InFlight::InFlight(const QSqlDriver* driver, const QString& mark, qint64 boundMs) {
    if (!driver) return;  // the local file: nothing to watch
    void* mysql = clientHandle(driver);
    const int socket = socketOf(mysql);
    if (socket < 0) return;
    Watcher& watcher = Watcher::instance();
    const std::shared_ptr<Slot> slot = watcher.slotOfThisThread();
    if (slot->since.load() != 0) return;  // the outer statement of this thread is watched already
    if (const qint64 at = watcher.takeHurriedEarly(slot->thread.load()); at > 0) {
        slot->hurried = true;
        slot->hurriedAt = at;
    }
    watched_ = true;
    lastCut = false;
    const bool own = waitHere(mysql);
    const QCoreApplication* app = QCoreApplication::instance();
    const bool window = app && QThread::currentThread() == app->thread();
    {
        QMutexLocker lock(&slot->mutex);
        ++slot->serial;
        slot->cut = false;
        slot->socket = socket;
        slot->session = sessionOf(mysql);
        slot->mark = mark;
        slot->ownWait = own;
        slot->waitingSince = 0;
        slot->limitMs =
            qint64(watcher.silenceSeconds.load() * (window || slot->hurried.load() ? 1000 : 3000));
        slot->boundMs = boundMs;
        slot->since = nowMs();
    }
    inFlightSlot = slot.get();
    if (window) {
        windowWait.slot = slot.get();
        windowWait.shownSecond = -1;
    }
}

QUBRAstatementWatch::InFlight::~InFlight() {
    Slot* const slot = inFlightSlot;
    if (!watched_ || !slot) return;
    inFlightSlot = nullptr;
    qint64 answeredFor = 0;
    {
        QMutexLocker lock(&slot->mutex);
        slot->since = 0;
        slot->waitingSince = 0;
        lastCut = slot->cut.load();
        answeredFor = lastCut ? 0 : slot->hurriedAt.load();
    }
    // (Another thread's answer says nothing of the line this work waits on.)
    if (answeredFor > 0) Watcher::instance().noteAnsweredFor(answeredFor);
    windowWait.slot = nullptr;
    windowWait.sign.reset();
    windowWait.shownText.clear();
    QUBRAwindowWait::statementEnded();
}

bool QUBRAstatementWatch::InFlight::cut() const {
    return watched_ && inFlightSlot && inFlightSlot->cut.load();
}

void QUBRAstatementWatch::pause(int ms) {
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
        QThread::msleep(meanwhileStep ? qMin<qint64>(left, kSliceMs) : left);
        if (meanwhileStep) meanwhileStep();
    }
}

bool QUBRAstatementWatch::lastWasCut() {
    return lastCut;
}

void QUBRAstatementWatch::endedUnsent() {
    lastCut = false;
}

QUBRAstatementWatch::Meanwhile::Meanwhile(std::function<void()> step) : saved_(std::move(meanwhileStep)) {
    meanwhileStep = std::move(step);
}

QUBRAstatementWatch::Meanwhile::~Meanwhile() {
    meanwhileStep = std::move(saved_);
}
