/*
 * Lays out the stock list for paper and starts its printing. The constructor hands the rows, title
 * and date to the base list layout; stops() measures the column edges, which columns() uses for
 * drawing and geometry() reports for a page size. Both go through the same stops(), so they agree
 * for equal graphics.
 */
#include "stock/StockListPrintLayout.h"

#include "data/TableObjects.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRArecorderGraphics.h"

const QString StockListPrintLayout::kSetupKey = QStringLiteral("MOTOP");

namespace {

const QUBRAlistSheet kDeclared{
    QStringLiteral("棚卸一覧表"), [](const QUBRAlistSheet::Specimen& s) {
        // Starting from the query's own empty table gives the specimen the same columns as a real
        // list.
        QUBRAresultTable t = StockListQuery::query().empty();
        for (int i = 0; i < s.lines; ++i) {
            QUBRAresultRow row(t.columns().size());
            // Cells are set by column name; those not named here stay unset.
            const auto set = [&](const char16_t* c, QVariant v) { row[t.columnIndex(c)] = std::move(v); };
            set(u"catName", QStringLiteral("商品分類項目です"));
            set(u"name", s.name);
            set(u"before", s.countOf(i + 1));
            set(u"mark", QStringLiteral("訂"));
            set(u"inNo", s.countOf(i));
            set(u"outNo", s.countOf(i));
            set(u"total", s.countOf(i + 1));
            set(u"value", QVariant::fromValue(s.figureOf(i)));
            t.appendRow(row);
        }
        // Branch and category 0 give the title for all branches and all categories; the empty
        // category text is not used then.
        return std::make_unique<StockListPrintLayout>(
            std::move(t), StockListChoice{200909, 0, 0, false, QStringLiteral("合算"), QString()},
            QDate(2009, 10, 15));
    }};

}  // namespace

StockListPrintLayout::StockListPrintLayout(QUBRAresultTable table, const StockListChoice& choice,
                                           QDate printDate)
    : QUBRAlistPrintLayout(kDeclared, std::move(table),
                           {.frame = Frame::Centred,
                            .title = title(choice),
                            .period = {},
                            .printDate = printedOn(printDate),
                            .pageText = groupedPages,
                            .headHeight = 0,
                            .countTotalsPage = true}),
      choice_(choice) {}

// A code of 0 or below means all, and the choice's text is then ignored. The branch part opens the
// bracket and the category part closes it, so a branch text "A" with category 0 gives "【A／全分類】".
QString StockListPrintLayout::title(const StockListChoice& choice) {
    QString t = QStringLiteral("棚卸一覧表");
    t += choice.shitenU_CODE <= 0 ? QStringLiteral("【合算") : QStringLiteral("【") + choice.shitenText;
    t += choice.catU_CODE <= 0 ? QStringLiteral("／全分類】")
                               : QStringLiteral("／") + choice.catText + QStringLiteral("】");
    t += QStringLiteral("（") + QUBRAformat::number(QUBRAcurrency::fromWhole(choice.year()), u"0000") +
         QStringLiteral(" 年 ") + QUBRAformat::number(QUBRAcurrency::fromWhole(choice.month()), u"00") +
         QStringLiteral(" 月）");
    return t;
}

void StockListPrintLayout::stops(QUBRAgraphics& g, int* x) {
    // The font must be set before measuring, since every width below depends on it.
    g.setBold(false);
    g.setTextSize(9);
    const int w6 = int(g.StringWidth(QStringLiteral("999,999")));
    const int wY = int(g.StringWidth(QStringLiteral("¥999,999,999")));
    const int wC = int(g.StringWidth(QStringLiteral("商品分類項目")));
    const int wT = int(g.StringWidth(QStringLiteral(" 訂 ")));
    x[0] = int(kMargin);
    x[1] = x[0] + wC;
    // Counted back from the right margin, so that the mark, four counts and the amount end exactly
    // there. With width 550, margin 30, wT 20, w6 40 and wY 70, this is 270 and x[8] comes to 520.
    // A wider figure column therefore narrows the product name.
    x[2] = int(g.Width()) - int(kMargin) - wT - 4 * w6 - wY;
    x[3] = x[2] + w6;
    x[4] = x[3] + wT;
    x[5] = x[4] + w6;
    x[6] = x[5] + w6;
    x[7] = x[6] + w6;
    x[8] = x[7] + wY;
}

StockListPrintLayout::Geometry StockListPrintLayout::geometry(QSizeF page) const {
    Geometry geo;
    // Measures on a recorder of the page's size, so no printer is needed.
    QUBRArecorderGraphics scratch(page.width(), page.height());
    stops(scratch, geo.x);
    // The qualifier is required: this class's geometry() hides the base's, and a plain call would
    // call itself.
    const QUBRAlistPrintLayout::Geometry rows = QUBRAlistPrintLayout::geometry(page);
    geo.hY = int(rows.headY);
    geo.R = rows.rows;
    geo.N = pageCount(page);
    return geo;
}

// The band number is ignored: the columns are the same for each band.
QVector<QUBRAtablePrinter::Placed> StockListPrintLayout::columns(QUBRAgraphics& g, int) const {
    int x[9];
    stops(g, x);
    // The columns stand at the measured stops; the product name takes what is left.
    const auto at = [&](const char16_t* name, int from, const char16_t* heading) {
        // A column runs from its stop to the next, so eight columns need nine stops.
        return QUBRAtablePrinter::Placed{QString::fromUtf16(name), double(x[from]),
                                         double(x[from + 1] - x[from]), QString::fromUtf16(heading)};
    };
    return {at(u"catName", 0, u"分類"), at(u"name", 1, u"商品名"),   at(u"before", 2, u"前月残"),
            at(u"mark", 3, u" "),       at(u"inNo", 4, u"当月入"),   at(u"outNo", 5, u"当月出"),
            at(u"total", 6, u"当月残"), at(u"value", 7, u"棚卸金額")};
}

QUBRAtablePrinter::Style StockListPrintLayout::style() const {
    QUBRAtablePrinter::Style style;
    style.padding = kPadding;
    style.smallestSize = kSmallestTextSize;
    style.boldHeadings = false;
    style.totalsCaption = QStringLiteral("【 合計 】");
    style.captionBeforeTotals = true;
    return style;
}

bool StockListPrintLayout::exec() const {
    // An empty list returns false before any dialog.
    if (table().rowCount() == 0) return false;
    // Printing runs on a copy because exec() is const.
    StockListPrintLayout layout(*this);
    return layout.printConfirmed(kSetupKey, Tables().MSTprinterList.get());
}
