#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <variant>

#include "data/MSTrecordWriter.h"
#include "lib/QUBRAbulkInsert.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAresult.h"

// Inserts many new records of one table in multi-row statements (QUBRAbulkInsert): the
// named fields, bound as MSTrecordWriter binds them, a round trip per batch instead of
// one per record on the server. The local file has no round trip to save: there each
// record is one run of one prepared statement. finish() sends the rest and reads the new
// keys, in the order the records were added. The caller holds the table in a
// QUBRAtransaction that names it, so the new rows are the highest keys of the table when
// finish() reads them.
template <class Rec>
class MSTbulkWriter {
public:
    // `names` are the columns of `fields`, in the same order.
    MSTbulkWriter(const QString& table, const QStringList& names, const MSTfields<Rec>& fields)
        : table_(table), fields_(fields), insert_(table, names, QUBRAdbFLGrealSQL ? 1 : 0) {}
    // Rows not sent by finish() are not sent: a save that gave up writes nothing more.
    ~MSTbulkWriter() { insert_.discard(); }
    MSTbulkWriter(const MSTbulkWriter&) = delete;
    MSTbulkWriter& operator=(const MSTbulkWriter&) = delete;

    // False once a statement has failed, or a record held an amount past the currency's
    // range (then nothing more is sent, and finish() gives the refusal).
    bool add(const Rec& rec) {
        if (refused_.failed()) return false;
        for (const MSTfield<Rec>& f : fields_)
            if (const auto* member = std::get_if<QUBRAcurrency Rec::*>(&f);
                member && (rec.**member).pastRange()) {
                refused_ = QUBRAresult::refusal(MSTpastRangeWord());
                insert_.discard();
                return false;
            }
        QVariantList row;
        row.reserve(fields_.size());
        for (const MSTfield<Rec>& f : fields_) {
            // The records of one write share their dates: each distinct one is formatted once.
            if (const auto* member = std::get_if<QDateTime Rec::*>(&f)) {
                const QDateTime& d = rec.**member;
                QVariant& text = dates_[d];
                if (!text.isValid() && d.isValid()) text = MSTrecordWriter<Rec>::valueOf(rec, f);
                row << text;
            } else {
                row << MSTrecordWriter<Rec>::valueOf(rec, f);
            }
        }
        ++added_;
        return insert_.add(row);
    }

    // The first failure, or done with keys() holding one key per added record.
    QUBRAresult finish() {
        if (refused_.failed()) return refused_;
        if (!insert_.flush()) return insert_.result();
        keys_.clear();
        if (added_ == 0) return {};
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from ") + table_ +
                                  QStringLiteral(" order by U_CODE desc limit ") + QString::number(added_));
        if (!rs.ok() || rs.RecordCount() != added_)
            return QUBRAresult::failure(table_, QStringLiteral("the new rows' keys were not found"));
        for (int i = added_ - 1; i >= 0; --i)
            keys_ << qint32(QUBRAfield(rs.row(i)[0], rs.localFile()).IntegerValue());
        return {};
    }
    const QVector<qint32>& keys() const { return keys_; }

private:
    QString table_;
    MSTfields<Rec> fields_;
    QUBRAbulkInsert insert_;
    int added_ = 0;
    QVector<qint32> keys_;
    QHash<QDateTime, QVariant> dates_;
    QUBRAresult refused_;
};
