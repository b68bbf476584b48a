#pragma once

#include <QString>

#include "masters/LBmasterList.h"

// The list of the customer master window (CustListQuery): every partner of TBLcust,
// or those whose search key holds a search word, with name, address, telephone and
// the sales and purchase terms ("20/翌/10"). Column 0 holds the U_CODE, hidden.
// addRowComplete follows every load and every one-row refresh that found its partner.
class LBcustMaster : public LBmasterList {
    Q_OBJECT

public:
    explicit LBcustMaster(QWidget* parent = nullptr);

    void loadData(const QString& searchText) override;
    virtual void dispOneLineForEditOrAdd(int code);

    // The term text of one side: closing day, month offset, day.
    static QString makeLimitString(int limitDay, int month, int day);

private:
    void getTotalDataCount();
};
