/*
 * Formats the numbers of the slip lists and reads them back; cell() picks both the form and the
 * width for padded().
 */
#include "slips/SlipCellText.h"

#include "lib/QUBRAformat.h"
#include "lib/QUBRAtext.h"

QString SlipCellText::amount(double value) {
    return QUBRAformat::number(value, QUBRAformat::kWhole);
}

QString SlipCellText::decimals(double value) {
    return QUBRAformat::number(value, QUBRAformat::kTwoDecimals);
}

QString SlipCellText::padded(const QString& text, int width) {
    return text.rightJustified(width, u' ');
}

QString SlipCellText::cell(double value) {
    // The three extra characters hold the decimals, so 1500 in 12 and 1500.5 in 15 keep their
    // units digits in line.
    const QUBRAcurrency exact = QUBRAcurrency::fromDouble(value);
    return padded(QUBRAformat::wholeOrTwoDecimals(exact),
                  exact.units() % QUBRAcurrency::kScale == 0 ? 12 : 15);
}

double SlipCellText::readBack(const QString& text) {
    return QUBRAval(text);
}
