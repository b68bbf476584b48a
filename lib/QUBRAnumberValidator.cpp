#include "lib/QUBRAnumberValidator.h"

#include <QLineEdit>
#include <QToolTip>

#include "lib/QUBRAnumberClicks.h"
#include "lib/QUBRAseam.h"

namespace {

constexpr int kMaxWholeDigits = 14;
constexpr int kMaxDecimalDigits = 4;
constexpr int kMaxDigits = 15;  // a stored double keeps 15 significant digits exactly
constexpr int kMaxIntegerDigits = 9;

QChar folded(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19) return QChar(char16_t(u'0' + (u - 0xFF10)));
    switch (u) {
        case 0xFF0B:  // ＋
            return u'+';
        case 0xFF0D:  // －
        case 0x2212:  // minus sign
        case 0x2010:  // hyphen
        case 0x30FC:  // ー, what the input method gives for "-" in kana mode
        case 0xFF70:  // ｰ
            return u'-';
        case 0xFF0C:  // ，
        case 0x3001:  // 、
        case 0xFF64:  // ､
            return u',';
        case 0xFF0E:  // ．
        case 0x3002:  // 。
        case 0xFF61:  // ｡
            return u'.';
        default:
            return c;
    }
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

QUBRAnumberValidator::QUBRAnumberValidator(Kind kind, QObject* parent)
    : QValidator(parent),
      kind_(kind),
      wholeDigits_(kind == Kind::Integer ? kMaxIntegerDigits : kMaxWholeDigits) {}

void QUBRAnumberValidator::hold(QLineEdit* field, Kind kind) {
    auto* validator = new QUBRAnumberValidator(kind, field);
    field->setValidator(validator);
    QUBRAnumberClicks::install(field);
    QObject::connect(field, &QLineEdit::inputRejected, field, [field, validator] {
        QUBRAseam::beep();
        // Digits typed on after the last that fits would otherwise vanish unexplained.
        if (validator->tooManyDigits_)
            QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())),
                               validator->tooManyDigitsMessage(), field);
    });
}

void QUBRAnumberValidator::limitDigits(QLineEdit* field, int digits) {
    auto* validator = field->findChild<QUBRAnumberValidator*>(QString(), Qt::FindDirectChildrenOnly);
    if (!validator) return;
    validator->wholeDigits_ = qBound(1, digits, validator->wholeDigits_);
    // A text the program set before it may be longer; the field takes the digits it keeps.
    QString text = field->text();
    int pos = 0;
    if (!text.isEmpty() && validator->validate(text, pos) != Acceptable) field->clear();
}

QString QUBRAnumberValidator::tooManyDigitsMessage() const {
    if (kind_ == Kind::Decimal) return tooManyDigitsText(kind_);
    return QStringLiteral("入力できる数は %1 桁までです").arg(wholeDigits_);
}

QString QUBRAnumberValidator::tooManyDigitsText(Kind kind) {
    if (kind != Kind::Decimal)
        return QStringLiteral("入力できる数は %1 桁までです")
            .arg(kind == Kind::Integer ? kMaxIntegerDigits : kMaxWholeDigits);
    return QStringLiteral("入力できる数は整数 %1 桁、小数 %2 桁、合わせて %3 桁までです")
        .arg(kMaxWholeDigits)
        .arg(kMaxDecimalDigits)
        .arg(kMaxDigits);
}

QString QUBRAnumberValidator::fold(const QString& text) {
    QString out = text;
    for (QChar& c : out) c = folded(c);
    return out;
}

namespace {

// Whether the text is a number, or the start of one, of the kind; `digitsFit` tells whether
// its digits are within what the kind keeps.
bool isNumberText(QUBRAnumberValidator::Kind kind, const QString& text, int wholeDigits, bool& digitsFit) {
    using Kind = QUBRAnumberValidator::Kind;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
    int whole = 0;
    for (; i < n && (isDigit(text[i]) || (text[i] == u',' && whole > 0)); ++i)
        if (text[i] != u',') ++whole;
    int decimals = 0;
    if (kind == Kind::Decimal && i < n && text[i] == u'.')
        for (++i; i < n && isDigit(text[i]); ++i) ++decimals;
    if (i < n) return false;
    if (kind != Kind::Decimal)
        digitsFit = whole <= wholeDigits;
    else
        digitsFit =
            whole <= kMaxWholeDigits && decimals <= kMaxDecimalDigits && whole + decimals <= kMaxDigits;
    return true;
}

}  // namespace

bool QUBRAnumberValidator::holds(Kind kind, const QString& text) {
    bool digitsFit = false;
    return isNumberText(kind, text, kind == Kind::Integer ? kMaxIntegerDigits : kMaxWholeDigits, digitsFit) &&
           digitsFit;
}

QValidator::State QUBRAnumberValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);  // folding keeps every character in its place
    const QString ascii = fold(input);
    bool digitsFit = false;
    const bool number = isNumberText(kind_, ascii, wholeDigits_, digitsFit);
    tooManyDigits_ = number && !digitsFit;
    if (!number || !digitsFit) return Invalid;
    input = ascii;
    return Acceptable;
}
