#pragma once

#include <QPointer>

#include <memory>

#include "controls/ReportWindowFrame.h"
#include "stats/CategoryTable.h"

class QComboBox;
class QLabel;
class WcalcCustU;

// 得意先別集計 over several months: from the start month of the monthly customer window
// that opened it, 1 to 12 months in the order chosen, every customer or (its
// "全顧客表示" off) those with figures, calculated on the job runner and then printed or,
// with Shift held as the run begins, written to the Desktop. A run takes its inputs
// once, as it begins; the print and the file show what it calculated. It closes with
// its opener.
class WcalcCustU2 : public ReportWindowFrame {
    Q_OBJECT

public:
    explicit WcalcCustU2(WcalcCustU* opener);
    ~WcalcCustU2() override;

    // The table of the last run that ended.
    const CategoryTable& table() const { return table_; }
    // The opener's month as the start month: "2024 年 04 月から ".
    void showStartMonth();

    // "得意先別売上データ2024-04-01.txt"
    static QString fileName(const CategoryTable& table);
    static QStringList fileLines(const CategoryTable& table);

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
    struct Inputs {
        int firstYM = 0;
        int months = 1;
        int sort = 0;
        bool showAll = false;
        bool save = false;  // Shift was held: the file instead of the print
    };
    void execSave();
    void execPrint();

    QPointer<WcalcCustU> opener_;
    Inputs inputs_;
    std::shared_ptr<CategoryTable> running_;
    CategoryTable table_;
};
