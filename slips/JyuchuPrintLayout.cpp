#include "slips/JyuchuPrintLayout.h"

#include <algorithm>
#include <cmath>

#include "lib/QUBRAtext.h"

namespace {

using Place = QUBRAprintLayout::Place;

const QString kTitle = QStringLiteral("受注票");
constexpr int kTitleLeft = 350;
// Under the title box, at the left: the order date, the slip number with the page, the
// customer line and the total, each on every page.
constexpr Place kDate{40, 50, 11};
constexpr Place kSlipNumber{40, 65, 11};
constexpr Place kCustomerLabel{40, 80, 11};
constexpr Place kTotal{40, 95, 11};
constexpr int kRightMargin = 10, kFootMargin = 10;
// Points at least between the customer's last line and the amount line under it.
constexpr int kUnderCustomer = 3;

constexpr SlipSheetLayout::ColumnTitle kColumnTitles[] = {{u"No", 1},         {u"品名", 2},
                                                          {u"単価", 5, true}, {u"数量", 6, true},
                                                          {u"金額", 8, true}, {u"消費税", 9, true}};

}  // namespace

QString JyuchuPrintLayout::customerText() const {
    const SlipPrintData::Addressee a = slip_.addressee();
    // A blank code leaves its first part as it is stored, spaces and all.
    const QString zip = QUBRAtrimAll(a.zip1 + a.zip2).isEmpty()
                            ? a.zip1
                            : QUBRAtrimAll(QUBRAzenToHan(QStringLiteral("〒") + a.zip1 + u'-' + a.zip2));
    return zip + QStringLiteral("　") + a.add1 + a.add2 + QStringLiteral("　") + a.add3 +
           QStringLiteral("　") + a.name;
}

void JyuchuPrintLayout::pageHead(int page) {
    const DMSThead& head = slip_.head;
    titleBox(kTitleLeft, {kTitle}, kTitle);
    put(kDate, QStringLiteral("　受注日：") + dateText(head.date1.date()));
    put(kSlipNumber, QStringLiteral("伝票番号：") + head.X_Dno + QStringLiteral("（Page ") +
                         SlipPrintData::lastTwo(page) + u'/' + SlipPrintData::lastTwo(pages().total) +
                         QStringLiteral("）"));
    const QString label = QStringLiteral("　売上先：");
    put(kCustomerLabel, label);
    const int x = int(kCustomerLabel.x + g().StringWidth(label));
    // A further line stands clear of the label's line above it.
    const auto pitch = [this] {
        return std::max(g().TextHeight(),
                        inkBelow(kCustomerLabel.size) + kUnderCustomer + inkAbove(g().TextSize()));
    };
    // Where the amount line stands under `lines` lines of the customer's text.
    const auto amountAt = [&](int lines) {
        return std::max(kTotal.y,
                        std::ceil(kCustomerLabel.y + (lines - 1) * pitch() + inkBelow(g().TextSize()) +
                                  kUnderCustomer + inkAbove(kTotal.size)));
    };
    // One line, smaller down to the readable size; then further lines while the amount line
    // under them stays above the table's titles; past that smaller still.
    const double titlesTop = kTableTop - kTitlesAbove - inkAbove(kCellSize);
    const Fitted customer = fitDrawn(
        customerText(), kCustomerLabel.size, int(g().Width()) - kRightMargin - x - 1,
        [&](int lines) { return amountAt(lines) + inkBelow(kTotal.size) + kUnderCustomer <= titlesTop; });
    const QStringList lines = QUBRAgraphics::lines(customer.text);
    for (qsizetype i = 0; i < lines.size(); ++i) text(lines[i], x, kCustomerLabel.y + i * pitch());
    put({kTotal.x, amountAt(customer.lines), kTotal.size},
        QStringLiteral("受注金額：") + yenText(head.price1));
    tableTop_ = kTableTop;
    tableFrame(kColumnTitles, stops_, int(g().Height()) - kFootMargin);
}

int JyuchuPrintLayout::lineRow(int line, int row, int y) {
    const DMSTmeisai& l = slip_.lines[line];
    text(lineNumber(l.no, row), stops_[1], y);
    wordsCell(productName(line), kProductWhat, stops_[2], stops_[4], y, namePlaces(line));
    numberCells(l, stops_, y);
    // The order window keeps no tax on its lines: they show 0 here.
    taxCell(l, stops_, y);
    return processRow(line, stops_, y);
}

void JyuchuPrintLayout::memoRow(const QString& memo, int y) {
    wordsCell(QStringLiteral("【") + memo + QStringLiteral("】"), kMemoWhat, stops_[2],
              int(g().Width()) - kRightMargin, y);
}

QString JyuchuPrintLayout::title() const {
    return kTitle;
}
