#include "slips/EstimatePrintLayout.h"

#include <algorithm>
#include <cmath>

#include "lib/QUBRAtext.h"

namespace {

using Place = QUBRAprintLayout::Place;

const QString kTitle = QStringLiteral("見積書");
const QString kBlankDate = QStringLiteral("　　　年　　月　　日");
// Under the addressee: the terms, then the direct-delivery address.
constexpr Place kTerms{30, 140, 8};
constexpr Place kSendAddress{30, 150, 8};
// The amount line: label, total and tax notice on one baseline, underlined together; lower
// under a direct-delivery address that takes further lines, its rule above the table's titles.
constexpr Place kAmountLabel{60, 175, 10};
constexpr double kTotalSize = 16;
constexpr int kUnderlineBelow = 5;
constexpr int kGreyEvery = 5, kGreyBelow = 3;

constexpr SlipSheetLayout::ColumnTitle kColumnTitles[] = {
    {u"No", 1}, {u"品名", 2}, {u"単価", 5, true}, {u"数量", 6, true}, {u"金額", 8, true}};

// A line's tax in its own cell: a build-time choice, off in this edition.
constexpr bool kLineTaxCell = false;

}  // namespace

void EstimatePrintLayout::pageHead(int page) {
    headedPage(page, options_.noDate ? kBlankDate : dateText(slip_.head.date1.date()), kTitle, kFirstTableTop,
               kLaterTableTop, kColumnTitles, [this] { firstPageHeader(); });
}

void EstimatePrintLayout::firstPageHeader() {
    QUBRAgraphics& g = this->g();
    const DMSThead& head = slip_.head;
    // The terms and the direct-delivery address as stored with the slip, which the window
    // has just saved and shows.
    const QString terms = termsText({head.ESTkigen, head.ESTnouki, head.ESTplace, head.ESTpayment},
                                    QStringLiteral("（"), QStringLiteral("）"));
    QString send;
    if (head.printSendFLGuseInfo) {
        send = QStringLiteral("（直送先）");
        if (!QUBRAtrimAll(head.printSendZip1 + head.printSendZip2).isEmpty())
            send += QStringLiteral("〒") + head.printSendZip1 + u'-' + head.printSendZip2 + u' ';
        send += head.printSendAdd1 + head.printSendAdd2 + head.printSendAdd3 + u' ' + head.printSendName;
    }
    g.setTextSize(kTerms.size);
    const int termsEnd = int(kTerms.x) + std::max(width(terms), width(send));
    ownAndAddressee(slip_.settings.printGadd, slip_.addressee(), true,
                    {int(kTerms.y - kTerms.size), termsEnd, int(kAmountLabel.y - kTotalSize)});
    double amountY = kAmountLabel.y;
    double lift = 0;  // how far the terms and the direct-delivery address stand above their places
    if (!send.isEmpty()) {
        // The direct-delivery address is drawn whole: smaller down to the readable size, then
        // on further lines, the amount line lower under them while its rule stays above the
        // table's titles; where those lines need more, it stands higher with the terms, as far
        // as the free place under the addressee goes, before it goes smaller.
        const auto amountAt = [&](int lines, double sendY) {
            return std::max(kAmountLabel.y,
                            std::ceil(sendY + (lines - 1) * g.TextHeight() + inkBelow(g.TextSize()) +
                                      kFrameApart + inkAbove(kTotalSize)));
        };
        const double titlesTop = kFirstTableTop - kTitlesAbove - inkAbove(kCellSize);
        const double highest = kTerms.y - (addresseeBottom() + kFrameApart + inkAbove(kTerms.size));
        const auto fitted = [&](double up) {
            return fitDrawn(
                send, kSendAddress.size, int(g.Width()) - 10 - int(kSendAddress.x), [&](int lines) {
                    return amountAt(lines, kSendAddress.y - up) + kUnderlineBelow + kFrameApart <= titlesTop;
                });
        };
        Fitted f = fitted(0);
        for (double up = 1; f.size < kReadableTextSize && up <= highest; ++up) {
            const Fitted higher = fitted(up);
            if (higher.size > f.size) {
                f = higher;
                lift = up;
            }
        }
        g.setTextSize(f.size);
        text(f.text, kSendAddress.x, kSendAddress.y - lift);
        amountY = amountAt(f.lines, kSendAddress.y - lift);
    }
    put({kTerms.x, kTerms.y - lift, kTerms.size}, terms);

    const QString label = QStringLiteral("金額：");
    put({kAmountLabel.x, amountY, kAmountLabel.size}, label);
    const int a = width(label);
    g.setTextSize(kTotalSize);
    const QString total = yenText(head.price1);
    text(total, kAmountLabel.x + a, amountY);
    const int b = a + width(total);
    g.setTextSize(kAmountLabel.size);
    const QString notice = options_.longTaxNotice
                               ? QStringLiteral("（ご請求時に別途消費税及び地方消費税を申し受けます）")
                               : QStringLiteral("（ご請求時に別途消費税を申し受けます）");
    text(notice, kAmountLabel.x + b, amountY);
    const int c = b + width(notice);
    line(kAmountLabel.x, amountY + kUnderlineBelow, kAmountLabel.x + c, amountY + kUnderlineBelow);
}

int EstimatePrintLayout::lineRow(int line, int row, int y) {
    const DMSTmeisai& l = slip_.lines[line];
    text(lineNumber(l.no, row), stops_[1], y);
    wordsCell(productName(line), kProductWhat, stops_[2], stops_[4], y, namePlaces(line));
    numberCells(l, stops_, y);
    if (kLineTaxCell) taxCell(l, stops_, y);
    return processRow(line, stops_, y);
}

void EstimatePrintLayout::memoRow(const QString& memo, int y) {
    wordsCell(QStringLiteral("（") + memo + QStringLiteral("）"), kMemoWhat, stops_[2], int(g().Width()) - 10,
              y);
}

void EstimatePrintLayout::afterRow(int row, int y) {
    if ((row + 1) % kGreyEvery != 0) return;
    // The grey rule under every fifth row, counted over the whole table.
    g().setForeColor(QColor(170, 170, 170));
    line(10, y + kGreyBelow, int(g().Width()) - 10, y + kGreyBelow);
    g().setForeColor(QColor(0, 0, 0));
}

QString EstimatePrintLayout::title() const {
    return kTitle;
}
