#pragma once

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

#include "data/MSTcolumn.h"
#include "data/MSTrecordWriter.h"
#include "data/MSTtableBase.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRArecordSet.h"

// A table class over records of type Rec: the shared operations of MSTtableBase
// plus the search into records. After a search, dat[0] .. dat[recordCount - 1]
// hold the rows; a search that finds nothing leaves recordCount 0 and one blank
// record in dat, so reading the first record is always safe. Each result column
// fills the field whose column has its name in any letter case; an aggregate such
// as "max(X_no)" fills X_no, "count(*)" fills nothing, and of two result columns
// for one field the later wins. NULL reads as 0, false, empty text, 0.0, and a
// date-time as 1900-01-01 00:00:00; a field whose column is not in the result
// keeps its initial value (an invalid QDateTime for a date-time). A table object
// belongs to one thread.
//
// Declaring a table: a record struct DMSTx with the fields; in MSTx.cpp static
// arrays of MSTcolumn<DMSTx> in creation order ({"name", "SQL type as created",
// &DMSTx::field}), of MSTindexDef, MSTdefaultRow and MSTbackupColumn (block order
// and spelling); MSTx::tableSchema() builds one static MSTschema from them and the
// constructor hands it with the columns to MSTtable. checkTable is then
// createTable() for a table without default rows, or checkTableWithDefaults().
template <class Rec>
class MSTtable : public MSTtableBase {
public:
    QVector<Rec> dat;

    // "select columns ("*" when empty) from T condition"
    void searchData(const QString& columns, const QString& condition) {
        loadFile(schema().table(), columns, condition);
        fillRecords();
    }
    // Rows go straight into records as they are read: a search run product by product
    // (a product's lines) would otherwise copy every value twice. `alsoRow`, when given,
    // reads each row's values of no column of the table (a joined name) after its record.
    void searchDataP(const QString& columns, const QString& condition, const QVariantList& values,
                     const std::function<void(const QSqlQuery&, bool localFile)>& alsoRow = {}) {
        dat.clear();
        loadRowsP(schema().table(), columns, condition, values, [&](const QSqlQuery& q, bool localFile) {
            if (dat.isEmpty()) matchColumns(resultRs.columnNames());
            Rec& rec = dat.emplace_back();
            for (int j = 0; j < target_.size(); ++j)
                if (target_[j] >= 0)
                    assign(rec, columns_[target_[j]].field, QUBRAfield(q.value(j), localFile));
            if (alsoRow) alsoRow(q, localFile);
        });
        if (dat.isEmpty()) dat.resize(1);
    }

    // Every row in key order into dat, then, when wanted, the default rows the table
    // lacks and never had (MSTtableBase::insertMissingDefaultRows); dat keeps the rows
    // as they were before those.
    QUBRAresult checkRows(bool fillDefaults) override {
        QSet<qint64> present;
        if (const QUBRAresult r = readKeys(present); r.failed() || !fillDefaults) return r;
        return insertMissingDefaultRows(present);
    }
    QUBRAresult findLackingRows(bool& lacking) override {
        lacking = false;
        QSet<qint64> present;
        if (const QUBRAresult r = readKeys(present); r.failed()) return r;
        QList<qsizetype> missing;
        const QUBRAresult r = missingDefaultRows(present, missing);
        lacking = !missing.isEmpty();
        return r;
    }

    // Every row into dat in the order of the declared columns `order` (SQL order terms,
    // e.g. "no,U_CODE").
    void searchInOrder(const char* order) {
        searchData(QString(), QStringLiteral("order by ") + QString::fromLatin1(order));
    }

    // The row whose key is `U_CODE` into dat, only `columns` of it when given.
    void searchOfKey(qint32 U_CODE, const QString& columns = {}) {
        searchDataP(columns, QStringLiteral("where U_CODE=?"), {U_CODE});
    }

    // The row whose key is `U_CODE`, searched afresh into dat; none when no row has it.
    std::optional<Rec> recordOf(qint32 U_CODE) {
        searchOfKey(U_CODE);
        if (recordCount != 1) return std::nullopt;
        return dat[0];
    }

    // One record written from the column declaration (MSTrecordWriter): the named
    // fields, or every column but the key and the stamps. The insert's key is the
    // result's key; the update writes the row U_CODE = rec.U_CODE.
    QUBRAresult insertRecord(const Rec& rec, const MSTfields<Rec>& fields = {}) const {
        return writer(MSTrecordWriter<Rec>::Mode::Insert, fields).write(rec);
    }
    QUBRAresult updateRecord(const Rec& rec, const MSTfields<Rec>& fields = {}) const {
        return writer(MSTrecordWriter<Rec>::Mode::Update, fields).write(rec);
    }
    // A writer prepared once, for many records of one shape (the lines of a slip).
    MSTrecordWriter<Rec> writer(typename MSTrecordWriter<Rec>::Mode mode,
                                const MSTfields<Rec>& fields = {}) const {
        return MSTrecordWriter<Rec>(schema().table(), columns_, mode, fields);
    }

protected:
    MSTtable(const MSTschema& schema, std::span<const MSTcolumn<Rec>> columns)
        : MSTtableBase(schema), columns_(columns) {}

    // The usual creation: the table and its indexes when missing, then checkRows, all
    // or nothing (MSTtableBase::checkTableAndRows).
    QUBRAresult checkTableWithDefaults(bool fillDefaults) { return checkTableAndRows(fillDefaults); }

private:
    // Every row in key order into dat, and their keys.
    QUBRAresult readKeys(QSet<qint64>& present) {
        searchData(QString(), QStringLiteral("order by U_CODE"));
        if (!resultRs.ok())
            return QUBRAresult::failure(QStringLiteral("select * from ") + schema().table(),
                                        QUBRAlastErrorText());
        for (int i = 0; i < recordCount; ++i) present.insert(dat[i].U_CODE);
        return {};
    }

    void fillRecords() {
        dat.clear();
        if (recordCount < 1) {
            recordCount = 0;
            dat.resize(1);
            return;
        }
        matchColumns(resultRs.columnNames());
        const QVector<int>& target = target_;
        dat.resize(recordCount);
        const bool localFile = resultRs.localFile();
        for (int i = 0; i < recordCount; ++i) {
            const QVector<QVariant>& row = resultRs.row(i);
            for (int j = 0; j < target.size(); ++j)
                if (target[j] >= 0) assign(dat[i], columns_[target[j]].field, QUBRAfield(row[j], localFile));
        }
    }

    // A table object runs the same search again and again (a product's lines, product by
    // product): the result's columns are matched to fields once per column list.
    void matchColumns(const QStringList& names) {
        if (names == targetColumns_ && target_.size() == names.size()) return;
        targetColumns_ = names;
        target_.resize(names.size());
        for (int j = 0; j < target_.size(); ++j)
            target_[j] = schema().columnIndex(QUBRArecordSet::columnKey(names.at(j)));
    }

    static void assign(Rec& rec, const MSTfield<Rec>& field, const QUBRAfield& value) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(rec.*member)>;
                if constexpr (std::is_same_v<T, QDateTime>)
                    rec.*member = dateTimeOf(value);
                else if constexpr (std::is_same_v<T, qint32>)
                    rec.*member = qint32(value.IntegerValue());
                else if constexpr (std::is_same_v<T, QString>)
                    rec.*member = value.UTF8value();
                else if constexpr (std::is_same_v<T, bool>)
                    rec.*member = value.BooleanValue();
                else if constexpr (std::is_same_v<T, QUBRAcurrency>)
                    rec.*member = value.CurrencyValue();
                else
                    rec.*member = value.DoubleValue();
            },
            field);
    }

    // A date-time column's value: the server's own date-time, or the stored text.
    static QDateTime dateTimeOf(const QUBRAfield& value) {
        const QVariant& v = value.value();
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            return dt.isValid() ? dt : QDate(1900, 1, 1).startOfDay();
        }
        return dateTimeFromText(value.DateXvalue());
    }

    static int digitsAt(const QString& text, int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9') return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    }

    static QDateTime dateTimeFromText(const QString& text) {
        // Rows read together repeat their dates (a slip's lines, a day's slips) and making a
        // local QDateTime costs more than the rest of the row: a few recent texts are kept.
        struct Recent {
            QString text;
            QDateTime value;
        };
        thread_local std::array<Recent, 16> recent;
        Recent& slot = recent[qHash(text) % recent.size()];
        if (!text.isEmpty() && slot.text == text) return slot.value;
        slot.value = parseDateTime(text);
        slot.text = text;
        return slot.value;
    }

    static QDateTime parseDateTime(const QString& text) {
        // The stored form is always "yyyy-MM-dd HH:mm:ss": read it directly, as this runs for every row.
        if (text.size() >= 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ' && text[13] == u':' &&
            text[16] == u':') {
            const QDate d(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
            const QTime t(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2));
            if (d.isValid() && t.isValid()) return QDateTime(d, t);
        }
        QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) dt = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")).startOfDay();
        if (!dt.isValid()) dt = QDate(1900, 1, 1).startOfDay();
        return dt;
    }

    std::span<const MSTcolumn<Rec>> columns_;
    QStringList targetColumns_;
    QVector<int> target_;
};
