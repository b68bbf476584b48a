/*
 * Reads the products that have an RKTNkataban and turns them into display rows. read() fetches
 * them in a fixed order, and rows() builds one row per product, blanking values that repeat the
 * row above. Each row's text is what is shown, while its tag keeps the full value for the
 * comparison with the next row. Blanking therefore depends on the products arriving sorted, so
 * that equal ones are neighbours. storeOverride writes back the one category text that can replace
 * the automatic one.
 */
#include "editions/RKTNlistRows.h"

#include "data/HDMRhontenData.h"
#include "data/MSTtableBase.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRAtext.h"

namespace {

using C = QUBRAcolumn;
const QChar kYen(0x00A5);

// The order of these columns is the order of the indexes r[0] to r[9] in read(); a column put in
// between shifts all those after it.
const QUBRAquery& query() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"").from(u"TBLprod.U_CODE").whole(),
        C::shown(u"RKTNkataban", u"").from(u"TBLprod.RKTNkataban"),
        C::shown(u"name", u"").from(u"TBLprod.name"),
        C::shown(u"Uprice1", u"").from(u"TBLprod.Uprice1").amount(u"0"),
        C::shown(u"Uprice2", u"").from(u"TBLprod.Uprice2").amount(u"0"),
        C::shown(u"RKTNcategoryAuto", u"").from(u"TBLprod.RKTNcategoryAuto"),
        C::shown(u"RKTNcategoryDiff", u"").from(u"TBLprod.RKTNcategoryDiff"),
        C::shown(u"RKTNdateFirstSend", u"").from(u"TBLprod.RKTNdateFirstSend"),
        C::shown(u"kataban", u"").from(u"TBLprod.kataban"),
        C::shown(u"brand", u"").from(u"TBLcatProd.name"),
    });
    return q;
}

// A stored date-time, whichever form the engine gives it in; none is 1900-01-01.
QDateTime storedDateTime(const QVariant& v) {
    QDateTime at = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
    if (!at.isValid()) {
        // Cutting to 19 characters drops fractions of a second: "2024-05-01T09:30:00.123" becomes
        // "2024-05-01 09:30:00". Text holding only a date fails the full pattern and is taken as
        // midnight of that day.
        QString text = v.toString().left(19);
        text.replace(u'T', u' ');
        at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!at.isValid()) at = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    }
    return at.isValid() ? at : QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

}  // namespace

QVector<RKTNlistRows::Product> RKTNlistRows::read(bool* ok) {
    QVector<Product> out;
    const bool done = query().each(
        {QStringLiteral("select ") + query().selectList() +
         QStringLiteral(" from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE"
                        " where not(TBLprod.RKTNkataban='') and TBLprod.RKTNkataban is not null"
                        " order by TBLprod.PcatU_CODE,TBLprod.kataban,TBLprod.U_CODE")},
        [&out](QUBRAresultRow& r) {
            Product p;
            p.U_CODE = qint32(r[0].toLongLong());
            p.RKTNkataban = r[1].toString();
            p.name = r[2].toString();
            p.Uprice1 = r[3].value<QUBRAcurrency>();
            p.Uprice2 = r[4].value<QUBRAcurrency>();
            p.RKTNcategoryAuto = r[5].toString();
            p.RKTNcategoryDiff = r[6].toString();
            p.RKTNdateFirstSend = storedDateTime(r[7]);
            p.kataban = r[8].toString();
            p.brandName = r[9].toString();
            out.append(p);
        });
    // The rows read so far are returned even when the query fails, so a caller that must tell
    // failure from an empty list has to pass ok.
    if (ok) *ok = done;
    return out;
}

// A blank override leaves the automatic category, and "-" shows none at all. Other text replaces
// what follows the first two parts: automatic "A¥B¥C" with override "D" gives "A¥B¥D".
QString RKTNlistRows::displayCategory(const QString& automatic, const QString& override) {
    const QString trimmed = QUBRAtrimAll(override);
    if (trimmed.isEmpty()) return automatic;
    if (trimmed == u"-") return {};
    return HDMRhontenData::part(automatic, kYen, 1) + kYen + HDMRhontenData::part(automatic, kYen, 2) + kYen +
           override;
}

QString RKTNlistRows::newMark(const QDateTime& firstSend, const QDateTime& cutOff) {
    // The year 1900 is what storedDateTime gives for a missing date, so it counts as never sent.
    if (!firstSend.isValid() || firstSend.date().year() <= 1900) return QStringLiteral("★");
    // The comparison is strict: a first sending exactly at the cut-off gets no mark.
    return cutOff < firstSend
               ? QStringLiteral("新(") + QUBRAformat::date(firstSend.date(), u"yyyy-MM-dd") + u')'
               : QString();
}

QString RKTNlistRows::brandLabel(const QString& brandName) {
    return HDMRhontenData::part(QUBRAzenToHan(brandName), u':', 2);
}

QString RKTNlistRows::dateTimeText(const QDateTime& at) {
    return QUBRAformat::dateTime(at, u"yyyy-MM-dd HH:mm:ss");
}

QVector<RKTNlistRows::Row> RKTNlistRows::rows(const QVector<Product>& products, const QDateTime& cutOff) {
    QVector<Row> out;
    out.reserve(products.size());
    const auto same = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    for (qsizetype r = 0; r < products.size(); ++r) {
        const Product& p = products[r];
        // Each pass appends exactly one row, so out[r - 1] is the product before. The pointer is
        // last used before the append.
        const Row* above = r > 0 ? &out[r - 1] : nullptr;
        Row row;
        // Folding first lets a full-width colon split the name as the plain one does.
        const QString name = QUBRAzenToHan(p.name);
        row.text[kCode] = QString::number(p.U_CODE);
        row.tag[kCode] = brandLabel(p.brandName);
        row.tag[kModel] = p.kataban;
        // The comparison uses the tag above, because the text there may already be blank: three
        // products with model A show "A", "" and "".
        row.text[kModel] = above && same(p.kataban, above->tag[kModel]) ? QString() : p.kataban;
        row.tag[kItem] = p.RKTNkataban;
        const bool sameItem = above && same(p.RKTNkataban, above->tag[kItem]);
        row.text[kItem] = sameItem ? QString() : p.RKTNkataban;
        row.tag[kName] = HDMRhontenData::part(name, u':', 1);
        // A name is left out only within the same item, so each new item shows its name even if
        // the one above is equal.
        row.text[kName] = sameItem && same(row.tag[kName], above->tag[kName]) ? QString() : row.tag[kName];
        row.text[kVariant] = HDMRhontenData::part(name, u':', 2);
        row.text[kList] = QUBRAformat::number(p.Uprice1, QUBRAformat::kWhole);
        row.text[kSell] = QUBRAformat::number(p.Uprice2, QUBRAformat::kWhole);
        row.text[kOverride] = p.RKTNcategoryDiff;
        row.tag[kCategory] = p.RKTNcategoryAuto;
        QString category = displayCategory(p.RKTNcategoryAuto, p.RKTNcategoryDiff);
        // The category above is compared both as shown and as its automatic value, since the shown
        // text is empty where it was itself left out.
        if (sameItem && (same(category, above->text[kCategory]) || same(category, above->tag[kCategory])))
            category.clear();
        row.text[kCategory] = category;
        row.tag[kNew] = dateTimeText(p.RKTNdateFirstSend);
        row.text[kNew] = newMark(p.RKTNdateFirstSend, cutOff);
        out.append(row);
    }
    return out;
}

// The text is stored untrimmed; displayCategory trims it only to test for blank or "-". Both
// statements also set DATEmodify to the time of the write.
QUBRAresult RKTNlistRows::storeOverride(qint32 U_CODE, const QString& override) {
    // An empty text is written as such: bound, the drivers would store none.
    if (override.isEmpty())
        return QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLprod set RKTNcategoryDiff='',DATEmodify=? where U_CODE=?"),
            {MSTtableBase::nowText(), U_CODE});
    return QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLprod set RKTNcategoryDiff=?,DATEmodify=? where U_CODE=?"),
        {override, MSTtableBase::nowText(), U_CODE});
}
