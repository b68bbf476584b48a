#pragma once

#include <QPointer>

#include <memory>

#include "controls/ReportWindowFrame.h"
#include "stats/ProductTable.h"

class QComboBox;
class QLabel;
class WcalcProdU;

// 商品別集計 over several months: from the start month of the monthly product window
// that opened it, with that window's category and all-products choice, 1 to 12 months in
// the order chosen, calculated on the job runner and then printed or, with Shift held as
// the run begins, written to the Desktop. A run takes all its choices once, as it
// begins; the print and the file show what it calculated. It closes with its opener.
class WcalcProdU2 : public ReportWindowFrame {
    Q_OBJECT

public:
    explicit WcalcProdU2(WcalcProdU* opener);
    ~WcalcProdU2() override;

    // The table of the last run that ended.
    const ProductTable& table() const { return table_; }
    // The opener's month as the start month: "2024 年 04 月から ".
    void showStartMonth();

    QLabel* STdate;
    QLabel* StaticText3;
    QComboBox* PMmonthCount;
    QComboBox* PMsortType;

protected:
    QUBRAjobRunner::Work work() override;
    void loaded(bool ok) override;
    bool printable() const override { return true; }
    void printList() override;

private:
    void execSave();
    void execPrint();

    QPointer<WcalcProdU> opener_;
    ProductTable choice_;
    bool save_ = false;  // Shift was held: the file instead of the print
    std::shared_ptr<ProductTable> running_;
    ProductTable table_;
};
