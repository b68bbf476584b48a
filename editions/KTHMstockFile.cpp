#include "editions/KTHMstockFile.h"

#include "data/SlipCodes.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAtableExport.h"

namespace {

using C = QUBRAcolumn;
constexpr QStringView kWholePrice = u"########0;-########0;0";

// A summed quantity as a 32-bit count: cut towards zero, 0 when it does not fit.
qint32 count32(const QVariant& sum) {
    const qint64 units = sum.value<QUBRAcurrency>().units();
    constexpr qint64 limit = (qint64(1) << 31) * QUBRAcurrency::kScale;
    return units > -limit && units < limit ? qint32(units / QUBRAcurrency::kScale) : 0;
}

}  // namespace

const QUBRAquery& KTHMstockFile::query() {
    static const QUBRAquery q = [] {
        QUBRAquery q({
            C::shown(u"U_CODE", u"").from(u"TBLprod.U_CODE").whole(),
            C::carried(u"supplierU_CODE").from(u"TBLcust.U_CODE").whole().missing(u"-"),
            C::shown(u"supplier", u"").from(u"TBLcust.name"),
            C::shown(u"kataban", u"").from(u"TBLprod.kataban"), C::shown(u"name", u"").from(u"TBLprod.name"),
            C::carried(u"ZAIKOstartNum").from(u"TBLprod.ZAIKOstartNum").whole(),
            C::carried(u"sold").from(u"moved.sold").amount(kWholePrice),
            C::carried(u"bought").from(u"moved.bought").amount(kWholePrice), C::shown(u"stock", u"").whole(),
            C::shown(u"blank", u""), C::shown(u"Uprice1", u"").from(u"TBLprod.Uprice1").amount(kWholePrice),
            C::shown(u"Uprice2", u"").from(u"TBLprod.Uprice2").amount(kWholePrice),
            C::shown(u"Sprice", u"").from(u"TBLprod.Sprice").amount(kWholePrice),
            C::shown(u"end", u""),  // the TAB after the last field
        });
        const int code = q.column(u"supplierU_CODE"), supplier = q.column(u"supplier"),
                  start = q.column(u"ZAIKOstartNum"), sold = q.column(u"sold"), bought = q.column(u"bought");
        q.computing(u"supplier", [=](const QUBRAresultRow& r) {
            return r[code].isNull() ? QVariant(QStringLiteral("-----")) : r[supplier];
        });
        q.computing(u"stock", [=](const QUBRAresultRow& r) {
            const qint32 opening = qint32(r[start].toLongLong());
            return QVariant(qint64(qint32(qint64(opening) + count32(r[bought]) - count32(r[sold]))));
        });
        return q;
    }();
    return q;
}

QUBRAstatement KTHMstockFile::statement() {
    const QString out = SlipKindTraits::sqlStock(u"X_Dcat", SlipStock::Out);
    const QString in = SlipKindTraits::sqlStock(u"X_Dcat", SlipStock::In);
    // Grouped by "prodU_CODE+0": by the bare column the server walks the whole product
    // index and fetches every line by its key, a minute on a large company, where one
    // read of the table and a sort take a second.
    return {QStringLiteral("select ") + query().selectList() +
            QStringLiteral(" from TBLprod left join TBLcust on TBLprod.ScustU_CODE=TBLcust.U_CODE"
                           " left join (select prodU_CODE,"
                           " sum(case when %1 then prodCount else 0 end) as sold,"
                           " sum(case when %2 then prodCount else 0 end) as bought"
                           " from TBLmeisai where X_Ddate<'2009-07-01 00:00:00' and (%1 or %2)"
                           " group by prodU_CODE+0) moved on moved.prodU_CODE=TBLprod.U_CODE"
                           " order by TBLprod.U_CODE")
                .arg(out, in)};
}

QUBRAresultTable KTHMstockFile::run() {
    return query().run(statement());
}

QUBRAresult KTHMstockFile::write(const QString& path) {
    // Each row is written as the select reads it: no table of twenty thousand rows is kept.
    return QUBRAexportWriter::writeWhole(path, QUBRAexportWriter::Encoding::Utf8, [&](QUBRAexportWriter& w) {
        QUBRAtableExport::Lines lines(w, query().columns(), u'\t');
        const bool read = query().each(statement(), [&](QUBRAresultRow& r) { lines.row(r); });
        return read ? QUBRAresult()
                    : QUBRAresult::failure(path, QUBRAlastErrorText(), !QUBRAdbFLGnoErrorOccured());
    });
}
