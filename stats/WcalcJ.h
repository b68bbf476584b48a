#pragma once

#include <memory>

#include "controls/ReportWindowFrame.h"
#include "lib/QUBRAresultTable.h"

class LBcalcJmeisai;
class LBqueryList;
class QCheckBox;
class QProgressBar;

// 受注収支一覧表: every open or recent order received beside the sales and purchases
// booked against it, the profit they realise and its rate; the lines of the chosen
// order below, each opening its slip. The list is computed once, on the job runner, when
// the window opens; closing the window stops it.
class WcalcJ : public ReportWindowFrame {
    Q_OBJECT

public:
    explicit WcalcJ(QWidget* parent = nullptr);
    ~WcalcJ() override;

    // Opens the window in the application object's slot, or brings the open one forward
    // unchanged.
    static WcalcJ* open();

    QCheckBox* CBprintType = nullptr;
    QProgressBar* PW01 = nullptr;
    LBqueryList* LBlist = nullptr;
    LBcalcJmeisai* LBmeisaiU = nullptr;
    LBcalcJmeisai* LBmeisaiS = nullptr;

protected:
    QUBRAjobRunner::Work work() override;
    void loaded(bool ok) override;
    bool printable() const override;
    void printList() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LBlist_Change();
    void openSlip(LBcalcJmeisai* list, int kind);
    void resizeWindow();

    std::shared_ptr<QUBRAresultTable> running_;
    bool opened_ = false;
};
