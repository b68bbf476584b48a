#pragma once

#include "lib/QUBRAwindow.h"

class LBprodMasterRKTN;
class QLabel;
class QPushButton;

// 楽天データ編集: the HDMR edition's marketplace data. Opening checks the product data
// (faults are listed and the window closes again, nothing changed), prepares the
// marketplace columns and lists the products with an item number, whose category
// overrides the list keeps. "データ" rebuilds every item's display categories from the
// list and writes the upload files on the Desktop. At most one is open, in the application object's slot.
class WprodMasterRKTN : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WprodMasterRKTN(QWidget* parent = nullptr);

    // The open window brought forward, or a new one opened; nullptr when the check
    // found faults and closed it.
    static WprodMasterRKTN* open();

    QPushButton* PBreturn = nullptr;
    QPushButton* PBmakeAllData = nullptr;
    QLabel* titleText = nullptr;
    QLabel* StaticText1 = nullptr;
    LBprodMasterRKTN* LBlist = nullptr;

    void PBreturn_Action();
    void PBmakeAllData_Action();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The open sequence: false when the check found faults (the window is closed then).
    bool Event_Open();
    bool HDMRcheckErrorRAKUTEN();
    bool HDMRrepairDataRKTN();
    void HDMRputDataRAKUTEN();
    void resizeWindow();
};
