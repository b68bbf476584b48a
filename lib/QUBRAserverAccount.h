#pragma once

#include <QString>

// The account the program uses on the database server. It is a setting, never
// part of the program: read from the environment (TALVEX_DB_USER, TALVEX_DB_PASSWORD,
// TALVEX_DB_PORT) or from the per-user file "talvex/server.conf" in the user's
// configuration folder, which the program keeps readable by its owner only.
struct QUBRAserverAccount {
    QString user = QStringLiteral("qubra");
    QString password;
    int port = 3306;

    static QUBRAserverAccount load();
    static QString settingsFilePath();
    // Writes the file (owner read/write only); false when it cannot be written.
    bool save() const;
};
