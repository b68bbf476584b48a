#pragma once

#include "lib/QUBRAwindow.h"

class LBlistMotoPbyPRODwithRepair;
class LedgerHoldWatch;
class QLabel;
class QPushButton;

// 棚卸一覧表（月別）: the stock ledger of one product at one branch, month by month,
// with the hand correction of a month's opening stock. Each open window counts as an
// open editor window of the application object until it closes. While the product's
// ledger is still being rebuilt the list says so in place of the months, and shows them
// once they are whole.
class WmotoPbyPROD : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WmotoPbyPROD(QWidget* parent = nullptr);

    // Shows the window for the product and branch and loads their months.
    void start(qint32 prodU_CODE, qint32 shitenU_CODE);
    LedgerHoldWatch* holdWatch() const { return watch_; }

    QLabel* STtitleText;
    QLabel* STprodInfo;
    QPushButton* PBreturn;
    LBlistMotoPbyPRODwithRepair* LBlist;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMonths();

    LedgerHoldWatch* watch_ = nullptr;
    qint32 prodU_CODE_ = 0, shitenU_CODE_ = 0;
    bool counted_ = false;
};
