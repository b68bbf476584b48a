#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAgraphics.h"
#include "lib/QUBRAresultTable.h"

// A chart of a result table, drawn on the page graphics so that the screen (a preview
// image), the recorder, paper and PDF show the same: one category per row along the
// bottom (its label from a text column), the value axis on the left with round steps
// through zero, each series a column of the table drawn as bars side by side or as a
// line with its points, a legend of the series' headings and a title. Labels are text
// on every back end.
class QUBRAchart {
public:
    enum class Kind { Bars, Line };
    struct Series {
        QString column;
        Kind kind = Kind::Bars;
        QColor color = Qt::black;
    };
    // The value axis: from `low` to `high` in steps of `step`, zero among the steps.
    struct Scale {
        QUBRAcurrency low, high, step;
    };

    QUBRAchart(const QUBRAresultTable& table, QString labelColumn, QVector<Series> series,
               QString title = {});

    // Draws the chart into `area` (points of the page).
    void draw(QUBRAgraphics& g, const QRectF& area) const;

    // Round steps (1, 2 or 5 times a power of ten) covering `low` to `high` and zero in
    // at most `ticks` steps.
    static Scale scaleFor(QUBRAcurrency low, QUBRAcurrency high, int ticks = 5);

    double textSize = 8;

private:
    const QUBRAresultTable& table_;
    int label_;
    QVector<Series> series_;
    QVector<int> columns_;
    QString title_;
};
