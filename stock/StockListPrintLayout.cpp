#include "stock/StockListPrintLayout.h"

#include <cmath>

#include "data/TableObjects.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRArecorderGraphics.h"
#include "lib/QUBRAtablePrinter.h"

const QString StockListPrintLayout::kSetupKey = QStringLiteral("MOTOP");

namespace {

constexpr int kPitch = 13;

}  // namespace

StockListPrintLayout::StockListPrintLayout(const QUBRAresultTable& table, const StockListChoice& choice,
                                           QDate printDate)
    : table_(table), choice_(choice), printDate_(printDate) {}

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

StockListPrintLayout::Geometry StockListPrintLayout::measure(QUBRAgraphics& g) const {
    Geometry geo;
    g.setBold(false);
    g.setTextSize(9);
    const int w6 = int(g.StringWidth(QStringLiteral("999,999")));
    const int wY = int(g.StringWidth(QStringLiteral("¥999,999,999")));
    const int wC = int(g.StringWidth(QStringLiteral("商品分類項目")));
    const int wT = int(g.StringWidth(QStringLiteral(" 訂 ")));
    int* x = geo.x;
    x[0] = 10;
    x[1] = x[0] + wC;
    x[2] = int(g.Width()) - 10 - wT - 4 * w6 - wY;
    x[3] = x[2] + w6;
    x[4] = x[3] + wT;
    x[5] = x[4] + w6;
    x[6] = x[5] + w6;
    x[7] = x[6] + w6;
    x[8] = x[7] + wY;
    g.setTextSize(12);
    const double ht12 = g.TextHeight();
    g.setTextSize(9);
    const double ht9 = g.TextHeight();
    geo.hY = int(10 + 2 * ht12 + ht9);
    geo.R = int(std::floor((g.Height() - 10 - (geo.hY + 5)) / kPitch));
    const int lines = table_.rowCount() + 1;
    geo.N = geo.R >= 1 ? (lines + geo.R - 1) / geo.R : 1;
    return geo;
}

StockListPrintLayout::Geometry StockListPrintLayout::geometry(QSizeF page) const {
    QUBRArecorderGraphics scratch(page.width(), page.height());
    return measure(scratch);
}

QUBRAprintLayout::Pages StockListPrintLayout::pagesFor(QSizeF page) const {
    const Geometry geo = geometry(page);
    return paginate(rowCount(), geo.R, geo.R);
}

void StockListPrintLayout::beginPrint() {
    g().setForeColor(Qt::black);
    g().setUnderline(false);
    geo_ = measure(g());
    const int* x = geo_.x;
    // The columns stand at the measured stops; the product name takes what is left.
    const auto at = [&](const char16_t* name, int from, const char16_t* heading) {
        return QUBRAtablePrinter::Placed{QString::fromUtf16(name), double(x[from]),
                                         double(x[from + 1] - x[from]), QString::fromUtf16(heading)};
    };
    QUBRAtablePrinter::Style style;
    style.padding = kPadding;
    style.smallestSize = kSmallestTextSize;
    style.boldHeadings = false;
    style.totalsCaption = QStringLiteral("【 合計 】");
    style.captionBeforeTotals = true;
    printer_.emplace(table_,
                     QVector<QUBRAtablePrinter::Placed>{
                         at(u"catName", 0, u"分類"), at(u"name", 1, u"商品名"), at(u"before", 2, u"前月残"),
                         at(u"mark", 3, u" "), at(u"inNo", 4, u"当月入"), at(u"outNo", 5, u"当月出"),
                         at(u"total", 6, u"当月残"), at(u"value", 7, u"棚卸金額")},
                     style);
}

void StockListPrintLayout::pageHead(int page) {
    QUBRAgraphics& gr = g();
    const int* x = geo_.x;
    gr.setForeColor(Qt::black);
    const QString t = title(choice_);
    gr.setBold(true);
    gr.setTextSize(12);
    const int tH = int(gr.TextHeight());
    const int titleX = int((gr.Width() - width(t)) / 2);
    text(t, titleX, tH + 10);
    gr.setBold(false);
    gr.setTextSize(9);
    const QString date =
        QStringLiteral("印刷日：") + QString::number(printDate_.year()) + QStringLiteral(" 年 ") +
        QUBRAformat::number(QUBRAcurrency::fromWhole(printDate_.month()), u"00") + QStringLiteral(" 月 ") +
        QUBRAformat::number(QUBRAcurrency::fromWhole(printDate_.day()), u"00") + QStringLiteral(" 日");
    text(date, x[0], x[0] + width(date) > titleX ? tH + 23 : tH + 10);
    const QString pageText = QStringLiteral("Page:") +
                             QUBRAformat::number(QUBRAcurrency::fromWhole(page), u"#,##0") + u'/' +
                             QUBRAformat::number(QUBRAcurrency::fromWhole(geo_.N), u"#,##0");
    textRight(pageText, x[8], tH + 10);
    printer_->drawHeadings(gr, geo_.hY);
    line(x[0], geo_.hY + 3, x[8], geo_.hY + 3);
}

int StockListPrintLayout::drawRow(int row, int slot) {
    QUBRAgraphics& gr = g();
    const int y = geo_.hY + 15 + kPitch * (slot - 1);
    if (row < table_.rowCount())
        printer_->drawRow(gr, row, y);
    else
        printer_->drawTotals(gr, y);
    gr.setForeColor(QColor(0xAA, 0xAA, 0xAA));
    line(geo_.x[0], y + 3, geo_.x[8], y + 3);
    gr.setForeColor(Qt::black);
    return 1;
}

bool StockListPrintLayout::exec() const {
    if (table_.rowCount() == 0) return false;
    StockListPrintLayout layout(table_, choice_, printDate_);
    const QUBRAprintRun run{.setupKey = kSetupKey,
                            .store = Tables().MSTprinterList.get(),
                            .load = {},
                            .confirm =
                                [&](QSizeF page) {
                                    const int N = layout.geometry(page).N;
                                    if (N <= 6) return true;
                                    // The default button declines, so Return prints nothing.
                                    return QUBRAdialog::shared().mainLoop(
                                               QStringLiteral("確認"),
                                               QUBRAformat::number(QUBRAcurrency::fromWhole(N), u"###,##0") +
                                                   QStringLiteral(" ページ必要です。続行しますか？"),
                                               QStringLiteral("いいえ"), QStringLiteral("は　い"),
                                               QString()) == 2;
                                },
                            .count = {}};
    return run.exec(layout);
}
