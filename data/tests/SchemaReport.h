#pragma once

#include <QString>
#include <QStringList>

#include "lib/QUBRAdb.h"

// What the engine reports back about a table: its columns as "name type" (with
// " key autoincrement" / " key auto_increment" on the key) and its indexes as
// "index(column)", lower case, for comparison with the definitions of a layout.
namespace SchemaReport {

// A layout's "name type" definition as the engine reports it back.
inline QString engineDefinition(const QString& definition, bool server) {
    // Cutting at the first space alone keeps a type of several words whole: "U_CODE integer not
    // null" gives U_CODE and "integer not null".
    const qsizetype space = definition.indexOf(u' ');
    const QString name = definition.left(space);
    const QString type = definition.mid(space + 1).toLower();
    if (type == QLatin1String("integer not null primary key auto_increment"))
        return name + (server ? QStringLiteral(" int(11) key auto_increment")
                              : QStringLiteral(" integer key autoincrement"));
    if (type == QLatin1String("datetime"))
        return name + (server ? QStringLiteral(" datetime") : QStringLiteral(" timestamp"));
    if (server && type == QLatin1String("integer")) return name + QStringLiteral(" int(11)");
    if (server && type == QLatin1String("boolean")) return name + QStringLiteral(" tinyint(1)");
    return name + u' ' + type;
}

inline QStringList expectedColumns(const QString& definitions, bool server) {
    QStringList out;
    // Each comma counts as a column boundary and nothing is trimmed, so the definitions must have
    // no comma inside a type and no space after a comma.
    for (const QString& d : definitions.split(u',')) out << engineDefinition(d, server);
    return out;
}

inline QStringList columns(const QString& table, bool server) {
    QStringList out;
    if (server) {
        QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral(
                "select COLUMN_NAME,COLUMN_TYPE,COLUMN_KEY,EXTRA from information_schema.COLUMNS where "
                "TABLE_SCHEMA=database() and TABLE_NAME=? order by ORDINAL_POSITION"),
            {table});
        for (; !rs.EOF_(); rs.MoveNext()) {
            QString d = rs.IdxField(1).StringValue() + u' ' + rs.IdxField(2).StringValue().toLower();
            if (rs.IdxField(3).StringValue() == QLatin1String("PRI")) d += QStringLiteral(" key");
            if (rs.IdxField(4).StringValue().contains(QLatin1String("auto_increment")))
                d += QStringLiteral(" auto_increment");
            out << d;
        }
        return out;
    }
    const bool autoincrement =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select sql from sqlite_master where name=?"), {table})
            .IdxField(1)
            .StringValue()
            .contains(QLatin1String("autoincrement"), Qt::CaseInsensitive);
    QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("PRAGMA table_info(") + table + u')');
    for (; !rs.EOF_(); rs.MoveNext()) {
        QString d = rs.Field(QStringLiteral("name")).StringValue() + u' ' +
                    rs.Field(QStringLiteral("type")).StringValue().toLower();
        // Both flags are required: a key declared without not null reads as a plain column and so
        // differs from the expected definition.
        if (rs.Field(QStringLiteral("pk")).IntegerValue() == 1 &&
            rs.Field(QStringLiteral("notnull")).IntegerValue() == 1)
            d += autoincrement ? QStringLiteral(" key autoincrement") : QStringLiteral(" key");
        out << d;
    }
    return out;
}

// The table's own indexes (not the key's), sorted by name.
inline QStringList indexes(const QString& table, bool server) {
    QStringList out;
    if (server) {
        QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select INDEX_NAME,COLUMN_NAME from information_schema.STATISTICS where "
                           "TABLE_SCHEMA=database() and TABLE_NAME=? and INDEX_NAME<>'PRIMARY' order by "
                           "INDEX_NAME,SEQ_IN_INDEX"),
            {table});
        // A composite index reads as one entry with its columns in order.
        QString name;
        QStringList cols;
        // The server returns one row per index column, so a change of name closes an entry: (ix,a)
        // and (ix,b) become ix(a,b). The empty name before the first row writes nothing, and the
        // call after the loop writes the last index.
        const auto flush = [&] {
            if (!name.isEmpty()) out << (name + u'(' + cols.join(u',') + u')').toLower();
        };
        for (; !rs.EOF_(); rs.MoveNext()) {
            if (rs.IdxField(1).StringValue() != name) {
                flush();
                name = rs.IdxField(1).StringValue();
                cols.clear();
            }
            cols << rs.IdxField(2).StringValue();
        }
        flush();
        return out;
    }
    // SQLite stores no sql text for the indexes it makes itself for key and unique constraints, so
    // the null test drops them.
    QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        QStringLiteral("select name from sqlite_master where type='index' and tbl_name=? and sql is not null "
                       "order by name"),
        {table});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString name = rs.IdxField(1).StringValue();
        QUBRArecordSet cols = QUBRA_SYS_DBsqlSelect(QStringLiteral("PRAGMA index_info(") + name + u')');
        QStringList names;
        for (; !cols.EOF_(); cols.MoveNext()) names << cols.Field(QStringLiteral("name")).StringValue();
        out << (name + u'(' + names.join(u',') + u')').toLower();
    }
    return out;
}

}  // namespace SchemaReport
