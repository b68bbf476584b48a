#pragma once

#include <QString>

// Pure conversions of typed and stored Japanese text. Every function counts
// characters (code points) and leaves its argument unchanged.

QString QUBRAzenToHan(const QString& text);      // full-width letters, digits, symbols -> ASCII
QString QUBRAhiraTokata(const QString& text);    // hiragana -> full-width katakana
QString QUBRAzkataTohkata(const QString& text);  // full-width katakana -> half-width, voicing dropped
QString QUBRAhkataToUpper(const QString& text);  // small half-width kana -> large
QString QUBRAtrimAll(const QString& text);       // removes every U+0020 and U+3000
QString QUBRAmakeSearchStr(const QString& text);
bool QUBRAcheckCharNest(const QString& text, const QString& open, const QString& close);
QString QUBRAnumStringToString(const QString& text);

// Blank: nothing left after QUBRAzenToHan and QUBRAtrimAll.
bool QUBRAisBlank(const QString& text);

// Reads the number at the start of a text ("1,234.5abc" -> 1234.5, "abc" -> 0),
// as the framework's text-to-number reading did.
double QUBRAval(const QString& text);
