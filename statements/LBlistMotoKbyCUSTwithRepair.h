#pragma once

#include <QVector>

#include "ledger/MotoKgroup.h"
#include "ledger/MotoKmonthList.h"
#include "lib/QUBRAlistBox.h"

// One counterpart's accounts ledger in one column group, month by month, newest on top,
// with the month's carried-over balance corrected in place: when editing a "(訂正)"
// cell ends, the entry is written to the month's ledger row at once (MotoKcorrection).
// An entry that is not a whole number beeps and gets the kept text back. A refresh
// reads the months again where the user left the list; one that comes while a
// correction is typed waits until its editor closes.
class LBlistMotoKbyCUSTwithRepair : public QUBRAlistBox {
    Q_OBJECT

public:
    static constexpr int kCorrection = 3;

    explicit LBlistMotoKbyCUSTwithRepair(QWidget* parent = nullptr);

    void loadData(qint32 custU_CODE, bool salesSide, bool closingDayBasis);
    // The loaded counterpart's months read again, the selection and scroll positions kept.
    void refreshData();
    // The months as loaded (newest first); empty for "取引なし".
    const QVector<MotoKmonthList::Row>& months() const { return months_; }

private:
    void Event_CellLostFocus(int row, int column);

    qint32 custU_CODEG = 0;
    MotoKgroup group_;
    QVector<MotoKmonthList::Row> months_;
    bool refreshPending_ = false;
};
