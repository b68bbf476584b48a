#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "data/DMSTmeisai.h"

// Takes picked lines of purchase orders into a purchase slip as new lines, all or
// none: the supplier, every picked line and each line's product are checked before
// any line is taken, so a failed check leaves the slip and the purchase orders as they
// were. A taken line keeps what the purchase-order line holds (its earlier-stage
// reference included: the order received it came from), is numbered 99 + its place
// in the pick and takes its product's purchase tax kind; its tax follows from the
// slip's rate and rounding once it is in the slip. Nothing is written: the lines reach
// the database with the slip's save.
class PurchaseOrderTransfer {
public:
    struct Result {
        QVector<DMSTmeisai> lines;
        QStringList unitNames;  // the unit's name beside each line
        QString problem;        // why nothing was taken; empty when the lines were
    };

    // `picked`: the picker's line codes, "12,15"; a field that names no line code is
    // passed over but keeps its place in the numbering.
    static Result take(int supplierU_CODE, const QString& picked);
};
