/*
 * Turns clicks and typed cells into calls on basket_ and paints its rows; the sums are made in the
 * basket. A change through an operation ends in done(), which rebuilds the rows, copies the total
 * and emits doneProcess. Typing takes another path: Event_CellTextChange hands over each figure,
 * and Event_CellLostFocus counts again, repaints in place and emits edited. While rows are painted
 * showing_ is set, so that both cell handlers ignore what the painting itself sets off. A figure
 * past the limit is told through refused, at once for an operation, at the end of the edit for a
 * cell.
 */
#include "register/LBmvtkBuyList.h"

#include <QGuiApplication>

#include <utility>

#include "data/MSTprod.h"
#include "data/SlipFigures.h"
#include "data/TableObjects.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"
#include "register/RegisterSettingsStore.h"

namespace {

// The width string and the headings follow this same order, so a column moved here has to move
// there too.
enum Column { Code = 0, Name = 1, Quantity = 2, UnitPrice = 3, Amount = 4, Remove = 5 };
constexpr int kLeft = 1, kCentre = 2, kRight = 3;

QString shown(QUBRAcurrency v) {
    return QUBRAformat::number(v, QUBRAformat::kWhole);
}

}  // namespace

LBmvtkBuyList::LBmvtkBuyList(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(6);
    setHasHeading(true);
    setColumnWidths(QStringLiteral("0,*,70,120,160,50"));
    setDefaultRowHeight(30);
    setColumnNumbers(Quantity, QUBRAnumberValidator::Kind::Decimal);
    setColumnNumbers(UnitPrice, QUBRAnumberValidator::Kind::Decimal);
    for (int c : {Quantity, UnitPrice, Amount}) setColumnFitted(c, true);
    connect(this, &QAbstractItemView::pressed, this, &LBmvtkBuyList::Event_CellClick);
    connect(this, &QUBRAlistBox::CellTextChange, this, &LBmvtkBuyList::Event_CellTextChange);
    connect(this, &QUBRAlistBox::CellLostFocus, this, &LBmvtkBuyList::Event_CellLostFocus);
    resetData();
}

// When the basket turns the call down for another reason than the limit, such as a subtotal on an
// empty basket, nothing is emitted at all.
void LBmvtkBuyList::addData(qint32 prodU_CODE, const QString& name, qint64 unitPrice, QUBRAcurrency rate,
                            bool noDiscount) {
    if (basket_.addData(prodU_CODE, name, unitPrice, rate, noDiscount))
        done();
    else
        tellPastLimit();
}

void LBmvtkBuyList::resetData() {
    basket_.resetData();
    for (int c = 0; c < 6; ++c) setColumnAlignment(c, kCentre);
    showBasket();
    const char* headings[] = {"U_CODE", "品名", "数量", "単価", "金額", "削除"};
    for (int c = 0; c < 6; ++c) setHeading(c, QString::fromUtf8(headings[c]));
    INTtotalPrice = QUBRAcurrency();
    emit doneProcess();
}

// The basket accepts the call even when no row matched, so doneProcess is emitted then too. With a
// discount code below 1 nothing happens.
void LBmvtkBuyList::deleteNebiki() {
    if (basket_.deleteNebiki(RegisterSettingsStore::current().POSnebikiProdU_CODE))
        done();
    else
        tellPastLimit();
}

void LBmvtkBuyList::calcTotalPrice() {
    basket_.calcTotalPrice();
    // Repainting comes first, so that the list already shows the counted figures when a listener
    // hears of the refusal.
    done();
    tellCellPastLimit();
}

void LBmvtkBuyList::removeRow(int row) {
    // Only the limit stops the method here: taking out a discount raises the total and can pass
    // it. A row outside the basket falls through to done(), which shows the unchanged rows again.
    if (!basket_.removeRow(row) && tellPastLimit()) return;
    done();
}

bool LBmvtkBuyList::setLastQuantity(QUBRAcurrency quantity) {
    if (!basket_.setLastQuantity(quantity)) {
        tellPastLimit();
        return false;
    }
    done();
    return true;
}

void LBmvtkBuyList::tellCellPastLimit() {
    // The flag is cleared before the signal goes out, so a slot that leads back here does not tell
    // the same refusal twice.
    if (std::exchange(cellPastLimit_, false)) emit refused(SlipFigures::shortRefusal());
}

bool LBmvtkBuyList::tellPastLimit() {
    if (!basket_.pastLimit()) return false;
    emit refused(SlipFigures::shortRefusal());
    return true;
}

bool LBmvtkBuyList::addProduct(qint32 prodU_CODE) {
    // The product is looked up before any discount is removed, so an unknown code leaves the
    // basket as it was.
    const std::optional<DMSTprod> prod = Tables().MSTprod->recordOf(prodU_CODE);
    if (!prod) return false;
    if (!RegisterSettingsStore::current().POSflgNEBIKIanytime) deleteNebiki();
    // Whole yen toward zero; a price past what a qint64 holds reads as past the limit, never wrapped.
    addData(prodU_CODE, prod->Name, QUBRAroundByCode(QUBRAcurrency::fromDouble(prod->Uprice1), 1),
            QUBRAcurrency(), prod->FLGnoNEBIKIforPOS);
    // True says that the product was found. Whether the basket took it is told by doneProcess or
    // refused.
    return true;
}

bool LBmvtkBuyList::addDiscount(const QString& label, QUBRAcurrency rate) {
    const DMSTdefParm& s = RegisterSettingsStore::current();
    if (s.POSnebikiProdU_CODE < 1) return false;
    if (!s.POSflgNEBIKIanytime) deleteNebiki();
    addData(s.POSnebikiProdU_CODE, label, 0, rate, true);
    return true;
}

void LBmvtkBuyList::endEdit() {
    EndEdit();
}

void LBmvtkBuyList::Event_CellLostFocus(int row, int column) {
    // Rows shown anew close their editor too: that is no edit of the user's.
    if (showing_ || row < 0 || row >= basket_.count()) return;
    // The cell as it is left counts, Escape's restored text as well as a typed one; a figure
    // past what a slip holds leaves the row as it was, and the cell shows it again.
    Event_CellTextChange(row, column);
    // Typed figures leave the row's amount and the total as they were, so this count has to come
    // before the rows and INTtotalPrice are read.
    basket_.calcTotalPrice();
    showing_ = true;
    for (int r = 0; r < basket_.count(); ++r) showRow(r);
    showing_ = false;
    INTtotalPrice = basket_.totalPrice();
    // The edit is over; the next one in the same cell must start from the figure held now.
    editBefore_.reset();
    tellCellPastLimit();
    emit edited();
}

void LBmvtkBuyList::done() {
    showBasket();
    INTtotalPrice = basket_.totalPrice();
    emit doneProcess();
}

void LBmvtkBuyList::showBasket() {
    // Row numbers may mean other rows after the rebuild, so a value remembered by row and column
    // is no longer usable.
    editBefore_.reset();
    showing_ = true;
    DeleteAllRows();
    for (int r = 0; r < basket_.count(); ++r) {
        AddRow(QString());
        showRow(r);
    }
    showing_ = false;
}

// Subtotal and discount rows leave the quantity and unit price cells untouched. That works because
// rows are either newly added or repainted with the kind they already had.
void LBmvtkBuyList::showRow(int r) {
    using K = RegisterBasket::Kind;
    const RegisterBasket::Row& row = basket_.rows()[r];
    setCell(r, Code, QString::number(row.code));
    setCell(r, Name, row.shownName);
    setCell(r, Amount, shown(row.amount));
    setCellAlignment(r, Amount, kRight);
    // Each cell starts as not editable; only a product row opens its quantity and unit price
    // below, and Event_CellClick goes by that type.
    for (int c = 0; c < 6; ++c) setCellType(r, c, QUBRAlistModel::TypeNormal);
    switch (row.kind) {
        case K::Subtotal:
            // The tag of the code cell is a rate as text for every kind of row; only a discount
            // row fills in its own.
            setCellTag(r, Code, QStringLiteral("0.0"));
            setCellAlignment(r, Name, kRight);
            break;
        case K::Discount:
            setCellTag(r, Code, QUBRAformat::number(row.rate, u"0.00"));
            setCellAlignment(r, Name, kRight);
            break;
        case K::Product:
            setCellTag(r, Code, QStringLiteral("0.00"));
            setCellTag(r, Name, row.name);
            setCellAlignment(r, Name, kLeft);
            setCell(r, Quantity, shown(row.quantity));
            setCell(r, UnitPrice, shown(row.unitPrice));
            setCellTag(r, UnitPrice, QString::number(row.listPrice));
            for (int c : {Quantity, UnitPrice}) {
                setCellAlignment(r, c, kRight);
                setCellType(r, c, QUBRAlistModel::TypeEditable);
            }
            setCell(r, Remove, row.discountable ? QString() : QStringLiteral("--"));
            setCellTag(r, Remove, row.discountable ? QStringLiteral("1") : QStringLiteral("0"));
            break;
    }
    setCellAlignment(r, Remove, kCentre);
}

void LBmvtkBuyList::Event_CellClick(const QModelIndex& index) {
    // The pressed signal comes for every mouse button, so the button is checked here: a right
    // click must not remove a row.
    if (!index.isValid() || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    if (index.column() == Remove) {
        removeRow(index.row());
        return;
    }
    if (CellType(index.row(), index.column()) == QUBRAlistModel::TypeEditable)
        EditCell(index.row(), index.column());
}

void LBmvtkBuyList::Event_CellTextChange(int row, int column) {
    if (showing_ || row < 0 || row >= basket_.count()) return;
    // Full-width digits are folded first, so that "１２" reads as 12.
    const QUBRAcurrency typed = QUBRAcurrency::fromText(QUBRAzenToHan(Cell(row, column)));
    if (column != Quantity && column != UnitPrice) return;
    const auto set = [&](QUBRAcurrency v) {
        return column == Quantity ? basket_.setQuantity(row, v) : basket_.setUnitPrice(row, v);
    };
    // What the cell held before its edit: a figure refused at the end puts the row back to it,
    // not to a figure the cell passed through while it was typed.
    if (!editBefore_ || editBefore_->row != row || editBefore_->column != column) {
        const RegisterBasket::Row& r = basket_.rows()[row];
        editBefore_ = CellBefore{row, column, column == Quantity ? r.quantity : r.unitPrice};
    }
    // The reason has to be read right after the call, because the next call on the basket clears
    // it. A later figure that fits clears the flag again, so only the last state of the cell is
    // told.
    cellPastLimit_ = !set(typed) && basket_.pastLimit();
    // With 5 in the cell before the edit, a typed 7 is taken at once; if more digits then pass the
    // limit, the row goes back to 5 and not to 7.
    if (cellPastLimit_) (void)set(editBefore_->value);
    // The shown name carries the difference from the list price, so it changes along with the
    // price while the user types.
    if (column == UnitPrice) setCell(row, Name, basket_.rows()[row].shownName);
}
