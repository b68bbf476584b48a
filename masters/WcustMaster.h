#pragma once

#include "lib/QUBRAwindow.h"

class EFstring;
class LBcustMaster;
class QLabel;
class QPushButton;

// The customer and supplier list: search, record counter, new and open in the editor
// (WcustMasterEdit), delete of a customer no slip names (CustStore), and the address
// export CUSTADD.CSV on the Desktop (CustAddressExport). One at most, kept in
// TALVEX.WINcustMaster; closing it enables the main window's customer button again.
class WcustMaster : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WcustMaster(QWidget* parent = nullptr);

    LBcustMaster* LBlist = nullptr;
    EFstring* EFsearchWord = nullptr;
    QPushButton* PBreturn = nullptr;
    QPushButton* PBadd = nullptr;
    QPushButton* PBdelete = nullptr;
    QPushButton* PBexport = nullptr;
    QLabel* titleText = nullptr;
    QLabel* STrecordCount = nullptr;

    void Event_Open();

public slots:
    void PBreturn_Action();
    void PBadd_Action();
    void PBdelete_Action();
    void PBexport_Action();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Event_Activate();
    void LBlist_Change();
    void LBlist_addRowComplete();
    void openEditor();
    void resizeWindow();
};
