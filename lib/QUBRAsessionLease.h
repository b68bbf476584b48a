#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

#include "lib/QUBRAserverSession.h"

// What a workstation holds on the server ends with it, on any server, with nothing set up on
// the server's machine and no right beyond the company's own account: each program keeps a
// lease on its sessions, and the programs end the sessions whose lease is no longer renewed.
//
// A thread of the program's own keeps one connection to the server (the lease's), which holds
// a named lock for each of the program's sessions ("talvex_lease_" and the session's id) and
// for itself, and which runs a statement every second: the server's idle time of that
// connection is how long ago the program last renewed. Each program looks, on that same
// connection, at the account's sessions (the account sees its own without any grant): a
// session whose lease's holder has stayed idle in one stretch for deadAfterMs, across looks of
// its own a few seconds apart (so that a server that has itself been paused, whose sessions
// all read as long idle, ends none), belongs to a program that has died, been cut off or
// stopped for that long: it is ended (KILL of the account's own session), and its locks and
// open unit go with it. A session without a lease (one being set up, a program of an older
// version, a server that keeps only one named lock per session) is never ended by another.
class QUBRAsessionLease {
public:
    // The company's server now open, or none: the lease's thread keeps its connection there.
    static void setServer(const std::optional<QUBRAserverSession::Server>& server);
    // The session `id`, which holds `mark`, is this program's: its lease is taken at once
    // (checked by its mark, so that an id given out again after a restart is never taken), and
    // let go once the server no longer holds the session.
    static void hold(qint64 id, const QString& mark);
    // This program has closed the connection of its session `id`: should the server still hold
    // the session at a later look (the close never reached it, the line being down just then),
    // it is ended, so that it is not left counted against the server's connections.
    static void closed(qint64 id);
    // Whether the lease of the session `id` is held now.
    static bool holds(qint64 id);
    // The lease connection of another program that holds the lease of the session `id`
    // (asked on the calling thread's connection), to be ended with it when that program is
    // known to have ended; 0 when none holds it, or this program does.
    static qint64 holderOf(qint64 id);
    // This program's lease connection's session, 0 while it has none.
    static qint64 ownConnection();
    // The run ends: the lease's thread closes its connection and is joined. False when it
    // still waits on a server that does not answer after `waitMs`.
    [[nodiscard]] static bool endRun(int waitMs);

    // How long the holder of a lease may stay idle before the sessions under it are ended: a
    // live program renews every second, and one paused for 10 s (a loaded machine, a debugger
    // stepping) renews again well before it.
    static constexpr int deadAfterMs = 14000;
    // How long the holder must be seen idle in one stretch by this program's own looks, from
    // the first look that saw it so: a server going on after a pause counts its pause as idle
    // time of every session, and within this while it reads what the holders sent it meanwhile
    // (their renewals); a holder first seen long idle (after such a pause, or by a program
    // that has just begun to look) is ended only when it has stayed idle that long since.
    static constexpr int seenIdleMs = 2500;
    static constexpr int renewEveryMs = 1000;
};
