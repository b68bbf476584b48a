#pragma once

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAlistBox.h"

// One counterpart's accounts ledger month by month for reference beside a receipt or a
// payment (MotoKmonthList), newest month first: the carried balance ("（訂）" when it
// was corrected), the month's receipts or payments, the balance after them, its sales or
// purchases, the tax and the month's final balance, every amount whole. A counterpart
// without a stored month shows the one row "取引なし".
class LBlistMotoKbyCUST : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBlistMotoKbyCUST(QWidget* parent = nullptr);

    void loadData(qint32 custU_CODE, bool salesSide, bool closingDayBasis);
    // The older load: the stored months only, newest first, with no month between them,
    // no "取引なし" and a corrected carried balance without "（訂）".
    void loadDataBKUP(qint32 custU_CODE, bool salesSide, bool closingDayBasis);
    // In place of the months while the counterpart's ledger is being rebuilt: one row
    // saying so (`text`), and no balance.
    void showHeld(bool salesSide, const QString& text);
    // The final balance of the newest month shown; 0 without one.
    QUBRAcurrency newestBalance() const { return newest_; }

private:
    void setHeadings(bool salesSide);
    // Rows of months, newest first, each from its stored figures and the carried balance shown.
    template <class Month, class Before>
    void showMonths(const QVector<Month>& months, Before before);

    QUBRAcurrency newest_;
};
