#include "controls/ReportListFrame.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscrollLink.h"

ReportListFrame::ReportListFrame(QUBRAlistBox* body, int columns, const QString& widths, bool headRow)
    : QObject(body), body_(body) {
    if (headRow) head_ = frozenRow(columns, widths);
    foot_ = frozenRow(columns, widths);
    connect(body_->horizontalHeader(), &QHeaderView::sectionResized, this, &ReportListFrame::followWidths);
    connect(body_, &QUBRAlistBox::headerWidthChanged, this, &ReportListFrame::followWidths);
    // The rows move sideways with the body, and the body with a row (a sideways turn of
    // the wheel over it, a click on a cell it shows in part).
    auto* sideways = new QUBRAscrollLink(Qt::Horizontal, this);
    sideways->add(body_);
    for (QUBRAlistBox* row : {head_, foot_})
        if (row) sideways->add(row);
    // The body's own bar comes and goes with its rows: the frozen rows end beside it.
    connect(body_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (whole_.isValid()) place(whole_);
    });
}

QUBRAlistBox* ReportListFrame::frozenRow(int columns, const QString& widths) {
    auto* row = new QUBRAlistBox(body_->parentWidget());
    row->setColumnCount(columns);
    row->setHasHeading(false);
    row->setFocusPolicy(Qt::NoFocus);
    // No bars of its own: a one-row list has nothing to scroll, and arrows that do nothing
    // look broken. It ends where the body's rows end, beside the body's bar.
    row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    connect(row->listModel(), &QAbstractItemModel::dataChanged, this, &ReportListFrame::fitFrozenTexts);
    connect(row->listModel(), &QAbstractItemModel::modelReset, this, &ReportListFrame::fitFrozenTexts);
    return row;
}

void ReportListFrame::fitFrozenTexts() {
    QVector<int> leasts(body_->ColumnCount(), 0);
    for (const QUBRAlistBox* row : {head_, foot_})
        if (row)
            for (int c = 0; c < leasts.size() && c < row->ColumnCount(); ++c)
                leasts[c] = std::max(leasts[c], row->wholeTextWidth(c));
    body_->setColumnLeasts(leasts);
}

void ReportListFrame::place(QRect whole) {
    whole_ = whole;
    const QScrollBar* bar = body_->verticalScrollBar();
    const bool barShown = body_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                          (body_->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && bar->maximum() > 0);
    const int rowWidth = whole.width() - (barShown ? bar->sizeHint().width() : 0);
    int top = whole.top();
    if (head_) {
        head_->setGeometry(whole.left(), top, rowWidth, kRowHeight);
        top += kRowHeight;
    }
    const int footTop = whole.bottom() + 1 - kRowHeight;
    foot_->setGeometry(whole.left(), footTop, rowWidth, kRowHeight);
    body_->setGeometry(whole.left(), top, whole.width(), footTop - top);
}

void ReportListFrame::followWidths() {
    const QString widths = body_->ColumnWidths();
    for (QUBRAlistBox* row : {head_, foot_})
        if (row && row->ColumnWidths() != widths) row->setColumnWidths(widths);
}
