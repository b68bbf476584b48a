#include "controls/ReportListFrame.h"

#include <QHeaderView>
#include <QScrollBar>

#include "lib/QUBRAlistBox.h"

ReportListFrame::ReportListFrame(QUBRAlistBox* body, int columns, const QString& widths, bool headRow)
    : QObject(body), body_(body) {
    if (headRow) head_ = frozenRow(columns, widths);
    foot_ = frozenRow(columns, widths);
    connect(body_->horizontalHeader(), &QHeaderView::sectionResized, this, &ReportListFrame::followWidths);
    connect(body_, &QUBRAlistBox::headerWidthChanged, this, &ReportListFrame::followWidths);
    connect(body_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ReportListFrame::followScroll);
    // A row's range changes with its widths: the scroll is taken again after each.
    connect(body_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { followScroll(body_->ScrollPositionX()); });
}

QUBRAlistBox* ReportListFrame::frozenRow(int columns, const QString& widths) {
    auto* row = new QUBRAlistBox(body_->parentWidget());
    row->setColumnCount(columns);
    row->setHasHeading(false);
    row->setFocusPolicy(Qt::NoFocus);
    // The bar keeps the row's columns as wide as the body's beside its own bar.
    row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->setColumnWidths(widths);
    row->AddRow(QString());
    for (int c = 0; c < columns; ++c) {
        row->setCellAlignment(0, c, 3);
        row->setCellType(0, c, QUBRAlistModel::TypeNormal);
    }
    connect(row, &QUBRAlistBox::Change, row, [row] {
        if (row->ListIndex() >= 0) row->setListIndex(-1);
    });
    return row;
}

void ReportListFrame::place(QRect whole) {
    int top = whole.top();
    if (head_) {
        head_->setGeometry(whole.left(), top, whole.width(), kRowHeight);
        top += kRowHeight;
    }
    const int footTop = whole.bottom() + 1 - kRowHeight;
    foot_->setGeometry(whole.left(), footTop, whole.width(), kRowHeight);
    body_->setGeometry(whole.left(), top, whole.width(), footTop - top);
}

void ReportListFrame::followWidths() {
    const QString widths = body_->ColumnWidths();
    for (QUBRAlistBox* row : {head_, foot_})
        if (row && row->ColumnWidths() != widths) row->setColumnWidths(widths);
    followScroll(body_->ScrollPositionX());
}

void ReportListFrame::followScroll(int x) {
    for (QUBRAlistBox* row : {head_, foot_})
        if (row) row->setScrollPositionX(x);
}
