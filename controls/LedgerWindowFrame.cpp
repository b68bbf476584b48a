#include "controls/LedgerWindowFrame.h"

#include <QPushButton>

#include "lib/MmainMenuBar.h"
#include "lib/QUBRAlistBox.h"

namespace LedgerWindowFrame {

void closeWith(QWidget* window, QPushButton* returnButton) {
    QObject::connect(returnButton, &QPushButton::clicked, window, &QWidget::close);
    MmainMenuBar::shared().closeCommandPresses(window, returnButton);
}

QUBRAlistBox* totalsRow(QUBRAlistBox* list, QRect place, int columns, const QString& widths) {
    auto* totals = new QUBRAlistBox(list->parentWidget());
    totals->setGeometry(place);
    totals->setColumnCount(columns);
    totals->setHasHeading(false);
    totals->setFocusPolicy(Qt::NoFocus);
    totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totals->setColumnWidths(widths);
    totals->AddRow(QString());
    for (int c = 0; c < columns; ++c) {
        totals->setCellAlignment(0, c, 3);
        totals->setCellType(0, c, QUBRAlistModel::TypeNormal);
    }
    QObject::connect(list, &QUBRAlistBox::headerWidthChanged, totals,
                     [list, totals] { totals->setColumnWidths(list->ColumnWidths()); });
    QObject::connect(totals, &QUBRAlistBox::Change, totals, [totals] {
        if (totals->ListIndex() >= 0) totals->setListIndex(-1);
    });
    return totals;
}

}  // namespace LedgerWindowFrame
