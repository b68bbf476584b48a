#pragma once

#include "lib/QUBRAwindow.h"

class EFnumINT;
class EFprod;
class EFstring;
class LBsryConditionList;
class LBsryProcessName;
class PMsryCondition;
class QPushButton;
class QTabWidget;

// The SRY edition's price definition (価格定義マスタ), one window: per product its
// conditions of the three groups and its processes, each tied to one condition per group.
// The writes and their checks are SryPriceMasterStore's.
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
    QPushButton* PBreturn() const { return PBreturn_; }

    // The handlers the controls run.
    void EFprod1_changeProdU_CODE();
    void addDataCondition();
    void addDataProcess();
    void LBlist1_DoubleClick();
    void LBlist2_DoubleClick();
    bool LBlist1_KeyDown(const QString& key);
    bool LBlist2_KeyDown(const QString& key);

private:
    qint32 product() const;
    void setButtunCondition();
    void setButtunProcess();
    void clearEditFieldCondition();
    void clearEditFieldProcess();
    // The process page's popups for the product, first condition of each group, and its list.
    void resetCondition();
    void loadProcesses();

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
    QPushButton* PBreturn_ = nullptr;
};
