#pragma once

class QSqlDriver;

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

// Keeps a server that stops answering from holding the program. Statements on server
// connections say that they are in flight, and the program does their socket waits itself.
// A statement whose socket has carried nothing for `silenceSeconds` (three times as long on
// a worker) is asked about on a connection of the watcher's own: when the server does not
// even greet that one, the waiting statements are cut (their connection's socket shut
// down): they return at once as a lost connection, and the caller's reconnect path takes
// over. When it does greet, the look-up says which of them lost their answer on the way.
// A statement still receiving its answer is never cut, however slow the line; nor is one
// that is long because it has much to do (a rebuild, a restore, a lock wait behind another
// workstation), on any thread. While a statement of the window's thread waits, the windows
// are painted from within the wait and a line says what the program waits for (nothing
// else runs meanwhile).
class QUBRAstatementWatch {
public:
    // The watch's own record of the statements of one thread.
    struct Slot;

    // A statement found waiting: its server session (id, and the mark only that session
    // holds), with what the look-up may do about it. Safe to use on the watcher's thread.
    class Waiting {
    public:
        // The statement now in `slot`, silent for `silentMs` (read under its lock).
        Waiting(std::shared_ptr<Slot> slot, qint64 silentMs);
        qint64 session() const { return session_; }
        const QString& mark() const { return mark_; }
        // When (monotonic ms) it had carried nothing for its own time: from then on the
        // server is asked about it.
        qint64 dueMs() const { return dueMs_; }
        // How long (ms) its socket has carried nothing, or -1 once it has ended or received
        // something since it was found.
        qint64 silentMs() const;
        // Cuts it, when it still waits as found: it then counts as cut however it ends (a
        // write so may have been done), and its socket is shut down. True when cut.
        bool cut();
        bool wasCut() const { return cut_; }
        // When the work it is part of was hurried (see hurry()), 0 when it is not.
        qint64 hurriedAtMs() const;

    private:
        std::shared_ptr<Slot> slot_;
        quint64 serial_ = 0;
        qint64 waitStart_ = 0;
        qint64 silentMs_ = 0;
        qint64 dueMs_ = 0;
        qint64 session_ = 0;
        QString mark_;
        bool cut_ = false;
    };

    // Asked on the watcher's thread about statements that have waited their time: false
    // when the server refuses a new connection or does not greet it within `greetingSeconds`
    // (the watcher then cuts those that have now gone without a greeting for
    // greetingSeconds() since they were due, counting the look-ups before that found the
    // server silent); when it does, cuts those whose answer is lost. Unset: nothing is cut.
    using LookUp = std::function<bool(std::vector<Waiting>&, double greetingSeconds)>;
    static void setLookUp(LookUp lookUp);
    // How long a statement of the window's thread waits before the server is asked (a
    // worker's waits three times as long: it holds no window).
    static void setSilenceSeconds(double seconds);
    static double silenceSeconds();
    // How long a new connection waits for the server's greeting before the server counts as
    // out of reach: the connection's own time-out, 60 s. A server that looks each client's
    // name up through a slow resolver greets that slowly, and is healthy. (Tests shorten it.)
    static void setGreetingSeconds(double seconds);
    static double greetingSeconds();
    // How long each attempt of a worker's connect waits for the greeting of a server the last
    // look-up found silent: one that comes back greets at once, and work hurried meanwhile (a
    // close) gives up between attempts instead of a greeting's time later.
    static constexpr double silentAttemptSeconds() { return 2.0; }
    // The last look-up found the server silent (no greeting within greetingSeconds()), and
    // no connection has been greeted since: a reconnect then waits only its own count.
    static bool serverFoundSilent();
    // A look-up of the server is in progress (tests wait until it is over).
    static bool lookingUp();
    // A connection to the server was greeted.
    static void serverAnswered();
    // How long (ms) the statement of this thread being set up may yet carry nothing before it
    // is cut; -1 when none such is in flight.
    static qint64 boundLeftMs();
    // A connect to the server in progress on this thread, whose greeting may take `boundMs`.
    class Connecting {
    public:
        explicit Connecting(qint64 boundMs);
        ~Connecting();
        Connecting(const Connecting&) = delete;
        Connecting& operator=(const Connecting&) = delete;

    private:
        qint64 deadline_;
        Qt::HANDLE thread_;
    };
    // How long (ms) the connect in progress with the most time left, on any thread, may yet
    // wait for its greeting; -1 when none is in progress.
    static qint64 connectLeftMs();
    // The same for the connects of `thread` and of the threads working for it.
    static qint64 connectLeftMs(Qt::HANDLE thread);
    // How long each round trip of a connection being set up, once greeted (the login, the
    // session's set-up statements), may go without any answer before the connection counts
    // as lost: short statements, answered at once by any server that has greeted.
    static constexpr double answerSeconds() { return 5.0; }
    // How long a line may carry nothing before it counts as dead: what the socket's own
    // keep-alive takes to find a dead path (idle seconds, then a probe a second, a few).
    static constexpr int keepAliveIdleSeconds = 3;
    static constexpr int keepAliveProbes = 3;
    static constexpr double deadLineSeconds() { return keepAliveIdleSeconds + keepAliveProbes; }
    // A statement of the window's thread that has waited this long has the windows painted
    // and the wait said.
    static constexpr int paintAfterMs = 300;

    // A worker whose work the window's thread is waiting to end (a company switch, the quit):
    // its statements from now on are waited for as the window's thread's are (the server asked
    // about them after the window's silence, given up as theirs are), and one given up is not
    // connected again: it fails, and so does every statement after it on that thread, until
    // endHurryHere(). `thread`: the worker's QThread::currentThreadId().
    static void hurry(Qt::HANDLE thread);
    // The same for several workers at one moment (one close): their work has one deadline.
    static void hurry(const QList<Qt::HANDLE>& threads);
    // The close's count for `thread`'s hurried work (ms): how long its statements may yet wait
    // at the most before they are given up (the window's silence, then a greeting's time); -1
    // when its end is not known (no statement in flight, or the server answers for it). Once
    // said for work hurried at one moment, the count is its deadline: it never goes back up,
    // a statement of that work is given up by then, and it goes on between the statements
    // and look-ups until the server is heard from again (a look-up or a connection greeted, or
    // the work's statements answered with none of it left waiting); after that it is said
    // again only for a statement the server has left silent since.
    static qint64 hurriedLeftMs(Qt::HANDLE thread);
    // While it lives, this thread does part of the work of `owner` (a slice of a rebuild, on a
    // connection of its own): a hurry of the owner, before or after, hurries it too, the owner's
    // hurriedLeftMs() counts its statement, and one given up here counts as the owner's.
    class WorkingFor {
    public:
        explicit WorkingFor(Qt::HANDLE owner);
        ~WorkingFor();
        WorkingFor(const WorkingFor&) = delete;
        WorkingFor& operator=(const WorkingFor&) = delete;

    private:
        Qt::HANDLE owner_;
    };
    // This thread's work is hurried (see hurry()), also before its first statement.
    static bool hurriedHere();
    // This thread's work is hurried and one of its statements, here or on another thread of
    // that work, was given up: the server has shown it does not answer within the close's bound.
    static bool givenUpHere();
    // A statement of this thread's hurried work lost its connection otherwise than by the watch
    // (the session ended, the line found dead): that work is given up as if it had been cut.
    static void lostHere();
    // On the hurried thread once its work has ended: no longer hurried. True when a statement
    // of it was given up meanwhile.
    static bool endHurryHere();

    // Whether the program does the socket waits of the server's client library itself, so
    // that a statement is bounded by the watch and not by the library's own read timeout.
    static bool waitsItself();
    // Has the socket of `driver`'s connection find a dead path by itself: keep-alive probes
    // and a bound on data the other end does not acknowledge (see deadLineSeconds()).
    static void watchLine(const QSqlDriver* driver);
    // The client library's error on `driver`'s connection, 0 when none: a statement the
    // driver took for done whose answer did not come whole (its rows cut off) says so here.
    static int clientError(const QSqlDriver* driver, QString* text);

    // One statement on the connection of `driver` (nothing for a connection without a socket:
    // the local file), whose server session holds `mark` (empty when it holds none). With
    // `boundMs` (a connection being set up, whose session the server cannot be asked about),
    // it is cut once its socket has carried nothing for that long, the server not asked.
    class InFlight {
    public:
        InFlight(const QSqlDriver* driver, const QString& mark, qint64 boundMs = 0);
        ~InFlight();
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
        // The watcher cut this statement: its answer did not come. A write cut so may still
        // have been done, so it is not run again by the caller.
        bool cut() const;

    private:
        bool watched_ = false;
    };

    // The run ends (the program's, a test binary's), before the database layer goes: the
    // watch's threads are stopped and joined; a look-up of the server in progress is let go at
    // its next step (a second look is not waited for) and waited for up to `waitMs`. False,
    // and told on the log, when it still waits then on a server that does not answer: it is
    // left running, and the run had better end without tearing the layer down under it. A
    // statement after the end starts the watch again.
    [[nodiscard]] static bool endRun(int waitMs = int(answerSeconds() * 1000));
    // Within a look-up: waits `ms`, or less when the run ends meanwhile; false then.
    [[nodiscard]] static bool pauseUnlessEnding(int ms);

    // Waits `ms` between two statements on this thread; a wait of the window's thread that
    // shows its own line (see Meanwhile) goes on counting meanwhile.
    static void pause(int ms);

    // The last statement on this thread that ended was cut by the watcher.
    static bool lastWasCut();
    // A statement of this thread ended without being sent (its connection not open): it
    // was not cut.
    static void endedUnsent();

    // While it lives, a statement of the window's thread that waits calls `step` a few times
    // a second instead of saying the wait itself: a wait that shows its own line (a
    // reconnect's count) goes on counting through the statements it runs.
    class Meanwhile {
    public:
        explicit Meanwhile(std::function<void()> step);
        ~Meanwhile();
        Meanwhile(const Meanwhile&) = delete;
        Meanwhile& operator=(const Meanwhile&) = delete;

    private:
        std::function<void()> saved_;
    };
};
