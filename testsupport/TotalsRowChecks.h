#pragma once

#include <gtest/gtest.h>

#include <QScrollBar>

#include <initializer_list>

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAlistDelegate.h"

// Every text of a list's column shown whole at the list's own size.
inline void expectColumnWhole(const QUBRAlistBox* list, int column) {
    for (int r = 0; r < list->ListCount(); ++r) {
        const QStyleOptionViewItem cell = list->cellOption(r, column);
        EXPECT_TRUE(QUBRAlistDelegate::cutText(cell).isEmpty()) << r << "," << column;
        EXPECT_EQ(cell.font.pointSizeF(), list->font().pointSizeF()) << r << "," << column;
    }
}

// A list with its totals row: in each column, the total and the rows above it whole, the
// total under its column.
inline void expectTotalsWhole(const QUBRAlistBox* body, const QUBRAlistBox* foot,
                              std::initializer_list<int> columns) {
    for (const int c : columns) {
        SCOPED_TRACE(c);
        expectColumnWhole(foot, c);
        expectColumnWhole(body, c);
        EXPECT_EQ(foot->columnWidth(c), body->columnWidth(c));
        EXPECT_EQ(foot->columnViewportPosition(c), body->columnViewportPosition(c));
    }
}
