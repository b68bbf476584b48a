#pragma once

#include <QString>

#include "lib/FLbaseSQL.h"

// The postal-code dictionary table TBLqubraZIP (no key; one row per code and address).
class MSTqubraZIP : public FLbaseSQL {
public:
    // Makes sure the table exists; silent, and issued once per instance.
    void checkTable();
    // The address for a code: the one row's address, the address picked among
    // several, or empty when the code is unknown (or the pick was cancelled).
    QString searchData(const QString& zip1, const QString& zip2);

private:
    bool FLGopenTable = false;
};
