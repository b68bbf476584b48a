#include "data/SlipFigures.h"

namespace {

// 9,999,999,999,999.99 in ten-thousandths.
constexpr qint64 kLargestUnits = 99'999'999'999'999'900LL;

}  // namespace

QUBRAcurrency SlipFigures::largest() {
    return QUBRAcurrency::fromUnits(kLargestUnits);
}

bool SlipFigures::fits(QUBRAcurrency figure) {
    return figure.units() <= kLargestUnits && figure.units() >= -kLargestUnits;
}

std::optional<QUBRAcurrency> SlipFigures::product(QUBRAcurrency a, QUBRAcurrency b) {
    if (!fits(a) || !fits(b)) return std::nullopt;
    // Both below 10^13, so the product is below 10^26: the currency may saturate, but a
    // saturated value lies past the limit as well.
    const QUBRAcurrency p = a * b;
    if (!fits(p)) return std::nullopt;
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
        "数字が大きすぎます。\n伝票の単価・数量・金額・合計は，それぞれ "
        "9,999,999,999,999.99 までです。");
}

QString SlipFigures::shortRefusal() {
    return QStringLiteral("数字が大きすぎます（上限 9,999,999,999,999.99）");
}
