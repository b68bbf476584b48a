#pragma once

#include <optional>

#include "lib/QUBRAlistBox.h"
#include "register/RegisterBasket.h"

// The register's basket list "U_CODE", "品名", "数量", "単価", "金額", "削除": it shows
// a RegisterBasket, which holds every rule of the basket. Quantity and unit price are
// typed in their cells (a single click edits them); the edit ends when the cell loses
// the focus, however it loses it, and the whole basket is counted again then and shown
// in place (edited). A click in the delete column removes the row. Each change made
// through its operations ends in doneProcess.
class LBmvtkBuyList : public QUBRAlistBox {
    Q_OBJECT

public:
    explicit LBmvtkBuyList(QWidget* parent = nullptr);

    const RegisterBasket& basket() const { return basket_; }
    QUBRAcurrency INTtotalPrice;  // the total of the last calcTotalPrice(), whole yen

    void addData(qint32 prodU_CODE, const QString& name, qint64 unitPrice, QUBRAcurrency rate,
                 bool noDiscount);
    void resetData();
    // Removes the rows of the settings row's discount product.
    void deleteNebiki();
    void calcTotalPrice();
    // The host's own edits, each followed by calcTotalPrice().
    void removeRow(int row);
    bool setLastQuantity(QUBRAcurrency quantity);
    // The register's product and discount commands: a product read from the master (none
    // when it is gone), a discount of the settings' discount product (none without one);
    // either removes the discounts first unless the settings keep them at any time.
    bool addProduct(qint32 prodU_CODE);
    bool addDiscount(const QString& label, QUBRAcurrency rate);
    // Ends a cell edit still open, so that what is booked is what the list shows.
    void endEdit();

signals:
    void doneProcess();
    // A change was refused: it would take a figure past what a slip holds. The basket is as
    // it was; `word` tells the user why.
    void refused(const QString& word);
    // A cell edit has ended and the basket is counted again; the focus stays where it went.
    void edited();

private:
    void Event_CellClick(const QModelIndex& index);
    void Event_CellTextChange(int row, int column);
    void Event_CellLostFocus(int row, int column);
    void showBasket();
    void showRow(int r);
    void done();
    // Tells of a change refused for a figure past the limit; false when that was not why.
    bool tellPastLimit();
    // Tells, once, of a cell's figure refused for passing the limit, when its edit ends.
    void tellCellPastLimit();

    RegisterBasket basket_;
    bool showing_ = false;
    // The cell being edited holds a figure the basket refused: told when the edit ends.
    bool cellPastLimit_ = false;
    struct CellBefore {
        int row;
        int column;
        QUBRAcurrency value;
    };
    std::optional<CellBefore> editBefore_;
};
