// A cell's words fitted into its column and the band of its row: its lines filled before the
// size goes down, and where even the smallest size does not hold it, cut inside its column
// with a mark that it goes on, told before printing; never past its column.
#include <gtest/gtest.h>

#include <functional>

#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRArecorderGraphics.h"

namespace {

// One cell drawn on a page of its own, at x 20 in a column `room` wide.
class CellLayout : public QUBRAprintLayout {
public:
    CellLayout(QString words, int room, std::function<RowBand()> band)
        : words_(std::move(words)), room_(room), band_(std::move(band)) {}
    QString title() const override { return QStringLiteral("cell"); }
    Fitted fitted;

protected:
    Pages pagesFor(QSizeF) const override { return paginate(1, 1, 1); }
    int rowCount() const override { return 1; }
    void pageHead(int) override {}
    int drawRow(int, int) override {
        fitted = cellAt(words_, 20, 10, room_, band_(), kProductWhat);
        return 1;
    }

private:
    QString words_;
    int room_;
    std::function<RowBand()> band_;
};

QString repeated(const char16_t* c, int n) {
    return QString::fromUtf16(c).repeated(n);
}

}  // namespace

// Words of one kind of letters after another (katakana, kanji, katakana), each run a little over
// half a line: broken where the kinds meet they take three lines, which only a smaller size
// holds in the band; filled as full as the rule allows they take two at the readable size.
TEST(CellFit, FillsItsLinesBeforeGoingSmaller) {
    // 20 full-width letters a line at 7 points; a band two lines high at 7 points.
    const QString words = repeated(u"カ", 11) + repeated(u"漢", 18) + repeated(u"ナ", 10);
    CellLayout layout(words, 20 * 7 + 2, [] {
        return QUBRAprintLayout::RowBand{100, 100 - 0.88 * 7, 100 + 13};
    });
    QUBRArecorderGraphics g(400, 400);
    ASSERT_TRUE(layout.print(g));
    EXPECT_EQ(layout.fitted.size, QUBRAprintLayout::kReadableTextSize);
    EXPECT_EQ(layout.fitted.lines, 2);
    EXPECT_TRUE(layout.fitted.whole);
    QString drawn;
    for (const auto& t : g.texts(1)) {
        EXPECT_LE(t.x + t.w, 20 + 20 * 7 + 2) << t.text.toStdString();
        drawn += t.text;
    }
    EXPECT_EQ(drawn, words);
    EXPECT_TRUE(layout.unfitted({400, 400}).isEmpty());
}

// Held by the lines its row holds at the smallest size only where a line may start with a mark
// the rule keeps from a line's start: every letter stands, the second line starting with "ー",
// rather than one cut with "…".
TEST(CellFit, AtTheSmallestSizeEveryLetterStandsBeforeTheLineStartRule) {
    // 20 full-width letters a line at 4 points; a band two lines high at 4 points, not at 4.5.
    const QString words = repeated(u"カ", 20) + u'ー' + repeated(u"カ", 19);
    CellLayout layout(words, 20 * 4 + 2, [] { return QUBRAprintLayout::RowBand{100, 100 - 3.52, 100 + 6}; });
    QUBRArecorderGraphics g(400, 400);
    ASSERT_TRUE(layout.print(g));
    EXPECT_EQ(layout.fitted.size, QUBRAprintLayout::kSmallestTextSize);
    EXPECT_EQ(layout.fitted.text, repeated(u"カ", 20) + QChar(13) + u'ー' + repeated(u"カ", 19));
    EXPECT_TRUE(layout.fitted.whole);
    EXPECT_TRUE(layout.unfitted({400, 400}).isEmpty());
}

// Too long for the lines its row holds even at the smallest size: on those lines, the last cut
// at the column's end with "…", every line inside the column and the band, and the cell named
// among what does not fit before printing. Broken at a space or not, on one line or two.
TEST(CellFit, TooLongEvenAtTheSmallestSizeIsCutWithAMarkAndTold) {
    const struct {
        const char* name;
        QString words;
        double above;  // how high the band reaches over the row's baseline
        int lines;
    } cases[] = {
        {"one line", repeated(u"長", 60), 3.6, 1},
        {"two lines", repeated(u"長", 60), 8.8, 2},
        {"spaces", QStringLiteral("四月十日支払予定 担当者へ連絡済み 急ぎ ").repeated(6), 8.8, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double baseline = 100, top = baseline - c.above, bottom = baseline + 1.2;
        CellLayout layout(c.words, 60, [&] { return QUBRAprintLayout::RowBand{baseline, top, bottom}; });
        QUBRArecorderGraphics g(400, 400);
        ASSERT_TRUE(layout.print(g));
        EXPECT_FALSE(layout.fitted.whole);
        EXPECT_EQ(layout.fitted.size, QUBRAprintLayout::kSmallestTextSize);
        EXPECT_EQ(layout.fitted.lines, c.lines);
        QString drawn;
        for (const auto& t : g.texts(1)) {
            EXPECT_LE(t.x + t.w, 20 + 60) << t.text.toStdString();
            EXPECT_GE(t.y - 0.88 * t.size, top - 0.01) << t.text.toStdString();
            EXPECT_LE(t.y + 0.12 * t.size, bottom + 0.01) << t.text.toStdString();
            drawn += t.text;
        }
        ASSERT_TRUE(drawn.endsWith(u'…')) << drawn.toStdString();
        QString words = c.words;
        EXPECT_TRUE(words.remove(u' ').startsWith(drawn.chopped(1).remove(u' '))) << drawn.toStdString();
        EXPECT_EQ(layout.unfitted({400, 400}), QStringList{QUBRAprintLayout::kProductWhat});
    }
}

// A cell with nothing to draw (an empty or blank memo) in a column the cells before it have
// left no room in, or less than none: it fits, draws nothing, and nothing is told.
TEST(CellFit, NothingToDrawFitsAnyRoom) {
    for (const QString& words : {QString(), QStringLiteral("　 ")})
        for (const int room : {0, -40}) {
            SCOPED_TRACE(::testing::Message() << words.size() << " " << room);
            CellLayout layout(words, room, [] { return QUBRAprintLayout::RowBand{100, 100 - 8.8, 101.2}; });
            QUBRArecorderGraphics g(400, 400);
            ASSERT_TRUE(layout.print(g));
            EXPECT_TRUE(layout.fitted.whole);
            for (const auto& t : g.texts(1)) EXPECT_EQ(t.text.trimmed(), QString()) << t.text.toStdString();
            EXPECT_EQ(layout.unfitted({400, 400}), QStringList());
        }
}

namespace {

// A cell placed on the paper, as on a pre-printed form: from 250 points from the paper's left
// edge to the printable area's right edge, on its own line.
class FormCellLayout : public QUBRAprintLayout {
public:
    explicit FormCellLayout(QString words) : words_(std::move(words)) {}
    QString title() const override { return QStringLiteral("form"); }

protected:
    Pages pagesFor(QSizeF) const override { return paginate(1, 1, 1); }
    int rowCount() const override { return 1; }
    void pageHead(int) override {}
    int drawRow(int, int) override {
        const QPointF at = paperMm(250 * 25.4 / 72, 100 * 25.4 / 72);
        cellAt(words_, at.x(), 10, int(g().Width() - at.x()), RowBand{at.y(), at.y() - 3.6, at.y() + 1.2},
               kMemoWhat);
        return 1;
    }

private:
    QString words_;
};

}  // namespace

// A form's cell is tried before printing where the printer's margins put the paper: 20
// full-width letters stand at 4 points in the 90 points a printable area 40 points in leaves,
// and only a trial that took the area for the paper would find 50 and refuse the print.
TEST(CellFit, AFormsCellIsTriedWhereThePrinterHoldsThePaper) {
    const FormCellLayout layout(repeated(u"長", 20));
    EXPECT_EQ(layout.unfitted({300, 300}, {40, 0}), QStringList());
    EXPECT_EQ(layout.unfitted({300, 300}), QStringList{QUBRAprintLayout::kMemoWhat});
}
