#pragma once

#include <QString>

#include "data/MSThead.h"
#include "controls/EFcodeSearch.h"

// The order number field of the sales and purchase line editors. A search word and
// Return or Enter open the order-received look-up; the chosen order then shows as
// "(customer)subject memo" on white with its code in jyuchuU_CODE, and
// changeJyuchuU_CODE tells the window. Emptying the field arms the search again (light
// yellow). The window's key handler (EFbase::setKeyDownHandler) receives keyDown for
// every other key, for Return or Enter once an order is set, and after a pick unless
// FLGneedWait.
class EFjyuchu : public EFcodeSearch {
    Q_OBJECT

public:
    explicit EFjyuchu(QWidget* parent = nullptr);

    int jyuchuU_CODE = 0;

    // Shows the order (TBLhead row) of the code; a code that reads no row clears the field.
    virtual void setJyuchuData(int code);

    // How an order shows in the field.
    static QString shownText(const QString& cust1Name, const QString& kenmei, const QString& memo);

signals:
    void changeJyuchuU_CODE();

protected:
    int runSearch(const QString& searchStr) override;
    bool readShown(int code, QString* shown) override;
    void setCode(int code) override { jyuchuU_CODE = code; }
    void codeChanged() override { emit changeJyuchuU_CODE(); }

private:
    MSThead MSThead_;
};
