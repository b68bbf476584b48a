#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A loopback port in front of another, for a server that is slow to answer a new
// connection (a loaded machine, a slow network): each connection is accepted at once
// but joined to the server only after `delayMs`, so the server's greeting comes that
// much later; then bytes pass both ways as they come, unless held. Stopped, with every connection
// it carries, when it goes.
class SlowRelay {
public:
    SlowRelay(int serverPort, int delayMs);
    ~SlowRelay();
    SlowRelay(const SlowRelay&) = delete;
    SlowRelay& operator=(const SlowRelay&) = delete;

    // 0 when it could not listen.
    int port() const { return port_; }
    void setDelayMs(int ms) { delayMs_ = ms; }
    // From now on the connections it carries get nothing more from the server, and the
    // server keeps them when the client lets go (a connection left half open, the server
    // unaware); connections made afterwards pass as before.
    void holdAnswers() { holdBelow_ = next_.load(); }
    // While set, new connections are taken but get no greeting (a server out of reach); once
    // cleared, they are joined to the server.
    void setUnreachable(bool unreachable) { unreachable_ = unreachable; }

private:
    void acceptLoop();
    void carry(int client);

    int serverPort_;
    std::atomic<int> delayMs_;
    std::atomic<int> next_{0};       // the number the next connection gets
    std::atomic<int> holdBelow_{0};  // connections numbered below it are held
    std::atomic<bool> unreachable_{false};
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> carriers_;
    std::vector<int> sockets_;
};
