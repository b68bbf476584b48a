/*
 * Writes the customer table as a quoted, comma-separated address list. query() fixes the columns
 * and their headings, and write() runs one select over them, passing each row straight to the
 * writer. The postal code is put together on the way from two columns that the query reads for it.
 */
#include "masters/CustAddressExport.h"

#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAtableExport.h"

namespace {
using C = QUBRAcolumn;
}

const QUBRAquery& CustAddressExport::query() {
    // zip names no source column, since write() fills it in from addzip1 and addzip2.
    static const QUBRAquery q({
        C::shown(u"zip", u"〒"),
        C::shown(u"add1", u"住所1").from(u"add1"),
        C::shown(u"add2", u"住所2").from(u"add2"),
        C::shown(u"add3", u"住所3").from(u"add3"),
        C::shown(u"addFax", u"FAX").from(u"addFax"),
        C::shown(u"addTel", u"TEL").from(u"addTel"),
        C::shown(u"name", u"名称").from(u"name"),
        C::shown(u"yomikana", u"フリカナ").from(u"yomikana"),
        C::shown(u"tantoYakusyoku", u"担当者役職").from(u"tantoYakusyoku"),
        C::shown(u"tantoName", u"担当者氏名").from(u"tantoName"),
        C::carried(u"addzip1").from(u"addzip1"),
        C::carried(u"addzip2").from(u"addzip2"),
    });
    return q;
}

QUBRAresult CustAddressExport::write(const QString& path) {
    const QUBRAquery& q = query();
    const int zip = q.column(u"zip"), zip1 = q.column(u"addzip1"), zip2 = q.column(u"addzip2");
    const QUBRAstatement every{QStringLiteral("select ") + q.selectList() +
                               QStringLiteral(" from TBLcust order by yomikana,U_CODE")};
    return QUBRAexportWriter::writeWhole(
        path, QUBRAexportWriter::Encoding::ShiftJis, [&](QUBRAexportWriter& w) {
            QUBRAtableExport::Lines lines(w, q.columns(), u',', QUBRAtableExport::Quoting::Always);
            lines.heading();
            const bool read = q.each(every, [&](QUBRAresultRow& r) {
                // Must come before the row is written. 123 and 4567 give 123-4567; two empty parts
                // still give a lone hyphen.
                r[zip] = r[zip1].toString() + u'-' + r[zip2].toString();
                lines.row(r);
            });
            // A read that breaks off is returned as a failure, so that the lines already written
            // don't pass for a whole list.
            return read ? QUBRAresult() : QUBRAresult::failure(path, QUBRAlastErrorText());
        });
}
