// Stand-ins for library functions that are being written in lib/ at the same time
// as this folder. They follow the library's specification closely enough for these
// tests. Delete this file once lib/ defines them: the linker then reports every
// one of them defined twice.
#include <QDate>
#include <QString>
#include <QStringList>

#include "lib/QUBRAclock.h"
#include "lib/QUBRAtext.h"

QString QUBRAmakeSearchStr(const QString& text) {
    QString out = text;
    for (const QChar c : QStringLiteral("－−-ーｰ，,、。゛ﾞ゜ﾟ'’")) out.remove(c);
    out = QUBRAtrimAll(QUBRAzenToHan(QUBRAhkataToUpper(QUBRAzkataTohkata(QUBRAhiraTokata(out)))));
    return out.toUpper();
}

double QUBRAval(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    QString number;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) number += t[i++];
    for (; i < t.size(); ++i) {
        if (t[i] == u',') continue;
        if ((t[i] >= u'0' && t[i] <= u'9') || t[i] == u'.')
            number += t[i];
        else
            break;
    }
    return number.toDouble();
}

namespace {
bool readDate(const QString& text, int& y, int& m, int& d) {
    QString t = QUBRAtrimAll(QUBRAzenToHan(text));
    t.replace(u'.', u'-');
    t.replace(u'/', u'-');
    QStringList f = t.split(u'-');
    if (f.size() == 2) f.prepend(QString::number(QUBRAtoday().year()));
    y = int(QUBRAval(f.value(0)));
    m = int(QUBRAval(f.value(1)));
    d = int(QUBRAval(f.value(2)));
    return true;
}
}  // namespace

bool QUBRAcheckDateFormat(const QString& text) {
    if (text.isEmpty()) return true;
    int y, m, d;
    readDate(text, y, m, d);
    return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

QString QUBRAmakeDateFormat(const QString& text) {
    int y, m, d;
    readDate(text, y, m, d);
    y = qMax(y, 1);
    m = qBound(1, m, 12);
    d = qBound(1, d, QDate(y, m, 1).daysInMonth());
    return QDate(y, m, d).toString(QStringLiteral("yyyy-MM-dd"));
}
