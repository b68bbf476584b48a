#pragma once

#include <QPointer>

#include "controls/ReportWindowFrame.h"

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
    // `firstSort` the caption of the first order (the master's order).
    MultiMonthStatsWindow(const QString& title, const QString& firstSort, ReportWindowFrame* opener);

    ReportWindowFrame* opener() const { return opener_; }
    // The window's own choices of the run about to start (the start month accepted).
    virtual void takeChoices(int firstYM, int months, int sort) = 0;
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
    bool save_ = false;  // Shift was held: the file instead of the print
};
