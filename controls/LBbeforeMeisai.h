#pragma once

#include <QString>

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRArecordSet.h"

class LBheadingSort;

// The earlier lines of one counterpart (SlipHistoryQuery), newest slip first, at most
// 500: on the sales side lines of sales, orders received and estimates with their
// cost, on the purchase side lines of purchase orders and purchases. Column 0 holds the line's
// U_CODE and its tag the slip's U_CODE; column 4's tag the slip kind, column 5's the
// product, column 9's the unit. A double-click or Return on a row raises
// DoubleClick for the host; with Shift held it opens the row's slip instead.
class LBbeforeMeisai : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBbeforeMeisai(QWidget* parent = nullptr);

    virtual void loadData(int custU_CODE, const QString& searchText, bool allCustomers, int windowKind,
                          int excludeSlip);
    // Fills the list from the result of select() with the same customer and window kind,
    // so that the select can run elsewhere (a background worker) and the filling here.
    void showRows(const QUBRArecordSet& rs, int custU_CODE, int windowKind);
    static QUBRArecordSet select(int custU_CODE, const QString& searchText, bool allCustomers, int windowKind,
                                 int excludeSlip);

    bool KeyDown(const QString& key) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Event_DoubleClick(bool shift);

    LBheadingSort* sort_;
    bool shiftOnKey_ = false;
};
