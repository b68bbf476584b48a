#pragma once

#include <QVector>

#include <optional>

#include "data/DMSTshiten.h"
#include "data/MSTtable.h"

// The branch table TBLshiten: number, name and closed flag of each branch.
class MSTshiten : public MSTtable<DMSTshiten> {
public:
    MSTshiten();
    static const MSTschema& tableSchema();

    // Creates the table when missing and loads every branch in key order; an empty
    // table gets the head office (1, "本社") when fillDefaults is true
    // (MSTtableBase::insertMissingDefaultRows).
    QUBRAresult checkTable(bool fillDefaults);

    // Every branch's code in the order of its number, then its code (closed branches
    // too); none when the select failed.
    static std::optional<QVector<qint64>> codesInOrder();
};
