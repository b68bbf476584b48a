#pragma once

#include <QPointer>

#include <memory>

#include "controls/ReportWindowFrame.h"
#include "lib/QUBRAdb.h"

class QComboBox;
class QLabel;

// The small window of a multi-month statistics table: from the start month of the
// monthly window that opened it, 1 to 12 months in the order chosen, calculated on the
// job runner and then printed or, with Shift held as the run begins, written to the
// Desktop. A run takes its choices once, as it begins; the print and the file show what
// it calculated. The window hides while it prints and closes with its opener.
class MultiMonthStatsWindow : public ReportWindowFrame {
    Q_OBJECT

public:
    // The opener's month as the start month: "2024 年 04 月から ".
    void showStartMonth();

    QLabel* STdate;
    QLabel* StaticText3;
    QComboBox* PMmonthCount;
    QComboBox* PMsortType;

protected:
    // `firstSort` the caption of the first order (the master's order); without `byCount`
    // no order by quantity.
    MultiMonthStatsWindow(const QString& title, const QString& firstSort, ReportWindowFrame* opener,
                          bool byCount = true);

    ReportWindowFrame* opener() const { return opener_; }
    // The start month (year × 100 + month), month count and order of the run about to
    // start or last started.
    struct Choice {
        int firstYM = 0;
        int months = 1;
        int sort = 0;
    };
    const Choice& choice() const { return choice_; }
    // The window's own choices of the run about to start (the start month accepted).
    virtual void takeChoices() {}
    // After a run that ended well: its table kept, then written or printed.
    virtual void keepResult() = 0;
    virtual void execSave() = 0;
    virtual void printTable() = 0;

    bool printable() const override { return true; }
    void printList() override;
    void loaded(bool ok) override;

private:
    void execPrint();

    QPointer<ReportWindowFrame> opener_;
    Choice choice_;
    bool save_ = false;  // Shift was held: the file instead of the print
};

// A multi-month window whose run makes a `Table`: the run's own while it runs on the
// worker's connection, kept when the run ends well.
template <class Table>
class MultiMonthStatsTable : public MultiMonthStatsWindow {
public:
    // The table of the last run that ended.
    const Table& table() const { return table_; }

protected:
    using MultiMonthStatsWindow::MultiMonthStatsWindow;

    // The work of a run: `calculate` fills the run's table. A failure is told once, on
    // the window's thread, after the rollback.
    template <class Calculate>
    QUBRAjobRunner::Work tableWork(Calculate calculate) {
        auto result = std::make_shared<Table>();
        running_ = result;
        return [result, calculate = std::move(calculate)](QUBRAjobContext&) {
            QUBRAsilenceErrors quiet;
            return calculate(*result);
        };
    }
    void keepResult() override {
        const std::shared_ptr<Table> result = std::move(running_);
        table_ = *result;
    }

private:
    std::shared_ptr<Table> running_;
    Table table_;
};
