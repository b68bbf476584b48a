#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "lib/QUBRAstatementWatch.h"

class QSqlDatabase;

// The program's session on the server, one for each thread's connection, and what is asked
// of the server about sessions on connections of their own.
//
// A session is marked when it is set up, by a lock of the server's that only it holds
// (GET_LOCK of a random name): by the mark the server can say later whether a session is the
// program's own, which an id cannot (ids are given out again after a restart, to any
// workstation). A session is ended (KILL) only when the server says by its mark that it is
// the program's own lost one: one left behind by a connection cut on the way, once the
// server is reached again; or one whose statement's answer never arrived, while its
// statement still waits.
class QUBRAserverSession {
public:
    // Where the probes connect: the open company's server.
    struct Server {
        QString driver;
        QString host;
        int port = 0;
        QString user;
        QString password;
    };
    // The company's server now open, or none.
    static void setServer(std::optional<Server> server);

    qint64 id = 0;
    QString mark;  // empty: unmarked

    // This thread's session (unmarked while its connection is being set up).
    static const QUBRAserverSession& ofThisThread();
    // A new connection of this thread is being set up: its session is not marked yet.
    static void beginNew();
    // Marks the session just set up on `db` as this thread's; a server that cannot take the
    // mark leaves the session unmarked, and it is used all the same (nothing is ended later).
    // False when the mark's statement failed (its message and code noted on this thread).
    [[nodiscard]] static bool markNew(QSqlDatabase& db);
    // This thread's connection is lost: its session, when marked, is one the program has
    // given up on, left on the server until it is ended. Cut on the way, the server would keep
    // it for hours yet, with its locks and any unit it was in, and every session of the
    // program's would wait behind them.
    static void giveUpThisThreads();
    // The same for a session of the program's own given up on elsewhere (the lease's).
    static void giveUp(const QUBRAserverSession& left);
    // A session given up on may still be on the server: each statement first ends them all.
    static bool anyLeft();
    // Ends, from `db` (the calling thread's connection, set up), every session given up on
    // that the server says by its mark it still holds: when it stays idle across a second
    // look, or once it has been at work on its last statement (a server that has just gone on
    // with it) for a few seconds all the same.
    static void endLeft(QSqlDatabase& db);
    // A connection could not be opened again within its wait: from now on, until none is
    // left, a thread of its own asks the server a few times a second, on a connection of its
    // own, and ends those given up on as soon as it answers, whether or not this workstation
    // does anything meanwhile (the user reading what was told, another window idle).
    static void serverStaysAway();
    // The run ends (the program's, a test binary's), before the database layer goes: the
    // background jobs are stopped and their threads joined (see QUBRAjobRunner::endRun), then
    // the thread that asks the server about sessions left, then the statement watch's (see
    // QUBRAstatementWatch::endRun). False when one still runs after `waitMs`.
    [[nodiscard]] static bool endRun(int waitMs = int(QUBRAstatementWatch::answerSeconds() * 1000));

    // What the user is told at a company's open when the server would keep the sessions of a
    // machine that stops answering (power lost, cable pulled), with their locks, for longer
    // than about two minutes: its sessions cannot keep the leases (each holds one named lock
    // at most), and its TCP keep-alive for client sessions is not set (or set longer), so the
    // system's default of hours applies. Empty where the leases are kept, where it is set, and
    // on a server without such settings. Asked on the calling thread's connection.
    static QString keepAliveNotice();

    // A connection of its own to `server`, named `name` (not open yet): its greeting waited
    // for `greetingSeconds`, each of its round trips after it bounded as a new connection's are.
    static QSqlDatabase probeConnection(const Server& server, const QString& name, double greetingSeconds);

    // Whether the server greets a new connection within `seconds`, asked by a reconnect
    // before it connects. Any answer, a refusal too, says it is there; only none at all is
    // silence (`why` says what was met then). Safe on any thread, several at once.
    static bool answers(double seconds, QString* why);
    // The statement watch's look-up (see QUBRAstatementWatch::LookUp): whether the server
    // greets a new connection within `greetingSeconds`, and if it does, which of `waiting` lost their answer
    // on the way (those are cut, and their sessions ended). A statement is taken for lost only when the
    // server, by its mark, holds no session of it (a restart, a session ended), or says its session is the
    // program's own and idle while nothing has reached the program since before the server was done with it,
    // a while ago (or for as long as a dead line takes to be found). Never one that is receiving, nor one
    // whose server is still at work on it.
    static bool lookUp(std::vector<QUBRAstatementWatch::Waiting>& waiting, double greetingSeconds);
    // How long after a session was found idle it is looked at again before it is ended: a server
    // that has just gone on (a paused or hung machine) reads what was sent to it meanwhile
    // within that time, and a session still in the same idle stretch then has nothing coming.
    static inline int secondLookMs = 1000;  // tests lengthen it
};
