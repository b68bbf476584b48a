#include "lib/QUBRAtext.h"

#include <cmath>
#include <limits>

#include <QHash>

#include "lib/QUBRAcurrency.h"

namespace {

// A fixed conversion table: the character at position i of `from` becomes the one at i of `to`.
// Every table character lies in the BMP, so the text is walked by UTF-16 unit; the halves of a
// surrogate pair are in no table and pass through unchanged.
class CharTable {
public:
    explicit CharTable(const QUBRAconversionTable& table) {
        // The tables are fixed data, proved equal in length by the tests.
        Q_ASSERT_X(table.from.size() == table.to.size(), table.name, "の定義が違います");
        for (qsizetype i = 0; i < table.from.size(); ++i) map_.insert(table.from[i].unicode(), table.to[i]);
    }

    QChar map(QChar c) const { return map_.value(c.unicode(), c); }

    QString apply(const QString& text) const {
        QString out = text;
        for (QChar& c : out) c = map(c);
        return out;
    }

private:
    QHash<char16_t, QChar> map_;
};

const CharTable& table(int i) {
    static const CharTable tables[] = {
        CharTable(QUBRAconversionTables()[0]), CharTable(QUBRAconversionTables()[1]),
        CharTable(QUBRAconversionTables()[2]), CharTable(QUBRAconversionTables()[3])};
    return tables[i];
}

}  // namespace

const QList<QUBRAconversionTable>& QUBRAconversionTables() {
    static const QList<QUBRAconversionTable> tables{
        {"QUBRAzenToHan",
         QStringLiteral("ａＡｂＢｃＣｄＤｅＥｆＦｇＧｈＨｉＩｊＪｋＫｌＬｍＭｎＮｏＯｐＰｑＱｒＲｓＳｔＴｕＵ"
                        "ｖＶｗＷｘＸｙＹｚＺ"
                        "０１２３４５６７８９＝／＊−＋！＃＄％＆’（）＠：；　"),
         QStringLiteral("aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ0123456789=/*-+!#$%&'()@:; ")},
        {"QUBRAhiraTokata",
         QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれ"
                        "ろわをんぁぃぅぇぉゃゅょっ"
                        "がぎぐげござじずぜぞだづでどばびぶべぼぱぴぷぺぽ"),
         QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレ"
                        "ロワヲンァィゥェォャュョッ"
                        "ガギグゲゴザジズゼゾダヅデドバビブベボパピプペポ")},
        {"QUBRAzkataTohkata",
         QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレ"
                        "ロワヲンァィゥェォャュョッ"
                        "ガギグゲゴザジズゼゾダヅデドバビブベボパピプペポー"),
         QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯ"
                        "ｶｷｸｹｺｻｼｽｾｿﾀﾂﾃﾄﾊﾋﾌﾍﾎﾊﾋﾌﾍﾎｰ")},
        {"QUBRAhkataToUpper", QStringLiteral("ｧｨｩｪｫｬｭｮｯ"), QStringLiteral("ｱｲｳｴｵﾔﾕﾖﾂ")},
    };
    return tables;
}

QString QUBRAzenToHan(const QString& text) {
    return table(0).apply(text);
}

QString QUBRAhiraTokata(const QString& text) {
    return table(1).apply(text);
}

QString QUBRAzkataTohkata(const QString& text) {
    return table(2).apply(text);
}

QString QUBRAhkataToUpper(const QString& text) {
    return table(3).apply(text);
}

QString QUBRAtrimAll(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != QChar(0x20) && c != QChar(0x3000)) out.append(c);
    return out;
}

bool QUBRAisBlank(const QString& text) {
    return QUBRAtrimAll(QUBRAzenToHan(text)).isEmpty();
}

std::optional<QString> QUBRAstrictUtf8(QByteArrayView bytes) {
    QString text = QString::fromUtf8(bytes);
    // Each malformed sequence decodes to at least one U+FFFD, a stored U+FFFD to its own
    // three bytes: the counts differ exactly when the bytes are not UTF-8.
    if (text.contains(QChar::ReplacementCharacter) &&
        text.count(QChar::ReplacementCharacter) != bytes.count(QByteArrayView("\xEF\xBF\xBD")))
        return std::nullopt;
    return text;
}

QString QUBRAmakeSearchStr(const QString& text) {
    // One walk does the steps in order for each character: drop the marks, fold hiragana to
    // katakana, to half width, small kana to large, full width to ASCII, drop spaces, upper-case.
    // Every step maps one character to one, so walking once equals applying them one by one.
    static const QString dropped = QStringLiteral("－−-ーｰ，,、。゛ﾞ゜ﾟ'’");
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Simple case mapping, one code point to one (QString::toUpper would turn ß into SS).
            const char32_t u = QChar::toUpper(QChar::surrogateToUcs4(c, text[++i]));
            key.append(QChar::highSurrogate(u));
            key.append(QChar::lowSurrogate(u));
            continue;
        }
        if (dropped.contains(c)) continue;
        c = table(0).map(table(3).map(table(2).map(table(1).map(c))));
        if (c == QChar(0x20) || c == QChar(0x3000)) continue;
        key.append(c.toUpper());
    }
    return key;
}

bool QUBRAcheckCharNest(const QString& text, const QString& open, const QString& close) {
    // A mark of more than one character never equals a single character.
    const QList<uint> o = open.toUcs4();
    const QList<uint> c = close.toUcs4();
    const bool openIsChar = o.size() == 1;
    const bool closeIsChar = c.size() == 1;
    qsizetype depth = 0;
    for (uint ch : text.toUcs4()) {
        if (openIsChar && ch == o[0])
            ++depth;
        else if (closeIsChar && ch == c[0])
            --depth;
    }
    return depth == 0;
}

QString QUBRAvalText(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');

    auto isDigit = [&](qsizetype k) {
        return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9');
    };
    QString whole;
    if (isDigit(i))
        for (; i < n && (isDigit(i) || text[i] == QLatin1Char(',')); ++i)
            if (text[i] != QLatin1Char(',')) whole.append(text[i]);
    QString decimals;
    if (i < n && text[i] == QLatin1Char('.'))
        for (++i; isDigit(i); ++i) decimals.append(text[i]);
    if (whole.isEmpty() && decimals.isEmpty()) return QStringLiteral("0");

    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    QString out = whole;
    if (!decimals.isEmpty()) out += QLatin1Char('.') + decimals;
    // A zero has no sign.
    const bool zero = whole == QLatin1String("0") && QString(decimals).remove(QLatin1Char('0')).isEmpty();
    return negative && !zero ? QLatin1Char('-') + out : out;
}

double QUBRAval(const QString& text) {
    return QUBRAvalText(text).toDouble();
}

int QUBRAvalInt(const QString& text, int bound) {
    const double v = std::trunc(QUBRAval(text));
    // Compared as doubles first: converting one beyond the int range is undefined.
    if (!(v < double(bound))) return std::isnan(v) ? 0 : bound;
    if (!(v > -double(bound))) return -bound;
    return int(v);
}

QUBRAwholeEntry QUBRAparseWhole(const QString& text) {
    // The full-width comma and minus signs, which the general folding keeps, read too.
    QString t = QUBRAzenToHan(text).trimmed();
    t.replace(u'\uFF0C', u',').replace(u'\uFF0D', u'-').replace(u'\u2212', u'-');
    if (QUBRAtrimAll(t).isEmpty()) return {true, std::nullopt};
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    qint64 v = 0;
    int digits = 0;
    bool past = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u',') continue;
        if (c < u'0' || c > u'9') return {};
        const int d = c.unicode() - u'0';
        ++digits;
        if (past || v > (std::numeric_limits<qint64>::max() - d) / 10) {
            past = true;
            continue;
        }
        v = v * 10 + d;
    }
    if (digits == 0) return {};
    if (past)
        return {true, negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max()};
    return {true, negative ? -v : v};
}

QString QUBRAnumStringToString(const QString& text) {
    return QUBRAcurrency::fromText(text).toString();
}
