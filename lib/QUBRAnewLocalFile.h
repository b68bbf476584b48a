#pragma once

#include <QString>

#include "lib/QUBRAresult.h"

// A company's local data file is made whole or not at all: the engine's file is built
// under a name of its own beside it and takes the data file's name only once it is a
// database the engine opens, and only where no file of that name has appeared meanwhile
// (another program making the same company). A program ended at any moment leaves no
// data file or one that opens; the company's tables then come with the start-up, all in
// one transaction.
class QUBRAnewLocalFile {
public:
    // Makes the data file at `path`. Done where the file is there now, made here or by
    // another program meanwhile (`madeHere` says which); else the failure with the
    // engine's or the system's text.
    static QUBRAresult make(const QString& path, bool* madeHere = nullptr);
    // What a program ended while it made a file left under the making name beside `path`,
    // removed. Called once the data file is there: a file still being made beside it can
    // only end as the loser of that race, which finds the data file in place.
    static void removeLeftovers(const QString& path);
};
