#pragma once

#include <QPointer>

#include "stats/CategoryMonthWindow.h"

class EFstring;
class ListNameSearch;
class PMcatProd2;
class QCheckBox;
class WcalcProdU2;

// 商品別集計(月次): one month's sales, quantity, gross profit and rate per product, of
// every product or the sold ones, of one category or all, under the month's totals. The
// product chosen last is chosen again after every load that lists it; the name search
// steps through the products by name. "印刷" opens the multi-month product table from the
// month the fields name; it closes with this window.
class WcalcProdU : public CategoryMonthWindow {
    Q_OBJECT

public:
    WcalcProdU();
    ~WcalcProdU() override;

    // Opens the window in the application object's slot, or brings the open one forward.
    static WcalcProdU* open();

    // The multi-month window while it is open.
    WcalcProdU2* multiMonth() const;
    int targetProdU_CODE() const { return target_; }
    int searchStartIndex() const;

    QCheckBox* CBdispAllProd;
    PMcatProd2* PMcatProdForChice;
    EFstring* EFsearchWord;
    QPushButton* PBsearch;

protected:
    void showEvent(QShowEvent* event) override;
    Reader reader() const override;
    void LBlist_doneLoadData() override;
    bool printable() const override;
    void printList() override;

private:
    void Event_Open();
    void LBlist_Change();

    ListNameSearch* search_ = nullptr;
    int target_ = 0;
    bool opened_ = false;
};
