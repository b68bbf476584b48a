#pragma once

#include <functional>
#include <utility>

#include "data/DMSThead.h"
#include "data/SlipCodes.h"
#include "data/MSTtable.h"

// The slip header table TBLhead: one row per slip of every kind, with its eight
// indexes. The slip's lines are in TBLmeisai under U_U_CODE = the header's U_CODE.
class MSThead : public MSTtable<DMSThead> {
public:
    MSThead();
    static const MSTschema& tableSchema();

    // Creates the table and whichever of its indexes are missing; never adds rows.
    void checkTable();

    // Counts one print run of the slip: printNo rises by one in one statement (a
    // slip never printed has NULL there), so two workstations printing at once
    // both count.
    QUBRAresult LIBcountPrintRun(qint32 headU_CODE);

    // Numbers a new slip of row.Dcat and inserts it with `fields`: X_no is one more
    // than LIBhighestNumber of the kind in the year of `now` (the slip date plays no
    // part), X_Dno the year's last two digits, "-"
    // and the number in at least five digits; `now` is also the row's DATEcreate and
    // DATEmodify, so one reading of the clock gives both. `complete` runs on the
    // numbered row before it is written (for what depends on its number). Every slip
    // window and the register number this way. Call it inside a transaction that
    // write-locks TBLhead, so that no two workstations take one number. The new
    // row's U_CODE is the result's key; row keeps its number and stamps.
    QUBRAresult LIBinsertNewSlip(DMSThead& row, const QDateTime& now, MSTfields<DMSThead> fields = {},
                                 const std::function<void(DMSThead&)>& complete = {});

    // The number the next slip of kind `dcat` created in `year` follows: the newest
    // slip's X_no when the number after it is free (0 for none), otherwise the year's
    // highest, so that no number of a kind's year is given twice; false when a read failed.
    static bool LIBhighestNumber(qint32 dcat, int year, qint32& highest);

    // The months (year * 100 + month) of the earliest and latest slip date of any
    // kind; with no slip, `none` is given back unchanged for both.
    static std::pair<int, int> LIBslipMonths(std::pair<int, int> none);

    // The slips of `kind` marked as settled on their own (FLGuniqueIP), newest first
    // (slip date, then number), into dat with their partners, date, total and number.
    void searchSettledAlone(SlipKind kind);

    // Deletes the slip with its lines and lowers, from its date, the ledger marks of
    // its bill-to partner and, with `withProducts` (sales and purchases), of its lines'
    // products: one transaction that also reads the slip under its locks, so a slip
    // never goes without its marks. A slip no longer there is done with nothing
    // changed, and `gone` says so. Call it outside any transaction of your own.
    QUBRAresult LIBdeleteSlip(qint32 headU_CODE, bool withProducts, bool* gone = nullptr);
};
