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
    // Ends `left`, a session this thread let go of when its connection was lost, when the
    // server says by its mark that it still holds it: cut on the way, the server would keep
    // it for hours yet, with its locks and any unit it was in.
    static void endLeft(QSqlDatabase& db, const QUBRAserverSession& left);

    // Whether the server greets a new connection within `seconds`, asked by a reconnect
    // before it connects. Any answer, a refusal too, says it is there; only none at all is
    // silence (`why` says what was met then). Safe on any thread, several at once.
    static bool answers(double seconds, QString* why);
    // The statement watch's look-up (see QUBRAstatementWatch::LookUp): whether the server
    // greets a new connection, and if it does, which of `waiting` lost their answer on the
    // way (those are cut, and their sessions ended). A statement is taken for lost only when
    // the server, by its mark, holds no session of it (a restart, a session ended), or says
    // its session is the program's own and idle while nothing has reached the program since
    // before the server was done with it, a while ago (or for as long as a dead line takes to
    // be found).
    // Never one that is receiving, nor one whose server is still at work on it.
    static bool lookUp(std::vector<QUBRAstatementWatch::Waiting>& waiting);
    // How long after a session was found idle it is looked at again before it is ended: a server
    // that has just gone on (a paused or hung machine) reads what was sent to it meanwhile
    // within that time, and a session still in the same idle stretch then has nothing coming.
    static inline int secondLookMs = 1000;  // tests lengthen it
};
