#pragma once

#include <QString>
#include <QStringList>

// Runs `statements` in another process, which opens the company open in this one as
// a second instance of the program on the same data would (another workstation, a
// newer version migrating it), runs them one by one through the library and ends.
// False, with the other process's output in `output`, when they did not all run.
bool runInOtherProgram(const QStringList& statements, QString* output = nullptr);

class QProcess;

// The same, started and left running: among `statements`, "pause MS" has it wait that long
// between two statements (alive: its threads go on), "ask MS" has its events run that long (the
// person reading a question), "unit T1,T2" opens a unit with those tables locked for writing
// and "commit" commits it, and "tell" has it write "session ID" on its output, the id of its
// session, once the server holds that session's lease (see otherProgramSession()). With `port`,
// it reaches the server there (a relay) instead of the account's port; with `user`, it uses
// that account instead of this program's.
QProcess* startOtherProgram(const QStringList& statements, int port = 0, const QString& user = {},
                            const QString& password = {});
// The session the other program told of, once it has, within `withinMs`; 0 when it did not.
qint64 otherProgramSession(QProcess& other, int withinMs = 60000);
