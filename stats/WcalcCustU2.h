#pragma once

#include <QStringList>

#include "stats/CategoryTable.h"
#include "stats/MultiMonthStatsWindow.h"

class WcalcCustU;

// 得意先別集計 over several months: the multi-month customer table from the start month of
// the monthly customer window that opened it, every customer or (its "全顧客表示" off as
// the run begins) those with figures. It closes with its opener.
class WcalcCustU2 : public MultiMonthStatsTable<CategoryTable> {
    Q_OBJECT

public:
    explicit WcalcCustU2(WcalcCustU* opener);
    ~WcalcCustU2() override;

    // "得意先別売上データ2024-04-01.txt"
    static QString fileName(const CategoryTable& table);
    static QStringList fileLines(const CategoryTable& table);

protected:
    QUBRAjobRunner::Work work() override;
    void takeChoices() override;
    void execSave() override;
    void printTable() override;

private:
    QPointer<WcalcCustU> monthly_;
    bool showAll_ = false;
};
