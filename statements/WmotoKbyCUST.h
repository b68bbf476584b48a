#pragma once

#include "lib/QUBRAwindow.h"

class LBlistMotoKbyCUSTwithRepair;
class LedgerHoldWatch;
class QLabel;
class QPushButton;
class QTimer;

// 請求台帳一覧表(月別) and its three sisters: one counterpart's accounts ledger month by
// month in one column group, with the correction of a month's carried-over balance.
// Like the month lists, the months are read again as the ledger passes rebuild the
// counterpart, and every five minutes. Any number may be open; each counts as an open
// editor window until it closes. While the counterpart's ledger is still being rebuilt
// the list says so in place of the months, and shows them once they are whole.
class WmotoKbyCUST : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WmotoKbyCUST(QWidget* parent = nullptr);

    void start(qint32 custU_CODE, bool salesSide, bool closingDayBasis);
    LedgerHoldWatch* holdWatch() const { return watch_; }

    QLabel* STtitleText;
    QLabel* STcustInfo;
    QPushButton* PBreturn;
    LBlistMotoKbyCUSTwithRepair* LBlist;
    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The months read again, as loaded or where the user left them.
    void showMonths(bool keepPlace);

    LedgerHoldWatch* watch_ = nullptr;
    bool salesSide_ = false, closingDayBasis_ = false;
    bool counted_ = false;
    qint32 custU_CODE_ = 0;
};
