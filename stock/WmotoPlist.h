#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

#include "stock/StockListQuery.h"
#include "lib/QUBRAresultTable.h"
#include "lib/QUBRAwindow.h"

class EFnumINT;
class EFyearMonth;
class EFstring;
class LBheadingSort;
class PMcatProd2;
class PMshitenWithAll;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QUBRAjobRunner;
class QUBRAlistBox;

// 棚卸一覧表: the stock of one month per product, for one branch or all together,
// narrowed to a product category, with a totals line, a search by product name, the
// print and (with Shift) the Shift_JIS text export, and the product's month-by-month
// ledger on a double-click. The calculation runs on the job runner; print and export
// use what the last calculation was for, and wait while one runs.
class WmotoPlist : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WmotoPlist(QWidget* parent = nullptr);
    ~WmotoPlist() override;

    // Opens the window in the application object's slot, or brings the open one forward.
    static WmotoPlist* open();

    bool calculating() const;
    const QUBRAresultTable& table() const { return table_; }
    const StockListChoice& lastChoice() const { return lastChoice_; }
    int searchStartIndex() const { return searchStartIndex_; }
    int prodU_CODE() const { return prodU_CODE_; }

    QPushButton* PBreturn;
    QLabel* STtitleText;
    QPushButton* PBprint;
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
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Event_Open();
    void setBottun();
    void resizeWindow();
    StockListChoice choice() const;
    void ThreadExecCalc_Run();
    void ThreadExecCalc_Finished(bool ok);
    void LBlist_doneLoadData();
    void LBlist_Change();
    void LBlist_DoubleClick();
    void PBexecCalc_Action();
    void PBprint_Action();
    void PBsearch_Action();
    void EFsearchWord_TextChange();
    void updatePrintButton();

    QUBRAjobRunner* ThreadExecCalc = nullptr;
    std::shared_ptr<QUBRAresultTable> running_;
    StockListChoice runningChoice_;
    QUBRAresultTable table_;
    StockListChoice lastChoice_;
    EFyearMonth* months_ = nullptr;
    LBheadingSort* sort_ = nullptr;
    int prodU_CODE_ = 0;
    int searchStartIndex_ = 0;
    bool opened_ = false;
};
