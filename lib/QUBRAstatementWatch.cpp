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

#include <dlfcn.h>
#include <sys/socket.h>

namespace {

// The statement of one thread that is waiting on the server.
struct Slot {
    std::atomic<qint64> since{0};  // monotonic ms of its start, 0 when none is in flight
    std::atomic<int> socket{-1};
    std::atomic<bool> cut{false};
    std::atomic<qint64> limitMs{0};  // how long it may wait before the server is asked
};

qint64 nowMs() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed() + 1;  // never 0, which means idle
}

// The socket under a server connection, from the client library the driver uses (loaded
// with the driver, so looked up only once a server connection exists; asked for by name
// so that nothing links it twice).
int socketOf(const QSqlDriver* driver) {
    using GetSocket = unsigned int (*)(void*);
    static std::atomic<GetSocket> getSocket{nullptr};
    if (!driver || !driver->isOpen()) return -1;
    const QVariant handle = driver->handle();
    // The driver hands over its MYSQL* (named by its struct, st_mysql*).
    const char* type = handle.typeName();
    if (qstrcmp(type, "MYSQL*") != 0 && qstrcmp(type, "st_mysql*") != 0) return -1;
    void* mysql = *static_cast<void* const*>(handle.constData());
    GetSocket get = getSocket.load();
    if (!get) {
        void* lib = dlopen("libmariadb.so.3", RTLD_NOW | RTLD_NOLOAD);
        if (!lib) lib = dlopen("libmysqlclient.so.21", RTLD_NOW | RTLD_NOLOAD);
        if (lib) get = reinterpret_cast<GetSocket>(dlsym(lib, "mysql_get_socket"));
        if (!get) return -1;
        getSocket = get;
    }
    return mysql ? int(get(mysql)) : -1;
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
                continue;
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

void QUBRAstatementWatch::setSilenceSeconds(double seconds) {
    Watcher::instance().silenceSeconds = seconds;
}

double QUBRAstatementWatch::silenceSeconds() {
    return Watcher::instance().silenceSeconds.load();
}

QUBRAstatementWatch::InFlight::InFlight(const QSqlDriver* driver) {
    const int socket = socketOf(driver);
    if (socket < 0) return;
    const std::shared_ptr<Slot> slot = Watcher::instance().slotOfThisThread();
    if (slot->since.load() != 0) return;  // the outer statement of this thread is watched already
    watched_ = true;
    lastCut = false;
    slot->cut = false;
    slot->socket = socket;
    const QCoreApplication* app = QCoreApplication::instance();
    const bool window = app && QThread::currentThread() == app->thread();
    slot->limitMs = qint64(Watcher::instance().silenceSeconds.load() * (window ? 1000 : 3000));
    slot->since = nowMs();
}

QUBRAstatementWatch::InFlight::~InFlight() {
    if (!watched_) return;
    const std::shared_ptr<Slot> slot = Watcher::instance().slotOfThisThread();
    slot->since = 0;
    lastCut = slot->cut.load();
}

bool QUBRAstatementWatch::InFlight::cut() const {
    return watched_ && Watcher::instance().slotOfThisThread()->cut.load();
}

bool QUBRAstatementWatch::lastWasCut() {
    return lastCut;
}
