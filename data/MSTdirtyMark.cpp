#include "data/MSTdirtyMark.h"

#include <QDateTime>
#include <QRegularExpression>


#include "data/MSTtableBase.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAtext.h"

const QString MSTdirtyMark::kNoMark = QStringLiteral("1900-01-01 00:00:00");

namespace {

const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A stored or given mark as a moment; an empty, unreadable or pre-1901 value is no mark.
QDateTime markMoment(const QString& text) {
    const QDateTime dt = QDateTime::fromString(text.left(19), kFormat);
    if (!dt.isValid() || dt.date().year() < 1901) return QDateTime();
    return dt;
}

}  // namespace

QString MSTdirtyMark::datePart(const QString& dateText) {
    static const QRegularExpression time(
        QStringLiteral("^(?:(.*\\S)\\s+)?\\d{1,2}:\\d{1,2}(?::\\d{1,2})?\\s*$"));
    const QString folded = QUBRAzenToHan(dateText);
    const QRegularExpressionMatch m = time.match(folded);
    return m.hasMatch() ? m.captured(1) : folded;
}

// The date a mark is lowered to, at 00:00:00; invalid for a blank, unreadable or
// pre-1901 text (a slip without a date hands over the no-date value, which must not
// drop a pending rebuild). A day past the month's end still marks its month.
static QDateTime givenMark(const QString& dateText) {
    const QString date = QUBRAclampDateFormat(MSTdirtyMark::datePart(dateText));
    if (date.isEmpty()) return QDateTime();
    const QDateTime given = QDateTime::fromString(date + QStringLiteral(" 00:00:00"), kFormat);
    return given.isValid() && given.date().year() >= 1901 ? given : QDateTime();
}

QUBRAresult MSTdirtyMark::lower(MSTtableBase& table, qint32 code, const QString& dateText) {
    const QDateTime given = givenMark(dateText);
    if (!given.isValid()) return {};

    const QString& name = table.schema().table();
    QUBRAtransaction lock({name, QStringLiteral("TBLqubraZIP")});
    if (!lock.started()) return lock.result();
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select X_updateDate from ") + name + QStringLiteral(" where U_CODE=?"), {code});
    if (rs.RecordCount() != 1) return {};

    const QDateTime stored = markMoment(rs.IdxField(1).DateXvalue());
    if (stored.isValid() && !(given < stored)) return {};
    const QUBRAresult written = table.updateDataP(
        QStringLiteral("X_updateDate=?"), QStringLiteral("U_CODE=?"), {given.toString(kFormat), code});
    if (written.failed()) return written;
    return lock.commit();
}

QUBRAresult MSTdirtyMark::lowerWithin(MSTtableBase& table, const QList<qint32>& codes,
                                      const QString& dateText) {
    const QDateTime given = givenMark(dateText);
    if (!given.isValid()) return {};
    QList<qint32> distinct;
    for (qint32 c : codes)
        if (c > 0 && !distinct.contains(c)) distinct.append(c);
    constexpr int kChunk = 400;
    for (int from = 0; from < distinct.size(); from += kChunk) {
        const QList<qint32> part = distinct.mid(from, kChunk);
        QVariantList values{given.toString(kFormat)};
        for (qint32 c : part) values << c;
        values << given.toString(kFormat);
        // A mark only ever moves earlier; no mark (NULL or before 1901) takes the date.
        const QUBRAresult written =
            table.updateDataP(QStringLiteral("X_updateDate=?"),
                              QStringLiteral("U_CODE in ") + QUBRAplaceholders(part.size()) +
                                  QStringLiteral(" and (X_updateDate is null or X_updateDate<'1901-01-01 "
                                                 "00:00:00' or X_updateDate>?)"),
                              values);
        if (written.failed()) return written;
    }
    return {};
}

namespace {
const QString kClearSet = QStringLiteral("X_updateDate=?");
const QString kClearWhere = QStringLiteral("U_CODE=? and X_updateDate=?");
}  // namespace

QUBRAresult MSTdirtyMark::clear(MSTtableBase& table, qint32 code, const QString& markRead) {
    if (!markMoment(markRead).isValid()) return {};
    return table.updateDataP(kClearSet, kClearWhere, {kNoMark, code, markRead});
}
