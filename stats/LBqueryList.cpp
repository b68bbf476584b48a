#include "stats/LBqueryList.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "controls/LBheadingSort.h"
#include "lib/QUBRAlistDelegate.h"

LBqueryList::LBqueryList(const QUBRAquery& query, QWidget* parent)
    : QUBRAlistBox(parent), table_(query.empty()) {
    declareColumns(query.columns());
    setHasHeading(true);
    setDefaultRowHeight(20);
    sort_ = new LBheadingSort(this);
}

int LBqueryList::selectedKey() const {
    const int row = ListIndex();
    return row < 0 ? 0 : Cell(row, 0).toInt();
}

void LBqueryList::showRows(QUBRAresultTable table) {
    table_ = std::move(table);
    sort_->reset();
    showTable(table_);
    setListIndex(-1);
    setScrollPosition(0);
    setScrollPositionX(0);
    holdTexts();
}

void LBqueryList::holdTextsOf(int column) {
    held_ << column;
}

int LBqueryList::widthForTexts(int column) const {
    int more = 0;
    for (int r = 0; r < ListCount(); ++r) {
        const QStyleOptionViewItem option = cellOption(r, column);
        // Measured at the list's size, not at the smaller one a cut cell is drawn at.
        QFont whole = option.font;
        if (font().pointSizeF() > 0)
            whole.setPointSizeF(font().pointSizeF());
        else
            whole.setPixelSize(font().pixelSize());
        // The style lays a text out at fractions of a pixel and cuts what exceeds its room.
        const int advance = int(std::ceil(QFontMetricsF(whole).horizontalAdvance(option.text))) + 1;
        more = std::max(more, advance - QUBRAlistDelegate::textArea(option).width());
    }
    return columnWidth(column) + more;
}

void LBqueryList::holdTexts() {
    for (int c : held_) setColumnWidth(c, widthForTexts(c));
}

void LBqueryList::clear() {
    showRows(QUBRAresultTable(table_.columns()));
}
