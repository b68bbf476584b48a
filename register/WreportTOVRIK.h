#pragma once

#include <QPointer>

#include <array>
#include <memory>

#include "controls/ReportWindowFrame.h"
#include "lib/QUBRAresultTable.h"
#include "register/RegisterPeriodCalc.h"
#include "register/RegisterReportPeriod.h"

class EFnumINT;
class LBlistOUTprodForPOS;
class LBreportTOVRIK;
class PMstaffForPOSreport;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QUBRAlistBox;

// 集計: the register's takings over a period given to the minute, for every staff member
// or one: totals per report category and money column with the cash check, the lines
// behind them, the products sold, the money categories whose takings are spread, and a
// one-page print of the totals. Opened modally by a register's 集計 button; the run goes
// on the job runner and a close meanwhile leaves it to end on its own.
class WreportTOVRIK : public ReportWindowFrame {
    Q_OBJECT

public:
    explicit WreportTOVRIK(QWidget* parent = nullptr);
    ~WreportTOVRIK() override;

    // What a register's 集計 button does: the report over the register, modally; the
    // register takes the focus back when it returns.
    static void runFor(QWidget* registerWindow);
    // Whether the registers' 集計 buttons show: the build's configuration says so at start-up.
    static bool& offered();
    // The open report, none when there is none.
    static WreportTOVRIK* current();

    RegisterReportPeriod periodFields() const;
    const RegisterPeriodCalc::Result& result() const { return result_; }
    int beforeErrorIndexMEISAI = -1;

    QGroupBox* GBdayPanel;
    std::array<EFnumINT*, 5> EFstart{};  // year, month, day, hour, minute
    std::array<EFnumINT*, 5> EFend{};
    EFnumINT *&EFstartDateY = EFstart[0], *&EFendTimeM = EFend[4];
    QPushButton* PBbeforeDay;
    QPushButton* PBnextDay;
    QPushButton* PBexecCalc;
    QPushButton* PBclose;
    QProgressBar* PW01;
    PMstaffForPOSreport* PMstaffForCalc;
    LBreportTOVRIK* LBcalc;
    QTabWidget* TabPanel1;
    QUBRAlistBox* LBlistMeisai;
    LBlistOUTprodForPOS* LBlistOUTprod;
    std::array<QCheckBox*, 4> CBproDiv{};

protected:
    QUBRAjobRunner::Work work() override;
    void loaded(bool ok) override;
    bool printable() const override { return true; }
    void showEvent(QShowEvent* event) override;
    void printList() override;

private:
    struct Run;
    void Event_Open();
    void checkBottunEnable();
    void step(int days);
    bool fieldKey(int index, const QString& key);
    void LBlistMeisai_Change();
    void LBlistMeisai_DoubleClick();
    void CBproDiv_Action(int n);
    void showDetails();
    RegisterPeriodCalc::Settings calcSettings() const;

    std::shared_ptr<Run> running_;
    RegisterPeriodCalc::Result result_;
    QUBRAresultTable sold_;
};
