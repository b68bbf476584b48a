#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <algorithm>
#include <memory>
#include <span>
#include <type_traits>
#include <variant>

#include "data/MSTcolumn.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAresult.h"
#include "lib/QUBRAstampClock.h"

// The fields of a record that a write names, as member pointers of its record.
template <class Rec>
using MSTfields = QVector<MSTfield<Rec>>;

// True when two records hold the same value in every one of the fields.
template <class Rec>
bool MSTsameFields(const Rec& a, const Rec& b, const MSTfields<Rec>& fields) {
    return std::all_of(fields.begin(), fields.end(), [&](const MSTfield<Rec>& f) {
        return std::visit([&](auto member) { return a.*member == b.*member; }, f);
    });
}

// Writes records of one table from its column declaration, so no caller spells a
// column list: an insert or an update of the named fields (every declared column but
// the key and the two stamps when none are named), prepared once and run for as many
// records as the caller has. An insert stamps DATEcreate and DATEmodify, an update
// DATEmodify, with the moment of the write by the stamps' clock (QUBRAstampNow), unless the fields name a
// stamp (then the record's own value is written) or the table has none. An update writes the row whose U_CODE
// is the record's. Values are bound, never spliced into the text. An amount past the currency's range (one
// that saturated) is no figure to store: the write is refused with MSTpastRangeWord(), nothing sent, so that
// no column is given its clamped digits or a word in their place.
template <class Rec>
class MSTrecordWriter {
public:
    enum class Mode { Insert, Update };

    MSTrecordWriter(const QString& table, std::span<const MSTcolumn<Rec>> columns, Mode mode,
                    const MSTfields<Rec>& fields = {})
        : columns_(columns), mode_(mode) {
        for (qsizetype i = 0; i < qsizetype(columns.size()); ++i) {
            const MSTfield<Rec>& f = columns[i].field;
            const bool named =
                fields.isEmpty() ? !isKey(columns[i]) && !isStamp(columns[i]) : fields.contains(f);
            if (named) chosen_.append(int(i));
        }
        // A named field that no column declares is a fault of the caller: nothing is written.
        for (const MSTfield<Rec>& f : fields)
            if (!std::any_of(columns.begin(), columns.end(),
                             [&](const MSTcolumn<Rec>& c) { return c.field == f; }))
                undeclared_ = true;
        QStringList names;
        for (int i : chosen_) names << QString::fromLatin1(columns[i].name);
        // A table without stamps (the statistics scratch table) gets none.
        const auto declares = [&](const char* name) {
            return std::any_of(columns.begin(), columns.end(),
                               [&](const MSTcolumn<Rec>& c) { return qstricmp(c.name, name) == 0; });
        };
        stampCreate_ = mode == Mode::Insert && declares("DATEcreate") && !namesColumn("DATEcreate");
        stampModify_ = declares("DATEmodify") && !namesColumn("DATEmodify");
        if (stampCreate_) names << QStringLiteral("DATEcreate");
        if (stampModify_) names << QStringLiteral("DATEmodify");
        if (mode == Mode::Insert) {
            sql_ = QStringLiteral("insert into ") + table + u'(' + names.join(u',') +
                   QStringLiteral(") values(") + QStringLiteral("?,").repeated(names.size()).chopped(1) +
                   u')';
        } else {
            for (QString& n : names) n += QStringLiteral("=?");
            sql_ = QStringLiteral("update ") + table + QStringLiteral(" set ") + names.join(u',') +
                   QStringLiteral(" where U_CODE=?");
        }
        if (names.isEmpty()) undeclared_ = true;
    }

    // The statement as it runs, with "?" for every value.
    const QString& statement() const { return sql_; }

    // Writes one record; an insert's new key is the result's key.
    QUBRAresult write(const Rec& rec) {
        if (undeclared_)
            return QUBRAresult::failure(sql_, QStringLiteral("a field that the table does not declare"));
        if (holdsPastRange(rec)) return QUBRAresult::refusal(MSTpastRangeWord());
        QVariantList values;
        values.reserve(chosen_.size() + 3);
        for (int i : chosen_) {
            // Many records of one write share their dates: format each distinct one once.
            if (const auto* member = std::get_if<QDateTime Rec::*>(&columns_[i].field)) {
                const QDateTime& d = rec.**member;
                if (d != lastDate_ || lastDateText_.isNull()) {
                    lastDate_ = d;
                    lastDateText_ = valueOf(rec, columns_[i].field);
                }
                values << lastDateText_;
            } else {
                values << valueOf(rec, columns_[i].field);
            }
        }
        if (stampCreate_ || stampModify_) {
            const QString now = QUBRAstampText();
            if (stampCreate_) values << now;
            if (stampModify_) values << now;
        }
        if (!statement_) statement_ = std::make_unique<QUBRApreparedStatement>(sql_);
        if (mode_ == Mode::Update) {
            values << keyOf(rec);
            return statement_->exec(values);
        }
        const QUBRAresult done = statement_->exec(values);
        if (done.failed()) return done;
        const qint64 key = statement_->lastInsertId();
        if (key < 1) return QUBRAresult::failure(sql_, QStringLiteral("no key for the new row"));
        return QUBRAresult::withKey(key);
    }

    // Whether an amount of the fields written lies past the currency's range.
    bool holdsPastRange(const Rec& rec) const {
        return std::any_of(chosen_.begin(), chosen_.end(), [&](int i) {
            const auto* member = std::get_if<QUBRAcurrency Rec::*>(&columns_[i].field);
            return member && (rec.**member).pastRange();
        });
    }

    // A field's value as it is bound: a date-time as the stored text (NULL when not
    // valid), a text never NULL, an amount as MSTboundAmount gives it.
    static QVariant valueOf(const Rec& rec, const MSTfield<Rec>& field) {
        return std::visit(
            [&](auto member) -> QVariant {
                using T = std::remove_cvref_t<decltype(rec.*member)>;
                const T& v = rec.*member;
                if constexpr (std::is_same_v<T, QDateTime>)
                    return v.isValid() ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                       : QVariant();
                else if constexpr (std::is_same_v<T, QString>)
                    return v.isNull() ? QVariant(QStringLiteral("")) : QVariant(v);
                else if constexpr (std::is_same_v<T, QUBRAcurrency>)
                    return MSTboundAmount(v);
                else
                    return QVariant(v);
            },
            field);
    }

private:
    static bool isKey(const MSTcolumn<Rec>& c) { return qstricmp(c.name, "U_CODE") == 0; }
    static bool isStamp(const MSTcolumn<Rec>& c) {
        return qstricmp(c.name, "DATEcreate") == 0 || qstricmp(c.name, "DATEmodify") == 0;
    }
    bool namesColumn(const char* name) const {
        for (int i : chosen_)
            if (qstricmp(columns_[i].name, name) == 0) return true;
        return false;
    }
    qint32 keyOf(const Rec& rec) const {
        for (const MSTcolumn<Rec>& c : columns_)
            if (const auto* member = std::get_if<qint32 Rec::*>(&c.field); member && isKey(c))
                return rec.**member;
        return 0;
    }

    std::span<const MSTcolumn<Rec>> columns_;
    Mode mode_;
    QVector<int> chosen_;
    bool stampCreate_ = false;
    bool stampModify_ = false;
    bool undeclared_ = false;
    QString sql_;
    QDateTime lastDate_;
    QVariant lastDateText_;
    std::unique_ptr<QUBRApreparedStatement> statement_;
};
