/*
 * Builds a grid of processes and costs the ticked ones, adding them up in totalPrice. loadData has
 * setFormat make the columns, then looks up the list prices and fills the rows. Ticks, text
 * changes and lost focus all lead to calcTotalPrice, which lets sourceRow choose the entry that
 * counts. processRows and setData turn the ticks and entries into stored rows and back.
 * Throughout, grid column c belongs to processNameU_CODE[c - 1], since column 0 holds the labels.
 */
#include "editions/LBsryPriceGet.h"

#include "data/MSTsryPrice.h"
#include "data/MSTsryProcessName.h"
#include "data/TableObjects.h"
#include "editions/SryPricing.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAtext.h"

namespace {

constexpr int kNormal = QUBRAlistModel::TypeNormal;
constexpr int kCheck = QUBRAlistModel::TypeCheckbox;
constexpr int kEditable = QUBRAlistModel::TypeEditable;
constexpr int kCentre = 2, kRight = 3;

}  // namespace

LBsryPriceGet::LBsryPriceGet(QWidget* parent) : QUBRAlistBox(parent) {
    setHasHeading(true);
    setDefaultRowHeight(20);
    connect(this, &QUBRAlistBox::CellTextChange, this, [this] { calcTotalPrice(); });
    // A tick ends the same way as a finished edit.
    connect(listModel(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex&, const QList<int>& roles) {
                // setData sets a tick before it puts the entry in, so costing on that tick would
                // use the list price first; restoring_ holds it off.
                if (!restoring_ && from.row() == Tick && roles.contains(Qt::CheckStateRole)) calcTotalPrice();
            });
    connect(this, &QUBRAlistBox::CellLostFocus, this, [this] { calcTotalPrice(); });
    // Times and amounts take the digits a stored amount keeps, as the other number cells.
    for (const int r : {HandTime, NcTime, Amount}) setRowNumbers(r, QUBRAnumberValidator::Kind::Decimal);
}

void LBsryPriceGet::setFormat(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3) {
    MSTsryProcessName& processes = *Tables().MSTsryProcessName;
    processes.searchProcesses(prodU_CODE, c1, c2, c3);
    // With no process the column count stays at the 1 set by loadData, which takes that as its
    // sign to stop.
    if (processes.recordCount < 1) return;
    setColumnCount(processes.recordCount + 1);
    QString widths = QStringLiteral("80");
    for (int i = 0; i < processes.recordCount; ++i) {
        setHeading(i + 1, processes.dat[i].name);
        setColumnAlignment(i + 1, kCentre);
        setColumnFitted(i + 1, true);  // prices, entries and decided amounts show whole
        processNameU_CODE << processes.dat[i].U_CODE;
        widths += QStringLiteral(",90");
    }
    setColumnWidths(widths);
}

void LBsryPriceGet::loadData(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3, double hakei) {
    const bool enabled = isEnabled();
    DeleteAllRows();
    setEnabled(false);
    setVisible(false);
    totalPrice = {};
    setColumnCount(1);
    setHeading(0, QStringLiteral(" "));
    setColumnAlignment(0, kCentre);
    setColumnWidths(QStringLiteral("80"));
    // setFormat only appends to this list, so it must be empty here or the codes would no longer
    // match the columns.
    processNameU_CODE.clear();

    setFormat(prodU_CODE, c1, c2, c3);
    if (ColumnCount() < 2) {
        setEnabled(enabled);
        return;
    }
    MSTsryPrice& prices = *Tables().MSTsryPrice;
    // Two searches are needed: the first finds which diameter applies, the second fetches the
    // prices at just that diameter, so that prices of different diameters never share the row.
    prices.searchNearestDiameter(processNameU_CODE, hakei);
    if (prices.recordCount < 1) {
        // Processes without any price: their headings only.
        setEnabled(true);
        setVisible(true);
        return;
    }
    // One list-price row: the prices stored at exactly the diameter found.
    prices.searchAtDiameter(processNameU_CODE, prices.dat[0].hakei);
    QVector<QStringList> rows(RowCount, QStringList(ColumnCount()));
    rows[ListPrice][0] = QStringLiteral("定価");
    rows[HandTime][0] = QStringLiteral("時間(手)");
    rows[NcTime][0] = QStringLiteral("時間(NC)");
    rows[Amount][0] = QStringLiteral("金額");
    rows[Decided][0] = QStringLiteral("【決定金額】");
    for (int i = 0; i < prices.recordCount; ++i) {
        // A process without a column gives indexOf -1 and so c = 0, the label column, which must
        // not be overwritten.
        const int c = int(processNameU_CODE.indexOf(prices.dat[i].processNameU_CODE)) + 1;
        if (c > 0) rows[ListPrice][c] = SryPricing::wholeText(QUBRAcurrency::fromDouble(prices.dat[i].price));
    }
    AddRows(rows);
    for (int r = 0; r < RowCount; ++r) {
        setCellAlignment(r, 0, kRight);
        setCellType(r, 0, kNormal);
        for (int c = 1; c < ColumnCount(); ++c) {
            setCellAlignment(r, c, r == Tick ? kCentre : kRight);
            setCellType(r, c, r == Tick ? kCheck : r == Decided ? kNormal : kEditable);
        }
    }
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(enabled);
    setVisible(true);
}

bool LBsryPriceGet::blank(int row, int column) const {
    return QUBRAtrimAll(Cell(row, column)).isEmpty();
}

int LBsryPriceGet::sourceRow(int column) const {
    // The order of this list is the order of precedence: with 30 in HandTime and 5000 in Amount,
    // Amount is returned and the 30 does not count.
    for (const int r : {Amount, NcTime, HandTime})
        if (!blank(r, column)) return r;
    return ListPrice;
}

void LBsryPriceGet::calcTotalPrice() {
    totalPrice = {};
    // loadData disables and hides the grid while it rebuilds, so changes raised meanwhile stop
    // here. The total is then left at 0 and changePrice is not raised.
    if (ListCount() < 3 || !isEnabled() || isHidden()) return;
    QUBRAcurrency total;
    for (int c = 1; c < ColumnCount(); ++c) {
        if (!CellCheck(Tick, c)) {
            setCell(Decided, c, QString());
            continue;
        }
        // The source must be found before any entry is emptied. Amount as source clears HandTime
        // and NcTime, NcTime clears HandTime, and for HandTime or ListPrice the loop below does
        // not run.
        const int source = sourceRow(c);
        const QUBRAcurrency entered = SryPricing::numberOf(Cell(source, c));
        // The entries under the one that counts are gone for good.
        for (int r = HandTime; r < source; ++r)
            if (!blank(r, c)) setCell(r, c, QString());
        if (source == Amount || source == ListPrice) {
            total += entered;
            setCell(Decided, c, Cell(source, c));
        } else {
            // A time entry is multiplied by the minute rate of its own kind of work. The total
            // takes the amount itself, not the text shown in the Decided cell.
            const QUBRAcurrency amount =
                entered * SryPricing::minuteRate(source == NcTime ? tankaNC : tankaHand);
            total += amount;
            setCell(Decided, c, SryPricing::wholeText(amount));
        }
    }
    totalPrice = total;
    emit changePrice();
}

QVector<DMSTsryPriceMEISAIreal> LBsryPriceGet::processRows() const {
    QVector<DMSTsryPriceMEISAIreal> rows;
    if (ListCount() < 1) return rows;
    for (int c = 1; c < ColumnCount() && c <= processNameU_CODE.size(); ++c) {
        if (!CellCheck(Tick, c)) continue;
        const int source = sourceRow(c);
        DMSTsryPriceMEISAIreal p;
        p.processU_CODE = processNameU_CODE[c - 1];
        p.tankaType = source == Amount ? 3 : source == NcTime ? 2 : source == HandTime ? 1 : 0;
        // For types 1 and 2 this value is the time entered, not money; setData puts it back in the
        // same time row by that type.
        p.price = SryPricing::numberOf(Cell(source, c)).toDouble();
        rows << p;
    }
    return rows;
}

void LBsryPriceGet::setData(const QVector<DMSTsryPriceMEISAIreal>& rows) {
    if (ListCount() < 1) return;
    restoring_ = true;
    for (const DMSTsryPriceMEISAIreal& p : rows) {
        const int c = int(processNameU_CODE.indexOf(p.processU_CODE)) + 1;
        if (c < 1) continue;
        setCellCheck(Tick, c, true);
        // Type 0 has no entry to put back: the tick alone is enough, because sourceRow falls to
        // the list price when the entry rows are blank.
        const int target = p.tankaType == 3   ? Amount
                           : p.tankaType == 2 ? NcTime
                           : p.tankaType == 1 ? HandTime
                                              : -1;
        if (target > 0) setCell(target, c, SryPricing::groupedText(QUBRAcurrency::fromDouble(p.price)));
    }
    restoring_ = false;
}

bool LBsryPriceGet::CellKeyDown(int row, int column, const QString& key) {
    if (!QUBRAisReturnKey(key)) {
        calcTotalPrice();
        return false;
    }
    // Return goes right along the row, then to the first process of the next one: with 5 columns,
    // (2, 4) leads to (3, 1).
    if (column < ColumnCount() - 1) {
        EditCell(row, column + 1);
        return true;
    }
    // The decided amounts are the grid's own: Return stops at the amount row.
    if (row < Amount) {
        EditCell(row + 1, 1);
        return true;
    }
    calcTotalPrice();
    return false;
}
