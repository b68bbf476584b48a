#include "slips/HachuPrintLayout.h"

#include <algorithm>
#include <cmath>

#include "lib/QUBRAtext.h"

namespace {

using Place = QUBRAprintLayout::Place;

const QString kTitle = QStringLiteral("発注書");
// Under the supplier: the request, the direct-delivery address and the remarks (their
// texts after the label, ending before stop 9), then the total, underlined. A direct-delivery
// address too long for its line at the readable size takes further lines, the remarks and the
// total lower under it while the total's rule stays above the table's titles.
constexpr Place kRequest{30, 120, 9};
constexpr Place kShipToLabel{30, 145, 10};
constexpr Place kRemarksLabel{30, 160, 10};
constexpr Place kAmountLabel{60, 185, 10};
constexpr double kTotalSize = 16;
constexpr int kUnderlineBelow = 3;
constexpr int kNumberGap = 5;

constexpr SlipSheetLayout::ColumnTitle kColumnTitles[] = {
    {u"No", 2, true, kNumberGap}, {u"品名", 2}, {u"単価", 5, true}, {u"数量", 6, true}, {u"金額", 8, true}};

// A line's tax in its own cell: a build-time choice, off in this edition.
constexpr bool kLineTaxCell = false;

bool blank(const QString& s) {
    return QUBRAtrimAll(s).isEmpty();
}

}  // namespace

QString HachuPrintLayout::shipToText() const {
    const DMSThead& h = slip_.head;
    QString text;
    if (!blank(h.printSendZip1 + h.printSendZip2))
        text += QStringLiteral("〒") + h.printSendZip1 + u'-' + h.printSendZip2 + u' ';
    text += h.printSendAdd1 + h.printSendAdd2 + h.printSendAdd3 + u' ' + h.printSendName;
    text += h.printSendFLGcompany ? QStringLiteral(" 御中") : QStringLiteral(" 様");
    if (!blank(h.printSendTel)) text += QStringLiteral("（TEL）") + h.printSendTel;
    return text;
}

void HachuPrintLayout::pageHead(int page) {
    headedPage(page, dateText(slip_.head.date1.date()), kTitle, kFirstTableTop, kLaterTableTop, kColumnTitles,
               [this] { firstPageHeader(); });
}

void HachuPrintLayout::firstPageHeader() {
    QUBRAgraphics& g = this->g();
    const DMSThead& head = slip_.head;
    const QString request = QStringLiteral("以下の通り発注いたしますので速やかな手配をお願いいたします。");
    g.setTextSize(kRequest.size);
    // The ship-to and remarks lines run to stop 9, under the frame.
    const int floor =
        head.printSendFLGuseInfo ? int(kShipToLabel.y - kShipToLabel.size) : int(kAmountLabel.y - kTotalSize);
    ownAndAddressee(slip_.settings.printGadd, slip_.addressee(), true,
                    {int(kRequest.y - kRequest.size), int(kRequest.x) + width(request), floor});
    put(kRequest, request);

    // The direct-delivery address and the remarks as stored with the slip, which the
    // window has just saved and shows; each after its label, ending before stop 9.
    const int limit = stops_[9];
    const bool shipTo =
        head.printSendFLGuseInfo && !blank(head.printSendZip1 + head.printSendZip2 + head.printSendAdd1);
    const bool remarks = head.printSendFLGuseInfo && !blank(head.printSendMemo);
    double remarksY = kRemarksLabel.y;
    double amountY = kAmountLabel.y;
    if (shipTo) {
        const QString label = QStringLiteral("（直送先）");
        put(kShipToLabel, label);
        const int x0 = int(g.StringWidth(label) + kShipToLabel.x);
        // Where the remarks and the total stand under `lines` lines of the address at the size set.
        const auto lastLine = [&](int lines) { return kShipToLabel.y + (lines - 1) * g.TextHeight(); };
        const auto remarksAt = [&](int lines) {
            return std::max(kRemarksLabel.y, lastLine(lines) + inkBelow(g.TextSize()) + kFrameApart +
                                                 inkAbove(kRemarksLabel.size));
        };
        const auto amountAt = [&](int lines) {
            const double above = remarks ? remarksAt(lines) + inkBelow(kRemarksLabel.size)
                                         : lastLine(lines) + inkBelow(g.TextSize());
            return std::max(kAmountLabel.y, std::ceil(above + kFrameApart + inkAbove(kTotalSize)));
        };
        const double titlesTop = kFirstTableTop - kTitlesAbove - inkAbove(kCellSize);
        const Fitted f = fitDrawn(shipToText(), kShipToLabel.size, limit - x0 - 1, [&](int lines) {
            return amountAt(lines) + kUnderlineBelow + kFrameApart <= titlesTop;
        });
        const QStringList lines = QUBRAgraphics::lines(f.text);
        for (qsizetype i = 0; i < lines.size(); ++i) text(lines[i], x0, lastLine(int(i) + 1));
        remarksY = remarksAt(f.lines);
        amountY = amountAt(f.lines);
    }
    if (remarks) {
        // One text, never broken into lines: a long one is drawn smaller.
        const QString label = QStringLiteral("（備　考）");
        const Place at{kRemarksLabel.x, remarksY, kRemarksLabel.size};
        put(at, label);
        const int x0 = int(g.StringWidth(label) + at.x);
        putShrunk({double(x0), at.y, at.size}, head.printSendMemo,
                  [x0, limit](int w) { return w + x0 < limit; });
    }

    const QString label = QStringLiteral("発注金額：");
    put({kAmountLabel.x, amountY, kAmountLabel.size}, label);
    const int L = width(label);
    g.setTextSize(kTotalSize);
    const QString total = yenText(head.price1);
    text(total, L + kAmountLabel.x, amountY);
    const int E = L + width(total);
    line(kAmountLabel.x, amountY + kUnderlineBelow, E + kAmountLabel.x, amountY + kUnderlineBelow);
}

int HachuPrintLayout::lineRow(int line, int row, int y) {
    const DMSTmeisai& l = slip_.lines[line];
    textRight(lineNumber(l.no, row), stops_[2] - kNumberGap, y);
    wordsCell(productName(line), kProductWhat, stops_[2], stops_[4], y, namePlaces(line));
    numberCells(l, stops_, y);
    if (kLineTaxCell) taxCell(l, stops_, y);
    return processRow(line, stops_, y);
}

void HachuPrintLayout::memoRow(const QString& memo, int y) {
    wordsCell(QStringLiteral("【") + memo + QStringLiteral("】"), kMemoWhat, stops_[2], stops_[8], y);
}

QString HachuPrintLayout::title() const {
    return kTitle;
}
