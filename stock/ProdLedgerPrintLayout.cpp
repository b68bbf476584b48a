/*
 * Lays out and prints one product's ledger page, and runs many of them as a single print job. A
 * loaded ProdLedgerPage is split on construction: the base class takes the movement lines, and
 * page_ keeps the names, month and figures that ownHead draws. Because the lines have been moved
 * out, page_.lines must not be read afterwards. printAll loads pages one at a time as the batch
 * asks for them, so a long run does not hold every product's data.
 */
#include "stock/ProdLedgerPrintLayout.h"

#include <memory>

#include "data/TableObjects.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAprintBatch.h"
#include "lib/QUBRAshiftAbort.h"
#include "stock/ProdMovementQuery.h"

const QString ProdLedgerPrintLayout::kSetupKey = QStringLiteral("PRODLEDGER");

namespace {

// Pairs the sheet's title with a function that builds a sample page from a specimen's name,
// counts, figure and memo, without reading any product. It goes through the same constructor as a
// real ledger, so a change to the page's fields or columns has to be carried into this sample as
// well.
const QUBRAlistSheet kDeclared{QStringLiteral("商品台帳"), [](const QUBRAlistSheet::Specimen& s) {
                                   ProdLedgerPage p;
                                   p.prodName = s.name;
                                   p.branchName = QStringLiteral("本店");
                                   p.targetYM = 202405;
                                   p.figures = StockMonthList::Row{.U_CODE = 1,
                                                                   .year = 2024,
                                                                   .month = 5,
                                                                   .before = s.countOf(1),
                                                                   .inNo = s.countOf(0),
                                                                   .outNo = s.countOf(0),
                                                                   .total = s.countOf(1),
                                                                   .value = s.figure};
                                   // Starting from the real query's empty table gives the sample
                                   // the same columns, which the name lookups below depend on.
                                   p.lines = ProdMovementQuery::query().empty();
                                   for (int i = 0; i < s.lines; ++i) {
                                       // Sized for the carried columns too; those the sample does
                                       // not set keep their initial value.
                                       QUBRAresultRow row(p.lines.columns().size());
                                       const auto set = [&](const char16_t* c, QVariant v) {
                                           row[p.lines.columnIndex(c)] = std::move(v);
                                       };
                                       set(u"date", QStringLiteral("2024/05/10"));
                                       set(u"no", QStringLiteral("24-000001"));
                                       set(u"kind", QStringLiteral("売上"));
                                       // The counterpart is a name too: a customer's as long as a product's.
                                       set(u"cust", s.name);
                                       set(u"in", s.countOf(i));
                                       set(u"out", s.countOf(i + 1));
                                       set(u"memo", s.memo);
                                       p.lines.appendRow(row);
                                   }
                                   return std::make_unique<ProdLedgerPrintLayout>(std::move(p),
                                                                                  QDate(2024, 6, 1));
                               }};

}  // namespace

// The base holds the lines; page_ keeps the rest of the page.
ProdLedgerPrintLayout::ProdLedgerPrintLayout(ProdLedgerPage page, QDate printDate)
    : QUBRAlistPrintLayout(kDeclared, std::move(page.lines),
                           {.frame = Frame::TitleLeft,
                            .title = QStringLiteral("商品台帳"),
                            .period = {},
                            .printDate = printedOn(printDate),
                            .pageText = groupedPages,
                            .headHeight = kTableTop,
                            .countTotalsPage = true}),
      page_(std::move(page)) {}

QStringList ProdLedgerPrintLayout::figureHeadings() {
    return {QStringLiteral("前月残"), QStringLiteral("当月入"), QStringLiteral("当月出"),
            QStringLiteral("当月残"), QStringLiteral("棚卸金額")};
}

QStringList ProdLedgerPrintLayout::figureTexts(const std::optional<StockMonthList::Row>& figures) {
    // One dash text for each heading, because ownHead indexes headings and values with the same
    // five positions.
    if (!figures) return QStringList(5, QStringLiteral("-----"));
    const auto whole = [](qint64 v) {
        return QUBRAformat::number(QUBRAcurrency::fromWhole(v), QUBRAformat::kWhole);
    };
    // The four counts are whole numbers and are converted first; the value is already a currency
    // amount and goes straight to the formatter.
    return {whole(figures->opening()), whole(figures->inNo), whole(figures->outNo), whole(figures->total),
            QUBRAformat::number(figures->value, QUBRAformat::kWhole)};
}

QVector<QUBRAtablePrinter::Placed> ProdLedgerPrintLayout::columns(QUBRAgraphics& g, int) const {
    const double W = g.Width() - 20;
    // Fixed columns from the left; the counterpart takes what is left: on A4 upright inside
    // 10 mm margins enough for a name of 80 characters on the two lines its row holds.
    const double date = 56, no = 52, kind = 30, qty = 52, memo = 100;
    // The fixed columns take 342 in all, both quantities included. A W of 520 leaves 178 for the
    // counterpart; a W of 380 would leave 38, so the floor of 60 applies and the columns together
    // run wider than W.
    const double cust = qMax(60.0, W - date - no - kind - 2 * qty - memo);
    QVector<QUBRAtablePrinter::Placed> columns;
    double x = kMargin;
    // Printed order from left to right. The names must exist in ProdMovementQuery's columns; its
    // U_CODE and carried columns are given no place here.
    const std::pair<const char16_t*, double> widths[] = {{u"date", date}, {u"no", no},  {u"kind", kind},
                                                         {u"cust", cust}, {u"in", qty}, {u"out", qty},
                                                         {u"memo", memo}};
    for (const auto& [name, width] : widths) {
        columns.append({QString::fromUtf16(name), x, width});
        x += width;
    }
    return columns;
}

QUBRAtablePrinter::Style ProdLedgerPrintLayout::style() const {
    QUBRAtablePrinter::Style style;
    style.lineHeight = kPitch;
    style.smallestSize = kSmallestTextSize;
    return style;
}

void ProdLedgerPrintLayout::ownHead(int) {
    // The head is drawn at fixed heights: the product at 56, branch and month at 74, the boxes
    // from 84 to 128. All of it has to stay above the table's heading line at kTableTop, 150, so a
    // taller head needs that constant raised too.
    QUBRAgraphics& gr = g();
    const double r = right();
    // The name fitted as a list's cell is, named before printing where even the smallest size
    // cannot hold it.
    cellAt(QStringLiteral("品名：") + page_.prodName, kMargin, 11, int(r - 10),
           {56, 56 - inkAbove(11), 56 + inkBelow(11)}, kProductWhat + u'「' + page_.prodName + u'」');
    gr.setTextSize(11);
    text(QStringLiteral("支店：") + page_.branchName + QStringLiteral("　　") + page_.monthText(), kMargin,
         74);

    // The five figures in a row of boxes, captions above values, both right-aligned.
    const QStringList headings = figureHeadings(), values = figureTexts(page_.figures);
    // With a right edge of 510 each box is 100 wide; its value is fitted into 92 and ends 4 short
    // of the box's right side.
    const double boxW = (r - 10) / 5.0;
    for (int i = 0; i < 5; ++i) {
        const double x = kMargin + i * boxW;
        rect(x, 84, boxW, 44);
        // Set again for each box, since the value of the box before was fitted from a different
        // size.
        gr.setTextSize(9);
        textRight(headings[i], x + boxW - 4, 98);
        fitWithin(values[i], 12, int(boxW - 8));
        textRight(values[i], x + boxW - 4, 120);
    }
    gr.setTextSize(9);
}

int ProdLedgerPrintLayout::printAll(qint32 shitenU_CODE, const QVector<qint32>& prods, qint32 targetYM,
                                    const std::function<void(int)>& printed) {
    // No products means no batch at all.
    if (prods.isEmpty()) return 0;
    // Taken once, so a run that passes midnight still prints one date on every ledger.
    const QDate today = QUBRAtoday();
    // Only the product being checked or printed is held: a long run keeps one page's
    // data at a time (the page check and the print each read it).
    int held = -1;
    std::shared_ptr<QUBRAprintLayout> layout;
    // The functions below capture this method's locals by reference, so the batch must not outlive
    // the call.
    const QUBRAprintBatch batch{
        .setupKey = kSetupKey,
        .store = Tables().MSTprinterList.get(),
        .documents = int(prods.size()),
        .layout =
            [&](int d) {
                // Asking again for the same document returns the layout already built, so the page
                // that was checked is the one printed, with no second read of the database. A
                // different index replaces the held layout.
                if (d != held) {
                    layout = std::make_shared<ProdLedgerPrintLayout>(
                        ProdLedgerPage::load(prods[d], shitenU_CODE, targetYM), today);
                    held = d;
                }
                return layout;
            },
        .load = {},
        .confirm = {},
        .goOn =
            [&](int d) {
                if (printed) printed(d);
                // Reporting progress never stops the run; stopping is left to the abort function.
                return true;
            },
        .count = {},
        .abort = [](QUBRAgraphics& lastPage) { return QUBRAshiftAbort::checkAbortPRINT(lastPage); }};
    const int done = batch.exec();
    // The closing report is given only for a complete run: of three products, done must be 3.
    if (printed && done == int(prods.size())) printed(done);
    return done;
}
