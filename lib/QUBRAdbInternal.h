#pragma once

#include <QString>

class QSqlQuery;

// The database connection's own (QUBRAdb.cpp), shared with the parts of the library beside it:
// the transaction guard, the server session and the lock-wait bound. Nothing outside lib/
// uses it.
namespace QUBRAdbInternal {

// The company open is on the server.
bool server();
// The calling thread opened the company (the window's thread).
bool onOwnerThread();
// Runs `statement` on `q`'s connection as the library runs every statement: watched on the
// server, and false, with the engine's message and code noted on this thread, when it failed
// or its answer did not come whole.
bool exec(QSqlQuery& q, const QString& statement);
// This thread's last failure: the engine's message and code ("2013" …).
QString& lastError();
QString& lastCode();
// Why this thread's connection was refused (its session set-up failed); empty when usable.
const QString& sessionError();
// The last failure on this thread lost the server's connection (noted as an outage).
bool connectionLost();
// Opens this thread's connection again with its session set-up, within the reconnect wait.
bool reopenThisThread();
// The connection back, asking the user on the window's thread while it stays away.
bool regainConnection();
// The user chose to end the program while the server stays away.
[[noreturn]] void connectionGoneForGood();
// A lost connection, told as one (`unknown`: the server may still have done it).
void tellConnectionLost(bool back, bool unknown);
// A statement that was not run, reported as a fault with the engine's message.
void reportNotRun(const QString& statement, const QString& engineMessage, bool server);

}  // namespace QUBRAdbInternal
