#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rights on the company's database that the program's statements need of its account,
// found by trying each where nothing can change: a statement on a table that does not exist
// (or a create that cannot succeed) is refused for the right before the server looks for the
// table. The server's own check, so grants through roles, wildcard databases and single
// tables count as they do for the program's statements.
class QUBRAserverRights {
public:
    struct Right {
        QString name;        // as a grant names it ("LOCK TABLES")
        QString use;         // what the program does with it, for the user
        QString probe;       // refused for this right alone
        QStringList before;  // rights whose lack refuses the probe too
    };
    // Every right the program needs, in the order a grant names them.
    static const QList<Right>& needed();
    // The rights the server refuses the open company's account, by name; none on the local file.
    static QStringList missing();
    // What the user is told of `missing` for the account `account` ("qubra@%" as CURRENT_USER()
    // gives it) on `database`: the rights, what each is for, and the grant to ask for.
    static QString notice(const QStringList& missing, const QString& database, const QString& account);
    // The open company's account as the server names it, "user@host"; empty when unread.
    static QString currentAccount();
};
