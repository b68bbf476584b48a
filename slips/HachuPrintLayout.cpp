#include "slips/HachuPrintLayout.h"

#include "lib/QUBRAtext.h"

namespace {

using Place = QUBRAprintLayout::Place;

const QString kTitle = QStringLiteral("発注書");
// Under the supplier: the request, the direct-delivery address and the remarks (their
// texts after the label, shrunk to end before stop 9), then the total, underlined.
constexpr Place kRequest{30, 120, 9};
constexpr Place kShipToLabel{30, 145, 10};
constexpr Place kRemarksLabel{30, 160, 10};
constexpr Place kAmountLabel{60, 185, 10};
constexpr double kTotalSize = 16;
constexpr int kUnderline = 188;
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
    // window has just saved and shows; each after its label, shrunk to end before stop 9.
    const int limit = stops_[9];
    const auto labelled = [&](const Place& at, const QString& label, const QString& value) {
        put(at, label);
        const int x0 = int(g.StringWidth(label) + at.x);
        putShrunk({double(x0), at.y, at.size}, value, [x0, limit](int w) { return w + x0 < limit; });
    };
    if (head.printSendFLGuseInfo) {
        if (!blank(head.printSendZip1 + head.printSendZip2 + head.printSendAdd1))
            labelled(kShipToLabel, QStringLiteral("（直送先）"), shipToText());
        if (!blank(head.printSendMemo))
            labelled(kRemarksLabel, QStringLiteral("（備　考）"), head.printSendMemo);
    }

    const QString label = QStringLiteral("発注金額：");
    put(kAmountLabel, label);
    const int L = width(label);
    g.setTextSize(kTotalSize);
    const QString total = yenText(head.price1);
    text(total, L + kAmountLabel.x, kAmountLabel.y);
    const int E = L + width(total);
    line(kAmountLabel.x, kUnderline, E + kAmountLabel.x, kUnderline);
}

int HachuPrintLayout::lineRow(int line, int row, int y) {
    const DMSTmeisai& l = slip_.lines[line];
    textRight(lineNumber(l.no, row), stops_[2] - kNumberGap, y);
    const QString name = productName(line);
    fitWithin(name, kCellSize, stops_[4] - stops_[2]);
    text(name, stops_[2], y);
    g().setTextSize(kCellSize);
    numberCells(l, stops_, y);
    if (kLineTaxCell) taxCell(l, stops_, y);
    return processRow(line, stops_, y);
}

void HachuPrintLayout::memoRow(const QString& memo, int y) {
    const QString text = QStringLiteral("【") + memo + QStringLiteral("】");
    fitWithin(text, kCellSize, stops_[8] - stops_[2]);
    this->text(text, stops_[2], y);
}

QString HachuPrintLayout::title() const {
    return kTitle;
}
