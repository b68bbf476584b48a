/*
 * Shows the marketplace products and saves the category override typed for them. RKTNlistRows
 * supplies the rows, the category texts and the write; this class keeps the override last known to
 * be in the database in stored_, by row index. A text change first refreshes the category cell and
 * then calls store, which writes only a text that differs from stored_. Because stored_ goes by
 * row index, it must be cleared and refilled whenever the rows are replaced, and reordering rows
 * would break the match.
 */
#include "editions/LBprodMasterRKTN.h"

#include "editions/RKTNlistRows.h"
#include "lib/QUBRAcellWrite.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAtext.h"

namespace {

using R = RKTNlistRows;
// Keys arrive as one-character strings, so they are compared as whole strings.
const QString kReturn(QChar(13)), kEnter(QChar(3)), kUp(QChar(30)), kDown(QChar(31)), kEscape(QChar(27));

}  // namespace

LBprodMasterRKTN::LBprodMasterRKTN(QWidget* parent) : QUBRAlistBox(parent) {
    setColumnCount(R::kColumns);
    setHasHeading(true);
    setDefaultRowHeight(19);
    setColumnWidths(QStringLiteral("0,80,80,160,90,70,70,100,200,40"));
    setColumnFitted(R::kList, true);
    setColumnFitted(R::kSell, true);
    Event_Open();
    connect(this, &QUBRAlistBox::CellTextChange, this, &LBprodMasterRKTN::Event_CellTextChange);
    // The last text of an edit is kept, whatever ended it.
    connect(this, &QUBRAlistBox::CellLostFocus, this, [this](int row, int column) {
        // The text may already have been written by the change handler; store then finds it equal
        // to stored_ and does nothing.
        if (column == R::kOverride) store(row);
    });
}

void LBprodMasterRKTN::Event_Open() {
    const QStringList headings = {
        QStringLiteral("U_CODE"), QStringLiteral("型番"), QStringLiteral("楽天品番"), QStringLiteral("品名"),
        QStringLiteral(" "),      QStringLiteral("定価"), QStringLiteral("売価"),     QStringLiteral("修正"),
        QStringLiteral("分類"),   QStringLiteral("新着")};
    for (int c = 0; c < R::kColumns; ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
    DeleteAllRows();
    stored_.clear();
}

bool LBprodMasterRKTN::loadData() {
    bool ok = false;
    // A failed select does not end the load: the list is rebuilt from whatever was read, and ok is
    // handed back at the end.
    const QVector<R::Product> products = R::read(&ok);
    const QVector<R::Row> rows = R::rows(products, QUBRAnow().addMonths(-1));
    setVisible(false);
    setEnabled(false);
    DeleteAllRows();
    stored_.clear();
    QVector<QStringList> texts;
    texts.reserve(rows.size());
    for (const R::Row& r : rows) texts.append(r.text);
    // The list was emptied above, so list row r is rows[r]; the tags and stored_ below depend on
    // that.
    AddRows(texts);
    for (int r = 0; r < rows.size(); ++r) {
        // The tags hold what the cell text may not show. The category tag is the automatic path,
        // without the override, and the item tag lets neighbouring rows be compared even where the
        // visible text differs.
        for (int c : {R::kCode, R::kModel, R::kItem, R::kName, R::kCategory, R::kNew})
            setCellTag(r, c, rows[r].tag[c]);
        for (int c = 0; c < R::kColumns; ++c) {
            setCellType(r, c, c == R::kOverride ? QUBRAlistModel::TypeEditable : QUBRAlistModel::TypeNormal);
            const bool right = c == R::kCode || c == R::kList || c == R::kSell;
            setCellAlignment(r, c, right ? 3 : 1);
        }
        stored_.insert(r, rows[r].text[R::kOverride]);
    }
    // The 修正 texts, the category paths (down to the level 修正 changes) and the new-arrival
    // marks show whole, in the list's own font: their columns take their longest texts.
    for (const int c : {R::kOverride, R::kCategory, R::kNew}) setColumnWidth(c, widthForTexts(c));
    setListIndex(-1);
    setScrollPosition(0);
    setVisible(true);
    setEnabled(true);
    return ok;
}

// The category is taken from the visible cell, so an override already typed is included, while
// product code, item number and date come from text and tags. A date tag that does not fit the
// format gives an invalid QDateTime.
QVector<HDMRrepairDataRKTN::Row> LBprodMasterRKTN::rebuildRows() const {
    QVector<HDMRrepairDataRKTN::Row> out;
    out.reserve(ListCount());
    for (int r = 0; r < ListCount(); ++r)
        out.append(
            {Cell(r, R::kCode).toInt(), CellTag(r, R::kCode).toString(), CellTag(r, R::kItem).toString(),
             Cell(r, R::kCategory),
             QDateTime::fromString(CellTag(r, R::kNew).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    return out;
}

void LBprodMasterRKTN::Event_CellTextChange(int row, int column) {
    // Other columns are ignored, so the category text set below cannot start another round through
    // this handler.
    if (column != R::kOverride) return;
    const QString automatic = CellTag(row, R::kCategory).toString();
    const QString typed = Cell(row, R::kOverride);
    QString shown = R::displayCategory(automatic, typed);
    // A blank override shows nothing where the row above, of the same item, has the same path.
    if (QUBRAtrimAll(typed).isEmpty() && row > 0 &&
        CellTag(row - 1, R::kCategory).toString().compare(automatic, Qt::CaseInsensitive) == 0 &&
        CellTag(row - 1, R::kItem)
                .toString()
                .compare(CellTag(row, R::kItem).toString(), Qt::CaseInsensitive) == 0)
        shown.clear();
    // The new path is shown before the write, because store puts the category back itself when the
    // write fails.
    setCell(row, R::kCategory, shown);
    store(row);
    // The path as it now reads and the 修正 text show whole, as at the load.
    for (const int c : {R::kCategory, R::kOverride})
        if (const int whole = widthForText(row, c); whole > columnWidth(c)) setColumnWidth(c, whole);
}

// Reached from a text change, from loss of focus and from a move by key. The comparison with
// stored_ makes the repeated calls harmless: one typed text that was written successfully is not
// written again.
void LBprodMasterRKTN::store(int row) {
    const QString typed = Cell(row, R::kOverride);
    if (stored_.value(row) == typed) return;
    if (QUBRAcellWritten(*this, R::storeOverride(Cell(row, R::kCode).toInt(), typed), row, R::kOverride,
                         stored_.value(row))) {
        // Recorded only after a successful write, so stored_ keeps the old text to fall back on.
        stored_.insert(row, typed);
        return;
    }
    // After a failed write the category is worked out again from the automatic path and the
    // override that is still stored, undoing what the change handler showed.
    setCell(row, R::kCategory, R::displayCategory(CellTag(row, R::kCategory).toString(), stored_.value(row)));
}

bool LBprodMasterRKTN::KeyDown(const QString& key) {
    const int row = ListIndex();
    // With no row selected, or for a key other than Return and Enter, the key is left to others.
    if (row < 0 || (key != kReturn && key != kEnter)) return false;
    EditCell(row, R::kOverride);
    return true;
}

bool LBprodMasterRKTN::CellKeyDown(int row, int column, const QString& key) {
    // Escape has put back the text the cell had when the edit began (the list box told of it).
    if (key == kEscape) return false;
    if (ListIndex() < 0) return false;
    int next = -1;
    if (key == kReturn || key == kEnter || key == kDown)
        next = row + 1 < ListCount() ? row + 1 : -1;
    else if (key == kUp)
        next = row - 1;
    // Up in row 0 gives -1, and so does Down or Return in the last row. The range is tested first,
    // so CellType is not asked about a row before the first.
    if (next < 0 || CellType(next, column) != QUBRAlistModel::TypeEditable) return false;
    // Saves the row being left before the edit opens in the next one.
    store(row);
    EditCell(next, column);
    return true;
}
