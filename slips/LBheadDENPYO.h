#pragma once

#include <QString>
#include <QVariantList>

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRArecordSet.h"

class LBheadingSort;

// The list of the slip list window: one row per slip header of one kind, with the
// running totals that the window's totals line shows. Column 0 holds the slip's
// U_CODE; column 4's tag holds tax, total with tax and gross profit as shown, TAB
// separated, and for estimates and orders column 2's tag "1" for a closed slip, so
// that a row can be taken out of the totals again. Every change of the rows ends
// with dispComplete. The delete is all-or-nothing: the row goes only when the slip
// and its lines were deleted together.
class LBheadDENPYO : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBheadDENPYO(QWidget* parent = nullptr);

    virtual void loadData(int kind, const QString& dateFrom, const QString& dateTo, int custU_CODE,
                          const QString& searchText);
    virtual void dispOneLineForEditOrAdd(int U_CODE);
    virtual void deleteOneLine();

    // The load's statement and its bound values, without filling anything.
    static QUBRArecordSet select(int kind, const QString& dateFrom, const QString& dateTo, int custU_CODE,
                                 const QString& searchText);
    // The cells of one header row as the list shows them (7 texts), from a row of
    // select()'s columns; tags as described in the class comment.
    struct RowTexts {
        QStringList cells;
        QString tagClosed;   // column 2 tag, empty when none
        QString tagAmounts;  // column 4 tag
    };
    static RowTexts rowTexts(const QVector<QVariant>& row, bool localFile, int kind);
    struct Totals {
        double withoutTax = 0, tax = 0, withTax = 0, profit = 0, withoutTaxYet = 0, profitYet = 0;
    };
    // The rows of a load's result, one per slip, and their totals.
    static QVector<RowTexts> makeRows(const QUBRArecordSet& rs, int kind, Totals* totals);

    int RecordCount = 0;
    double TOTALpriceProfit = 0;
    double TOTALpriceTax = 0;
    double TOTALpriceWithoutTax = 0;
    double TOTALpriceWithTax = 0;
    double TOTALpriceProfitYet = 0;
    double TOTALpriceWithoutTaxYet = 0;

signals:
    void dispComplete();

private:
    void Event_Open();
    void writeRow(int row, const RowTexts& texts);
    static void addToTotals(const QVector<QVariant>& row, bool localFile, Totals* totals);
    void takeOutOfTotals(int row);

    int denCat = 0;
    LBheadingSort* sort_;
};
