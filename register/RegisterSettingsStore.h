#pragma once

#include <QHash>
#include <QString>

#include <optional>

#include "data/DMSTdefParm.h"
#include "lib/QUBRAresult.h"

class MSTdefParam;

// The register's settings: the eighteen register columns of the settings row
// (U_CODE 1) that the register settings window edits, the names it shows for the
// customer and the discount product, and the product counts of its report categories.
// The shared settings record changes only when the row was written.
class RegisterSettingsStore {
public:
    // Row 1 read again into the shared settings record; false when there is no such row
    // (the record is then left as it was).
    static bool reload();
    // The shared settings record (an empty one when none was read).
    static DMSTdefParm current();

    // The name of a customer or product, none when no row has the code.
    static std::optional<QString> customerName(qint32 code);
    static std::optional<QString> productName(qint32 code);

    // The products per category: every one, and those still sold (not retired, or with
    // no retirement flag at all). A category without products counts 0.
    struct ProductCounts {
        QHash<qint32, qint64> all;
        QHash<qint32, qint64> sold;
        qint64 of(qint32 category, bool soldOnly) const {
            return category < 1 ? 0 : (soldOnly ? sold : all).value(category);
        }
    };
    static ProductCounts productCounts();

    // The eighteen columns of row 1 from `edited`, in one statement.
    static QUBRAresult writeRow(MSTdefParam& table, const DMSTdefParm& edited);
    // writeRow on the shared table, then the row read again into the shared record.
    static QUBRAresult save(const DMSTdefParm& edited);
};
