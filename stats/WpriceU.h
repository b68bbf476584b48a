#pragma once

#include "controls/ReportWindowFrame.h"

class EFcustU;
class EFprod;
class LBpriceByCUST;
class LBpriceByPROD;
class QLabel;
class QTabWidget;

// 得意先別商品別単価一覧: the customers' own selling prices, by customer on one tab and
// by product on the other; Return or a double-click on a price goes to the other tab
// for that price's product or customer. It only reads; its print prints nothing.
class WpriceU : public ReportWindowFrame {
    Q_OBJECT

public:
    explicit WpriceU(QWidget* parent = nullptr);
    ~WpriceU() override;

    // Opens the window in the application object's slot, or brings the open one forward.
    static WpriceU* open();

    void execPrintByCUST(int custU_CODE) { Q_UNUSED(custU_CODE) }
    void execPrintByPROD(int prodU_CODE) { Q_UNUSED(prodU_CODE) }

    QTabWidget* TPmain;
    EFcustU* EFcust;
    LBpriceByCUST* LBlistByCUST;
    EFprod* EFprod1;
    LBpriceByPROD* LBlistByPROD;
    QLabel* STcust;
    QLabel* STcust1;

protected:
    bool printable() const override { return true; }
    void printList() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitNames(QUBRAlistBox* list, int column);
    void TPmain_Change(int value);
    void EFcust_changeCustU_CODE();
    void EFprod1_changeProdU_CODE();
    bool LBlistByCUST_KeyDown(const QString& key);
    bool LBlistByPROD_keyDown(const QString& key);
    void LBlistByCUST_DoubleClick();
    void LBlistByPROD_DoubleClick();
};
