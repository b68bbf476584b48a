#include "data/SlipFigures.h"

namespace {

// 99,999,999,999,999 in ten-thousandths.
constexpr qint64 kLargestWholeUnits = 99'999'999'999'999LL * QUBRAcurrency::kScale;

}  // namespace

QUBRAcurrency SlipFigures::largest() {
    return QUBRAcurrency::fromUnits(kLargestWholeUnits);
}

namespace {

// Fourteen whole digits: below 10^14, so up to the largest whole figure and its decimals.
bool wholeDigitsFit(QUBRAcurrency figure) {
    constexpr qint64 kPast = kLargestWholeUnits + QUBRAcurrency::kScale;
    return figure.units() < kPast && figure.units() > -kPast;
}

}  // namespace

bool SlipFigures::fits(QUBRAcurrency figure) {
    // Only what the double column gives back as entered: a digit it would drop is refused.
    return wholeDigitsFit(figure) && QUBRAcurrency::fromDouble(figure.toDouble()) == figure;
}

std::optional<QUBRAcurrency> SlipFigures::product(QUBRAcurrency a, QUBRAcurrency b) {
    if (!fits(a) || !fits(b)) return std::nullopt;
    // Both below 10^14, so the product is below 10^28: the currency may saturate, but a
    // saturated value lies past the limit as well.
    const QUBRAcurrency p = a * b;
    if (!wholeDigitsFit(p)) return std::nullopt;
    return p;
}

std::optional<QUBRAcurrency> SlipFigures::sum(std::initializer_list<QUBRAcurrency> figures) {
    Total t;
    for (QUBRAcurrency f : figures) t += f;
    if (!t.fits()) return std::nullopt;
    return t.value();
}

SlipFigures::Total& SlipFigures::Total::operator+=(QUBRAcurrency figure) {
    // Once past the limit the total stays refused; two figures that fit add up exactly.
    if (!fits_ || !SlipFigures::fits(figure)) {
        fits_ = false;
        return *this;
    }
    value_ = value_ + figure;
    fits_ = SlipFigures::fits(value_);
    return *this;
}

QString SlipFigures::refusal() {
    return QStringLiteral(
        "数字が大きすぎます。\n伝票の単価・数量・金額・合計は，整数 14 桁まで（小数を含めて 15 "
        "桁まで）です。");
}

QString SlipFigures::shortRefusal() {
    return QStringLiteral("数字が大きすぎます（整数 14 桁・全体 15 桁まで）");
}
