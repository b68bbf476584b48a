#include "slips/SlipCellText.h"

#include <cmath>

#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"

namespace {

QString grouped(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;  // half away from zero
    QString digits = QString::number(std::fabs(rounded), 'f', decimals);
    const qsizetype dot = decimals > 0 ? digits.indexOf(u'.') : digits.size();
    QString whole = digits.left(dot);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, u',');
    const bool negative = rounded < 0;
    return (negative ? QStringLiteral("-") : QString()) + whole + digits.mid(dot);
}

}  // namespace

QString SlipCellText::amount(double value) {
    return grouped(value, 0);
}

QString SlipCellText::decimals(double value) {
    return grouped(value, 2);
}

QString SlipCellText::padded(const QString& text, int width) {
    return text.rightJustified(width, u' ');
}

QString SlipCellText::cell(double value) {
    if (QUBRAnumFloor(value) == value) return padded(amount(value), 12);
    return padded(decimals(value), 15);
}

double SlipCellText::readBack(const QString& text) {
    return QUBRAval(text);
}
