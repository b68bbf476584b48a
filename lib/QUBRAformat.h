#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVector>

#include "lib/QUBRAcurrency.h"

// A number pattern, read once and applied to exact amounts. Up to three sections
// separated by ";" serve positive values, negative values and zero (a fourth and
// later sections are ignored). In a section "0" is a digit always written, "#" a
// digit written only when significant, "," between digits of the whole part groups
// them by three, "." is the decimal point and "-" is the minus sign, written only
// for a negative value; every other character stands as written before or after
// the number. More whole digits than the pattern shows are all written.
//
// The value is rounded half away from zero, on its exact decimal value, to the
// decimals of the section its sign chooses; decimals given by "#" drop their
// trailing zeros. A value that rounds to zero is written by the zero section, or
// when there is none by the first one without a sign. The negative section writes
// the value's magnitude; a negative value written by the first section gets its
// "-" in front unless the section places one itself.
class QUBRAnumberFormat {
public:
    explicit QUBRAnumberFormat(QStringView pattern = u"0");

    QString apply(QUBRAcurrency value) const;
    QString apply(qint64 whole) const;
    // The double's 15-significant-digit decimal value, as QUBRAcurrency reads it.
    QString apply(double value) const { return apply(QUBRAcurrency::fromDouble(value)); }
    QString apply(int whole) const { return apply(qint64(whole)); }

private:
    struct Section {
        QString prefix;  // before the number; '\0' marks where a "-" stands
        QString suffix;
        int minWhole = 0;     // whole digits always written
        int minDecimals = 0;  // decimals always written
        int maxDecimals = 0;  // decimals at most
        bool grouped = false;
        bool signPlaced = false;
    };
    static Section parse(QStringView section);
    static QString write(const Section& s, quint64 scaled, bool negative);

    QVector<Section> sections_;
};

// The number and date texts of every list, print and export, by their patterns.
namespace QUBRAformat {

// The patterns the program uses most.
inline constexpr QStringView kWhole = u"###,###,##0;-###,###,##0;0";
inline constexpr QStringView kTwoDecimals = u"###,###,##0.00;-###,###,##0.00;0.00";
inline constexpr QStringView kDate = u"yyyy-MM-dd";

// The value by a pattern; a pattern is read once and kept for later calls on this thread.
QString number(QUBRAcurrency value, QStringView pattern);
inline QString number(double value, QStringView pattern) {
    return number(QUBRAcurrency::fromDouble(value), pattern);
}
// A whole value by kWhole, any other by kTwoDecimals: prices, quantities and costs.
QString wholeOrTwoDecimals(QUBRAcurrency value);
inline QString wholeOrTwoDecimals(double value) {
    return wholeOrTwoDecimals(QUBRAcurrency::fromDouble(value));
}

// What a figure past the range its column holds is refused with: "在庫数が大きすぎます。" and,
// on a line of its own, the range ("在庫数は -2,147,483,648 から 2,147,483,647 までです。").
QString pastRangeWord(const QString& what, qint64 least, qint64 most);

// A date or date-time by a pattern of "yyyy" (four-digit year), "yy", "MM", "M", "dd",
// "d", "HH", "H", "mm" and "ss" (minute and second always two digits); every other
// character stands as written. An invalid date gives the empty text.
QString date(const QDate& value, QStringView pattern);
QString dateTime(const QDateTime& value, QStringView pattern);

}  // namespace QUBRAformat
