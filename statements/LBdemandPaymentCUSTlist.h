#pragma once

#include <QList>

#include "ledger/MotoKgroup.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAlistBox.h"

// The statement window's check list (StatementCustQuery): every counterpart of the
// side with its closing day, name, address, a tick box and its balance of the month.
// Every load rebuilds the rows unticked, keeps the selected position and the scroll
// position (selecting nothing when the position lies past the new end) and ends with
// loadDone. A counterpart whose ledger is still marked shows "再計算中" for its balance
// and counts in no total. A tick the user toggles raises CellAction. A re-read the user
// did not ask for (refreshData) keeps every tick, the selection, the scroll and the sort
// by counterpart (QUBRAlistBox::keepChoices) and ends with loadDone too.
class LBdemandPaymentCUSTlist : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBdemandPaymentCUSTlist(QWidget* parent = nullptr);

    void loadData(bool salesSide, bool closingDayBasis, int targetYM);
    void refreshData(bool salesSide, bool closingDayBasis, int targetYM);

    // The sum of every row's balance in the last load.
    QUBRAcurrency totalPrice;
    // The counterparts of the last load whose balance is not final, in list order.
    const QList<qint32>& heldCodes() const { return held_; }

    qint32 custCodeAt(int row) const;
    // The closing day a row's ticking matches (31 from 28 on).
    int closingTagAt(int row) const;
    bool checked(int row) const;
    void setChecked(int row, bool on);
    int checkedCount() const;
    // The ticked counterparts in list order.
    QList<qint32> checkedCodes() const;

signals:
    void loadDone();
    void CellAction(int row, int column);

private:
    void fill(bool salesSide, bool closingDayBasis, int targetYM);

    bool loading_ = false;
    QList<qint32> held_;
};
