#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include "data/MSTtableBase.h"
#include "testsupport/ResultAssertions.h"

inline const QString kRowText = QStringLiteral("O'Brien\r\n\t\\ 𠮷 true");

// A value of its own for every column but the key and the stamps, by the column's
// kind, inserted as one row; looked up by the lower-cased column name.
class RowValues {
public:
    RowValues(MSTtableBase& table, int seed) {
        QStringList columns;
        QVariantList values;
        int n = seed;
        for (const MSTschema::Column& c : table.schema().columns()) {
            if (c.name == QLatin1String("U_CODE") || c.name.startsWith(QLatin1String("DATE"))) continue;
            ++n;
            QVariant v;
            switch (c.kind) {
                case MSTkind::Integer:
                    v = n % 3 == 0 ? -1000 - n : 1000 + n;
                    break;
                case MSTkind::Boolean:
                    v = n % 2 == 0;
                    break;
                case MSTkind::Text:
                    v = kRowText + QString::number(n);
                    break;
                case MSTkind::DateTime:
                    v = QDate(2000, 1, 1).addDays(n).toString(QStringLiteral("yyyy-MM-dd 01:02:03"));
                    break;
                case MSTkind::Double:
                    v = n % 3 == 0 ? -(n + 0.125) : n + 0.25;
                    break;
            }
            columns << c.name;
            values << v;
            byName_.insert(c.name.toLower(), v);
        }
        inserted_ = table.insertDataP(columns.join(u','), values);
    }
    // Whether the row went in; on failure with the statement and the engine's message.
    ::testing::AssertionResult ok() const { return isDone(inserted_); }
    QVariant operator[](const char* field) const {
        const QString key = QString::fromLatin1(field).toLower();
        EXPECT_TRUE(byName_.contains(key)) << field;
        return byName_.value(key);
    }

private:
    QHash<QString, QVariant> byName_;
    QUBRAresult inserted_;
};

inline void expectField(qint32 actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual, given.toInt()) << name;
}
inline void expectField(double actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual, given.toDouble()) << name;
}
inline void expectField(QUBRAcurrency actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual, QUBRAcurrency::fromDouble(given.toDouble())) << name;
}
inline void expectField(bool actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual, given.toBool()) << name;
}
inline void expectField(const QString& actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual, given.toString()) << name;
}
inline void expectField(const QDateTime& actual, const QVariant& given, const char* name) {
    EXPECT_EQ(actual.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), given.toString()) << name;
}

// The field of the record `r` against the value the RowValues `given` gave the
// column of the field's own name.
#define GIVEN(field) expectField(r.field, given[#field], #field)

template <class Rec>
void expectStamps(const Rec& r, qint32 key) {
    EXPECT_EQ(r.U_CODE, key);
    EXPECT_EQ(r.DATEcreate, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(r.DATEmodify, r.DATEcreate);
}
