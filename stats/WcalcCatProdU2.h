#pragma once

#include <memory>

#include "stats/CategoryTable.h"
#include "stats/MultiMonthStatsWindow.h"

class WcalcCatProdU;

// 商品分類別集計 over several months: the categories' table from the start month of the
// monthly category window that opened it.
class WcalcCatProdU2 : public MultiMonthStatsWindow {
    Q_OBJECT

public:
    explicit WcalcCatProdU2(WcalcCatProdU* opener);
    ~WcalcCatProdU2() override;

    // The table of the last run that ended.
    const CategoryTable& table() const { return table_; }

protected:
    QUBRAjobRunner::Work work() override;
    void takeChoices(int firstYM, int months, int sort) override;
    void keepResult() override;
    void execSave() override;
    void printTable() override;

private:
    struct Inputs {
        int firstYM = 0;
        int months = 1;
        int sort = 0;
    };
    Inputs inputs_;
    std::shared_ptr<CategoryTable> running_;
    CategoryTable table_;
};
