/*
 * Carries an edit or a tick from the grid to a subclass's write and back again. A subclass fills
 * the list between beginLoad and endLoad; in that span loading_ keeps the check boxes it sets from
 * being taken for clicks. Afterwards closeEditor reports a finished edit to Event_CellLostFocus,
 * where a subclass can compare cell and tag with cellChanged, write, and pass the result to
 * cellWritten. checkWritten does the same for a tick.
 */
#include "masters/LBeditInPlace.h"

#include <QRegularExpression>

#include <limits>

#include "controls/LBheadingSort.h"
#include "lib/QUBRAcellWrite.h"

LBeditInPlace::LBeditInPlace(const QStringList& headings, const QString& widths, QWidget* parent,
                             const QVector<bool>& sortable)
    : QUBRAlistBox(parent), headings_(headings) {
    if (sortable.contains(true)) sort_ = new LBheadingSort(this, sortable);
    setColumnCount(int(headings.size()));
    setHasHeading(true);
    setDefaultRowHeight(20);
    setShowGrid(true);
    setColumnWidths(widths);
    for (int c = 0; c < headings.size(); ++c) {
        setHeading(c, headings[c]);
        setColumnAlignment(c, 2);
    }
    connect(this, &QUBRAlistBox::CellGotFocus, this, [this](int row, int column) {
        editRow_ = row;
        editColumn_ = column;
    });
    // Changes made by code and by clicks both arrive as dataChanged, so loading_ and the check
    // role sort out the clicks; only the first cell of the range is looked at.
    connect(listModel(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex&, const QList<int>& roles) {
                if (!loading_ && roles.contains(Qt::CheckStateRole) &&
                    CellType(from.row(), from.column()) == QUBRAlistModel::TypeCheckbox)
                    Event_CellAction(from.row(), from.column());
            });
}

// The padding makes text order follow number order: "    9" sorts before "   10". 123456 is cut to
// "23456".
QString LBeditInPlace::paddedNumber(qint64 number) {
    return (QStringLiteral("     ") + QString::number(number)).right(5);
}

std::optional<qint32> LBeditInPlace::typedNumber(const QString& text) {
    // " 12abc" gives 12, "abc" gives 0 and "3000000000" gives nothing, since it exceeds
    // 2147483647.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const qint64 n = m.captured(1).toLongLong(&ok);
    // Digits past 64 bits are past 32 as well.
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

void LBeditInPlace::beginLoad() {
    loading_ = true;
    DeleteAllRows();
    for (int c = 0; c < headings_.size(); ++c) setHeading(c, headings_[c]);
}

int LBeditInPlace::addCodeRow(qint32 code, const QStringList& cells) {
    const int row = AddRow(QStringList{QString::number(code)} + cells);
    setCellAlignment(row, 0, 3);
    setCellType(row, 0, QUBRAlistModel::TypeNormal);
    return row;
}

void LBeditInPlace::setEditableCell(int row, int column, const QString& text, int alignment) {
    setCellTag(row, column, text);
    setCell(row, column, text);
    setCellAlignment(row, column, alignment);
    setCellType(row, column, QUBRAlistModel::TypeEditable);
}

void LBeditInPlace::setCheckCell(int row, int column, bool checked) {
    setCellAlignment(row, column, 2);
    setCellType(row, column, QUBRAlistModel::TypeCheckbox);
    setCellCheck(row, column, checked);
}

void LBeditInPlace::endLoad() {
    loading_ = false;
    if (sort_) sort_->reset();
    setScrollPosition(0);
}

// The caller must move the tag to the new text only after this returns true; until then the tag is
// the text to go back to.
bool LBeditInPlace::cellWritten(const QUBRAresult& result, int row, int column) {
    return QUBRAcellWritten(*this, result, row, column, CellTag(row, column).toString());
}

bool LBeditInPlace::checkWritten(const QUBRAresult& result, int row, int column) {
    if (result.ok()) return true;
    loading_ = true;  // putting it back is no change of the user's
    setCellCheck(row, column, !CellCheck(row, column));
    loading_ = false;
    QUBRAtellUnsaved(result);
    return false;
}

qint32 LBeditInPlace::rowCode(int row) const {
    return typedNumber(Cell(row, 0)).value_or(0);
}

bool LBeditInPlace::cellChanged(int row, int column) const {
    return CellType(row, column) == QUBRAlistModel::TypeEditable &&
           Cell(row, column) != CellTag(row, column).toString();
}

void LBeditInPlace::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The position is copied and cleared before the base call, because closing with a next-item
    // hint can open another editor, whose CellGotFocus notes a new position that must not be
    // wiped. Without a noted cell, row is -1 and nothing is reported.
    const int row = editRow_;
    const int column = editColumn_;
    editRow_ = editColumn_ = -1;
    QUBRAlistBox::closeEditor(editor, hint);
    if (row >= 0 && row < ListCount()) Event_CellLostFocus(row, column);
}
