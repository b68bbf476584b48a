#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>

class QThread;

// Another workstation's unit on the test server, from a connection of its own straight to it:
// it holds `locks` ("LOCK TABLES " + locks) for `seconds`, or until letGo(), while it lives.
// Meanwhile a third workstation, on a second connection, looks at what the account's other
// sessions wait for, and reads each of `reads` with a wait of a second at most.
class TablesHeld {
public:
    TablesHeld(const QString& database, const QString& locks, int seconds, const QStringList& reads = {});
    ~TablesHeld();
    TablesHeld(const TablesHeld&) = delete;
    TablesHeld& operator=(const TablesHeld&) = delete;

    bool held() const { return held_; }
    // The locks are still held (their time is not over).
    bool stillHeld() const { return held_ && !letGo_; }
    // Lets go now, and returns once it has.
    void letGo();

    // The statements the other sessions were seen waiting in for a lock, each once.
    QStringList waitsSeen() const;
    // The tables of `reads` whose read waited out its second.
    QStringList readsRefused() const;

private:
    void hold(const QString& database, const QString& locks, int seconds, const QStringList& reads);

    QThread* thread_ = nullptr;
    std::atomic<bool> taken_{false}, held_{false}, letGo_{false}, asked_{false};
    mutable QMutex mutex_;
    QStringList waits_, refused_;  // guarded by mutex_
};
