#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <limits>
#include <optional>

// Pure conversions of typed and stored Japanese text. Every function counts
// characters (code points) and leaves its argument unchanged.

QString QUBRAzenToHan(const QString& text);      // full-width letters, digits, symbols -> ASCII
QString QUBRAhiraTokata(const QString& text);    // hiragana -> full-width katakana
QString QUBRAzkataTohkata(const QString& text);  // full-width katakana -> half-width, voicing dropped
QString QUBRAhkataToUpper(const QString& text);  // small half-width kana -> large
QString QUBRAtrimAll(const QString& text);       // removes every U+0020 and U+3000
// The search key kept in X_searchStr and built from every typed search text: blind to
// hiragana/katakana, width, voicing, small kana, letter case, spaces and the marks - ー , 、 。 ' ’.
QString QUBRAmakeSearchStr(const QString& text);
// True when the characters equal to `open` and those equal to `close` are as many (order ignored).
bool QUBRAcheckCharNest(const QString& text, const QString& open, const QString& close);
// The amount or quantity of a field shown with separators as plain text for SQL: "1,234.50" -> "1234.5",
// rounded to four decimals (halves away from zero), "0" for a text that is no number.
QString QUBRAnumStringToString(const QString& text);

// The bytes as UTF-8 text, or nothing when they are not UTF-8 (a decoder would put
// U+FFFD in place of every character it cannot read, and that would be stored).
std::optional<QString> QUBRAstrictUtf8(QByteArrayView bytes);

// Blank: nothing left after QUBRAzenToHan and QUBRAtrimAll.
bool QUBRAisBlank(const QString& text);

// Reads the number at the start of a text ("1,234.5abc" -> 1234.5, "abc" -> 0),
// as the framework's text-to-number reading did.
// Leading blanks are skipped; then an optional sign, digits with "," ignored, and an optional
// "." with more digits. No exponent: "1e3" reads as 1.
double QUBRAval(const QString& text);
// The whole part of that number, held to -bound .. bound (a field of n digits: 10^n - 1),
// so that a text of any length reads as an int that what is computed from it can use.
int QUBRAvalInt(const QString& text, int bound = std::numeric_limits<int>::max());
// The same number as plain decimal text, "[-]digits[.digits]" ("-1234.50"), "0" when there is none.
QString QUBRAvalText(const QString& text);

// A whole number typed by the user, as hand corrections take it: an optional sign,
// digits and grouping commas, with blanks around them; full-width characters fold to
// half-width first. Blank text is a valid entry without a value (a correction
// withdrawn); anything else, a fraction included, is not valid. A whole number past
// 64 bits is valid and reads as the 64-bit bound of its sign, which no column holds, so
// that it is refused as past its column's range like any other number too large.
struct QUBRAwholeEntry {
    bool valid = false;
    std::optional<qint64> value;
};
QUBRAwholeEntry QUBRAparseWhole(const QString& text);

// The fixed tables behind the four conversions: the character at position i of `from`
// becomes the one at position i of `to`.
struct QUBRAconversionTable {
    const char* name;
    QString from;
    QString to;
};
const QList<QUBRAconversionTable>& QUBRAconversionTables();
