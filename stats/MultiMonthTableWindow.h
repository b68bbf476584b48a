#pragma once

#include <QPointer>

#include <functional>
#include <memory>

#include "controls/ReportWindowFrame.h"
#include "stats/CategoryTable.h"

class QComboBox;
class QLabel;

// The small window of a multi-month table: from the start month of the monthly window
// that opened it, 1 to 12 months in the order chosen, calculated on the job runner and
// then printed or, with Shift held as the run begins, written to the Desktop. A run
// takes the start month, the month count and the order once, as it begins; the print
// and the file show what it calculated. A failed run is told once and prints nothing.
class MultiMonthTableWindow : public ReportWindowFrame {
    Q_OBJECT

public:
    ~MultiMonthTableWindow() override;

    // The table of the last run that ended.
    const CategoryTable& table() const { return table_; }
    // The opener's month as the start month: "2024 年 04 月から ".
    void showStartMonth();

    QLabel* STdate;
    QLabel* StaticText3;
    QComboBox* PMmonthCount;
    QComboBox* PMsortType;

protected:
    struct Inputs {
        int firstYM = 0;
        int months = 1;
        int sort = 0;
        bool showAll = false;
        bool save = false;  // Shift was held: the file instead of the print
    };
    // Calculates on the worker's connection; `out` is the run's own.
    using Calculation = std::function<QUBRAresult(const Inputs&, CategoryTable& out)>;

    MultiMonthTableWindow(const QString& title, const QStringList& sorts, ReportWindowFrame* opener,
                          Calculation calculation);

    // What a run takes from the opener besides its month.
    virtual bool showAll() const { return false; }
    virtual void execSave() = 0;
    virtual void execPrint() = 0;

    QUBRAjobRunner::Work work() override;
    void loaded(bool ok) override;
    bool printable() const override { return true; }
    void printList() override;

    QPointer<ReportWindowFrame> opener_;

private:
    Calculation calculation_;
    Inputs inputs_;
    std::shared_ptr<CategoryTable> running_;
    CategoryTable table_;
};
