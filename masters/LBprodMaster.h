#pragma once

#include <QString>
#include <QStringList>

#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSTprod.h"
#include "lib/QUBRArecordSet.h"
#include "masters/LBmasterList.h"

// The list of the product master window: every product, or those whose search key
// holds a search word, with category, numbers, name, three prices and supplier, in
// category order. Column 0 holds the U_CODE, hidden. addRowComplete follows every load.
class LBprodMaster : public LBmasterList {
    Q_OBJECT

public:
    explicit LBprodMaster(QWidget* parent = nullptr);

    virtual void loadData(const QString& searchText);
    // Shows one product again: in a new last row with append, otherwise in its row
    // (a new last row when no row shows it). Nothing changes when it is not found.
    virtual void dispOneLineForEditOrAdd(int code, bool append);

    // An amount as the list shows it: "###,###,##0.00" right-aligned in 15 characters.
    static QString priceText(double value);
    // The mark before a retired product's name.
    static QString retiredMark();
    static QUBRArecordSet select(const QString& searchText);
    static QStringList rowTexts(const QUBRArecordSet& rs, int at);

private:
    void LBprodMaster_Open();
    void getTotalDataCount();
    void alignRow(int row) override;

    MSTprod MSTprod_;
    MSTcatProd MSTcatProd_;
    MSTcust MSTcust_;
};
