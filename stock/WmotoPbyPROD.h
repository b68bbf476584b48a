#pragma once

#include "lib/QUBRAwindow.h"

class LBlistMotoPbyPRODwithRepair;
class QLabel;
class QPushButton;

// 棚卸一覧表（月別）: the stock ledger of one product at one branch, month by month,
// with the hand correction of a month's opening stock. Each open window counts as an
// open editor window of the application object until it closes.
class WmotoPbyPROD : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WmotoPbyPROD(QWidget* parent = nullptr);

    // Shows the window for the product and branch and loads their months.
    void start(qint32 prodU_CODE, qint32 shitenU_CODE);

    QLabel* STtitleText;
    QLabel* STprodInfo;
    QPushButton* PBreturn;
    LBlistMotoPbyPRODwithRepair* LBlist;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool counted_ = false;
};
