/*
 * Reads one stored row into a list of bindable values, letting the schema's column kind pick the
 * field accessor, and builds the select that fetches such a row. Both methods need the same column
 * list in the same order, since values are matched to fields by position, not by name.
 */
#include "data/MSTrowCopy.h"

#include "lib/QUBRArecordSet.h"
#include "lib/QUBRAround.h"

QVariantList MSTrowCopy::values(const MSTschema& schema, const QStringList& columns,
                                const QUBRArecordSet& rs) {
    QVariantList out;
    out.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int c = schema.columnIndex(columns[i]);
        Q_ASSERT_X(c >= 0, "MSTrowCopy", "copied column is not a column of the table");
        // Fields count from 1, so columns[0] is field 1.
        const QUBRAfield f = rs.IdxField(int(i) + 1);
        switch (schema.columns()[c].kind) {
            case MSTkind::DateTime:
                out << f.DateXvalue();
                break;
            case MSTkind::Integer:
                out << f.IntegerValue();
                break;
            case MSTkind::Text:
                out << f.UTF8value();
                break;
            case MSTkind::Boolean:
                out << f.BooleanValue();
                break;
            case MSTkind::Double:
                // Counts whole thousandths first, so 1.2345 gives 1235 and then 1.235, and -1.2345
                // gives -1.235.
                out << double(QUBRAdecimalUnits(f.DoubleValue(), 3, QUBRAroundMode::HalfAwayFromZero)) /
                           1000.0;
                break;
        }
    }
    return out;
}

QString MSTrowCopy::sourceSelect(const MSTschema& schema, const QStringList& columns) {
    return QStringLiteral("select ") + columns.join(u',') + QStringLiteral(" from ") + schema.table() +
           QStringLiteral(" where U_CODE=?");
}
