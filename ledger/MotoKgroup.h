#pragma once

#include <QString>

// One of the four column groups of TBLmotoK: the side (sales: customers, purchases:
// suppliers) and the basis (closing day or calendar month). The purchase side names
// its receipts "payment" and its sales "buy". The partner is the same side on the
// other basis.
struct MotoKgroup {
    bool salesSide = true;
    bool closingDayBasis = true;

    QString prefix() const;  // "UD", "UM", "SD" or "SM"
    MotoKgroup partner() const { return {salesSide, !closingDayBasis}; }

    QString before() const;        // <G>01before
    QString repairFlag() const;    // <G>02FLGbeforeRepair
    QString repair() const;        // <G>02beforeRepair
    QString received() const;      // <G>03income / <G>03payment
    QString balance() const;       // <G>04zandaka
    QString sold() const;          // <G>05sell / <G>05buy
    QString tax() const;           // <G>06tax
    QString finalBalance() const;  // <G>08finalZANDAKA
    // The eight columns above in that order, joined by commas, each behind `table`.
    QString columnList(const QString& table = QString()) const;
    // The counterparts' flag and closing day on this side: URflag, URlimitDay or SHflag, SHlimitDay.
    QString sideFlag() const;
    QString closingDay() const;
};
