#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "lib/QUBRArecordSet.h"
#include "masters/LBlookupList.h"

// The list of the product look-up dialog: every product whose search key contains the
// search form of a text, with its list price, the price a given customer pays and the
// purchase price. loadData hands back the code of a single match (list untouched) or
// fills the list and answers 0. Column 0 holds each row's U_CODE, hidden.
class LBprodSearch : public LBlookupList {
    Q_OBJECT

public:
    explicit LBprodSearch(QWidget* parent = nullptr);

    int loadData(const QString& searchText, int custU_CODE);

    // The look-up's rows: U_CODE, name, Uprice1, Uprice2, Sprice, FLGretire and, for a
    // customer with own unit prices (pattern 0), the newest own price of the product
    // (null: none). Also reads the customer's price pattern and rate.
    static QUBRArecordSet select(const QString& searchText, int custU_CODE, int* pricePattern,
                                 double* priceRatio, bool* customerFound);
    // The cell texts of the list's rows for the look-up's result.
    static QVector<QStringList> makeRows(const QUBRArecordSet& rs, int pricePattern, double priceRatio,
                                         bool customerFound);
    // An amount as the list shows it: separators, the given decimals suffix, padded to 15.
    static QString priceText(double value, bool twoDecimals);

private:
    void LBprodSearch_Open();
};
