#pragma once

#include <QString>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAlistBox.h"

class LBheadingSort;

// The list of the slip list window: one row per slip header of one kind
// (SlipListQuery), with the totals that the window's totals line shows, worked out
// from the rows' values. Column 0 holds the slip's U_CODE; column 4's tag holds tax,
// total with tax and gross profit as shown, TAB separated, and for estimates and
// orders column 2's tag "1" for a closed slip. Every change of the rows ends with
// dispComplete. The delete is all-or-nothing: the row goes only when the slip and
// its lines were deleted together.
class LBheadDENPYO : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBheadDENPYO(QWidget* parent = nullptr);

    virtual void loadData(int kind, const QString& dateFrom, const QString& dateTo, int custU_CODE,
                          const QString& searchText);
    virtual void dispOneLineForEditOrAdd(int U_CODE);
    virtual void deleteOneLine();

    int RecordCount = 0;
    QUBRAcurrency TOTALpriceProfit;
    QUBRAcurrency TOTALpriceTax;
    QUBRAcurrency TOTALpriceWithoutTax;
    QUBRAcurrency TOTALpriceWithTax;
    QUBRAcurrency TOTALpriceProfitYet;
    QUBRAcurrency TOTALpriceWithoutTaxYet;

signals:
    void dispComplete();

private:
    void takeTotals();
    int rowOf(int U_CODE) const;

    int denCat = 0;
    LBheadingSort* sort_;
};
