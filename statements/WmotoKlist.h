#pragma once

#include <QPointer>
#include <QSet>

#include <optional>

#include "controls/ReportWindowFrame.h"
#include "ledger/MotoKgroup.h"

class EFbase;
class EFnumINT;
class LBlistMotoK;
class LedgerChangeWatch;
class LedgerHoldWatch;
class MotoKrefreshQueue;
class QProgressBar;
class QTimer;
class QUBRAlistBox;

// 売上台帳一覧表 and its three sisters: every customer (sales side) or supplier
// (purchase side) with the balances of one month in one ledger group, a totals row,
// a counterpart search, the month-by-month ledger of a counterpart on a double-click
// and the print. Rows are refreshed in place as the ledger passes rebuild
// counterparts, and every row every five minutes.
class WmotoKlist : public ReportWindowFrame {
    Q_OBJECT

public:
    explicit WmotoKlist(QWidget* parent = nullptr);
    ~WmotoKlist() override;

    // The window of the mode in its slot of the application object, created and
    // started when the slot is empty, otherwise brought forward.
    static WmotoKlist* open(bool salesSide, bool closingDayBasis);
    static QPointer<QWidget>& slotOf(MotoKgroup group);

    void start(bool salesSide, bool closingDayBasis);
    // Starts a refresh pass over what is queued unless one runs.
    void THREADstart();
    // Every five minutes: a refresh of every row.
    void Timer1_Action();

    MotoKgroup group() const { return group_; }
    qint32 custU_CODE() const { return custU_CODE_; }
    MotoKrefreshQueue* refreshQueue() const { return queue_; }
    LedgerHoldWatch* holdWatch() const { return watch_; }

    LBlistMotoK* LBlist;
    EFnumINT* EFyear;
    EFnumINT* EFmonth;
    QPushButton* PBbefore;
    QPushButton* PBnext;
    EFbase* EFcust;
    QProgressBar* PW01;
    QUBRAlistBox* LBlistTotal;
    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The month's list, read here: it is short.
    void load() override;
    void printList() override;

private:
    void LBlist_doneLoadData();
    // The rows queued to be read again, and those of `marked`, and the totals over them, shown
    // as not final.
    void showNotFinal(const QList<qint32>& marked = {});
    void LBlist_Change();
    void LBlist_DoubleClick();
    void EFcust_Return();
    void EFcust_textChange();
    // No customer chosen: the field's text is a search word again.
    void dropCust();

    MotoKrefreshQueue* queue_ = nullptr;
    LedgerHoldWatch* watch_ = nullptr;
    LedgerChangeWatch* changes_ = nullptr;
    MotoKgroup group_;
    qint32 custU_CODE_ = 0;
    // The ledgers still marked when the rows shown were read (nullopt: not known).
    std::optional<QSet<qint32>> readPending_;
};
