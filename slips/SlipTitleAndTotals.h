#pragma once

#include <QString>

#include "data/SlipCodes.h"
#include "slips/SlipRules.h"

class QFrame;
class QLabel;
class QPushButton;
class SlipControlPlacer;

// The title box of a slip window, its band of partner, date and number over the tabs,
// its return button, and where it shows the totals: a goods slip's strip over its lines
// (the goods amount; the tax and the total of a taxed kind; the gross profit where the
// kind shows it), a money slip's total over its lines, and the header's own total
// labels that a kind binds.
class SlipTitleAndTotals {
public:
    SlipTitleAndTotals(SlipControlPlacer& places, SlipKind kind, const QString& heading, bool showsProfit,
                       bool goodsLines, int lineTab);

    QLabel* RoundRectangle1 = nullptr;
    QLabel* titleText = nullptr;
    QPushButton* PBreturn = nullptr;
    QLabel* STcustName = nullptr;
    QLabel* STdate = nullptr;
    QLabel* STdNo = nullptr;
    QLabel* STprodPriceX = nullptr;
    QLabel* STtaxX = nullptr;
    QLabel* STtotalPriceX = nullptr;
    QLabel* STprofitX = nullptr;
    QFrame* SP01 = nullptr;

    // The line tab of a money slip: the total over its line list.
    void placeMoneyTotal();
    QLabel* moneyTotal() const { return moneyTotal_; }
    // The header's labels of the goods amount, the tax, the total and the gross profit
    // (nullptr where the kind shows none).
    void setTotalLabels(QLabel* goods, QLabel* tax, QLabel* total, QLabel* profit);
    // The totals in the labels and the strip; `moneyTail` follows a money slip's total.
    void show(const SlipRules::Totals& t, const QString& moneyTail) const;
    // A new slip's band: no partner, date or number.
    void clearBand() const;

private:
    SlipControlPlacer& places_;
    SlipKind kind_;
    int lineTab_;
    QLabel* totalLabels_[4] = {};
    QLabel* moneyTotal_ = nullptr;
};
