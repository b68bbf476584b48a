#pragma once

#include "data/DMSTdefParm.h"
#include "data/MSTtable.h"

// The settings table TBLdefParam and its one row. The start-up loads the row into
// dat[0] of the shared instance; updateData changes the database only, not dat.
class MSTdefParam : public MSTtable<DMSTdefParm> {
public:
    MSTdefParam();
    static const MSTschema& tableSchema();

    // Creates the table when missing and loads its rows in key order; an empty table
    // gets the default settings row, U_CODE 1, when fillDefaults is true (dat is not
    // reloaded; MSTtableBase::insertMissingDefaultRows).
    QUBRAresult checkTable(bool fillDefaults);

    // Hands out the temporary code of a new unsaved slip: the counter machineSerial
    // of row 1 raised by one (9999 is followed by 1), stored, and returned negated.
    // Under the table lock it also removes slip lines left under that code and, when
    // the settings row is missing, puts it back with its defaults first. dat holds the
    // row as read before the increment. The code is the result's key; on failure
    // nothing is changed and the caller decides (a new slip cannot go on without a
    // code). Needs TBLmeisai (the schema creation makes it); call it outside any
    // transaction or table lock of your own.
    QUBRAresult LIBmakeMachineSerialNo();

    // The remark as a print shows it under the loaded settings row's memo rule (none
    // loaded: every unmarked remark); may be empty.
    QString makeMemoString(const QString& memo) const;
    // A remark marked by a leading slash (half-width or full-width) prints without
    // the slash when FLGmemoPrint is on and not at all when it is off; an unmarked
    // one prints only when it is off.
    static QString makeMemoString(const QString& memo, bool FLGmemoPrint);
};
