/*
 * Turns typed words into LIKE patterns that match them anywhere in a column.
 */
#include "lib/QUBRAlike.h"

#include "lib/QUBRAtext.h"

QString QUBRAlikeContains(const QString& word) {
    QString pattern;
    pattern.reserve(word.size() + 2);
    pattern.append(u'%');
    for (const QChar c : word) {
        // The word 5%_a becomes %5\%\_a%.
        if (c == u'%' || c == u'_' || c == u'\\') pattern.append(u'\\');
        pattern.append(c);
    }
    pattern.append(u'%');
    return pattern;
}

QString QUBRAlikeSearch(const QString& column, const QString& typed, QVariantList& values) {
    if (QUBRAtrimAll(typed).isEmpty()) return QString();
    // The caller must bind values in the order its clauses appear in the statement.
    values << QUBRAlikeContains(QUBRAmakeSearchStr(typed));
    return u'(' + column + QStringLiteral(" like ?") + QLatin1String(QUBRAlikeEscape) + u')';
}
