#pragma once

#include <QString>

#include <functional>

#include "lib/QUBRAresult.h"

class QUBRAjobContext;

// Writes the whole company to the backup file: the version line, then the block of
// every backed-up table in the registry's order, all from one consistent read. The
// file is written under a temporary name and replaces the previous backup only once
// it is complete and has been checked on disk; a stop or a write error leaves the
// previous one as it was. Only its owner may read it. Runs on the job's thread.
class BackupWriter {
public:
    // "BKUP.DAT" (or the named file) in the Desktop folder (made when missing).
    static QString desktopPath(const QString& name = QStringLiteral("BKUP.DAT"));

    // Called before each block with its position in the file (from 0).
    using SectionStarted = std::function<void(int section)>;
    // A failure's message is for the user; nothing was reported yet.
    static QUBRAresult write(const QString& path, QUBRAjobContext* context,
                             const SectionStarted& started = {});
    // The SRY edition's process price file ("BKUPsry.DAT"): its five tables, no
    // version line, no column lines, every number with two decimals.
    static QUBRAresult writeProcessPrices(const QString& path, QUBRAjobContext* context,
                                          const SectionStarted& started = {});

    // On the server a table of at least twice this many rows is read in pieces of
    // about this size on helper connections while the blocks before it are written.
    static inline int pieceRows = 50000;

private:
    static QUBRAresult writeFile(const QString& path, QUBRAjobContext* context, const SectionStarted& started,
                                 bool processPrices);
};
