/*
 * Converts between a header's stored dates and the text of its date fields.
 */
#include "slips/SlipDayTexts.h"

#include "lib/EFdate.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAtext.h"

QString SlipDayTexts::dayText(const QDateTime& d) {
    // Years up to 1900 count as no date: 1900-12-31 gives an empty text, 1901-01-01 is shown.
    return d.isValid() && d.date().year() > 1900 ? d.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                 : QString();
}

QDateTime SlipDayTexts::dayOf(const EFdate* field) {
    const QString text = QUBRAtrimAll(field->text());
    if (text.isEmpty() || !QUBRAcheckDateFormat(text)) return {};
    return QDateTime(QDate::fromString(QUBRAmakeDateFormat(text), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
}
