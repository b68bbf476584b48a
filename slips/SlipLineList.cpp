/*
 * Fits the list box to a line model, taking the widths from its columns, and turns a press on an
 * editable cell straight into typing.
 */
#include "slips/SlipLineList.h"

#include <QMouseEvent>

#include "slips/SlipLineModel.h"

SlipLineList::SlipLineList(QWidget* parent) : QUBRAlistBox(parent) {
    setHasHeading(true);
    setDefaultRowHeight(20);
    // The narrow No column shows the number's right end rather than an ellipsis.
    setTextElideMode(Qt::ElideNone);
}

void SlipLineList::showLines(SlipLineModel* lines) {
    lines_ = lines;
    showModel(lines);
    QStringList widths;
    for (const SlipLineColumn& c : lines->columns()) widths << QString::number(c.width);
    setColumnWidths(widths.join(u','));
}

void SlipLineList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Handled here, the press never reaches the list box's own handling; presses elsewhere, or
    // before showLines(), do.
    if (index.isValid() && lines_ && lines_->flags(index).testFlag(Qt::ItemIsEditable)) {
        EditCell(index.row(), index.column());
        if (QLineEdit* editor = ActiveCell()) editor->selectAll();
        event->accept();
        return;
    }
    QUBRAlistBox::mousePressEvent(event);
}
