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
    put(kAddressee, data_.addresseeText(limit, [this](const QString& s) { return width(s); }));

    gr.setTextSize(10);
    const QString firm = ownAddress(firmAddress_);
    const int a = blockWidth(firm);
    put(Place{double(wp - 10 - a), 55, 10}, firm);
    rect(wp - 15 - a, 45, a + 10, 70);
    gr.setTextSize(10);
    const int b = blockWidth(bank_);
    if (!bank_.isEmpty()) put(Place{double(wp - 10 - b), 125, 10}, bank_);
    put(kGreeting, QStringLiteral("いつもご愛顧ありがとうございます。下記の通りご請求申し上げます。"));

    balanceBoxes(kBoxTop, {QStringLiteral("前回請求額"), QStringLiteral("ご入金額"),
                           QStringLiteral("繰越金額"), QStringLiteral("今回お買上額"),
                           QStringLiteral("今回消費税"), QStringLiteral("今回ご請求額")});
    sealBox(kBoxTop, 170);
    headings(kHeadingsFirst);
}
