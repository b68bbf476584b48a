#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// What a number field may hold, judged on its whole text after every change (typed,
// pasted, committed by the input method or set by the program). Full-width and
// input-method forms of digits, signs, the comma and the decimal point are folded to
// ASCII in place; anything else that cannot be part of the field's number is refused,
// so the text the field shows is always the number it stores.
//
// Accepted: an optional leading sign, digits with grouping commas after the first
// digit, and for a decimal field one decimal point with at most four decimals (what
// the stored amounts keep). Whole digits are limited to what the stored number keeps
// exactly: 14 (the currency's range) and 15 digits in all for a decimal field, 9 for
// an integer field (a 32-bit count).
class QUBRAnumberValidator : public QValidator {
    Q_OBJECT

public:
    // WholeAmount: whole yen, as many digits as the currency keeps.
    enum class Kind { Integer, Decimal, WholeAmount };

    explicit QUBRAnumberValidator(Kind kind, QObject* parent = nullptr);

    // Makes `field` a number field of the kind: its text is folded and judged after every
    // change, and a change that would leave no number of the kind is refused with a beep;
    // one refused for a digit too many also shows, beside the field, how many it takes.
    // A double-click in the field takes its whole number (QUBRAnumberClicks).
    static void hold(QLineEdit* field, Kind kind);
    // A whole-number field whose figure has fewer digits (a year, a month, a day) takes no
    // more than `digits` of them, so that nothing computed from it can overflow; a text it
    // held that is now too long is cleared. Nothing changes for a decimal field.
    static void limitDigits(QLineEdit* field, int digits);
    // What a field of the kind says of a digit too many.
    static QString tooManyDigitsText(Kind kind);
    // What this validator's field says of it, its own limit counted.
    QString tooManyDigitsMessage() const;

    State validate(QString& input, int& pos) const override;

    // The text with the full-width and input-method forms folded to ASCII, one character
    // for one; other characters are left as they are.
    static QString fold(const QString& text);
    // True when the (folded) text is a number, or the start of one, that a field of the kind holds.
    static bool holds(Kind kind, const QString& text);

private:
    Kind kind_;
    int wholeDigits_;  // of a whole-number kind: at most those the kind keeps
    // Whether the last text refused was a number of the kind but for its digits.
    mutable bool tooManyDigits_ = false;
};
