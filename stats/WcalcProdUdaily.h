#pragma once

#include <memory>

#include "stats/DailySales.h"
#include "stats/MonthStatsWindow.h"

class EFstring;
class ListNameSearch;
class PMcatProd2;
class QCheckBox;
class QScrollBar;
class QUBRAlistBox;

// 商品別集計(日次): one month's sales per product and day as amount, gross profit and
// quantity, with the month's totals and the total rows. The table is one list shown in
// three views that scroll together under one scroll bar: the names on the left, the
// days in the middle, the month's totals on the right. The month is read on the job
// runner; the print and the search read the table the last run left.
class WcalcProdUdaily : public MonthStatsWindow {
    Q_OBJECT

public:
    WcalcProdUdaily();
    ~WcalcProdUdaily() override;

    // Opens the window in the application object's slot, or brings the open one forward.
    static WcalcProdUdaily* open();

    // The scroll bar's maximum for `rows` rows in a list `height` high of rows
    // `rowHeight` high under a heading and above a scroll bar; below 0 when all fit.
    static int calcSBmax(int rows, int height, int rowHeight);
    // A requested top row held to the maximum, then to 0.
    static int clampTop(int row, int maximum);

    // The table of the last run.
    const DailySales::Table& table() const { return *table_; }
    // Shows a month in the body list (and so in the head and foot, which show its rows):
    // the table's rows, written as they are shown, and its day headings, no row selected,
    // scrolled to the first day.
    static void showTable(QUBRAlistBox* body, std::shared_ptr<const DailySales::Table> table);

    QCheckBox* CBdispAllProd;
    PMcatProd2* PMcatProdForChice;
    QUBRAlistBox* LBlistHEAD;
    QUBRAlistBox* LBlistBODY;
    QUBRAlistBox* LBlistFOOT;
    QScrollBar* SB01;
    EFstring* EFsearchWord;
    QPushButton* PBsearch;
    ListNameSearch* search;

protected:
    QUBRAjobRunner::Work work() override;
    void loaded(bool ok) override;
    bool printable() const override;
    void printList() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Event_Open();
    void showRows();
    void setViewsVisible(bool on);
    void syncScroolListBox(int row);
    int calcSBmax() const;
    void listChanged(QUBRAlistBox* list);
    void resizeWindow();

    std::shared_ptr<const DailySales::Table> table_;
    std::shared_ptr<DailySales::Table> running_;
    bool opened_ = false;
    int headWidth_ = 240;  // the head list's, its category column as wide as the names need
    int footWidth_ = 100;  // the foot list's, as wide as the month's figures need
};
