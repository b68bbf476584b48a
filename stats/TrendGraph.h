#pragma once

#include <QColor>
#include <QString>
#include <QVector>

class QUBRAgraphics;
class QUBRAmonthColumns;

// The sales and gross profit trend graph: one column a month, oldest first, with a blue
// sales bar and a magenta gross-profit bar inside it, both figures under the column, the
// month and year labels, a total for every run of months that ends with the end month
// (every second such block shaded), value lines in "万" and, over more than twelve
// months, a green "●" on the best month of each calendar month. The graph is first
// described, from the figures and the size alone, as the items it draws in their order;
// drawing the description on any page graphics (the screen's image, the printer, the
// recorder) fits its texts to their room on that graphics.
class TrendGraph {
public:
    struct Month {
        int ym = 0;  // year × 100 + month
        qint64 sales = 0, profit = 0;
    };

    struct Item {
        enum Kind { Fill, Line, Text } kind = Fill;
        QColor color;
        // Fill: the rectangle. Line: from (x, y) to (w, h).
        // Text: its right edge x (or, centred, the left of a room w wide), its baseline y.
        double x = 0, y = 0, w = 0, h = 0;
        QString text;
        double size = 10;  // Text: the start size
        double room = 0;   // fitted below `size` to this width (0: not fitted; -1: the previous text's size)
        bool bold = false;
        bool haloed = false;  // drawn 25 times in yellow around it, then in black
        bool centred = false;
        double heights = 0;  // the baseline moves by this many heights of the text
    };

    struct Drawing {
        int columns = 0;
        int colW = 0;
        qint64 axisTop = 0;  // whole yen
        QVector<Item> items;
    };

    // The months a span covers: span 0 from the oldest month with a sales slip (`oldestYM`,
    // 0 when there is none: the end month alone) to the end month, either way round;
    // span N the 12·N months ending with the end month.
    static QUBRAmonthColumns months(int endYM, int span, int oldestYM);

    // The graph of `months` (oldest first) whose blocks end with calendar month
    // `endMonth`, on a page `w` by `h`.
    static Drawing describe(const QVector<Month>& months, int endMonth, int w, int h);
    static void draw(QUBRAgraphics& g, const Drawing& d);

    // The size `text` is drawn at: from `start` down, the first whose width less 1 is
    // below `room`; 1 when none.
    static double fittedSize(QUBRAgraphics& g, const QString& text, double start, double room);
};
