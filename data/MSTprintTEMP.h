#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

#include "data/DMSTprintTEMP.h"
#include "data/MSTtable.h"
#include "lib/QUBRAresultTable.h"

// The scratch table TBLprintTEMP of the multi-month statistics: per line of the table a
// run produces, an amount, a gross profit and a quantity for each of up to twelve
// months and for the period (groups 01 to 13), and the line's product and names. It is
// declared like every table, but has no stamps, no index, no default rows and no backup
// block: its rows mean nothing outside the run that wrote them.
//
// A run writes rows whose sums were read before it, outside any lock: emptying the
// table, filling it and reading its order back is one unit under the
// write lock of this table alone on the server (one immediate transaction on the local
// file), so a workstation saving a slip never waits for a run, and a second
// workstation's run waits for the lock and then empties the table itself: no run ever
// reads another's rows.
class MSTprintTEMP : public MSTtable<DMSTprintTEMP> {
public:
    MSTprintTEMP();
    static const MSTschema& tableSchema();

    // Creates the table when missing and leaves an existing one and its rows alone.
    void checkTable();

    // "CREATE TABLE TBLprintTEMP(U_CODE …,price01 …,profit01 …,count01 …,…,prodCatNAME …)".
    static QString createStatement();

    // One run: empties the table, writes every row of `rows` in bound multi-row inserts
    // (each column of `rows` named as a column of the table, U_CODE aside, amounts as the
    // double nearest their exact value; the n-th row's key is n) and puts the rows into dat
    // in `order` (SQL order terms of the table's columns, "price13 desc,U_CODE"), as the
    // database orders them, their values exact as `rows` holds them. A failure rolls back
    // and has been reported.
    [[nodiscard]] QUBRAresult run(const QUBRAresultTable& rows, QStringView order);

    // Tests: work done on the running thread while a run holds its lock, after the fill
    // and before the reading back; none again for normal use.
    static void setWhileLockedForTesting(std::function<void()> work);
};
