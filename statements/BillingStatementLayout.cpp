#include "statements/BillingStatementLayout.h"

#include <QColor>

namespace {

using Place = QUBRAprintLayout::Place;

const QString kCopyTitle = QStringLiteral("請求書(控)");

// The head's fixed texts.
const Place kAddressee{60, 30, 11};
const Place kGreeting{30, 140, 8};
const Place kLaterName{10, 35, 10};
constexpr int kBoxTop = 145;
// The own address box at the right edge beside the addressee, this far apart at least.
// Its first line's letters stand kApart below the frame's top.
constexpr int kFirmTop = 45, kFirmHeight = 70, kFirmBaseline = 59, kApart = 5;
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
    QVector<QRectF> beside = heading();
    beside << caption(data_.periodCaption());
    if (page > 1) {
        nameBeforeTitle(data_.name + QStringLiteral(" 御中"), kLaterName.x, kLaterName.y, kLaterName.size);
        headings(kHeadingsLater);
        return;
    }
    gr.setTextSize(kAddressee.size);
    const int limit = int(wp / 3.0 * 2.0 - 25);
    const QString addressee = data_.addresseeText(limit, [this](const QString& s) { return width(s); });
    const auto firmHigh = [this, &gr](int lines) {
        return kFirmBaseline - inkAbove(gr.TextSize()) + blockHeight(lines) <=
               kFirmTop + kFirmHeight - kFrameApart;
    };
    // The firm's words stay whole; the addressee goes on in further lines beside it.
    const Fitted firm = ownBeside(addressee, kAddressee.size, ownAddress(firmAddress_), 10,
                                  wp - 15 - kApart - int(kAddressee.x), firmHigh);
    const int a = firm.width;
    put(Place{double(wp - 10 - a), kFirmBaseline, firm.size}, firm.text);
    // Shorter where the bank text needs the room under it.
    const int firmEnd =
        int(boxEnd(firm.lines, kFirmBaseline, kFirmTop + kFirmHeight, bank_,
                   kBoxTop - kFrameApart - kApart, 10));
    rect(wp - 15 - a, kFirmTop, a + 10, firmEnd - kFirmTop);
    beside << QRectF(wp - 15 - a, kFirmTop, a + 10, firmEnd - kFirmTop);
    const QString greeting =
        QStringLiteral("いつもご愛顧ありがとうございます。下記の通りご請求申し上げます。");
    gr.setTextSize(kGreeting.size);
    // Under the own box down to the balance boxes, clear of both frames and of the greeting
    // beside it.
    if (!bank_.isEmpty()) {
        const Fitted bank = rightBlock(bank_, 10, int(kGreeting.x) + width(greeting) + kApart, wp - 10,
                                       firmEnd + kApart, 125, kBoxTop - kFrameApart, QStringLiteral("銀行名"), false);
        beside << QRectF(wp - 10 - bank.width, firmEnd + kApart, bank.width, kBoxTop - kFrameApart - kApart - firmEnd);
    }
    put(kGreeting, greeting);
    // The addressee, clear of the title box, the caption, the firm's frame and the bank text
    // beside its lines, ends above the greeting.
    const double greetingTop = kGreeting.y - inkAbove(kGreeting.size);
    const Fitted to = fitDrawn(
        addressee, kAddressee.size,
        roomBeside(kAddressee.x, kAddressee.y, wp - 10 - int(kAddressee.x), beside, kApart), [&](int lines) {
            return kAddressee.y + (lines - 1) * gr.TextHeight() + inkBelow(gr.TextSize()) <=
                   greetingTop - kApart;
        });
    text(to.text, kAddressee.x, kAddressee.y);

    balanceBoxes(kBoxTop, {QStringLiteral("前回請求額"), QStringLiteral("ご入金額"),
                           QStringLiteral("繰越金額"), QStringLiteral("今回お買上額"),
                           QStringLiteral("今回消費税"), QStringLiteral("今回ご請求額")});
    sealBox(kBoxTop, 170);
    headings(kHeadingsFirst);
}
