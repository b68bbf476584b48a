/*
 * Turns amounts and dates into text by pattern. A number pattern is parsed into sections; apply()
 * picks one by sign, rounds the amount to that section's decimals in integers and hands it to
 * write(), which lays out the digits. number() keeps parsed formats per thread, so a repeated
 * pattern is not parsed again. Dates take another path: writeDate() scans its pattern on each call
 * and stores nothing.
 */
#include "lib/QUBRAformat.h"

#include <array>

#include <QHash>
#include <QVarLengthArray>

#include "lib/QUBRAround.h"

namespace {

// Stands in a prefix where the pattern had its "-"; write() puts a minus there for a negative
// figure and nothing otherwise.
constexpr QChar kSignMark = QChar(0);

bool isDigitMark(QChar c) {
    return c == u'#' || c == u'0';
}

quint64 pow10(int n) {
    quint64 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

QUBRAnumberFormat::QUBRAnumberFormat(QStringView pattern) {
    for (QStringView s : pattern.split(u';')) {
        // Sections past the third are ignored. split() gives one piece even for an empty pattern,
        // so apply() can count on sections_[0].
        if (sections_.size() == 3) break;
        sections_.append(parse(s));
    }
}

QUBRAnumberFormat::Section QUBRAnumberFormat::parse(QStringView text) {
    Section s;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The number starts at its first digit mark, or at a point that has one behind it.
    auto startsNumber = [&](qsizetype k) {
        return isDigitMark(text[k]) || (text[k] == u'.' && k + 1 < n && isDigitMark(text[k + 1]));
    };
    for (; i < n && !startsNumber(i); ++i) {
        if (text[i] == u'-') {
            s.prefix += kSignMark;
            s.signPlaced = true;
        } else {
            s.prefix += text[i];
        }
    }
    // For example, "#,##0.0#" gives grouping, minWhole 1, minDecimals 1 and maxDecimals 2. A
    // second point, or another character that is no mark, ends the number and begins the suffix.
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point) {
            point = true;
        } else if (c == u',' && !point) {
            // Grouping only between digit marks; a trailing one is text.
            if (i + 1 < n && isDigitMark(text[i + 1]))
                s.grouped = true;
            else
                break;
        } else if (isDigitMark(c)) {
            if (point) {
                ++s.maxDecimals;
                if (c == u'0') s.minDecimals = s.maxDecimals;
            } else if (c == u'0') {
                ++s.minWhole;
            }
        } else {
            break;
        }
    }
    s.suffix = text.mid(i).toString();
    return s;
}

// `scaled` is the magnitude times 10 to the power maxDecimals. With "#,##0.0#", 123450 splits into
// 1234 and "50"; the optional last zero goes, giving "1,234.5".
QString QUBRAnumberFormat::write(const Section& s, quint64 scaled, bool negative) {
    const quint64 unit = pow10(s.maxDecimals);
    // The whole part is laid out from its last digit backwards in one buffer, grouped as
    // it goes: an export writes several numbers on each of thousands of rows.
    QVarLengthArray<char16_t, 48> digits(s.minWhole * 2 + 28);
    // Filling runs down from the end. The 28 extra places cover the 20 digits and 6 commas a
    // quint64 can need, and twice minWhole covers zero padding with its commas.
    qsizetype first = digits.size();
    quint64 w = scaled / unit;
    // With no "0" before the point, a whole part of 0 writes no digit: "#.##" shows 0.5 as ".5".
    for (int written = 0; w > 0 || written < s.minWhole; ++written, w /= 10) {
        if (s.grouped && written > 0 && written % 3 == 0) digits[--first] = u',';
        digits[--first] = char16_t(u'0' + w % 10);
    }
    const QStringView whole(digits.constData() + first, digits.size() - first);
    QString decimals;
    if (s.maxDecimals > 0) {
        // The padding keeps zeros right behind the point: a remainder of 5 at two decimals is
        // "05", not "5".
        decimals = QString::number(scaled % unit).rightJustified(s.maxDecimals, u'0');
        qsizetype keep = decimals.size();
        while (keep > s.minDecimals && decimals[keep - 1] == u'0') --keep;
        decimals.truncate(keep);
    }

    QString out;
    out.reserve(s.prefix.size() + whole.size() + decimals.size() + s.suffix.size() + 2);
    if (negative && !s.signPlaced) out += u'-';
    for (QChar c : s.prefix) {
        if (c != kSignMark)
            out += c;
        else if (negative)
            out += u'-';
    }
    out += whole;
    if (!decimals.isEmpty()) out += u'.' + decimals;
    out += s.suffix;
    return out;
}

QString QUBRAnumberFormat::apply(QUBRAcurrency value) const {
    // A figure past the currency's range is no number to show: its clamped digits would pass for one.
    if (value.pastRange()) return QStringLiteral("桁あふれ");
    const qint64 units = value.units();
    const bool negative = units < 0;
    const bool ownNegative = negative && sections_.size() > 1;
    const Section& chosen = sections_[ownNegative ? 1 : 0];
    // The range is symmetric, so the magnitude always fits.
    const quint64 magnitude = quint64(negative ? -units : units);
    // Units are ten-thousandths. At two decimals 1.005 is 10050 units, divided by 100 and rounded
    // away from zero to 101, which "0.00" shows as 1.01.
    quint64 scaled;
    if (chosen.maxDecimals >= 4)
        scaled = magnitude * pow10(chosen.maxDecimals - 4);
    else
        scaled = quint64(
            QUBRAdivRound(magnitude, pow10(4 - chosen.maxDecimals), QUBRAroundMode::HalfAwayFromZero));
    // Tested after rounding, so -0.004 at two decimals takes the zero section, or the first where
    // there is none, and shows no minus.
    if (scaled == 0) {
        const Section& zero = sections_.size() > 2 ? sections_[2] : sections_[0];
        return write(zero, 0, false);
    }
    // The negative section writes the magnitude; its own "-" marks the sign.
    return write(chosen, scaled, negative && (!ownNegative || chosen.signPlaced));
}

QString QUBRAnumberFormat::apply(qint64 whole) const {
    return apply(QUBRAcurrency::fromWhole(whole));
}

namespace QUBRAformat {

QString pastRangeWord(const QString& what, qint64 least, qint64 most) {
    return QStringLiteral("%1が大きすぎます。\n%1は %2 から %3 までです。")
        .arg(what, number(QUBRAcurrency::fromWhole(least), kWhole),
             number(QUBRAcurrency::fromWhole(most), kWhole));
}

QString number(QUBRAcurrency value, QStringView pattern) {
    // An export formats every row's few columns by the same few patterns: the ones used
    // last are compared in place, so that a call neither copies the pattern nor hashes it.
    struct Recent {
        QString pattern;
        QUBRAnumberFormat format;
    };
    thread_local std::array<Recent, 4> recent;
    thread_local std::size_t next = 0;
    // A null pattern marks a slot not filled yet; without that test an empty pattern would match
    // it.
    for (const Recent& r : recent)
        if (!r.pattern.isNull() && QStringView(r.pattern) == pattern) return r.format.apply(value);
    thread_local QHash<QString, QUBRAnumberFormat> read;
    const QString key = pattern.toString();
    auto it = read.constFind(key);
    if (it == read.constEnd()) it = read.insert(key, QUBRAnumberFormat(pattern));
    // Slots are overwritten in turn, so a fifth pattern displaces the first; its format stays in
    // `read` and is copied back without parsing.
    Recent& slot = recent[next++ % recent.size()];
    slot = Recent{key, *it};
    return slot.format.apply(value);
}

QString wholeOrTwoDecimals(QUBRAcurrency value) {
    static const QUBRAnumberFormat whole(kWhole);
    static const QUBRAnumberFormat decimals(kTwoDecimals);
    return value.units() % QUBRAcurrency::kScale == 0 ? whole.apply(value) : decimals.apply(value);
}

namespace {

QString writeDate(const QDate& d, const QTime& t, QStringView pattern) {
    if (!d.isValid()) return QString();
    QString out;
    out.reserve(pattern.size() + 4);
    auto two = [&](int v) {
        out += QChar(u'0' + v / 10 % 10);
        out += QChar(u'0' + v % 10);
    };
    // `used` may be less than `run`; the rest is then read as a new run, so "MMM" in March gives
    // "033". A lone "y", "m" or "s" is copied as text.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        qsizetype used = 1;
        if (c == u'y' && run >= 4) {
            out += QString::number(d.year()).rightJustified(4, u'0');
            used = 4;
        } else if (c == u'y' && run >= 2) {
            two(d.year() % 100);
            used = 2;
        } else if (c == u'M' || c == u'd' || c == u'H') {
            used = qMin<qsizetype>(run, 2);
            const int v = c == u'M' ? d.month() : c == u'd' ? d.day() : t.hour();
            if (used == 2)
                two(v);
            else
                out += QString::number(v);
        } else if ((c == u'm' || c == u's') && run >= 2) {
            used = 2;
            two(c == u'm' ? t.minute() : t.second());
        } else {
            out += c;
        }
        i += used;
    }
    return out;
}

}  // namespace

QString dateTime(const QDateTime& value, QStringView pattern) {
    return value.isValid() ? writeDate(value.date(), value.time(), pattern) : QString();
}

QString date(const QDate& value, QStringView pattern) {
    // Midnight stands in for the time a date lacks, so hour, minute and second marks write zeros.
    return writeDate(value, QTime(0, 0), pattern);
}

}  // namespace QUBRAformat
