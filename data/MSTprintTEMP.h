#pragma once

#include <QString>

#include "lib/FLbaseSQL.h"

// The scratch table TBLprintTEMP of the multi-month statistics: per line of the
// table a run produces, an amount, a gross profit and a quantity for each of up to
// twelve months and for the period (groups 01 to 13), and the line's product and
// names. A run writes and reads it with statements of its own; this class only
// creates it. It has no record class and is not part of the backup.
class MSTprintTEMP : public FLbaseSQL {
public:
    // Creates the table when missing and leaves an existing one and its rows alone.
    void checkTable();

    // "CREATE TABLE TBLprintTEMP(U_CODE …,price01 …,profit01 …,count01 …,…,prodCatNAME …)".
    static QString createStatement();
};
