#pragma once

#include <QString>

// The number texts of the slip lists: whole amounts with digit groups, two-decimal
// values, and the cell form that pads either to a fixed width so the lists line up.
// Display only: the values are rounded half away from zero for the text.
class SlipCellText {
public:
    // "###,###,##0;-###,###,##0"
    static QString amount(double value);
    // "###,###,##0.00;-###,###,##0.00"
    static QString decimals(double value);
    // Filled on the left with half-width blanks to `width`; a longer text stays whole.
    static QString padded(const QString& text, int width);
    // A whole value as amount() in 12 characters, any other as decimals() in 15.
    static QString cell(double value);
    // A value read back from a cell: leading blanks and digit commas ignored.
    static double readBack(const QString& text);
};
