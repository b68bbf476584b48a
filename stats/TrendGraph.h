#pragma once

#include <QColor>
#include <QString>
#include <QVector>

class QUBRAgraphics;
class QUBRAmonthColumns;

// The sales and gross profit trend graph: one column a month, oldest first, with a blue
// sales bar and a magenta gross-profit bar inside it, both figures under the column, the
// month and year labels, a total for every run of months that ends with the end month
// (every second such block shaded), value lines in "万" labelled once each in a margin
// right of the columns, clear of the bars, and, over more than twelve months, a green
// "●" on the best month of each calendar month. The graph is first described, from the
// figures and the size alone, as the items it draws in their order; drawing the
// description on any page graphics (the screen's image, the printer, the recorder) fits
// its texts to their room on that graphics, never below a readable size: a text that
// does not fit its room even then is left out rather than drawn over its neighbours.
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
        bool haloed = false;  // in black on a yellow ground a little larger than the text
        bool centred = false;
        double heights = 0;  // the baseline moves by this many heights of the text
        double ascents = 0;  // and by this many ascents (1: y is the text's top)
        double tallest = 0;  // fitted also to this height (0: any height)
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
    // Texts no smaller than `smallest`: kSmallestSize on screen, the prints' own on paper.
    static void draw(QUBRAgraphics& g, const Drawing& d, double smallest = kSmallestSize);

    // The smallest size a text is drawn at on screen, as in the lists.
    static constexpr double kSmallestSize = 6;
    // The room right of the columns that holds the value lines' labels.
    static constexpr int kLabelMargin = 60;
    // The strip between the bars and the monthly figures that holds the block totals.
    static constexpr int kTotalsBand = 44;

    // The size `text` is drawn at: from `start` down to `smallest`, the first whose
    // width less 1 is below `room` and, where `tallest` is given, whose height stays within
    // it; 0 when none (the text is not drawn).
    static double fittedSize(QUBRAgraphics& g, const QString& text, double start, double room,
                             double smallest = kSmallestSize, double tallest = 0);
};
