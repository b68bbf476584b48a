#pragma once

#include <QSet>

#include <memory>
#include <optional>

#include "controls/ReportWindowFrame.h"
#include "lib/QUBRAresultTable.h"
#include "stock/StockListQuery.h"

class EFnumINT;
class EFstring;
class LBheadingSort;
class LedgerChangeWatch;
class LedgerHoldWatch;
class ListNameSearch;
class PMcatProd2;
class PMshitenWithAll;
class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QUBRAlistBox;

// 棚卸一覧表: the stock of one month per product, for one branch or all together,
// narrowed to a product category, with a totals line, a search by product name, the
// print and (with Shift) the Shift_JIS text export, and the product's month-by-month
// ledger on a double-click. The calculation runs on the job runner; print and export
// use what the last calculation was for, and wait while one runs.
class WmotoPlist : public ReportWindowFrame {
    Q_OBJECT

public:
    explicit WmotoPlist(QWidget* parent = nullptr);
    ~WmotoPlist() override;

    // Opens the window in the application object's slot, or brings the open one forward.
    static WmotoPlist* open();

    const QUBRAresultTable& table() const { return table_; }
    const StockListChoice& lastChoice() const { return lastChoice_; }
    LedgerHoldWatch* holdWatch() const { return watch_; }
    int searchStartIndex() const;
    int prodU_CODE() const { return prodU_CODE_; }

    QGroupBox* GB01;
    EFnumINT* EFyear;
    EFnumINT* EFmonth;
    QPushButton* PBbefore;
    QPushButton* PBnext;
    QPushButton* PBexecCalc;
    QCheckBox* CBdispAllProd;
    PMcatProd2* PMcatProdForChice;
    PMshitenWithAll* PMshiten1;
    QUBRAlistBox* LBlist;
    QProgressBar* PW01;
    QPushButton* PBsearch;
    EFstring* EFsearchWord;
    QUBRAlistBox* LBlistTotal;

signals:
    // The list has been filled by a calculation.
    void doneLoadData();

protected:
    void showEvent(QShowEvent* event) override;
    QUBRAjobRunner::Work work() override;
    void loaded(bool ok) override;
    // Another branch, category or the all-products box chosen, or another month typed: the
    // figures of the last calculation would stand under a label that is no longer theirs, so
    // the list and its totals are emptied, as before the first calculation, until the next one.
    void filterChanged() override;
    // Not from figures calculated while a product's ledger was still marked.
    bool printable() const override {
        return table_.rowCount() > 0 && !tablePending_ && markedElsewhere_.isEmpty();
    }
    void printList() override;
    void exportList() override;
    bool hasExport() const override { return true; }

private:
    void Event_Open();
    StockListChoice choice() const;
    // Whether the month and filters of `a` and `b` are the same: a calculation of one stands
    // for the other.
    static bool sameChoice(const StockListChoice& a, const StockListChoice& b);
    void clearFigures();
    // The totals, and the rows not final; `readMarks`: the rows still marked looked up too,
    // besides those known to be stale.
    void LBlist_doneLoadData(bool readMarks = true);
    // The rows of products edited elsewhere without a figure changed, read again in place;
    // false where only a calculation gives the list.
    bool readRowsAgain(const QList<qint32>& codes);
    void LBlist_Change();
    void LBlist_DoubleClick();

    std::shared_ptr<QUBRAresultTable> running_;
    // The products marked when the running calculation began (nullopt: not known).
    std::shared_ptr<std::optional<QSet<qint32>>> runningPending_;
    StockListChoice runningChoice_;
    bool tablePending_ = false;  // calculated while a product's ledger was still marked
    QSet<qint32> tableStale_;    // listed products rebuilt since the calculation began
    // Products marked elsewhere since the calculation ended: not final until their rebuild is told.
    QSet<qint32> markedElsewhere_;
    QUBRAresultTable table_;
    StockListChoice lastChoice_;
    LBheadingSort* sort_ = nullptr;
    ListNameSearch* search_ = nullptr;
    int prodU_CODE_ = 0;
    bool opened_ = false;
    LedgerHoldWatch* watch_ = nullptr;
    LedgerChangeWatch* changes_ = nullptr;
    QSet<qint32> changedWhileRunning_;  // products changed elsewhere during the calculation
    QSet<qint32> keptWhileRunning_;     // and those edited without a figure changed
};
