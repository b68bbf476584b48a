/*
 * Draws the whole register report in a single drawRow() call: the title, the headings, the cells,
 * the grid lines and the labels of the closing row. Positions are worked out from the page size
 * and the table's counts, and fit() shrinks each text to its space before it is placed.
 */
#include "register/RegisterReportPrintLayout.h"

QString RegisterReportPrintLayout::moment(const QDateTime& at) {
    return at.toString(QStringLiteral("yyyy年 MM月 dd日 HH時 mm分 "));
}

QString RegisterReportPrintLayout::title() const {
    // The period's end without the moment's closing blank; a moment not set is empty.
    QString end = moment(data_.end);
    end.chop(1);
    return data_.staff + QStringLiteral("【印刷日】") + moment(data_.printed) +
           QStringLiteral("【集計期間】") + moment(data_.start) + QStringLiteral("〜 ") + end;
}

// The size found stays set, so a text must be measured and drawn before the next fit().
void RegisterReportPrintLayout::fit(const QString& s, int limit) {
    int size = 10;
    g().setTextSize(size);
    while (size > 1 && width(s) - 1 >= limit) g().setTextSize(--size);
}

int RegisterReportPrintLayout::drawRow(int, int) {
    const int H = int(g().Height());
    const int W = qMin(int(g().Width()), 3 * H);
    const int C = int(data_.headings.size());
    const int N = int(data_.cells.size());
    if (C < 1) return 1;
    const int colW = (W - 20) / C;
    // Title, headings and closing row are the 3. With H = 1000 and N = 7 a row is 98 high and the
    // lowest line lies at 990.
    const int rowH = (H - 20) / (N + 3);
    g().setBold(true);
    // A figure keeps clear of both lines of its cell, however many digits it has.
    const auto right = [&](const QString& s, int column, int y) {
        fit(s, colW - 6);
        text(s, colW * (column + 1) + 10 - width(s) - 3, y);
    };

    const QString head = title();
    fit(head, W - 20);
    text(head, 10, rowH + 5);
    for (int c = 0; c < C; ++c) {
        const QString& h = data_.headings[c];
        fit(h, colW);
        text(h, colW * c + (colW - width(h)) / 2 + 10, 2 * rowH + 5);
    }
    for (int c = 0; c < C; ++c)
        for (int r = 0; r < N; ++r) {
            const QString s = data_.cells[r].value(c);
            const int y = rowH * (r + 3) + 5;
            // First-column texts start at the left, except in the last row, where that cell is set
            // to the right like a figure.
            if (c == 0 && r < N - 1) {
                fit(s, colW);
                text(s, 13, y);
            } else {
                right(s, c, y);
            }
        }
    for (int j = 0; j <= C; ++j) {
        line(10 + colW * j, rowH + 10, 10 + colW * j, rowH * (N + 3) + 10);
        if (j == 3) line(colW * 3 + 12, rowH + 10, colW * 3 + 12, rowH * (N + 3) + 10);
    }
    for (int k = 0; k <= N + 2; ++k) line(10, rowH * (k + 1) + 10, colW * C + 10, rowH * (k + 1) + 10);
    const int closing = rowH * (N + 3) + 5;
    right(QStringLiteral("レジ現金"), 1, closing);
    right(QStringLiteral("過不足"), 3, closing);
    right(QStringLiteral("担当者"), 5, closing);
    return 1;
}
