#include "slips/SlipLineList.h"

#include <QMouseEvent>

#include "slips/SlipLineModel.h"

namespace {

bool isFigure(SlipLineField field) {
    switch (field) {
        case SlipLineField::Code:
        case SlipLineField::No:
        case SlipLineField::UnitPrice:
        case SlipLineField::Quantity:
        case SlipLineField::UnitCost:
        case SlipLineField::Amount:
        case SlipLineField::Tax:
            return true;
        default:
            return false;
    }
}

}  // namespace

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
    // Figures are drawn whole, in a smaller size where their column is too narrow for them;
    // the list's own columns carry that for the lines it shows.
    setColumnCount(int(lines->columns().size()));
    for (int c = 0; c < int(lines->columns().size()); ++c)
        setColumnFitted(c, isFigure(lines->columns()[size_t(c)].field));
}

void SlipLineList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && lines_ && lines_->flags(index).testFlag(Qt::ItemIsEditable)) {
        EditCell(index.row(), index.column());
        if (QLineEdit* editor = ActiveCell()) editor->selectAll();
        event->accept();
        return;
    }
    QUBRAlistBox::mousePressEvent(event);
}
