#pragma once

#include "lib/QUBRAwindow.h"

class EFnumINT;
class EFprod;
class EFstring;
class LBsryConditionList;
class LBsryPrice;
class LBsryPriceAll;
class LBsryProcessName;
class PMsryCondition;
class QPushButton;
class QTabWidget;

// The SRY edition's price definition (価格定義マスタ), one window: per product its
// conditions of the three groups, its processes, each tied to one condition per group, and
// their unit prices by blade diameter; and the list of every price of every product. The
// writes and their checks are SryPriceMasterStore's.
class WsryPrice : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WsryPrice(QWidget* parent = nullptr);
    // The one window, brought forward or opened.
    static WsryPrice* open();

    // The stored condition or process the fields hold; 0 for a new entry.
    qint32 selectedU_CODEcondition = 0;
    qint32 selectedU_CODEprocess = 0;

    EFprod* EFprod1() const { return EFprod1_; }
    QTabWidget* TPmain() const { return TPmain_; }
    EFnumINT* EFconditionNo() const { return EFconditionNo_; }
    EFnumINT* EFnoInCondition() const { return EFnoInCondition_; }
    EFstring* EFconditionName() const { return EFconditionName_; }
    QPushButton* PBregistCondition() const { return PBregistCondition_; }
    LBsryConditionList* LBlist1() const { return LBlist1_; }
    ::PMsryCondition* PMsryConditionOf(int group) const { return PMsryCondition_[group - 1]; }
    EFnumINT* EFprocessNo() const { return EFprocessNo_; }
    EFstring* EFprocessName() const { return EFprocessName_; }
    QPushButton* PBregistProcess() const { return PBregistProcess_; }
    LBsryProcessName* LBlist2() const { return LBlist2_; }
    ::PMsryCondition* PMsryConditionForPrice(int group) const { return PMsryConditionForPrice_[group - 1]; }
    QPushButton* PBaddRowPrice() const { return PBaddRowPrice_; }
    LBsryPrice* LBlist3() const { return LBlist3_; }
    LBsryPriceAll* LBlist4() const { return LBlist4_; }
    QPushButton* PBreturn() const { return PBreturn_; }

    // The handlers the controls run.
    void EFprod1_changeProdU_CODE();
    void addDataCondition();
    void addDataProcess();
    void LBlist1_DoubleClick();
    void LBlist2_DoubleClick();
    bool LBlist1_KeyDown(const QString& key);
    bool LBlist2_KeyDown(const QString& key);
    void PBaddRowPrice_Action();
    void TPmain_Change(int page);

private:
    qint32 product() const;
    void setButtunCondition();
    void setButtunProcess();
    void clearEditFieldCondition();
    void clearEditFieldProcess();
    // The process page's popups for the product, first condition of each group, and its list.
    void resetCondition();
    void loadProcesses();
    // The unit prices of the product under the price page's conditions; the grid and
    // 行追加 are usable only where the conditions have a process.
    void dispPrice();

    EFprod* EFprod1_ = nullptr;
    QTabWidget* TPmain_ = nullptr;
    EFnumINT* EFconditionNo_ = nullptr;
    EFnumINT* EFnoInCondition_ = nullptr;
    EFstring* EFconditionName_ = nullptr;
    QPushButton* PBregistCondition_ = nullptr;
    LBsryConditionList* LBlist1_ = nullptr;
    ::PMsryCondition* PMsryCondition_[3] = {};
    EFnumINT* EFprocessNo_ = nullptr;
    EFstring* EFprocessName_ = nullptr;
    QPushButton* PBregistProcess_ = nullptr;
    LBsryProcessName* LBlist2_ = nullptr;
    ::PMsryCondition* PMsryConditionForPrice_[3] = {};
    QPushButton* PBaddRowPrice_ = nullptr;
    LBsryPrice* LBlist3_ = nullptr;
    LBsryPriceAll* LBlist4_ = nullptr;
    QPushButton* PBreturn_ = nullptr;
};
