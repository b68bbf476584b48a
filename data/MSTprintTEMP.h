#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/DMSTprintTEMP.h"
#include "data/MSTtable.h"

// The scratch table TBLprintTEMP of the multi-month statistics: per line of the table a
// run produces, an amount, a gross profit and a quantity for each of up to twelve
// months and for the period (groups 01 to 13), and the line's product and names. It is
// declared like every table, but has no stamps, no index, no default rows and no backup
// block: its rows mean nothing outside the run that wrote them.
//
// A run is one unit: the table is emptied, its counter reset, filled, and read back
// under one write lock on the server (the scratch table and every table the fill reads),
// in one immediate transaction on the local file. A second workstation's run waits for
// the lock and then empties the table itself, so no run ever reads another's rows.
class MSTprintTEMP : public MSTtable<DMSTprintTEMP> {
public:
    MSTprintTEMP();
    static const MSTschema& tableSchema();

    // Creates the table when missing and leaves an existing one and its rows alone.
    void checkTable();

    // "CREATE TABLE TBLprintTEMP(U_CODE …,price01 …,profit01 …,count01 …,…,prodCatNAME …)".
    static QString createStatement();

    // One run: empties the table, resets its counter, runs the `fill` statements and reads
    // the rows back with `readBack` into `rows`, all under the locks of `lockedTables`
    // (TBLprintTEMP is always locked). A failure rolls back and has been reported.
    [[nodiscard]] static QUBRAresult run(const QStringList& lockedTables, const QStringList& fill,
                                         const QString& readBack, const QVariantList& readValues,
                                         QUBRArecordSet& rows);
};
