/*
 * Answers name lookups and builds creation SQL from the declared columns and indexes; the
 * statements are returned, not run. Names match in any letter case. The constructor must fill
 * columns_ before it calls addBackupColumn, which looks up the kind there.
 */
#include "data/MSTschema.h"

int MSTschema::columnIndex(const QString& name) const {
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QString MSTschema::createStatement(const QStringList& omitColumns) const {
    QStringList defs;
    for (const Column& c : columns_)
        if (!omitColumns.contains(c.name, Qt::CaseInsensitive)) defs << c.name + u' ' + c.type;
    return QStringLiteral("CREATE TABLE ") + table_ + u'(' + defs.join(u',') + u')';
}

QStringList MSTschema::indexStatements(bool localFile, const QStringList& omitIndexes) const {
    QStringList out;
    for (const Index& i : indexes_) {
        if (omitIndexes.contains(i.name, Qt::CaseInsensitive)) continue;
        // An index without a local name keeps its common name in the local file too.
        const QString name = localFile && !i.localFileName.isEmpty() ? i.localFileName : i.name;
        out << QStringLiteral("create index ") + name + QStringLiteral(" on ") + table_ + u'(' + i.columns +
                   u')';
    }
    return out;
}

void MSTschema::addBackupColumn(const QString& name, int decimals, bool noLeadingZero) {
    const int c = columnIndex(name);
    // A backup column always names a declared column; anything else is a mistake in the declaration.
    Q_ASSERT_X(c >= 0, "MSTschema", "backup column is not a column of the table");
    // With asserts compiled out, an undeclared name is still stored, as Text.
    const MSTkind kind = c >= 0 ? columns_[c].kind : MSTkind::Text;
    Q_ASSERT_X(kind != MSTkind::Double || decimals >= 0, "MSTschema", "a decimal column needs its decimals");
    // The entry keeps the block's spelling of the name, not the declared column's.
    backup_.append({name, kind, decimals, noLeadingZero});
}
