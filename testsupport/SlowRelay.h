#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback port in front of another, for a server that is slow to answer a new
// connection (a loaded machine, a slow network): each connection is accepted at once
// but joined to the server only after `delayMs`, so the server's greeting comes that
// much later; then bytes pass both ways as they come, the server's at a set rate if one is
// set, unless held. Stopped, with every connection it carries, when it goes.
class SlowRelay {
public:
    SlowRelay(int serverPort, int delayMs);
    ~SlowRelay();
    SlowRelay(const SlowRelay&) = delete;
    SlowRelay& operator=(const SlowRelay&) = delete;

    // 0 when it could not listen.
    int port() const { return port_; }
    void setDelayMs(int ms) { delayMs_ = ms; }
    // The server's bytes pass at most this fast on each connection (0: as they come), as on a
    // slow line.
    void setBytesPerSecond(int rate) { rate_ = rate; }
    // From now on the connections it carries get nothing more from the server, and neither
    // end learns that the other has let go (a connection left half open on the way, the
    // server unaware); what the program sends still reaches the server while it is there.
    // Connections made afterwards pass as before.
    void holdAnswers() { holdBelow_ = next_.load(); }
    // From now on the connection numbered `connection` (0 the first it took) passes nothing
    // either way, and neither end learns that the other has let go: a connection dropped on
    // the way (a router's idle time-out) while the server answers every other.
    void dropOnTheWay(int connection) { dropped_ = connection; }
    // The same, once the connections it carries now have each passed about `bytes` more of
    // the server's bytes (an answer cut while it arrives).
    void holdAnswersAfter(long long bytes) {
        armedBytes_ = bytes;
        armedBelow_ = next_.load();
        ++armed_;
    }
    // The next `connections` connections that send a statement holding `text` (one being set
    // up, one already in use) get nothing more from the server from then on, as holdAnswers()
    // has it; the statement itself still reaches the server.
    void holdAnswersAt(const std::string& text, int connections) {
        std::lock_guard<std::mutex> lock(textMutex_);
        holdText_ = text;
        textHolds_ = connections;
    }
    // The next statement holding `text`, on whatever connection, reaches the server only `ms`
    // after it was sent (a server that reads it late: a paused machine going on).
    void delayStatementAt(const std::string& text, int ms) {
        std::lock_guard<std::mutex> lock(textMutex_);
        lateText_ = text;
        lateMs_ = ms;
    }
    // While set, new connections are taken but get no greeting (a server out of reach); once
    // cleared, they are joined to the server.
    void setUnreachable(bool unreachable) { unreachable_ = unreachable; }
    // From now on, the connections whose login (the first bytes the program sends on them)
    // holds `text` are counted: a company's database name tells the program's own sessions
    // from its probes of the server, which name none.
    void countLoginsHolding(const std::string& text) {
        std::lock_guard<std::mutex> lock(textMutex_);
        loginText_ = text;
        logins_ = 0;
    }
    int loginsHolding() {
        std::lock_guard<std::mutex> lock(textMutex_);
        return logins_;
    }
    // Connections taken so far, and of those, connections it no longer carries.
    int accepted() const { return next_.load(); }
    int ended() const { return ended_.load(); }

private:
    void acceptLoop();
    void carry(int client);

    int serverPort_;
    std::atomic<int> delayMs_;
    std::atomic<int> rate_{0};
    std::atomic<int> next_{0};       // the number the next connection gets
    std::atomic<int> holdBelow_{0};  // connections numbered below it are held
    std::atomic<int> dropped_{-1};   // the connection that passes nothing either way
    std::atomic<long long> armedBytes_{0};
    std::atomic<int> armedBelow_{0};
    std::atomic<int> armed_{0};  // how often holdAnswersAfter() was called
    std::atomic<int> ended_{0};
    std::atomic<bool> unreachable_{false};
    std::mutex textMutex_;
    std::string holdText_;   // under textMutex_
    int textHolds_ = 0;      // under textMutex_
    std::string lateText_;   // under textMutex_
    int lateMs_ = 0;         // under textMutex_
    std::string loginText_;  // under textMutex_
    int logins_ = 0;         // under textMutex_
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> carriers_;
    std::vector<int> sockets_;
};
