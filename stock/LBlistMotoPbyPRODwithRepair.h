#pragma once

#include <QVector>

#include "stock/StockMonthList.h"
#include "lib/QUBRAlistBox.h"

// One product's stock ledger at one branch, month by month, newest on top, with the
// month's opening stock corrected in place: when editing a correction cell ends, the
// entry is written to the month's ledger row at once and the product is marked for
// recalculation. An entry that is not a whole number, one past what the row holds and
// one with which this or a later month would pass it are refused with their word
// (StockCorrection), kept as typed and opened again to be corrected, nothing written.
// While the product's ledger is being rebuilt (setHeld) the list shows one line saying
// so in place of the months; while it cannot be rebuilt, that line stands above the
// months, whose corrections can still be changed.
class LBlistMotoPbyPRODwithRepair : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBlistMotoPbyPRODwithRepair(QWidget* parent = nullptr);

    void loadData(qint32 prodU_CODE, qint32 shitenU_CODE);
    // Each load from now on shows `text` in place of the months (above them, `withMonths`);
    // an empty text: the months.
    void setHeld(const QString& text, bool withMonths = false) {
        held_ = text;
        heldWithMonths_ = withMonths;
    }
    // The row of the newest month.
    int firstMonthRow() const { return firstMonth_; }
    // The months as loaded (newest first); empty for "取引なし" and while held.
    const QVector<StockMonthList::Row>& months() const { return months_; }

    static QString numberCell(qint64 value);
    static QString numberCell(QUBRAcurrency value);

signals:
    // A correction was written while the months shown are not final.
    void correctedNotFinal();

private:
    void Event_CellLostFocus(int row, int column);

    qint32 prodU_CODEG = 0;
    qint32 shitenU_CODEG = 0;
    QVector<StockMonthList::Row> months_;
    QString held_;
    bool heldWithMonths_ = false;
    int firstMonth_ = 0;
};
