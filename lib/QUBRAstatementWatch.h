#pragma once

class QSqlDriver;

#include <QtGlobal>

#include <functional>
#include <vector>

// Keeps a server that stops answering from holding the program. Statements on server
// connections say that they are in flight; once one has waited `silenceSeconds`, a
// watcher thread asks whether the server still answers a new connection. Only when it
// does not are the waiting statements cut (their connection's socket shut down): they
// return at once as a lost connection, and the caller's reconnect path takes over. A
// statement that is long because it has much to do (a rebuild, a restore, a lock wait
// behind another workstation) is never cut while the server answers, on any thread.
// While a statement of the window's thread waits, the windows are painted from within
// the wait and a line says what the program waits for (nothing else runs meanwhile).
class QUBRAstatementWatch {
public:
    // Whether the server answers, asked on the watcher thread. Unset: nothing is cut.
    static void setProbe(std::function<bool()> probe);
    // Of the sessions (the server's connection ids) of statements that have waited their
    // time on a server that answers, those whose answer is lost: the server holds no such
    // session, or has long done with its statement. Asked on the watcher thread, which cuts
    // those statements; unset, a statement is cut only when the server does not answer.
    static void setLostSessions(std::function<std::vector<qint64>(const std::vector<qint64>&)> lost);
    // How long a statement of the window's thread waits before the server is asked (a
    // worker's waits three times as long: it holds no window).
    static void setSilenceSeconds(double seconds);
    static double silenceSeconds();
    // How long a new connection may wait for the server's greeting before the server counts
    // as silent: long enough for a loaded machine or a slow network, short enough that a
    // silent server is given up on while the user still waits.
    static constexpr double answerSeconds() { return 5.0; }
    // A statement of the window's thread that has waited this long has the windows painted
    // and the wait said.
    static constexpr int paintAfterMs = 300;

    // One statement on the connection of `driver` (nothing for a connection without a socket: the local
    // file).
    class InFlight {
    public:
        explicit InFlight(const QSqlDriver* driver);
        ~InFlight();
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
        // The watcher cut this statement: the server did not answer. A write cut so may
        // still run once the server goes on, so it is not run again by the caller.
        bool cut() const;

    private:
        bool watched_ = false;
    };

    // The last statement on this thread that ended was cut by the watcher.
    static bool lastWasCut();
};
