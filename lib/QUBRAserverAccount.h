#pragma once

#include <QString>

// The account the program uses on the database server. It is a setting, never
// part of the program: read from the environment (TALVEX_DB_USER, TALVEX_DB_PASSWORD,
// TALVEX_DB_PORT) or from the per-user file "talvex/server.conf" in the user's
// configuration folder, which must be readable and writable by its owner only.
struct QUBRAserverAccount {
    QString user = QStringLiteral("qubra");
    QString password;
    int port = 3306;

    // Where a value was read from: the built-in default (no password), the file or the
    // environment.
    enum class From { Default, File, Environment };
    From userFrom = From::Default;
    From passwordFrom = From::Default;
    From portFrom = From::Default;
    bool fileRefused = false;  // the file is there but others may open it: not read

    // Where the user name and the password were read from, one line each, for the notice
    // of a refused account (the password itself is never shown).
    QString whereRead() const;
    // Where the port was read from, one line, for the notice of a server not reached.
    QString portWhereRead() const;

    // The file's values, then the environment's over them. A file that group or others
    // may read or write is not read at all: the user is told so, and its values (the
    // password among them) stay unset unless the environment gives them.
    static QUBRAserverAccount load();
    static QString settingsFilePath();
    // Writes the file, owner read/write only from its creation on, replacing the old
    // one in one step; false when it cannot be written.
    [[nodiscard]] bool save() const;
};
