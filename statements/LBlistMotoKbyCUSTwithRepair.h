#pragma once

#include <QVector>

#include "ledger/MotoKgroup.h"
#include "ledger/MotoKmonthList.h"
#include "lib/QUBRAlistBox.h"

// One counterpart's accounts ledger in one column group, month by month, newest on top,
// with the month's carried-over balance corrected in place: when editing a "(訂正)"
// cell ends with its text changed, the entry is written to the month's ledger row at once
// (MotoKcorrection).
// An entry that is not a whole number, one past what the amount column holds and one
// with which this or a later month would pass it are refused with their word
// (MotoKcorrection), kept as typed and opened again to be corrected. A refresh
// reads the months again where the user left the list; one that comes while a
// correction is typed waits until its editor closes. While the counterpart's ledger is
// being rebuilt (setHeld) the list shows one line saying so in place of the months; while
// it cannot be rebuilt, that line stands above the months, whose corrections can still
// be changed.
class LBlistMotoKbyCUSTwithRepair : public QUBRAlistBox {
    Q_OBJECT

public:
    static constexpr int kCorrection = 3;

    explicit LBlistMotoKbyCUSTwithRepair(QWidget* parent = nullptr);

    void loadData(qint32 custU_CODE, bool salesSide, bool closingDayBasis);
    // The loaded counterpart's months read again, the selection and scroll positions kept.
    void refreshData();
    // Each load from now on shows `text` in place of the months (above them, `withMonths`);
    // an empty text: the months.
    void setHeld(const QString& text, bool withMonths = false) {
        held_ = text;
        heldWithMonths_ = withMonths;
    }
    // The row of the newest month.
    int firstMonthRow() const { return firstMonth_; }
    // The months as loaded (newest first); empty for "取引なし" and while held.
    const QVector<MotoKmonthList::Row>& months() const { return months_; }

private:
    void Event_CellLostFocus(int row, int column);

    qint32 custU_CODEG = 0;
    MotoKgroup group_;
    QVector<MotoKmonthList::Row> months_;
    QString held_;
    bool heldWithMonths_ = false;
    int firstMonth_ = 0;
};
