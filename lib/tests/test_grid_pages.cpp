/*
 * Checks how QUBRAgridPages cuts a table into pages, by arithmetic on the page list and by the
 * texts that come out. Both table and titles come from shared helpers, and each figure is computed
 * from its row and column, so the expected text of a cell can be looked up again in the table. The
 * main test works out bands from the first page, compares the whole page list with them, then
 * prints the same layout to a recorder and reads the lines back. The other two cover paper that
 * holds no cell and text extracted from a finished PDF.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QTemporaryDir>

#include <algorithm>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAgridPages.h"
#include "lib/QUBRArecorderGraphics.h"
#include "testsupport/DialogScript.h"
#include "testsupport/PdfGraphics.h"

namespace {

using C = QUBRAcolumn;
using Item = QUBRArecorderGraphics::Item;
using Order = QUBRAgridPages::Order;

// Names and 30 figure columns over 120 rows; every seventh figure as wide as a cell holds.
QUBRAresultTable wideTable() {
    // The names take table column 0, so figure c sits in table column c, while a page's
    // firstColumn counts figures from 0.
    QVector<QUBRAcolumn> columns{C::shown(u"name", u"名称")};
    for (int c = 1; c <= 30; ++c)
        columns << C::shown(QStringLiteral("v%1").arg(c, 2, 10, QChar(u'0')), QStringLiteral("%1列").arg(c))
                       .amount(QUBRAformat::kWhole);
    QUBRAresultTable t(columns);
    for (int r = 0; r < 120; ++r) {
        // Because c stays below 100, r * 100 + c differs for each cell, and a misplaced figure
        // shows up as a wrong text. Row 119, figure 30 gives 149 % 7 = 2, hence 11930; row 0,
        // figure 7 gets the wide negative value.
        QUBRAresultRow row{QStringLiteral("品目%1").arg(r, 3, 10, QChar(u'0'))};
        for (int c = 1; c <= 30; ++c)
            row << QVariant::fromValue(
                QUBRAcurrency::fromWhole((r + c) % 7 == 0 ? -1234567890 : r * 100 + c));
        t.appendRow(row);
    }
    return t;
}

QUBRAlistPrintLayout::Sheet sheet() {
    return {.frame = QUBRAlistPrintLayout::Frame::Centred,
            .title = QStringLiteral("集計表"),
            .period = QStringLiteral("（2025 年 04 月）"),
            .printDate = QUBRAlistPrintLayout::printedOn(QDate(2025, 5, 1)),
            .pageText = QUBRAlistPrintLayout::groupedPages,
            .headHeight = 0,
            .countTotalsPage = true};
}

// The grids of these tests, as a list sheet is declared.
const QUBRAlistSheet kGrid{QStringLiteral("集計表"), [](const QUBRAlistSheet::Specimen&) {
                               // The lambda names kGrid inside kGrid's own initializer, so it may
                               // run only once that object is constructed.
                               return std::make_unique<QUBRAgridPages>(kGrid, wideTable(), sheet(),
                                                                       QUBRAgridPages::Grid{});
                           }};

// In both orders the pages cover every cell once, the bands in the order asked, and the
// recorder shows each page's rows and band whole: every figure as the table writes it,
// no two texts of a line touching, the names on every page.
TEST(GridPages, BothOrdersPrintEveryCellOnceAndWhole) {
    const QUBRAresultTable t = wideTable();
    const QSizeF size(595, 842);
    for (const Order order : {Order::RowBandsFirst, Order::ColumnBandsFirst}) {
        SCOPED_TRACE(order == Order::RowBandsFirst ? "row bands first" : "column bands first");
        QUBRAtablePrinter::Style style;
        style.padding = 1.5;
        style.smallestSize = QUBRAprintLayout::kSmallestTextSize;
        QUBRAgridPages layout(kGrid, t, sheet(), {.order = order}, style);
        const QVector<QUBRAgridPages::Page> pages = layout.pagesOn(size);
        ASSERT_FALSE(pages.isEmpty());
        // The first page must be a full one: its counts serve as the band sizes for everything
        // below.
        const int across = pages[0].columns, down = pages[0].rows;
        // Division rounded up, so a partial band counts: 8 figures across would give (30 + 7) / 8
        // = 4 bands, the last holding 6.
        const int columnBands = (30 + across - 1) / across, rowBands = (120 + down - 1) / down;
        // Both ways cut, with a short last band each way.
        ASSERT_GT(columnBands, 1);
        ASSERT_GT(rowBands, 1);
        ASSERT_NE(30 % across, 0);
        ASSERT_NE(120 % down, 0);
        ASSERT_EQ(pages.size(), columnBands * rowBands);
        EXPECT_EQ(layout.pageCount(size), pages.size());
        QMap<QPair<int, int>, int> seen;
        for (int i = 0; i < pages.size(); ++i) {
            const bool rowsFirst = order == Order::RowBandsFirst;
            // The band that turns fastest is the remainder, the other the quotient. With 4 column
            // bands and 3 row bands, page index 5 is row band 1, column band 1 in row order, but
            // row band 2, column band 1 in column order.
            const int rowBand = rowsFirst ? i / columnBands : i % rowBands;
            const int columnBand = rowsFirst ? i % columnBands : i / rowBands;
            EXPECT_EQ(pages[i].firstRow, rowBand * down) << i;
            EXPECT_EQ(pages[i].firstColumn, columnBand * across) << i;
            EXPECT_EQ(pages[i].rows, std::min(down, 120 - rowBand * down)) << i;
            EXPECT_EQ(pages[i].columns, std::min(across, 30 - columnBand * across)) << i;
            for (int r = 0; r < pages[i].rows; ++r)
                for (int c = 0; c < pages[i].columns; ++c)
                    ++seen[{pages[i].firstRow + r, pages[i].firstColumn + c}];
        }
        // The size shows that no cell is missing; the count of ones below shows that none is
        // printed twice.
        EXPECT_EQ(seen.size(), 120 * 30);
        EXPECT_EQ(std::count(seen.cbegin(), seen.cend(), 1), 120 * 30);

        QUBRArecorderGraphics g(size.width(), size.height());
        ASSERT_TRUE(layout.print(g));
        ASSERT_EQ(g.pageCount(), pages.size());
        const auto geo = layout.geometry(size);
        const QString total = QString::number(pages.size());
        for (int p = 1; p <= pages.size(); ++p) {
            SCOPED_TRACE(p);
            const QUBRAgridPages::Page& page = pages[p - 1];
            EXPECT_TRUE(g.findText(p, QStringLiteral("Page:%1/%2").arg(p).arg(total)));
            EXPECT_TRUE(g.findText(p, QStringLiteral("%1列").arg(page.firstColumn + 1)));
            // Keyed by y, so the lines come out from top to bottom. The keys compare exactly:
            // texts of one row must share the very same y, or the line count below fails.
            QMap<double, QVector<Item>> lines;
            for (const Item& i : g.texts(p))
                if (i.y >= geo.firstY) lines[i.y].append(i);
            ASSERT_EQ(lines.size(), page.rows);
            int k = 0;
            for (auto& items : lines) {
                const int r = page.firstRow + k++;
                // Sorting by x makes the comparison independent of the order in which the texts
                // were drawn.
                std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.x < b.x; });
                // The name leads each line, then the band's figures; the 1 + skips the name
                // column, so firstColumn 8 starts at table column 9.
                QStringList want{t.text(r, 0)}, drawn;
                for (int c = 0; c < page.columns; ++c) want << t.text(r, 1 + page.firstColumn + c);
                for (const Item& i : items) drawn << i.text;
                EXPECT_EQ(drawn, want) << r;
                for (int i = 1; i < items.size(); ++i)
                    EXPECT_GE(items[i].x - (items[i - 1].x + items[i - 1].w), 2 * style.padding - 0.01)
                        << items[i - 1].text.toStdString() << " | " << items[i].text.toStdString();
                EXPECT_GE(items.first().x, 10);
                EXPECT_LE(items.last().x + items.last().w, size.width() - 10);
            }
        }
    }
}

// A page too narrow for one cell beside the names, or too low for one row, holds no
// page: the framework's too-small message, nothing printed.
TEST(GridPages, APageTooSmallForOneCell) {
    const QUBRAresultTable t = wideTable();
    QUBRAgridPages layout(kGrid, t, sheet(), {});
    // Each size fails in one direction only: the first is too narrow at a usual height, the second
    // too low at a usual width.
    for (const QSizeF tiny : {QSizeF(120, 842), QSizeF(595, 70)}) {
        SCOPED_TRACE(tiny.width());
        EXPECT_TRUE(layout.pagesOn(tiny).isEmpty());
        DialogScript dialogs;
        // The answer has to be queued before fits() runs; nothing left pending afterwards shows
        // that the message did appear.
        dialogs.button(QStringLiteral("用紙が小さすぎるため，明細を印刷できません。"), 1);
        EXPECT_FALSE(layout.fits(tiny));
        EXPECT_EQ(dialogs.pending(), 0);
    }
}

// One real PDF: the pages render and their texts are there, the last cell of the last page among them.
TEST(GridPages, RendersToPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    const QUBRAresultTable t = wideTable();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("grid.pdf"));
    int pages = 0;
    {
        // The block ends the document and destroys the writer before pdftotext opens the file.
        PdfGraphics pdf(path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                          QMarginsF(20, 20, 20, 20), QPageLayout::Point));
        QUBRAgridPages layout(kGrid, t, sheet(), {.order = Order::ColumnBandsFirst});
        // Measured on the PDF's own drawing area, so that the count matches the pages print()
        // makes.
        pages = int(layout.pagesOn({pdf.Width(), pdf.Height()}).size());
        ASSERT_GT(pages, 1);
        ASSERT_TRUE(layout.print(pdf));
        ASSERT_TRUE(pdf.end());
    }
    // Both sides are folded, since the title is sought without the blanks that sheet() puts in its
    // period.
    const QString text = folded(poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    // Both places in the page text take the same number, which only the last page carries;
    // t.text(119, 30) is the table's last cell.
    for (const QString& s : {QStringLiteral("集計表（2025年04月）"), QStringLiteral("Page:%1/%1").arg(pages),
                             QStringLiteral("品目119"), t.text(119, 30), QStringLiteral("-1,234,567,890")})
        EXPECT_TRUE(text.contains(folded(s))) << s.toStdString();
}

}  // namespace
