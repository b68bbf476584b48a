#pragma once

#include "masters/WmasterFrame.h"

class EFstring;
class LBcatProdMaster;
class LBshitenMaster;
class LBstaffMaster;
class PMshiten;
class QPushButton;

// The general masters window "一般マスタ": branches and the staff of a chosen branch
// on the first page, product categories on the second. A name typed into a field is
// added as a new row with the next free number (MSTinsertNumbered), exactly as
// typed; existing rows are edited in their lists. Nothing is deleted and nothing
// waits for the window to close. Closing enables the main window's button again.
class WnormalMasters : public WmasterFrame {
    Q_OBJECT

public:
    explicit WnormalMasters(QWidget* parent = nullptr);

    EFstring* EFshiten() const { return EFshiten_; }
    QPushButton* PBaddShiten() const { return PBaddShiten_; }
    LBshitenMaster* LBshiten() const { return LBshiten_; }
    PMshiten* PMshiten1() const { return PMshiten1_; }
    EFstring* EFstaff() const { return EFstaff_; }
    QPushButton* PBaddStaff() const { return PBaddStaff_; }
    LBstaffMaster* LBstaff() const { return LBstaff_; }
    EFstring* EFcatProd() const { return EFcatProd_; }
    QPushButton* PBaddCatProd() const { return PBaddCatProd_; }
    LBcatProdMaster* LBcatProd() const { return LBcatProd_; }

    void PBaddShiten_Action();
    void PBaddStaff_Action();
    void PBaddCatProd_Action();

protected:
    void Event_Open();
    void closeEvent(QCloseEvent* event) override;

private:
    void TPmainArea_Change();
    void PMshiten1_Change();
    // After an add: the field emptied and focused, unless the add failed.
    void added(bool done, EFstring* field);

    EFstring* EFshiten_;
    QPushButton* PBaddShiten_;
    LBshitenMaster* LBshiten_;
    PMshiten* PMshiten1_;
    EFstring* EFstaff_;
    QPushButton* PBaddStaff_;
    LBstaffMaster* LBstaff_;
    EFstring* EFcatProd_;
    QPushButton* PBaddCatProd_;
    LBcatProdMaster* LBcatProd_;
};
