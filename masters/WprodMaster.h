#pragma once

#include "lib/QUBRAwindow.h"

class EFstring;
class LBprodMaster;
class QLabel;
class QPushButton;

// The product master's list window: every product, or those of a search word, with the
// count shown against all products; opens editors on a product or a new one, deletes a
// product no counted slip line uses, and copies one. One lives in the application
// object's slot WINprodMaster; open() makes or brings it forward.
class WprodMaster : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WprodMaster(QWidget* parent = nullptr);
    static WprodMaster* open();

    LBprodMaster* LBlist;
    EFstring* EFsearchWord;
    QPushButton* PBreturn;
    QPushButton* PBadd;
    QPushButton* PBdelete;
    QPushButton* PBdupData;
    QLabel* STrecordCount;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LBlist_Change();
    void LBlist_DoubleClick();
    void LBlist_addRowComplete();
    void PBadd_Action();
    void PBdelete_Action();
    void PBdupData_Action();
    void resizeWindow();
    int selectedCode() const;
};
