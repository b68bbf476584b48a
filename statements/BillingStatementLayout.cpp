#include "statements/BillingStatementLayout.h"

#include <QColor>

namespace {

using Place = QUBRAprintLayout::Place;

const QString kCopyTitle = QStringLiteral("請求書(控)");

// The head's fixed texts.
const Place kCaption{10, 30, 10, Place::PageRight};
const Place kAddressee{60, 30, 11};
const Place kGreeting{30, 140, 8};
const Place kLaterName{10, 35, 10};
constexpr int kBoxTop = 145;
// The own address box at the right edge beside the addressee, this far apart at least.
constexpr int kFirmTop = 45, kFirmHeight = 70, kFirmBaseline = 55, kApart = 5;
constexpr int kHeadingsFirst = 200;
constexpr int kHeadingsLater = 50;

}  // namespace

QString BillingStatementLayout::title() const {
    return original_ ? QStringLiteral("請求書") : kCopyTitle;
}

void BillingStatementLayout::drawHead(int page) {
    QUBRAgraphics& gr = g();
    const int wp = int(gr.Width());
    titleBox(title(), kCopyTitle);
    gr.setTextSize(12);
    const int wt = width(kCopyTitle);
    putFitted(kCaption, data_.periodCaption(), wp - (wt + 370) - 10);
    if (page > 1) {
        put(kLaterName, data_.name + QStringLiteral(" 御中"));
        headings(kHeadingsLater);
        return;
    }
    gr.setTextSize(kAddressee.size);
    const int limit = int(wp / 3.0 * 2.0 - 25);
    const QString addressee = data_.addresseeText(limit, [this](const QString& s) { return width(s); });
    const int addresseeWidth = blockWidth(addressee);
    double addresseeSize = kAddressee.size, firmSize = 10;
    QString firm = ownAddress(firmAddress_);
    gr.setTextSize(firmSize);
    int a = blockWidth(firm);
    const auto firmHigh = [this, &gr](int lines) {
        return kFirmBaseline - inkAbove(gr.TextSize()) + blockHeight(lines) <= kFirmTop + kFirmHeight - 1;
    };
    if (int(kAddressee.x) + addresseeWidth + kApart > wp - 15 - a ||
        !firmHigh(int(QUBRAgraphics::lines(firm).size()))) {
        // Smaller, rather than one over the other.
        const Beside b =
            beside(addressee, kAddressee.size, firm, firmSize, wp - 15 - kApart - int(kAddressee.x), firmHigh,
                   QStringLiteral("宛先の住所と名前"), QStringLiteral("自社の住所つきの会社名"));
        addresseeSize = b.leftSize;
        firm = b.right.text;
        firmSize = b.right.size;
        a = b.right.width;
    }
    put(Place{kAddressee.x, kAddressee.y, addresseeSize}, addressee);
    put(Place{double(wp - 10 - a), kFirmBaseline, firmSize}, firm);
    // Shorter where the bank text needs the room under it.
    const int firmEnd = int(boxEnd(int(QUBRAgraphics::lines(firm).size()), kFirmBaseline,
                                   kFirmTop + kFirmHeight, bank_, kBoxTop - 1));
    rect(wp - 15 - a, kFirmTop, a + 10, firmEnd - kFirmTop);
    const QString greeting =
        QStringLiteral("いつもご愛顧ありがとうございます。下記の通りご請求申し上げます。");
    gr.setTextSize(kGreeting.size);
    // Under the own box down to the balance boxes, clear of the greeting beside it.
    if (!bank_.isEmpty())
        rightBlock(bank_, 10, int(kGreeting.x) + width(greeting) + kApart, wp - 10, firmEnd + 1, 125,
                   kBoxTop - 1, QStringLiteral("銀行名"), false);
    put(kGreeting, greeting);

    balanceBoxes(kBoxTop, {QStringLiteral("前回請求額"), QStringLiteral("ご入金額"),
                           QStringLiteral("繰越金額"), QStringLiteral("今回お買上額"),
                           QStringLiteral("今回消費税"), QStringLiteral("今回ご請求額")});
    sealBox(kBoxTop, 170);
    headings(kHeadingsFirst);
}
