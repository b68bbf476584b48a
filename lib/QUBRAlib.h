#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The workstation's settings folder (Documents/QUBRA/TALVEX/) and its company list.

// Creates the runtime record and makes sure the folder and the company list exist.
// False after a message that says what is in the way, or that the list is damaged.
bool QUBRA_SYS_checkFirstDefineFile();
// Notes this workstation's address: the first non-loopback IPv4 address, or "127.0.0.1".
void QUBRA_SYS_NWopen();
// The settings folder's path, ending with "/".
QString QUBRAsettingsFolderPath();

// One line of the company list "_def.dat".
struct QUBRAcompanyEntry {
    int number = 0;
    QString name;
    QString location;       // data folder (with or without a final "/") or server host
    bool useStyle = false;  // true: server
    // The database number as the list writes it, kept as it stands: only the opening
    // of a server company checks it, and a rewritten list keeps it.
    QString dbNoText;

    // The number when the text is a whole number ("07" is 7), otherwise 0: never made up.
    int dbNo() const;
    void setDbNo(int dbNo) { dbNoText = QString::number(dbNo); }
};

// Reads the company list, at most 99 companies; an unreadable file shows the list's message
// and gives false (and no entries), and so does a damaged one (a line that is not UTF-8,
// has fewer than four fields, no company number, or a local company without an absolute
// data folder), naming the line. What follows the 99th company's line, unread, is given
// in `unread` byte for byte, for a rewrite to keep.
bool QUBRAreadCompanyList(const QString& path, QVector<QUBRAcompanyEntry>& entries,
                          QByteArray* unread = nullptr);
// Rewrites the whole list, the unread rest of it after the entries as it was; false (after
// the same message) when it cannot be written.
[[nodiscard]] bool QUBRAwriteCompanyList(const QString& path, const QVector<QUBRAcompanyEntry>& entries,
                                         const QByteArray& unread = {});
// Path of the settings file of the company at list position n (1-based): "_defNN.dat".
QString QUBRAcompanySettingsPath(int position);
