#include "lib/QUBRAlike.h"

QString QUBRAlikeContains(const QString& word) {
    QString pattern;
    pattern.reserve(word.size() + 2);
    pattern.append(u'%');
    for (const QChar c : word) {
        if (c == u'%' || c == u'_' || c == u'\\') pattern.append(u'\\');
        pattern.append(c);
    }
    pattern.append(u'%');
    return pattern;
}
