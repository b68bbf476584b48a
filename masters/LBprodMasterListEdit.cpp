/*
 * Edits products in a grid and writes the whole row as soon as one cell has changed. Entering a
 * cell notes its text as the tag, typing a selling price updates the discount, and leaving the
 * cell runs setProdData, which gathers the row with rowValues and hands it to ProdMasterStore.
 * Ticks arrive through checkChanged and go to setProdData or, when stopping works by model, to
 * stopModel. While loading_ is set, check changes made by the code itself are not treated as
 * clicks.
 */
#include "masters/LBprodMasterListEdit.h"

#include <QGuiApplication>

#include "data/TableObjects.h"
#include "lib/QUBRAcellWrite.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "masters/ProdGridQuery.h"
#include "masters/ProdModelStop.h"
#include "masters/ProdPricing.h"

namespace {

using Grid = ProdGridQuery::Grid;
// These positions must match the column order of the Products grid query, and the key handling
// relies on their sequence.
enum Column {
    kCode = 0,
    kNo = 2,
    kModel = 3,
    kName = 4,
    kList = 5,
    kSell = 6,
    kDiscount = 7,
    kCost = 8,
    kStock = 9,
    kShort = 10,
    kRetired = 11,
    kMemo = 12
};

// The key text handed to CellKeyDown carries no Shift state, so the keyboard is asked directly;
// Tab needs it to tell forward from back.
bool shiftHeld() {
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

}  // namespace

LBprodMasterListEdit::LBprodMasterListEdit(QWidget* parent) : QUBRAlistBox(parent) {
    declareColumns(ProdGridQuery::query(Grid::Products).columns());
    setHasHeading(true);
    setDefaultRowHeight(19);
    setColumnFitted(7, true);  // the discount is shown whole, as the numbers are
    connect(this, &QUBRAlistBox::CellGotFocus, this, &LBprodMasterListEdit::Event_CellGotFocus);
    connect(this, &QUBRAlistBox::CellTextChange, this, &LBprodMasterListEdit::Event_CellTextChange);
    connect(this, &QUBRAlistBox::CellLostFocus, this, &LBprodMasterListEdit::Event_CellLostFocus);
    connect(listModel(), &QAbstractItemModel::dataChanged, this, &LBprodMasterListEdit::checkChanged);
}

void LBprodMasterListEdit::loadData(int categoryU_CODE, const QString& searchWords) {
    prodTotalCount = int(MSTprod().rowCount());
    QVariantList probe;
    // With no condition to search by, the list keeps its rows and addRowComplete is not sent; only
    // the total has been renewed.
    if (ProdGridQuery::filter(categoryU_CODE, searchWords, probe).isEmpty()) {
        QUBRAseam::beep();
        return;
    }
    loading_ = true;
    setEnabled(false);
    showTable(ProdGridQuery::run(Grid::Products, categoryU_CODE, searchWords));
    setListIndex(-1);
    setScrollPosition(0);
    setEnabled(true);
    loading_ = false;
    emit addRowComplete();
}

int LBprodMasterListEdit::roundingCode() const {
    return Tables().MSTdefParam && !Tables().MSTdefParam->dat.isEmpty()
               ? Tables().MSTdefParam->dat[0].UcalcRaise
               : 0;
}

QUBRAcurrency LBprodMasterListEdit::number(int row, int column) const {
    const QString shown = Cell(row, column);
    const QUBRAresultRow& values = listModel()->values(row);
    // A cell that still shows its loaded value keeps that value whole, decimals it hides included.
    if (column < values.size()) {
        const QUBRAcolumn& c = listModel()->declaredColumns().at(column);
        // If a column shows 100.25 as "100", parsing the cell would lose the fraction whenever the
        // row is written; a matching text returns the loaded 100.25 instead.
        if (QUBRAresultTable::text(c, values[column]) == shown)
            return c.kind == QUBRAvalueKind::Whole ? QUBRAcurrency::fromWhole(values[column].toLongLong())
                                                   : values[column].value<QUBRAcurrency>();
    }
    return ProdPricing::read(shown);
}

void LBprodMasterListEdit::Event_CellGotFocus(int row, int column) {
    setCellTag(row, column, Cell(row, column));
    // Typing a price recalculates the discount at once, so its text from before the edit is kept
    // for a write that fails.
    discountOnEntry_ = Cell(row, kDiscount);
}

void LBprodMasterListEdit::Event_CellTextChange(int row, int column) {
    if (column == kSell) dispRatio(row);
}

void LBprodMasterListEdit::Event_CellLostFocus(int row, int column) {
    // The model is tidied before setProdData compares it with the tag, so "AB-1 " typed over
    // "AB-1" causes no write.
    if (column == kModel)
        setCell(row, column,
                ProdModelStop::byModel() ? ProdModelStop::key(Cell(row, column))
                                         : QUBRAzenToHan(Cell(row, column)).trimmed());
    setProdData(row, column);
}

void LBprodMasterListEdit::checkChanged(const QModelIndex& from, const QModelIndex& to,
                                        const QList<int>& roles) {
    if (loading_ || !roles.contains(Qt::CheckStateRole)) return;
    if (from.column() > kRetired || kRetired > to.column()) return;
    for (int row = from.row(); row <= to.row(); ++row) {
        if (ProdModelStop::byModel())
            stopModel(row);
        else
            setProdData(row, kRetired);
    }
}

void LBprodMasterListEdit::dispRatio(int row) {
    setCell(row, kDiscount, ProdPricing::discountAfterEdit(number(row, kList), number(row, kSell)));
}

// Besides reading, this can alter the row: when rateToPrice accepts the selling price as a rate,
// the price worked out from the list price replaces it in the cell and the discount is redrawn.
ProdGridValues LBprodMasterListEdit::rowValues(int row) {
    ProdGridValues v;
    v.U_CODE = int(number(row, kCode).units() / QUBRAcurrency::kScale);
    v.NoInPCAT = qint32(number(row, kNo).units() / QUBRAcurrency::kScale);
    v.kataban = Cell(row, kModel);
    v.name = Cell(row, kName);
    v.Uprice1 = number(row, kList);
    v.Uprice2 = number(row, kSell);
    QUBRAcurrency price;
    if (ProdPricing::rateToPrice(v.Uprice2, v.Uprice1, roundingCode(), &price)) {
        v.Uprice2 = price;
        setCell(row, kSell, QUBRAformat::number(price, QUBRAformat::kTwoDecimals));
        dispRatio(row);
    }
    v.Sprice = number(row, kCost);
    v.ZAIKOstartNum = qint32(number(row, kStock).units() / QUBRAcurrency::kScale);
    v.shortName = Cell(row, kShort);
    v.FLGretire = CellCheck(row, kRetired);
    v.memo = Cell(row, kMemo);
    return v;
}

void LBprodMasterListEdit::setProdData(int row, int column) {
    if (row < 0 || row >= ListCount()) return;
    const QString text = Cell(row, column);
    // A tick has no text to compare, so only the other columns are skipped when unchanged.
    if (column != kRetired && text == CellTag(row, column).toString()) return;
    // An emptied cell gets its old text back; of the text columns only the short name may be
    // stored blank.
    if (column != kShort && column != kRetired && QUBRAtrimAll(text).isEmpty()) {
        setCell(row, column, CellTag(row, column).toString());
        return;
    }
    const QString stored = CellTag(row, column).toString();
    const QUBRAoutcome<MasterWrite> done = ProdMasterStore::writeGridRow(rowValues(row));
    if (done.is(MasterWrite::Written)) {
        // The cell is read again rather than reusing text, because rowValues may have turned a
        // rate into a price.
        setCellTag(row, column, Cell(row, column));
        return;
    }
    // Nothing was written: the row shows what is stored, and the user is told once.
    if (column == kRetired) {
        loading_ = true;  // putting the box back is no click
        setCellCheck(row, column, !CellCheck(row, column));
        loading_ = false;
    } else {
        setCell(row, column, stored);
        if (column == kList || column == kSell) setCell(row, kDiscount, discountOnEntry_);
    }
    // A write can also end without an error and without a row written: the product is gone, and
    // the message says so.
    if (done.failed())
        QUBRAtellUnsaved(done);
    else
        QUBRAmsgBox(QStringLiteral("指定された商品は別のコンピュータによって削除されていました"));
}

bool LBprodMasterListEdit::CellKeyDown(int row, int column, const QString& key) {
    const QChar k = key.isEmpty() ? QChar() : key.at(0);
    if (k == u'=') {
        if (column != kSell) return false;
        QUBRAseam::beep();
        const QString v = Cell(row, kSell);
        if (QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"),
                                                QStringLiteral("現在表示されているすべての行を「") + v +
                                                    QStringLiteral("」で統一します。実行しますか？"),
                                                QStringLiteral("いいえ"), QStringLiteral("は　い"),
                                                QString()) != 2)
            return false;
        QVector<ProdGridValues> rows;
        QStringList stored, discounts;
        for (int r = 0; r < ListCount(); ++r) {
            // The edited row's cell already holds the new entry, so its old price comes from the
            // tag and its old discount from discountOnEntry_; the other rows still show theirs.
            stored.append(r == row ? CellTag(r, kSell).toString() : Cell(r, kSell));
            discounts.append(r == row ? discountOnEntry_ : Cell(r, kDiscount));
            setCell(r, kSell, v);
            dispRatio(r);
            // Gathered after the common entry is set, so a rate yields each row's own price from
            // its own list price.
            rows.append(rowValues(r));
        }
        // All rows or none: after a failure every row shows its stored price again.
        const QUBRAresult done = ProdMasterStore::writeGridRows(rows);
        for (int r = 0; r < ListCount(); ++r) {
            if (done.failed()) {
                setCell(r, kSell, stored[r]);
                setCell(r, kDiscount, discounts[r]);
            }
            // Tag and cell agree afterwards, so leaving the edited cell does not write the row a
            // second time.
            setCellTag(r, kSell, Cell(r, kSell));
        }
        if (done.failed()) QUBRAtellUnsaved(done);
        return true;
    }
    const bool shift = shiftHeld();
    if (k == QChar(13) || k == QChar(3) || (k == QChar(9) && !shift)) {
        if (column < kMemo) {
            // From 6 to 8 the calculated discount is passed over, from 10 to 12 the tick box.
            int next = column == kSell || column == kShort ? column + 2 : column + 1;
            // The opening stock is the stock grid's: no hidden editor opens on it here.
            if (next == kStock) next = kShort;
            EditCell(row, next);
            return true;
        }
        if (row + 1 < ListCount()) {
            EditCell(row + 1, kNo);
            return true;
        }
        return false;
    }
    // Tab without Shift has returned above, so this is the way back: 8 goes to 6 and 12 to 10,
    // over the same two columns.
    if (k == QChar(9)) {
        if (column == kCost || column == kMemo) {
            EditCell(row, column - 2);
            return true;
        }
        if (column >= kModel && CellType(row, column - 1) == QUBRAlistModel::TypeEditable) {
            EditCell(row, column - 1);
            return true;
        }
        return false;
    }
    if (k == QChar(30) || k == QChar(31)) {
        const int to = row + (k == QChar(30) ? -1 : 1);
        if (to < 0 || to >= ListCount() || CellType(to, column) != QUBRAlistModel::TypeEditable) return false;
        EditCell(to, column);
        return true;
    }
    return false;
}

void LBprodMasterListEdit::stopModel(int row) {
    // The box has already flipped, so this is the wanted state and !stop the former one.
    const bool stop = CellCheck(row, kRetired);
    const QString key = ProdModelStop::key(Cell(row, kModel));
    if (key.isEmpty()) {
        QUBRAseam::beep();
        QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"), ProdModelStop::noModelMessage(),
                                            QStringLiteral("はい"), QString(), QString());
        return setProdData(row, kRetired);
    }
    const QString question = ProdModelStop::question(false, ProdModelStop::count(key), stop);
    if (question.isEmpty()) return setProdData(row, kRetired);
    QUBRAseam::beep();
    if (QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"), question, QStringLiteral("やめる"),
                                            QStringLiteral("はい"), QString()) == 1) {
        // Answer 1 is やめる. The box is put back before setProdData, which reads the tick from the
        // cell and so writes the former state.
        loading_ = true;  // putting the box back is no click
        setCellCheck(row, kRetired, !stop);
        loading_ = false;
        return setProdData(row, kRetired);
    }
    const QUBRAresult done = ProdModelStop::apply(key, stop);
    // After a failure the box shows the stored state again.
    loading_ = true;
    // The change was made by model key, so each listed row whose model gives the same key takes
    // the tick, not just the clicked one.
    if (done.failed())
        setCellCheck(row, kRetired, !stop);
    else
        for (int r = 0; r < ListCount(); ++r)
            if (ProdModelStop::key(Cell(r, kModel)) == key) setCellCheck(r, kRetired, stop);
    loading_ = false;
    if (done.failed()) QUBRAtellUnsaved(done);
}
