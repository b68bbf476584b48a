#include "stock/StockListPrintLayout.h"

#include <cmath>

#include "data/TableObjects.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAprintRun.h"
#include "lib/QUBRArecorderGraphics.h"

const QString StockListPrintLayout::kSetupKey = QStringLiteral("MOTOP");

namespace {

constexpr int kPitch = 13;
// The list columns printed, by their query names, and where each stands.
struct PrintColumn {
    const char16_t* name;
    int left, right;  // column stops
    enum { Left, Right, Centre } align;
};
constexpr PrintColumn kColumns[] = {
    {u"catName", 0, 1, PrintColumn::Left}, {u"name", 1, 2, PrintColumn::Left},
    {u"before", 2, 3, PrintColumn::Right}, {u"mark", 3, 4, PrintColumn::Centre},
    {u"inNo", 4, 5, PrintColumn::Right},   {u"outNo", 5, 6, PrintColumn::Right},
    {u"total", 6, 7, PrintColumn::Right},  {u"value", 7, 8, PrintColumn::Right},
};

}  // namespace

StockListPrintLayout::StockListPrintLayout(const QUBRAresultTable& table, const StockListChoice& choice,
                                           QDate printDate)
    : table_(table), choice_(choice), printDate_(printDate), totals_(StockListQuery::totals(table)) {}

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
    text(QStringLiteral("分類"), x[0], geo_.hY);
    text(QStringLiteral("商品名"), x[1], geo_.hY);
    textRight(QStringLiteral("前月残"), x[3], geo_.hY);
    textRight(QStringLiteral("当月入"), x[5], geo_.hY);
    textRight(QStringLiteral("当月出"), x[6], geo_.hY);
    textRight(QStringLiteral("当月残"), x[7], geo_.hY);
    textRight(QStringLiteral("棚卸金額"), x[8], geo_.hY);
    line(x[0], geo_.hY + 3, x[8], geo_.hY + 3);
}

int StockListPrintLayout::drawRow(int row, int slot) {
    QUBRAgraphics& gr = g();
    const int* x = geo_.x;
    const int y = geo_.hY + 15 + kPitch * (slot - 1);
    // Each text is fitted to its column (its width less one below the span).
    const auto put = [&](const QString& s, int left, int right, int align) {
        if (s.isEmpty()) return;
        fitWithin(s, 9, right - left + 1);
        const int w = width(s);
        const int at = align == 1 ? right - w : align == 2 ? left + ((right - left) - w) / 2 : left;
        gr.DrawString(s, at, y);
    };
    if (row < table_.rowCount()) {
        for (const PrintColumn& c : kColumns) {
            const int col = table_.columnIndex(c.name);
            put(table_.text(row, col), x[c.left], x[c.right],
                c.align == PrintColumn::Right    ? 1
                : c.align == PrintColumn::Centre ? 2
                                                 : 0);
        }
    } else {
        // The label keeps the size the line above ended with.
        const QString label = QStringLiteral("【 合計 】");
        gr.DrawString(label, x[4] - width(label), y);
        put(QUBRAformat::number(QUBRAcurrency::fromWhole(totals_.in), QUBRAformat::kWhole), x[4], x[5], 1);
        put(QUBRAformat::number(QUBRAcurrency::fromWhole(totals_.out), QUBRAformat::kWhole), x[5], x[6], 1);
        put(QUBRAformat::number(totals_.value, QUBRAformat::kWhole), x[7], x[8], 1);
    }
    gr.setForeColor(QColor(0xAA, 0xAA, 0xAA));
    line(x[0], y + 3, x[8], y + 3);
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
