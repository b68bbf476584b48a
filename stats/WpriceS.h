#pragma once

#include "controls/ReportWindowFrame.h"

class EFcustS;
class LBpriceSbyCUST;
class QLabel;
class QProgressBar;

// 仕入先別商品別単価一覧: the latest purchase price of every product a chosen supplier
// sells, with a thin bar that follows the list's filling. It only reads.
class WpriceS : public ReportWindowFrame {
    Q_OBJECT

public:
    explicit WpriceS(QWidget* parent = nullptr);
    ~WpriceS() override;

    // Opens the window in the application object's slot, or brings the open one forward.
    static WpriceS* open();

    EFcustS* EFcust;
    LBpriceSbyCUST* LBlist;
    QLabel* STcust;
    QProgressBar* PGB01;

private:
    void EFcust_changeCustU_CODE();
    bool LBlist_KeyDown(const QString& key);
    void LBlist_addRowDone();
    void LBlist_addRowComplete();
};
