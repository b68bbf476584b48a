// Every list sheet the program prints, as declared (QUBRAlistSheet), drawn with a 60-, an
// 80- and a 180-character product name, a 40-character memo and 14-digit figures on A4 either way round,
// with and without the default margins. Here the whole program is linked, so every sheet it
// prints is declared. Each text stands whole on the page inside its column, 2 points from
// every other text and a point from every rule, never below the smallest size; or it is cut
// at its column's edge with a mark and named before printing. The page count is the one of
// ordinary texts.
#include <gtest/gtest.h>
#include <QRegularExpression>

#include "lib/QUBRAlistPrintLayout.h"
#include "lib/QUBRAlistSheet.h"
#include "lib/QUBRArecorderGraphics.h"
#include "testsupport/BlockClearance.h"
#include "testsupport/DialogScript.h"
#include "testsupport/TextsApart.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

const QString kGoesOn = QStringLiteral("…");

QString longMemo() {
    return QStringLiteral("四月十日支払予定 担当者へ連絡済み 急ぎ対応 請求書再発行分の差額は翌月 要確認");
}

QString withoutSpaces(QString s) {
    return s.remove(u' ').remove(u'\u3000');
}

// What of `text` a drawn line holds: the line where it is a piece of the text (with its mark
// where cut), after a caption ("品名：…") where one stands before it, else nothing.
QString pieceOf(const Item& t, const QString& text) {
    const QString s = t.text.trimmed();
    const bool cut = s.endsWith(kGoesOn);
    const QString core = cut ? s.chopped(1) : s;
    for (qsizetype from = 0; core.size() - from >= 3 || (from == 0 && core.size() >= 2); ++from)
        if (text.contains(core.mid(from))) return core.mid(from) + (cut ? kGoesOn : QString());
    return {};
}

// The lines drawn on a page of every page, top to bottom and left to right.
QVector<Item> linesOf(const QUBRArecorderGraphics& g, const QString& text) {
    QVector<Item> all;
    for (int p = 1; p <= g.pageCount(); ++p)
        all += cellLines(g, p, [&text](const Item& t) { return !pieceOf(t, text).isEmpty(); });
    return all;
}

struct Paper {
    const char* name;
    QPageLayout::Orientation orientation;
    QMarginsF margins;  // millimetres
};

}  // namespace

TEST(ListSheets, LongNamesAndMemosStandWholeInsideTheirColumnsOrAreNamedBeforePrinting) {
    const QRegularExpression figure(QStringLiteral("^[（(]?¥?-?\\d{1,3}(,\\d{3})*[）)]?$"));
    const Paper papers[] = {{"portrait", QPageLayout::Portrait, {}},
                            {"landscape", QPageLayout::Landscape, {}},
                            {"portrait, default margins", QPageLayout::Portrait, {10, 10, 10, 10}},
                            {"landscape, default margins", QPageLayout::Landscape, {10, 10, 10, 10}}};
    ASSERT_FALSE(QUBRAlistSheet::all().isEmpty());
    for (const QUBRAlistSheet* sheet : QUBRAlistSheet::all()) {
        for (const Paper& paper : papers) {
            const QPageLayout pl(QPageSize(QPageSize::A4), paper.orientation, paper.margins,
                                 QPageLayout::Millimeter);
            const QSizeF size = pl.paintRectPoints().size();
            const auto ordinary = sheet->specimen({.name = QStringLiteral("六角ボルト"),
                                                   .memo = QStringLiteral("至急"),
                                                   .figure = QUBRAcurrency::fromWhole(1200)});
            // The third name is longer than any column holds at the smallest size.
            for (const QString& name :
                 {longProductName(),
                  longProductName() + QStringLiteral("（替刃別売・在庫限り）限定品番・受注生産"),
                  longProductName().repeated(3)}) {
                // The text too long for any column is cut as it is on every paper: tried on one.
                if (name.size() > 80 && &paper != &papers[0]) continue;
                SCOPED_TRACE(::testing::Message() << sheet->key().toStdString() << ", " << paper.name << ", "
                                                  << name.size() << " characters");
                const auto layout = sheet->specimen(
                    {.name = name, .memo = longMemo(), .figure = QUBRAcurrency::fromText("99999999999999")});
                QUBRArecorderGraphics g(size.width(), size.height());
                ASSERT_TRUE(layout->print(g));
                EXPECT_EQ(g.pageCount(), layout->pageCount(size));
                EXPECT_EQ(layout->pageCount(size), ordinary->pageCount(size));
                const QStringList told = layout->unfitted(size);

                // Each text whole wherever it is drawn, or cut with its mark and named before printing.
                QVector<QRectF> columns;
                for (int band = 0; band < 2; ++band)
                    for (const auto& c : layout->columnsOn(size, band))
                        columns << QRectF(c.x, 0, c.width, size.height());
                const double headY = layout->geometry(size).headY;
                for (const QString& text : {name, longMemo()}) {
                    const QVector<Item> lines = linesOf(g, text);
                    QString drawn;
                    for (const Item& t : lines) {
                        drawn += pieceOf(t, text);
                        EXPECT_GE(t.size, QUBRAprintLayout::kSmallestTextSize) << t.text.toStdString();
                        if (t.y <= headY) continue;
                        // Inside the column it starts in.
                        for (const QRectF& c : columns) {
                            if (t.x < c.left() - 0.5 || t.x >= c.right()) continue;
                            EXPECT_LE(t.x + t.w, c.right() + 0.5)
                                << t.text.toStdString() << " at " << t.x << " in the column " << c.left()
                                << " to " << c.right();
                        }
                    }
                    QString rest = withoutSpaces(drawn);
                    rest.remove(withoutSpaces(text));
                    const bool named = std::any_of(told.begin(), told.end(), [&text](const QString& w) {
                        return w.endsWith(QStringLiteral("「") + text + QStringLiteral("」"));
                    });
                    // A name as long as a product or customer carries stands whole on every paper.
                    if (text == name && name.size() <= 80) {
                        EXPECT_TRUE(rest.isEmpty()) << "not whole: " << told.join(u'\n').toStdString();
                    }
                    if (rest.isEmpty()) {
                        EXPECT_FALSE(named) << told.join(u'\n').toStdString();
                    } else {
                        EXPECT_TRUE(rest.contains(kGoesOn))
                            << "pieces without a mark: " << rest.toStdString();
                        EXPECT_TRUE(named) << "cut but not named: " << told.join(u'\n').toStdString();
                    }
                }
                if (!told.isEmpty()) {
                    // The same check refuses the print, naming what is cut.
                    DialogScript dialogs;
                    dialogs.button(QStringLiteral("次の文字が長すぎて"), 1);
                    EXPECT_FALSE(layout->fits(size));
                    EXPECT_EQ(dialogs.pending(), 0);
                }

                // The texts and every figure clear of what else stands on the page; the figures whole.
                const auto ofText = [&name](const Item& t) {
                    return !pieceOf(t, name).isEmpty() || !pieceOf(t, longMemo()).isEmpty();
                };
                const auto ofFigure = [](const Item& t) {
                    return t.text.contains(u"99,999") || t.text.contains(u"483,64");
                };
                for (int p = 1; p <= g.pageCount(); ++p) {
                    SCOPED_TRACE(p);
                    EXPECT_EQ(cellTooClose(g, p, ofText).join(u'\n').toStdString(), "");
                    EXPECT_EQ(cellTooClose(g, p, ofFigure).join(u'\n').toStdString(), "");
                    for (const Item& t : g.texts(p))
                        if (ofFigure(t) && t.y > headY) {
                            const QString f = t.text.split(u' ').first();
                            EXPECT_TRUE(figure.match(f).hasMatch()) << t.text.toStdString();
                        }
                }
                EXPECT_EQ(textsRunTogether(g).join(u'\n').toStdString(), "");
            }
        }
    }
}
