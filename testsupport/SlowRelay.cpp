/*
 * Carries connections between a loopback port of its own and the server's, with one thread
 * accepting and one thread for each connection moving bytes both ways. The header's setters only
 * store atomics, or texts under textMutex_, and the carrying threads read them as they go, so most
 * changes reach connections already open. Holds pick connections by the number carry() gives them.
 * The threads and sockets are kept under mutex_, and a carried socket is closed only in the
 * destructor, once the threads are joined.
 */
#include "testsupport/SlowRelay.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// No-delay passes small packets on at once, so the only waits are those asked for. Gives a
// negative number on failure, which both callers check.
int loopbackSocket() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s >= 0) {
        const int one = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return s;
}

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// send() may take only a part, so this goes on until all is sent. MSG_NOSIGNAL turns a write to a
// closed peer into a false result, where SIGPIPE would end the test process.
bool sendAll(int to, const char* bytes, ssize_t n) {
    while (n > 0) {
        const ssize_t sent = ::send(to, bytes, size_t(n), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes += sent;
        n -= sent;
    }
    return true;
}

}  // namespace

SlowRelay::SlowRelay(int serverPort, int delayMs) : serverPort_(serverPort), delayMs_(delayMs) {
    listener_ = loopbackSocket();
    if (listener_ < 0) return;
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Port 0 has the system choose a free one, which getsockname() then writes back into `a`.
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(listener_);
        // port_ stays 0 and no acceptor starts, so the destructor finds nothing to join or close.
        listener_ = -1;
        return;
    }
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// The order matters: the acceptor is joined first, so no carrier is added after that; the
// shutdowns then wake the carriers, and the sockets are closed only after the joins, so no thread
// uses a number the system has given out again. mutex_ is released before the joins because
// carry() takes it too.
SlowRelay::~SlowRelay() {
    stopping_ = true;
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const int s : sockets_) ::shutdown(s, SHUT_RDWR);
    }
    for (std::thread& t : carriers_) t.join();
    for (const int s : sockets_) ::close(s);
    if (listener_ >= 0) ::close(listener_);
}

void SlowRelay::acceptLoop() {
    while (!stopping_) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        std::lock_guard<std::mutex> lock(mutex_);
        sockets_.push_back(client);
        carriers_.emplace_back([this, client] { carry(client); });
    }
}

void SlowRelay::carry(int client) {
    const int number = next_++;
    // Counts the connection as ended on whichever return carry() takes.
    struct Ended {
        std::atomic<int>& count;
        ~Ended() { ++count; }
    } ended{ended_};
    // The delay is read once, so a later setDelayMs() leaves this wait alone, while unreachable_
    // and stopping_ are looked at every 10 ms.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs_.load());
    while (!stopping_ && (std::chrono::steady_clock::now() < until || unreachable_.load()))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (stopping_) return;
    const int server = loopbackSocket();
    if (server < 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sockets_.push_back(server);
    }
    const sockaddr_in a = loopback(serverPort_);
    if (::connect(server, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::shutdown(client, SHUT_RDWR);
        return;
    }
    // Of the server's bytes: how many passed, and how many more may pass before a hold asked
    // for after some bytes begins (-1: none asked).
    long long passed = 0, holdAt = -1;
    // A connection begun after holdAnswersAfter() also sees a changed count here, but its number
    // is not below armedBelow_, so it is not armed.
    int armedSeen = 0;
    bool heldAfterBytes = false;
    bool heldAtText = false;
    bool loggedIn = false;  // the program's first bytes, its login, have passed
    // Whether the program's `n` bytes just read hold the statement answers are held at.
    const auto sendsHeldText = [&](const char* bytes, ssize_t n) {
        std::lock_guard<std::mutex> lock(textMutex_);
        if (textHolds_ <= 0 || holdText_.empty() || n <= 0) return false;
        if (std::string_view(bytes, size_t(n)).find(holdText_) == std::string_view::npos) return false;
        --textHolds_;
        return true;
    };
    // A hold after bytes lasts once begun. With 5000 bytes passed and 1000 more allowed, holdAt is
    // 6000; the read that crosses it passes whole and the next one is held.
    const auto held = [&] {
        if (heldAtText || number < holdBelow_.load() || number == dropped_.load()) return true;
        if (const int armed = armed_.load(); armed != armedSeen) {
            armedSeen = armed;
            if (number < armedBelow_.load()) holdAt = passed + armedBytes_.load();
        }
        if (holdAt >= 0 && passed >= holdAt) heldAfterBytes = true;
        return heldAfterBytes;
    };
    auto sendAt = std::chrono::steady_clock::now();
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    std::vector<char> buffer(16384);
    while (!stopping_ && (ends[0].fd >= 0 || ends[1].fd >= 0)) {
        // The 100 ms limit lets a quiet connection notice stopping_.
        if (::poll(ends, 2, 100) < 0) break;
        bool closed = false;
        for (int i = 0; i < 2 && !closed; ++i) {
            if (ends[i].fd < 0 || !(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            // A set rate: a twentieth of a second's bytes at a time, each when its time has come.
            const int rate = rate_.load();
            // At 40000 bytes a second this reads up to 2000 at a time; at 10000 the 500 is raised
            // to 1024.
            const size_t most = i == 1 && rate > 0
                                    ? std::clamp<size_t>(size_t(rate / 20), 1024, buffer.size())
                                    : buffer.size();
            const ssize_t n = ::recv(ends[i].fd, buffer.data(), most, 0);
            // Looked at before held(), so the statement itself goes through the held branch to the
            // server and only its answer is kept back.
            if (i == 0 && !heldAtText && sendsHeldText(buffer.data(), n)) heldAtText = true;
            if (i == 0 && n > 0 && !loggedIn) {
                loggedIn = true;
                std::lock_guard<std::mutex> lock(textMutex_);
                if (!loginText_.empty() &&
                    std::string_view(buffer.data(), size_t(n)).find(loginText_) != std::string_view::npos)
                    ++logins_;
            }
            if (i == 0 && n > 0) {
                int lateMs = 0;
                {
                    std::lock_guard<std::mutex> lock(textMutex_);
                    if (!lateText_.empty() && std::string_view(buffer.data(), size_t(n)).find(lateText_) !=
                                                  std::string_view::npos) {
                        lateMs = lateMs_;
                        // Cleared at the first match, so one statement alone is late; the sleep
                        // comes after the lock is released, leaving the setters and other
                        // connections free.
                        lateText_.clear();
                    }
                }
                if (lateMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(lateMs));
            }
            if (held()) {
                // Nothing of the server reaches the program, nor either end's letting go the
                // other; the program's bytes still reach the server while it is there, unless
                // the connection is dropped on the way.
                if (n <= 0) {
                    // poll() passes over a negative descriptor, so an ended side does not wake the
                    // loop again. Its socket stays open and the other end is not told.
                    ends[i].fd = -1;
                } else if (i == 0 && ends[1].fd >= 0 && number != dropped_.load()) {
                    sendAll(server, buffer.data(), n);
                }
                continue;
            }
            if (n > 0 && i == 1 && rate > 0) {
                std::this_thread::sleep_until(sendAt);
                // 2000 bytes at 40000 a second put the next send 50 ms later. Counting from now at
                // the earliest keeps an idle spell from being made up for by a burst.
                sendAt = std::max(sendAt, std::chrono::steady_clock::now()) +
                         std::chrono::microseconds(n * 1000000LL / rate);
            }
            if (n > 0 && i == 1) passed += n;
            closed = n <= 0 || !sendAll(ends[1 - i].fd, buffer.data(), n);
        }
        if (closed) break;
    }
    // One side gone: the other is told as a closed connection.
    ::shutdown(client, SHUT_RDWR);
    ::shutdown(server, SHUT_RDWR);
}
