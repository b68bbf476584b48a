#pragma once

#include <QString>

// How a stocktake check sheet's counted quantity and its mark change, apart from the
// window: a scanned product adds one piece to its count and is marked while the count
// differs from the computed stock; a typed count is marked whenever it is not blank.
class StocktakeCount {
public:
    // The mark of a counted quantity that differs from the books.
    static QString mark();
    // The count after one more piece: a blank count is 0, grouping commas are ignored;
    // written "###,###,##0;-###,###,##0;0".
    static QString added(const QString& counted);
    // After a scan: the mark while the count is not blank and differs from the stock; none
    // while the stock is not known yet (its ledger is being rebuilt).
    static QString scanMark(const QString& counted, const QString& stock);
    // Once the stock of a row is calculated again: a mark set stays, an unmarked count is
    // compared with the stock now.
    static QString stockKnownMark(const QString& counted, const QString& mark, const QString& stock);
    // After typing: the mark for any entry that is not blank (spaces of either width
    // count as blank), whatever it says.
    static QString typedMark(const QString& counted);

private:
    static double number(const QString& text);
};
