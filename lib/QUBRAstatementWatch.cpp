#include "lib/QUBRAstatementWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QSqlDriver>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <algorithm>
#include <cerrno>

#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>

#include "lib/QUBRAwaitSign.h"

namespace {

// The statement of one thread that is waiting on the server.
struct Slot {
    std::atomic<qint64> since{0};  // monotonic ms of its start, 0 when none is in flight
    std::atomic<int> socket{-1};
    std::atomic<bool> cut{false};
    std::atomic<qint64> limitMs{0};  // how long it may wait before the server is asked
    std::atomic<qint64> session{0};  // the server's id of its connection, 0 when not known
};

qint64 nowMs() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed() + 1;  // never 0, which means idle
}

// The client library the driver uses (loaded with the driver, so looked up only once a
// server connection exists; asked for by name so that nothing links it twice).
struct ClientLibrary {
    using GetSocket = unsigned int (*)(void*);
    using ThreadId = unsigned long (*)(void*);
    using Options = int (*)(void*, int, ...);
    GetSocket getSocket = nullptr;
    ThreadId threadId = nullptr;
    Options setOption = nullptr;
    Options getOption = nullptr;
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
    lib->getOption = reinterpret_cast<ClientLibrary::Options>(dlsym(handle, "mysql_get_optionv"));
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
    if (!mysql) return 0;
    const ClientLibrary* lib = clientLibrary();
    return lib && lib->threadId ? qint64(lib->threadId(mysql)) : 0;
}

// What the window's thread shows while its statement waits on the server.
struct WindowWait {
    const Slot* slot = nullptr;  // the statement waited on; null on other threads
    std::unique_ptr<QUBRAwaitSign> sign;
    qint64 shownSecond = -1;
};
thread_local WindowWait windowWait;

// The client library's option that has the program wait on the socket itself
// (MARIADB_OPT_IO_WAIT): the window's thread, blocked in the driver, can paint meanwhile.
constexpr int kIoWaitOption = 7024;
// How often a waiting window's thread looks up from the socket.
constexpr int kSliceMs = 50;

QString waitText(qint64 waitedMs) {
    const QString text = QStringLiteral("データベースサーバーの応答を待っています");
    const qint64 seconds = waitedMs / 1000;
    return seconds < 1 ? text : text + QStringLiteral("（%1 秒）").arg(seconds);
}

// The windows painted and the wait said, once the statement has waited a moment, then
// again each second; a line already shown (a reconnect's) is left to say it alone.
void showWait() {
    WindowWait& w = windowWait;
    const qint64 since = w.slot ? w.slot->since.load() : 0;
    if (since == 0) return;
    const qint64 waited = nowMs() - since;
    if (waited < QUBRAstatementWatch::paintAfterMs) return;
    if (w.sign && waited / 1000 == w.shownSecond) return;
    if (!w.sign && QUBRAwaitSign::anyShown()) return;
    w.shownSecond = waited / 1000;
    if (w.sign)
        w.sign->setText(waitText(waited));
    else
        w.sign = std::make_unique<QUBRAwaitSign>(waitText(waited));
}

// Waits as the client library would for the socket to be ready (a timeout of 0 or less
// waits without end), the window's thread in short steps with the windows painted between.
int waitOnSocket(int socket, char forReading, int timeoutMs) {
    pollfd p{};
    p.fd = socket;
    p.events = forReading ? POLLIN : POLLOUT;
    const bool window = windowWait.slot != nullptr;
    const qint64 start = nowMs();
    for (;;) {
        int step = timeoutMs > 0 ? int(qMax<qint64>(0, timeoutMs - (nowMs() - start))) : -1;
        if (window && (step < 0 || step > kSliceMs)) step = kSliceMs;
        const int rc = ::poll(&p, 1, step);
        if (rc > 0) return rc;
        if (rc < 0 && errno != EINTR) return rc;
        if (timeoutMs > 0 && nowMs() - start >= timeoutMs) {
            errno = ETIMEDOUT;
            return 0;
        }
        if (window) showWait();
    }
}

void waitHere(void* mysql) {
    const ClientLibrary* lib = clientLibrary();
    if (lib && lib->setOption) lib->setOption(mysql, kIoWaitOption, reinterpret_cast<void*>(&waitOnSocket));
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
            QMutexLocker lock(&mutex_);
            slots_.push_back(slot);  // the registry's copy is dropped once the thread has gone
        }
        if (!alive_.load()) {
            QMutexLocker lock(&mutex_);
            startLocked();
        }
        return slot;
    }

    void setProbe(std::function<bool()> probe) {
        QMutexLocker lock(&mutex_);
        probe_ = std::move(probe);
    }
    void setLostSessions(std::function<std::vector<qint64>(const std::vector<qint64>&)> lost) {
        QMutexLocker lock(&mutex_);
        lost_ = std::move(lost);
    }

    // The window's thread holds the screen while it waits, so its server is asked soon;
    // a worker holds no window and waits three times as long first.
    std::atomic<double> silenceSeconds{1.0};

    ~Watcher() {
        {
            std::lock_guard<std::mutex> lock(wake_);
            stop_ = true;
        }
        woken_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    // (Again, should the thread have ended: statements must never go unwatched.)
    void startLocked() {
        if (alive_.load()) return;
        if (thread_.joinable()) thread_.join();
        alive_ = true;
        thread_ = std::thread([this] {
            run();
            alive_ = false;
        });
    }

    void run() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(wake_);
                woken_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; });
                if (stop_) return;
            }
            qint64 limit = 0;  // the shortest wait of those waiting
            std::vector<std::shared_ptr<Slot>> waiting;
            std::function<bool()> probe;
            std::function<std::vector<qint64>(const std::vector<qint64>&)> lostSessions;
            {
                QMutexLocker lock(&mutex_);
                std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return s.use_count() == 1; });
                for (const auto& s : slots_) {
                    const qint64 since = s->since.load();
                    const qint64 own = s->limitMs.load();
                    if (since != 0 && nowMs() - since >= own && !s->cut.load()) {
                        waiting.push_back(s);
                        limit = limit == 0 ? own : qMin(limit, own);
                    }
                }
                probe = probe_;
                lostSessions = lost_;
            }
            // A server that answered lately is still there: a long statement goes on.
            if (waiting.empty() || !probe || nowMs() - lastAnswer_ < limit) continue;
            bool answers = true;
            try {
                answers = probe();
            } catch (...) {
                continue;  // asked again on the next round
            }
            if (answers) {
                lastAnswer_ = nowMs();
                // The server answers, but a connection of its own may have lost its answer
                // on the way (left half open): the server has done with the statement, or
                // has no such session, while the program still waits.
                std::vector<qint64> sessions;
                for (const auto& s : waiting)
                    if (const qint64 id = s->session.load(); id > 0) sessions.push_back(id);
                if (sessions.empty() || !lostSessions) continue;
                std::vector<qint64> lost;
                try {
                    lost = lostSessions(sessions);
                } catch (...) {
                    continue;
                }
                std::erase_if(waiting, [&lost](const std::shared_ptr<Slot>& s) {
                    return std::find(lost.begin(), lost.end(), s->session.load()) == lost.end();
                });
            }
            for (const auto& s : waiting) {
                if (s->since.load() == 0) continue;  // ended meanwhile
                s->cut = true;
                const int socket = s->socket.load();
                if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
            }
        }
    }

    QMutex mutex_;
    std::vector<std::shared_ptr<Slot>> slots_;
    std::function<bool()> probe_;
    std::function<std::vector<qint64>(const std::vector<qint64>&)> lost_;
    qint64 lastAnswer_ = 0;
    std::mutex wake_;
    std::condition_variable woken_;
    bool stop_ = false;
    std::atomic<bool> alive_{false};
    std::thread thread_;
};

thread_local bool lastCut = false;

}  // namespace

void QUBRAstatementWatch::setProbe(std::function<bool()> probe) {
    Watcher::instance().setProbe(std::move(probe));
}

void QUBRAstatementWatch::setLostSessions(
    std::function<std::vector<qint64>(const std::vector<qint64>&)> lost) {
    Watcher::instance().setLostSessions(std::move(lost));
}

void QUBRAstatementWatch::setSilenceSeconds(double seconds) {
    Watcher::instance().silenceSeconds = seconds;
}

double QUBRAstatementWatch::silenceSeconds() {
    return Watcher::instance().silenceSeconds.load();
}

QUBRAstatementWatch::InFlight::InFlight(const QSqlDriver* driver) {
    if (!driver) return;  // the local file: nothing to watch
    void* mysql = clientHandle(driver);
    const int socket = socketOf(mysql);
    if (socket < 0) return;
    const std::shared_ptr<Slot> slot = Watcher::instance().slotOfThisThread();
    if (slot->since.load() != 0) return;  // the outer statement of this thread is watched already
    watched_ = true;
    lastCut = false;
    slot->cut = false;
    slot->socket = socket;
    slot->session = sessionOf(mysql);
    waitHere(mysql);
    const QCoreApplication* app = QCoreApplication::instance();
    const bool window = app && QThread::currentThread() == app->thread();
    slot->limitMs = qint64(Watcher::instance().silenceSeconds.load() * (window ? 1000 : 3000));
    if (window) {
        windowWait.slot = slot.get();
        windowWait.shownSecond = -1;
    }
    slot->since = nowMs();
}

QUBRAstatementWatch::InFlight::~InFlight() {
    if (!watched_) return;
    const std::shared_ptr<Slot> slot = Watcher::instance().slotOfThisThread();
    slot->since = 0;
    lastCut = slot->cut.load();
    windowWait.slot = nullptr;
    windowWait.sign.reset();
}

bool QUBRAstatementWatch::InFlight::cut() const {
    return watched_ && Watcher::instance().slotOfThisThread()->cut.load();
}

bool QUBRAstatementWatch::lastWasCut() {
    return lastCut;
}
