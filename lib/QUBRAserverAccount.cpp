#include "lib/QUBRAserverAccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

QString QUBRAserverAccount::settingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/talvex/server.conf");
}

QUBRAserverAccount QUBRAserverAccount::load() {
    QUBRAserverAccount account;
    QFile file(settingsFilePath());
    if (file.exists()) {
        // A password file others can read is closed to them before it is used.
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if ((file.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
            file.setPermissions(ownerOnly);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&file);
            while (!in.atEnd()) {
                const QString line = in.readLine();
                const qsizetype eq = line.indexOf(u'=');
                if (eq < 0) continue;
                const QString key = line.left(eq).trimmed();
                const QString value = line.mid(eq + 1).trimmed();
                if (key == QLatin1String("user"))
                    account.user = value;
                else if (key == QLatin1String("password"))
                    account.password = value;
                else if (key == QLatin1String("port"))
                    account.port = value.toInt();
            }
        }
    }
    if (qEnvironmentVariableIsSet("TALVEX_DB_USER")) account.user = qEnvironmentVariable("TALVEX_DB_USER");
    if (qEnvironmentVariableIsSet("TALVEX_DB_PASSWORD"))
        account.password = qEnvironmentVariable("TALVEX_DB_PASSWORD");
    if (qEnvironmentVariableIsSet("TALVEX_DB_PORT"))
        account.port = qEnvironmentVariableIntValue("TALVEX_DB_PORT");
    if (account.port <= 0) account.port = 3306;
    return account;
}

bool QUBRAserverAccount::save() const {
    const QString path = settingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream out(&file);
    out << "user=" << user << "\npassword=" << password << "\nport=" << port << "\n";
    return true;
}
