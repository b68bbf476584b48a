/*
 * Draws the head of a ledger statement page and names the ledger from its side and closing basis.
 * Each page gets title, period and name; page 1 adds the balance and seal boxes, which push its
 * column headings down.
 */
#include "statements/LedgerStatementLayout.h"

namespace {

constexpr double kNameSize = 11;
constexpr int kNameBaseline = 30;
constexpr int kBoxTop = 60;
constexpr int kHeadingsFirst = 125;
constexpr int kHeadingsLater = 50;

}  // namespace

QString LedgerStatementLayout::title() const {
    return title(data_.salesSide, data_.closingDayBasis);
}

// Sales by calendar month, (true, false), gives 売上元帳.
QString LedgerStatementLayout::title(bool salesSide, bool closingDayBasis) {
    return QString(salesSide ? QStringLiteral("売上") : QStringLiteral("仕入")) +
           (closingDayBasis ? QStringLiteral("台帳") : QStringLiteral("元帳"));
}

void LedgerStatementLayout::drawHead(int page) {
    const QString name = title();
    titleBox(name, name);
    caption(data_.periodCaption());
    nameBeforeTitle(data_.name + QStringLiteral(" 様分"), x(1), kNameBaseline, kNameSize);
    if (page == 1) {
        const bool sales = data_.salesSide;
        balanceBoxes(
            kBoxTop,
            {QStringLiteral("前回請求額"), sales ? QStringLiteral("入金額") : QStringLiteral("支払額"),
             QStringLiteral("繰越金額"), sales ? QStringLiteral("今回売上額") : QStringLiteral("今回仕入額"),
             QStringLiteral("今回消費税"), QStringLiteral("今回請求額")});
        sealBox(kBoxTop, 90);
    }
    // Page 1 needs room for the boxes that start at 60, so its headings stand at 125 instead of
    // 50.
    headings(page == 1 ? kHeadingsFirst : kHeadingsLater);
}
