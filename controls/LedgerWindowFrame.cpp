/*
 * Holds no state of its own: each function works on the window or list it is handed. A correction
 * passes through three of them: showMonthRows marks the cells that may be edited, editOnClick
 * opens such a cell, and correctionEntry reads back what was typed.
 */
#include "controls/LedgerWindowFrame.h"

#include <QPushButton>

#include "lib/MmainMenuBar.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAcellWrite.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAoutcome.h"

namespace LedgerWindowFrame {

void closeWith(QWidget* window, QPushButton* returnButton) {
    QObject::connect(returnButton, &QPushButton::clicked, window, &QWidget::close);
    MmainMenuBar::shared().closeCommandPresses(window, returnButton);
}

void showMonthRows(QUBRAlistBox* list, const QVector<QStringList>& rows, const QVector<bool>& stored,
                   int correctionColumn, const QString& notFinal) {
    if (!notFinal.isEmpty()) {
        showHeldRow(list, notFinal);
        // The held row already fills the list, so the "no transactions" row is not added beneath
        // it.
        if (rows.isEmpty()) return;
    } else {
        list->DeleteAllRows();
    }
    if (rows.isEmpty()) {
        list->AddRow(QStringList{QString(), QStringLiteral("取引なし")});
        list->setCellAlignment(0, 1, 2);
        return;
    }
    // 0 after a plain clear, 1 beneath the held row; there the first month's cell type goes to row
    // 1, not row 0.
    const int first = list->ListCount();
    list->setUpdatesEnabled(false);
    list->AddRows(rows);
    // stored.value(r) is false past the vector's end, so a stored list shorter than the rows
    // leaves the remaining months locked.
    for (int r = 0; r < rows.size(); ++r)
        list->setCellType(first + r, correctionColumn,
                          stored.value(r) ? QUBRAlistModel::TypeEditable : QUBRAlistModel::TypeNormal);
    list->setUpdatesEnabled(true);
    list->setListIndex(-1);
    list->setScrollPosition(0);
}

void showHeldRow(QUBRAlistBox* list, const QString& text) {
    list->DeleteAllRows();
    list->AddRow(QStringList{QString(), text});
    list->setCellAlignment(0, 1, 1);
    // The span starts at column 1 and takes the rest: 5 columns wide in a list of 6.
    list->setSpan(0, 1, 1, list->ColumnCount() - 1);
}

void editOnClick(QUBRAlistBox* list) {
    // The cell type is looked up at each click, so one connection outlives refills. Call this once
    // per list, since a second call would connect a second handler.
    QObject::connect(list, &QAbstractItemView::clicked, list, [list](const QModelIndex& at) {
        if (list->CellType(at.row(), at.column()) == QUBRAlistModel::TypeEditable)
            list->EditCell(at.row(), at.column());
    });
}

QString monthText(int year, int month) {
    return QString::number(year) + u'/' + QString::number(month).rightJustified(2, u'0');
}

std::optional<QUBRAwholeEntry> correctionEntry(QUBRAlistBox* list, int row, int column, const QString& kept,
                                               const QString& notWhole) {
    const QUBRAwholeEntry entry = QUBRAparseWhole(list->Cell(row, column));
    if (entry.valid) return entry;
    // The refusal is already handled here when nullopt goes back, so the caller just has to stop.
    QUBRAcellRefused(*list, QUBRArefusal(notWhole), row, column, kept);
    return std::nullopt;
}

QString notWholeWord(const QString& what, qint64 least, qint64 most) {
    // section from 1 drops the first line of the range message and keeps what follows its first
    // line break, so the two texts do not both state a reason.
    return what + QStringLiteral("は整数で入力してください。\n") +
           QUBRAformat::pastRangeWord(what, least, most).section(u'\n', 1);
}

}  // namespace LedgerWindowFrame
