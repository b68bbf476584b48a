#pragma once

#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

#include "lib/QUBRAresultTable.h"
#include "lib/QUBRAwindow.h"
#include "stock/StockAtDateQuery.h"

class EFdate;
class EFprod;
class LBlistMotoPcount;
class LedgerChangeWatch;
class LedgerHoldWatch;
class PMshiten;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QUBRAjobRunner;

// 棚卸 CHK 表: every product's stock at the end of a day at one branch, loaded on the
// job runner when Return confirms the date, counted by entering products one at a time
// (each adds a piece) or by typing counts, and written with Shift+"印刷" as a text
// file on the Desktop for the day and branch the sheet was loaded for (before a first
// load, of the day and branch chosen, with no rows). Nothing is
// stored: the window warns before it closes, and a new load starts a fresh sheet.
// A product whose ledger is still being rebuilt shows no stock and keeps the sheet from
// being written; once it is whole the sheet's stock is calculated again, the counts kept.
class WmotoPcount : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WmotoPcount(QWidget* parent = nullptr);
    ~WmotoPcount() override;

    // The open window brought forward, or a new one opened in the application's slot.
    static WmotoPcount* open();

    bool loading() const { return runner_ != nullptr; }
    LedgerHoldWatch* holdWatch() const { return watch_; }
    // What the sheet on show was loaded for.
    const StockAtDateChoice& loaded() const { return loaded_; }
    // The output: with Shift held, the sheet as a file on the Desktop; otherwise nothing.
    void execPrint();

    QLabel* STtitleText;
    PMshiten* PMshiten1;
    QCheckBox* CBincludeRetire;
    QPushButton* PBprint;
    QPushButton* PBreturn;
    EFdate* EFtargetDate;
    EFprod* EFsearchWord;
    QProgressBar* PWtmp01;
    LBlistMotoPcount* LBlist;

signals:
    // A load has filled the list.
    void doneLoadData();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Event_Open();
    void resizeWindow();
    void enableCounting(bool on);
    bool EFtargetDate_keyDown(const QString& key);
    void EFtargetDate_TextChange();
    void EFsearchWord_changeProdU_CODE();
    void selectionChanged();
    // The day of the date field, as a load takes it.
    QDate chosenDate() const;
    void ThreadLoadData_Run();
    // The sheet's stock calculated again for what it was loaded for, the counts kept.
    void refreshStock();
    void startLoad(const StockAtDateChoice& c);
    void ThreadLoadData_Finished(QUBRAjobRunner* runner, bool ok);
    // The stock of a refresh into the rows on show, by product.
    void takeStock(const QUBRAresultTable& fresh);
    // The products still being rebuilt marked and watched; false while any is.
    bool markHeld(const QList<qint32>& codes);
    QList<qint32> sheetCodes() const;

    QPointer<QUBRAjobRunner> runner_;
    LedgerHoldWatch* watch_ = nullptr;
    LedgerChangeWatch* changes_ = nullptr;
    bool changedWhileLoading_ = false;  // a sheet product changed elsewhere during a read
    // The running load only brings the stock of the rows on show up to date.
    bool refreshing_ = false;
    // The products marked when the running load began (nullopt: not known).
    std::shared_ptr<std::optional<QSet<qint32>>> pendingBefore_;
    std::shared_ptr<QUBRAresultTable> result_;
    StockAtDateChoice running_, loaded_;
    QString runningBranch_, loadedBranch_;
    bool opened_ = false;
};
