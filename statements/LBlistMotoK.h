#pragma once

#include <QList>

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAlistBox.h"

class LBheadingSort;

// The accounts ledger month list (MotoKlistQuery): one row per counterpart of the side.
// A refresh re-reads rows in place for the month and group of the last load: it never
// adds, removes or moves a row. Up to 500 rows it re-reads every row; above that a
// refresh for some counterparts re-reads only theirs. Either way the totals are those of
// the rows shown. A counterpart deleted since the load keeps its row with "-" in its amounts.
class LBlistMotoK : public QUBRAlistBox {
    Q_OBJECT

public:
    static constexpr int kWholeRefreshRows = 500;
    static const QString kWidths;

    explicit LBlistMotoK(QWidget* parent = nullptr);

    void loadData(int targetYM, MotoKgroup group);
    // Selects the counterpart's first row and scrolls it to the top; nothing for none.
    void searchCust(qint32 custU_CODE);
    // Re-reads the rows of `codes`; every row when a code is below 1 or the list holds
    // at most 500 rows. False, with the rows as they were, when the read failed.
    [[nodiscard]] bool refreshData(const QList<qint32>& codes);

    int targetYM() const { return targetYM_; }
    MotoKgroup group() const { return group_; }
    // The counterpart of a row; 0 outside the list.
    qint32 custCodeAt(int row) const;
    // The six column totals (前月残, 入金/支払, 残高, 売上/仕入, 消費税, 当月請求) of the rows shown.
    const QUBRAcurrency* TOTALdata() const { return totals_; }

signals:
    // After a load or refresh, the totals summed over every row shown.
    void doneLoadData();

private:
    void sumTotals();
    // Puts re-read rows in place; rows of `codes` not re-read lose their figures.
    void apply(const QUBRAresultTable& table, const QList<qint32>& codes);

    LBheadingSort* sort_ = nullptr;
    int targetYM_ = 0;
    MotoKgroup group_;
    QUBRAcurrency totals_[6];
};
