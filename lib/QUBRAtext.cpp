#include "lib/QUBRAtext.h"

#include <QHash>

#include "lib/QUBRAcurrency.h"

namespace {

// A fixed conversion table: the character at position i of `from` becomes the one at i of `to`.
class CharTable {
public:
    explicit CharTable(const QUBRAconversionTable& table) {
        const QList<uint> f = table.from.toUcs4();
        const QList<uint> t = table.to.toUcs4();
        // The tables are fixed data, proved equal in length by the tests.
        Q_ASSERT_X(f.size() == t.size(), table.name, "の定義が違います");
        for (qsizetype i = 0; i < f.size(); ++i) map_.insert(f[i], t[i]);
    }

    QString apply(const QString& text) const {
        QList<uint> chars = text.toUcs4();
        for (uint& c : chars) c = map_.value(c, c);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
    }

private:
    QHash<uint, uint> map_;
};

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
    static const CharTable table(QUBRAconversionTables()[0]);
    return table.apply(text);
}

QString QUBRAhiraTokata(const QString& text) {
    static const CharTable table(QUBRAconversionTables()[1]);
    return table.apply(text);
}

QString QUBRAzkataTohkata(const QString& text) {
    static const CharTable table(QUBRAconversionTables()[2]);
    return table.apply(text);
}

QString QUBRAhkataToUpper(const QString& text) {
    static const CharTable table(QUBRAconversionTables()[3]);
    return table.apply(text);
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

QString QUBRAmakeSearchStr(const QString& text) {
    static const QString dropped = QStringLiteral("－−-ーｰ，,、。゛ﾞ゜ﾟ'’");
    QString key;
    key.reserve(text.size());
    for (QChar c : text)
        if (!dropped.contains(c)) key.append(c);
    key = QUBRAtrimAll(QUBRAzenToHan(QUBRAhkataToUpper(QUBRAzkataTohkata(QUBRAhiraTokata(key)))));

    // Simple case mapping, one code point to one: stored keys and typed search texts
    // fold alike, and the key keeps its length (QString::toUpper would turn ß into SS).
    QList<uint> chars = key.toUcs4();
    for (uint& c : chars) c = QChar::toUpper(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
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

QString QUBRAnumStringToString(const QString& text) {
    return QUBRAcurrency::fromText(text).toString();
}
