#include "lib/QUBRAtext.h"

#include <QHash>

namespace {

// A fixed conversion table: the character at position i of `from` becomes the one at i of `to`.
class CharTable {
public:
    CharTable(const QString& from, const QString& to)
    {
        const QList<uint> f = from.toUcs4();
        const QList<uint> t = to.toUcs4();
        Q_ASSERT(f.size() == t.size());
        for (qsizetype i = 0; i < f.size(); ++i) map_.insert(f[i], t[i]);
    }

    QString apply(const QString& text) const
    {
        QList<uint> chars = text.toUcs4();
        for (uint& c : chars) c = map_.value(c, c);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
    }

private:
    QHash<uint, uint> map_;
};

}  // namespace

QString QUBRAzenToHan(const QString& text)
{
    static const CharTable table(
        QStringLiteral("ａＡｂＢｃＣｄＤｅＥｆＦｇＧｈＨｉＩｊＪｋＫｌＬｍＭｎＮｏＯｐＰｑＱｒＲｓＳｔＴｕＵｖＶｗＷｘＸｙＹｚＺ"
                       "０１２３４５６７８９＝／＊−＋！＃＄％＆’（）＠：；　"),
        QStringLiteral("aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ0123456789=/*-+!#$%&'()@:; "));
    return table.apply(text);
}

QString QUBRAhiraTokata(const QString& text)
{
    static const CharTable table(
        QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんぁぃぅぇぉゃゅょっ"
                       "がぎぐげござじずぜぞだづでどばびぶべぼぱぴぷぺぽ"),
        QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンァィゥェォャュョッ"
                       "ガギグゲゴザジズゼゾダヅデドバビブベボパピプペポ"));
    return table.apply(text);
}

QString QUBRAzkataTohkata(const QString& text)
{
    static const CharTable table(
        QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンァィゥェォャュョッ"
                       "ガギグゲゴザジズゼゾダヅデドバビブベボパピプペポー"),
        QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯ"
                       "ｶｷｸｹｺｻｼｽｾｿﾀﾂﾃﾄﾊﾋﾌﾍﾎﾊﾋﾌﾍﾎｰ"));
    return table.apply(text);
}

QString QUBRAhkataToUpper(const QString& text)
{
    static const CharTable table(QStringLiteral("ｧｨｩｪｫｬｭｮｯ"), QStringLiteral("ｱｲｳｴｵﾔﾕﾖﾂ"));
    return table.apply(text);
}

QString QUBRAtrimAll(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != QChar(0x20) && c != QChar(0x3000)) out.append(c);
    return out;
}

bool QUBRAisBlank(const QString& text) { return QUBRAtrimAll(QUBRAzenToHan(text)).isEmpty(); }
