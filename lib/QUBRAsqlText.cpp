#include "lib/QUBRAsqlText.h"

#include <QRegularExpression>

#include "lib/QUBRAtext.h"

QUBRAsqlText::QUBRAsqlText(const QString& sql)
{
    QString current;
    QChar quote;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (quote.isNull()) {
            if (c == u'\'' || c == u'"' || c == u'`') {
                if (!current.isEmpty()) segments_.append({false, current});
                current = c;
                quote = c;
            } else {
                current.append(c);
            }
        } else {
            current.append(c);
            if (c == quote) {
                if (i + 1 < n && sql[i + 1] == quote) {  // doubled quote: part of the value
                    current.append(sql[++i]);
                } else {
                    segments_.append({true, current});
                    current.clear();
                    quote = QChar();
                }
            }
        }
    }
    // An unterminated quote stays quoted, so nothing after it is taken for SQL text.
    if (!current.isEmpty()) segments_.append({!quote.isNull(), current});
}

QString QUBRAsqlText::toString() const
{
    QString out;
    for (const Segment& s : segments_) out += s.text;
    return out;
}

QString QUBRAsqlText::code() const
{
    QString out;
    for (const Segment& s : segments_) out += s.quoted ? QStringLiteral(" ") : s.text;
    return out;
}

bool QUBRAsqlText::hasWord(const QString& word) const
{
    const QRegularExpression re(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
                                QRegularExpression::CaseInsensitiveOption);
    for (const Segment& s : segments_)
        if (!s.quoted && re.match(s.text).hasMatch()) return true;
    return false;
}

bool QUBRAsqlText::codeContains(const QString& text) const
{
    for (const Segment& s : segments_)
        if (!s.quoted && s.text.contains(text, Qt::CaseInsensitive)) return true;
    return false;
}

void QUBRAsqlText::replaceInCode(const QString& pattern, const QString& replacement)
{
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    for (Segment& s : segments_)
        if (!s.quoted) s.text.replace(re, replacement);
}

void QUBRAsqlText::stripTerminator()
{
    while (!segments_.isEmpty()) {
        Segment& last = segments_.last();
        if (last.quoted) return;
        qsizetype end = last.text.size();
        while (end > 0 && (last.text[end - 1] == u';' || last.text[end - 1].isSpace())) --end;
        last.text.truncate(end);
        if (!last.text.isEmpty()) return;
        segments_.removeLast();
    }
}

bool QUBRAsqlText::rewriteForLocalFile()
{
    // A lock statement is recognised however it is spaced or written in full width.
    const QString folded = QUBRAtrimAll(QUBRAzenToHan(code())).toLower();
    if (folded.contains(QStringLiteral("locktable"))) return true;

    if (codeContains(QStringLiteral("auto_in")))
        replaceInCode(QStringLiteral("auto_incremen"), QStringLiteral("autoincremen"));
    if (codeContains(QStringLiteral("datetime")))
        replaceInCode(QStringLiteral(" datetime"), QStringLiteral(" timestamp"));
    // Booleans are kept as the texts 'true'/'false' in the local file, defaults included.
    if (hasWord(QStringLiteral("insert")) || hasWord(QStringLiteral("update")) || hasWord(QStringLiteral("delete")) ||
        hasWord(QStringLiteral("create")) || hasWord(QStringLiteral("alter"))) {
        replaceInCode(QStringLiteral("\\bis\\s+true\\b"), QStringLiteral("='true'"));
        replaceInCode(QStringLiteral("\\bis\\s+false\\b"), QStringLiteral("='false'"));
        *this = QUBRAsqlText(toString());  // the new literals are values from here on
        replaceInCode(QStringLiteral("\\btrue\\b"), QStringLiteral("'true'"));
        replaceInCode(QStringLiteral("\\bfalse\\b"), QStringLiteral("'false'"));
        // Re-split so that the new literals count as quoted for later rewrites.
        *this = QUBRAsqlText(toString());
    }
    return false;
}

void QUBRAsqlText::rewriteSelectForLocalFile()
{
    replaceInCode(QStringLiteral("\\bis\\s+true\\b"), QStringLiteral("='true'"));
    replaceInCode(QStringLiteral("\\bis\\s+false\\b"), QStringLiteral("='false'"));
}

void QUBRAsqlText::rewriteForServer()
{
    // Every table the program creates holds Japanese text: utf8mb4, whatever the server's default.
    const QString c = code().trimmed();
    if (c.startsWith(QStringLiteral("create"), Qt::CaseInsensitive) && hasWord(QStringLiteral("table")) &&
        !codeContains(QStringLiteral("charset")) && !codeContains(QStringLiteral("character set"))) {
        stripTerminator();
        segments_.append({false, QStringLiteral(" DEFAULT CHARSET=utf8mb4")});
    }
}
