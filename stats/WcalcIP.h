#pragma once

#include <memory>

#include "stats/MonthStatsWindow.h"
#include "lib/QUBRAresultTable.h"

class EFnumINT;
class LBcalcIPmeisai;
class LBqueryList;
class QProgressBar;
class QPushButton;
class QUBRAlistBox;

// 入出金一覧: one month's receipts and payments per money category with their totals,
// the receipt and payment lines of the chosen category below, each opening its slip on
// a double-click, and the month's print. The sums run on the job runner; the lines are
// those of the month the sums were computed for, and the print prints the month in the
// fields.
class WcalcIP : public MonthStatsWindow {
    Q_OBJECT

public:
    explicit WcalcIP(QWidget* parent = nullptr);
    ~WcalcIP() override;

    // Opens the window in the application object's slot and computes the working month,
    // or brings the open one forward unchanged.
    static WcalcIP* open();
    void start();

    // The month the category list shows; 0 before the first run.
    int computedYM() const { return computedYM_; }

    LBqueryList* LBlist;
    QUBRAlistBox* LBlistTotal;
    LBcalcIPmeisai* LBmeisaiI = nullptr;
    LBcalcIPmeisai* LBmeisaiP = nullptr;

protected:
    QUBRAjobRunner::Work work() override;
    void loaded(bool ok) override;
    bool printable() const override { return period().valid; }
    void printList() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LBlist_Change();
    void fitLines();
    bool LBlist_KeyDown(const QString& key);
    void openSlip(LBcalcIPmeisai* list, int kind);
    void showTotals(const QString& receipts, const QString& payments);

    std::shared_ptr<QUBRAresultTable> running_;
    int runningYM_ = 0;
    int computedYM_ = 0;
};
