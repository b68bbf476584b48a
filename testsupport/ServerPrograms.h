#pragma once

#include <QStandardPaths>
#include <QString>

// A server program of the machine: on the PATH, or in the system folders a user's PATH
// may leave out.
inline QString serverProgram(const QString& name) {
    QString p = QStandardPaths::findExecutable(name);
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return p;
}
