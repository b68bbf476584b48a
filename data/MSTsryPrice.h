#pragma once

#include "data/DMSTsryPrice.h"
#include "data/MSTtable.h"

// The process prices by blade diameter of the SRY edition (TBLsryPrice). It is read and written through the
// shared operations only and has no backup block of its own: the edition's backup reads it through
// searchData.
class MSTsryPrice : public MSTtable<DMSTsryPrice> {
public:
    MSTsryPrice();
    static const MSTschema& tableSchema();

    // Creates the table when missing; never adds rows.
    void checkTable();

    // The prices of these processes into dat (key, process, diameter and price), by diameter
    // and key.
    void searchOfProcesses(const QVector<qint32>& processes);
    // One price of these processes into dat: one at the smallest diameter not below `hakei`,
    // else one at the smallest diameter of all; none when they have no price.
    void searchNearestDiameter(const QVector<qint32>& processes, double hakei);
    // The prices of these processes stored at exactly `hakei` into dat, by key.
    void searchAtDiameter(const QVector<qint32>& processes, double hakei);

private:
    using MSTtableBase::backUp;
};
