#include "slips/SlipTitleAndTotals.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "data/SlipKindTraits.h"
#include "slips/SlipControlPlacer.h"
#include "slips/SlipNumberTexts.h"

SlipTitleAndTotals::SlipTitleAndTotals(SlipControlPlacer& places, SlipKind kind, const QString& heading,
                                       bool showsProfit, bool goodsLines, int lineTab)
    : places_(places), kind_(kind), lineTab_(lineTab) {
    const auto make = [&](auto* control, const SlipPlace& place) { return places_.make(control, place); };
    const auto label = [&](const SlipLabel& caption) { return places_.label(caption); };
    // The strip's amounts run to fourteen digits: drawn smaller rather than cut.
    const auto figures = [&](const SlipLabel& caption) { return places_.figures(caption); };
    const int kLineTab = lineTab_;
    RoundRectangle1 = make(new QLabel, {"RoundRectangle1", -1, 20, 14, 186, 33});
    RoundRectangle1->setStyleSheet(
        QStringLiteral("background: #F0FFFF; border: 1px solid #8080FF; border-radius: 8px;"));
    titleText = label({"titleText", -1, 30, 20, 164, 20, "", Qt::AlignLeft, 15});
    titleText->setText(heading);
    titleText->setParent(RoundRectangle1);
    titleText->setStyleSheet(
        QStringLiteral("color: #6464FF; font-weight: bold; border: none; background: transparent;"));
    titleText->move(10, 6);
    PBreturn = make(new QPushButton(QStringLiteral("戻る")), {"PBreturn", -1, 660, 14, 70, 30});
    // A long name is drawn smaller, then on a second line, in its box short of the buttons.
    STcustName = figures({"STcustName", -1, 218, 11, 339, 28, "-"});
    STcustName->setWordWrap(true);
    STdate = label({"STdate", -1, 218, 39, 87, 20, "-"});
    STdNo = label({"STdNo", -1, 317, 39, 98, 20, "-"});
    if (!goodsLines) return;
    STprodPriceX = figures({"STprodPriceX", kLineTab, 30, 99, 169, 20, "商品金額："});
    // An untaxed kind's strip has no tax and no total: the profit follows the goods.
    const bool taxed = SlipKindTraits::of(kind_).taxed;
    if (taxed) {
        STtaxX = figures({"STtaxX", kLineTab, 203, 99, 169, 20, "消費税額："});
        STtotalPriceX = figures({"STtotalPriceX", kLineTab, 377, 99, 169, 20, "合計金額："});
    }
    if (showsProfit) STprofitX = figures({"STprofitX", kLineTab, taxed ? 551 : 203, 99, 169, 20, "粗利："});
    SP01 = make(new QFrame, {"SP01", kLineTab, 30, 115, 690, 4});
    SP01->setFrameShape(QFrame::HLine);
    SP01->setFrameShadow(QFrame::Sunken);
}

void SlipTitleAndTotals::setTotalLabels(QLabel* goods, QLabel* tax, QLabel* total, QLabel* profit) {
    totalLabels_[0] = goods;
    totalLabels_[1] = tax;
    totalLabels_[2] = total;
    totalLabels_[3] = profit;
}

void SlipTitleAndTotals::show(const SlipRules::Totals& t, const QString& moneyTail) const {
    const QString texts[] = {SlipNumberTexts::wholeText(t.goods),
                             t.taxShown ? SlipNumberTexts::groupedWhole(t.tax) : QStringLiteral("-"),
                             SlipNumberTexts::wholeText(t.total), SlipNumberTexts::wholeText(t.profit)};
    QLabel* strip[] = {STprodPriceX, STtaxX, STtotalPriceX, STprofitX};
    const char* captions[] = {SlipKindTraits::of(kind_).goodsCaption, "【消費税額】", "【合計金額】",
                              "【粗利】"};
    for (int i = 0; i < 4; ++i) {
        if (totalLabels_[i]) totalLabels_[i]->setText(texts[i]);
        if (strip[i]) strip[i]->setText(QString::fromUtf8(captions[i]) + texts[i]);
    }
    // A new money slip's total goes on with what remains of the partner's newest balance.
    if (moneyTotal_) moneyTotal_->setText(texts[2] + moneyTail);
}

void SlipTitleAndTotals::placeMoneyTotal() {
    const int kLineTab = lineTab_;
    const QString word = QString::fromUtf8(SlipKindTraits::of(kind_).word);
    places_.label({"STpriceTotalLabel", kLineTab, 30, 99, 59, 20, ""})
        ->setText(word + QStringLiteral("額："));
    // The total and what remains of the balance run to twice fourteen digits: the label
    // takes the free line up to the lists' right edge, so that they stay readable.
    moneyTotal_ = places_.figures({"STpriceTotal", kLineTab, 83, 99, 720 - 83, 20, "0"});
    auto* rule = places_.make(new QFrame, {"Separator1", kLineTab, 30, 115, 690, 4});
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
}

void SlipTitleAndTotals::clearBand() const {
    STcustName->setText(QString());
    STdate->setText(QString());
    STdNo->setText(QString());
}
