#pragma once

#include <QVector>

#include "lib/QUBRArecordSet.h"

// The rows of a read made for several ledgers at once that belong to one of them. The
// read's first column is the ledger's code; `at` counts the columns after it.
struct LedgerSlice {
    const QUBRArecordSet* rs = nullptr;
    QVector<int> rows;

    int size() const { return int(rows.size()); }
    QUBRAfield at(int i, int col) const { return QUBRAfield(rs->row(rows[i])[col + 1], rs->localFile()); }
    // Every row of a read of one code.
    static LedgerSlice whole(const QUBRArecordSet& rs) {
        LedgerSlice all{&rs, {}};
        for (int i = 0; i < rs.RecordCount(); ++i) all.rows.append(i);
        return all;
    }
};
