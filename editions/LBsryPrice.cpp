/*
 * Edits a price grid with one row per diameter and one column per process, saving a cell as soon
 * as its text changes. loadData calls setFormat to lay out the process columns, then folds the
 * price records into rows. A price cell's tag holds the key of its record, the row tag holds the
 * exact diameter, and processNameU_CODE gives the process behind a column. Event_CellTextChange
 * uses these to choose between updating a diameter, updating a price and adding one. stored_ is
 * the text to return to when a write fails.
 */
#include "editions/LBsryPrice.h"

#include "controls/LBheadingSort.h"
#include "data/MSTcolumnNames.h"
#include "data/MSTsryPrice.h"
#include "data/MSTsryProcessName.h"
#include "data/TableObjects.h"
#include "editions/SryPriceMasterStore.h"
#include "lib/QUBRAcellWrite.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAtext.h"

namespace {

constexpr int kNormal = QUBRAlistModel::TypeNormal;
constexpr int kEditable = QUBRAlistModel::TypeEditable;
constexpr int kCentre = 2, kRight = 3;
const QString kMarker = QStringLiteral("●");
const QString kEscape(QChar(27));

// The two decimals are for display; code that needs the diameter takes it from the row tag.
QString hakeiText(double hakei) {
    return QUBRAformat::number(QUBRAcurrency::fromDouble(hakei), u"#,###,##0.00;-#,###,##0.00");
}

QString priceText(double price) {
    return QUBRAformat::number(QUBRAcurrency::fromDouble(price), u"#,###,##0;-#,###,##0");
}

}  // namespace

LBsryPrice::LBsryPrice(QWidget* parent) : QUBRAlistBox(parent) {
    setHasHeading(true);
    setDefaultRowHeight(20);
    setSelectionMode(QAbstractItemView::SingleSelection);
    sort_ = new LBheadingSort(this);
    // Before its first load: the marker and the diameter only.
    setColumnCount(FirstProcess);
    setHeading(Hakei, QStringLiteral("刃径"));
    setColumnWidths(QStringLiteral("20,90"));
    connect(this, &QUBRAlistBox::CellTextChange, this, &LBsryPrice::Event_CellTextChange);
    // Remembers the text a cell had on entry, which Event_CellTextChange hands on for a failed
    // write.
    connect(this, &QUBRAlistBox::CellGotFocus, this,
            [this](int row, int column) { stored_ = Cell(row, column); });
}

void LBsryPrice::setFormat(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3) {
    MSTsryProcessName& processes = *Tables().MSTsryProcessName;
    processes.searchProcesses(prodU_CODE, c1, c2, c3);
    // The columns are laid out once, with their headings: a heading sets its column's least width.
    setColumnCount(processes.recordCount + FirstProcess);
    setHeading(Marker, QStringLiteral(" "));
    setHeading(Hakei, QStringLiteral("刃径"));
    setColumnAlignment(Marker, kCentre);
    setColumnAlignment(Hakei, kCentre);
    setColumnNumbers(Hakei, QUBRAnumberValidator::Kind::Decimal);
    // Diameters and prices show whole, smaller where the column is narrow for them.
    setColumnFitted(Hakei, true);
    QString widths = QStringLiteral("30,80");
    for (int i = 0; i < processes.recordCount; ++i) {
        const int c = i + FirstProcess;
        setHeading(c, processes.dat[i].name);
        setColumnAlignment(c, kCentre);
        setColumnNumbers(c, QUBRAnumberValidator::Kind::Decimal);
        setColumnFitted(c, true);
        // Entry i belongs to column i + FirstProcess, and the rest of the class relies on that
        // offset. Entries are appended, so the list must be empty before this method runs;
        // loadData clears it.
        processNameU_CODE << processes.dat[i].U_CODE;
        widths += QStringLiteral(",90");
    }
    setColumnWidths(widths);
}

void LBsryPrice::loadData(qint32 prodU_CODE, qint32 c1, qint32 c2, qint32 c3) {
    // An edit still open ends on the row it belongs to, before the rows go.
    setCurrentIndex(QModelIndex());
    DeleteAllRows();
    // Disabled while it fills; nothing is drawn before the load ends, so it is not hidden
    // (showing it again would lay out its columns once more).
    setEnabled(false);
    prodU_CODE_ = prodU_CODE;
    processNameU_CODE.clear();
    setFormat(prodU_CODE, c1, c2, c3);

    // Without processes there are no price columns, so no prices are searched and the list stays
    // empty under its headings.
    if (!processNameU_CODE.isEmpty()) {
        MSTsryPrice& prices = *Tables().MSTsryPrice;
        prices.searchOfProcesses(processNameU_CODE);
        // One pass: a row begins where the diameter differs from the previous one.
        QVector<QStringList> rows;
        QVector<QVector<qint32>> tags;
        // Each row's diameter as stored: the cell shows it with two decimals only.
        QVector<double> diameters;
        // This needs records of equal diameter to be adjacent: 3.0, 3.0, 4.5 give two rows, but
        // 3.0, 4.5, 3.0 would give three. The comparison is exact, so 3.001 and 3.004 stay
        // separate rows although both show as 3.00.
        for (int i = 0; i < prices.recordCount; ++i) {
            const DMSTsryPrice& p = prices.dat[i];
            if (i == 0 || p.hakei != prices.dat[i - 1].hakei) {
                QStringList cells(ColumnCount());
                cells[Marker] = kMarker;
                cells[Hakei] = hakeiText(p.hakei);
                rows << cells;
                // Keys start at 0, meaning that the process has no price record at this diameter.
                tags << QVector<qint32>(processColumns());
                diameters << p.hakei;
            }
            // With process keys 7 and 9 in the columns, a record of process 9 gets j = 1 and lands
            // in column FirstProcess + 1. Should two records share process and diameter, the later
            // one replaces the text and key of the earlier.
            const int j = int(processNameU_CODE.indexOf(p.processNameU_CODE));
            // A record of a process without a column is passed over, though its diameter may
            // already have begun a row.
            if (j < 0) continue;
            rows.last()[j + FirstProcess] = priceText(p.price);
            tags.last()[j] = p.U_CODE;
        }
        AddRows(rows);
        for (int r = 0; r < rows.size(); ++r) {
            setRowTag(r, diameters[r]);
            setCellType(r, Marker, kNormal);
            setCellAlignment(r, Marker, kCentre);
            setCellType(r, Hakei, kEditable);
            setCellAlignment(r, Hakei, kRight);
            for (int j = 0; j < processColumns(); ++j) {
                const int c = j + FirstProcess;
                setCellType(r, c, kEditable);
                setCellAlignment(r, c, kRight);
                // A cell without a record stays untagged. Its tag then reads as 0, which tells
                // Event_CellTextChange to add a price instead of updating one.
                if (tags[r][j] > 0) setCellTag(r, c, QString::number(tags[r][j]));
            }
        }
    }
    sort_->reset();
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    setEnabled(true);
}

// Creates the price records first and adds the list row only when that succeeded, so a failure
// leaves the list unchanged and returns -1. Otherwise the result is the new row's index.
int LBsryPrice::addData(qint32 prodU_CODE) {
    const SryPriceMasterStore::Added added =
        SryPriceMasterStore::addPriceRows(prodU_CODE, processNameU_CODE, 0);
    if (added.failed()) {
        QUBRAtellUnsaved(added);
        return -1;
    }
    QStringList cells(ColumnCount());
    cells[Marker] = kMarker;
    const int row = AddRow(cells);
    // The row counts as diameter 0 until a typed diameter has been written and replaces this tag.
    setRowTag(row, 0.0);
    setCellType(row, Marker, kNormal);
    setCellAlignment(row, Marker, kCentre);
    setCellType(row, Hakei, kEditable);
    setCellAlignment(row, Hakei, kRight);
    // Relies on the new keys coming back in the order of processNameU_CODE, one per process
    // column.
    for (int j = 0; j < processColumns(); ++j) setPriceCell(row, j + FirstProcess, added.keys[j], QString());
    return row;
}

void LBsryPrice::setPriceCell(int row, int column, qint32 U_CODE, const QString& text) {
    setCellType(row, column, kEditable);
    setCellAlignment(row, column, kRight);
    // The key is in place before the text is set, so whatever reacts to the text can already tell
    // which record the cell belongs to.
    setCellTag(row, column, QString::number(U_CODE));
    setCell(row, column, text);
}

// Collects the keys of the records behind a row, leaving out cells without one. A row with three
// process columns and two stored prices gives two keys.
QVector<qint32> LBsryPrice::priceRows(int row) const {
    QVector<qint32> keys;
    for (int c = FirstProcess; c < ColumnCount(); ++c)
        if (const qint32 key = CellTag(row, c).toString().toInt(); key > 0) keys << key;
    return keys;
}

void LBsryPrice::Event_CellTextChange(int row, int column) {
    // The marker column and rows outside the list have nothing to save.
    if (column < Hakei || row < 0 || row >= ListCount()) return;
    const QString typed = Cell(row, column);
    const double value = QUBRAval(typed);
    QUBRAresult written;
    if (column == Hakei) {
        // The diameter is kept in the price records, so changing it means writing it to those of
        // the whole row. The row tag follows only on success and so keeps matching what is stored.
        written = SryPriceMasterStore::writeHakei(priceRows(row), value);
        if (written.ok()) setRowTag(row, value);
    } else if (const qint32 key = CellTag(row, column).toString().toInt(); key > 0) {
        written = SryPriceMasterStore::writePrice(key, value);
    } else {
        // No row of this process at the diameter yet: the price typed makes it.
        if (QUBRAtrimAll(typed).isEmpty()) return;
        // The diameter comes from the row tag and not from the cell, whose text has two decimals:
        // with 3.175 stored, the cell's text would put the new price at another diameter.
        written = SryPriceMasterStore::addPrice(prodU_CODE_, processNameU_CODE[column - FirstProcess],
                                                RowTag(row).toDouble(), value);
        // With its key in the tag, the next change to this cell updates the new record instead of
        // adding a second one.
        if (written.ok()) setCellTag(row, column, QString::number(written.key()));
    }
    // After a successful write the typed text becomes the one to return to, so a later failure in
    // the same cell goes back to the last saved text and not to the one found on entry.
    if (QUBRAcellWritten(*this, written, row, column, stored_)) stored_ = typed;
}

bool LBsryPrice::CellKeyDown(int row, int column, const QString& key) {
    // Escape has put back the text of the cell as it was, and the list box told of it.
    if (key == kEscape) return false;
    const int lastColumn = ColumnCount() - 1, lastRow = ListCount() - 1;
    // The arrow keys move only onto editable cells. The marker cells have the normal type, so Left
    // from the diameter finds no target.
    auto editable = [this](int r, int c) { return CellType(r, c) == kEditable; };
    int toRow = -1, toColumn = -1;
    // Return walks right through the row and then to the diameter of the next one. In the last
    // cell of the last row no target is set and the key is reported as not handled.
    if (QUBRAisReturnKey(key)) {
        if (column < lastColumn)
            toRow = row, toColumn = column + 1;
        else if (row < lastRow)
            toRow = row + 1, toColumn = Hakei;
    } else if (key == QString(QChar(28)) && column >= 1 && editable(row, column - 1)) {
        // The codes 28, 29, 30 and 31 stand for left, right, up and down.
        toRow = row, toColumn = column - 1;
    } else if (key == QString(QChar(29)) && column < lastColumn && editable(row, column + 1)) {
        toRow = row, toColumn = column + 1;
    } else if (key == QString(QChar(30)) && row >= 1 && editable(row - 1, column)) {
        toRow = row - 1, toColumn = column;
    } else if (key == QString(QChar(31)) && row < lastRow && editable(row + 1, column)) {
        toRow = row + 1, toColumn = column;
    }
    if (toRow < 0) return false;
    LIBeditCell(toRow, toColumn);
    return true;
}

void LBsryPrice::mousePressEvent(QMouseEvent* event) {
    // A press goes to the base class only when LIBeditPressedCell did not take it.
    if (!LIBeditPressedCell(event)) QUBRAlistBox::mousePressEvent(event);
}
