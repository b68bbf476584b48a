#pragma once

#include <QDateTime>
#include <QString>

class EFdate;

// The days of a slip's header as its date fields show them and as the header keeps them.
class SlipDayTexts {
public:
    // A stored date as its field shows it (empty for none).
    static QString dayText(const QDateTime& day);
    // A field's day (invalid for none or a text that is no date).
    static QDateTime dayOf(const EFdate* field);
};
