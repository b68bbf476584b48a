/*
 * Writes the web store's two tab-separated files: PROD.DAT with one line per item and OPT2.DAT
 * with one line per variant in stock. `HDMRputDataHONTEN` opens both writers, reads stock,
 * categories and products, and hands them to `lines`, which makes all the text without touching
 * the database. An item is a run of neighbouring products with the same kataban, so the order of
 * the select matters to the result. The files are committed only after both are filled.
 */
#include "editions/HDMRwebStoreFiles.h"

#include <QDir>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QSqlQuery>

#include "data/HDMRhontenData.h"
#include "editions/HDMRmakeDataRAKUTEN.h"
#include "lib/AppContext.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAquery.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"
#include "lib/Wgage.h"

namespace {

using C = QUBRAcolumn;
using Product = HDMRwebStoreFiles::Product;

// Converts the text before it splits it, so the colon is looked for in the converted form.
QString part(const QString& text, int n) {
    return HDMRhontenData::part(QUBRAzenToHan(text), u':', n);
}

QString spaceless(const QString& text) {
    return QUBRAtrimAll(QUBRAzenToHan(text));
}

// x / unit rounded toward minus infinity, on the exact units of an amount.
qint64 floorDiv(__int128 x, __int128 unit) {
    // Integer division cuts toward zero, which is one too high when the signs differ and a
    // remainder is left: -7 / 2 gives -3 and is corrected to -4, while 7 / 2 stays 3.
    const __int128 q = x / unit;
    return qint64((x % unit != 0 && (x < 0) != (unit < 0)) ? q - 1 : q);
}

QString joined(const QStringList& fields) {
    QString line;
    // Each field is followed by a tab, the last one too. Passing them through field() here keeps a
    // tab or line break in the data from shifting the columns.
    for (const QString& f : fields) line += HDMRwebStoreFiles::field(f) + u'\t';
    return line;
}

// The product read in HDMRputDataHONTEN takes the columns by position, r[0] to r[8], so the two
// must be changed together.
const QUBRAquery& productQuery() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"").from(u"U_CODE").whole(),
        C::shown(u"PcatU_CODE", u"").from(u"PcatU_CODE").whole(),
        C::shown(u"PcatU_CODE2", u"").from(u"PcatU_CODE2").whole(),
        C::shown(u"PcatU_CODE3", u"").from(u"PcatU_CODE3").whole(),
        C::shown(u"kataban", u"").from(u"kataban"),
        C::shown(u"name", u"").from(u"name"),
        C::shown(u"memo", u"").from(u"memo"),
        C::shown(u"Uprice1", u"").from(u"Uprice1").amount(u"0"),
        C::shown(u"Uprice2", u"").from(u"Uprice2").amount(u"0"),
    });
    return q;
}

}  // namespace

QString HDMRwebStoreFiles::field(const QString& text) {
    QString out = text;
    // The pair goes first; replaced one by one, a CR LF would give two breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    out.replace(u'\r', QStringLiteral("<BR>"));
    out.replace(u'\n', QStringLiteral("<BR>"));
    out.replace(u'\t', u' ');
    return out;
}

QString HDMRwebStoreFiles::discount(QUBRAcurrency list, QUBRAcurrency selling) {
    // Also keeps the division below from a zero divisor.
    if (list.units() == 0) return {};
    // The percentage paid is rounded down, so the discount is rounded up: 2000 of 3000 is 66.6,
    // cut to 66, and gives "34% OFF!". The wide type leaves room for the multiplication by 100.
    const qint64 percent = floorDiv(__int128(selling.units()) * 100, list.units());
    return QString::number(100 - percent) + QStringLiteral("% OFF!");
}

// Each run of equal kataban gives one product line, also when nothing is in stock, and one option
// line per variant with stock above 0. Products with the same kataban must be neighbours, or they
// come out as separate items.
HDMRwebStoreFiles::Lines HDMRwebStoreFiles::lines(const QVector<Product>& products,
                                                  const std::function<Category(qint32)>& category,
                                                  QUBRAcurrency factor) {
    Lines out;
    // Whole hundreds of a price, rounded down: 2980 gives 29.
    const auto hundreds = [](QUBRAcurrency x) {
        return QString::number(floorDiv(x.units(), __int128(100) * QUBRAcurrency::kScale));
    };
    for (qsizetype first = 0; first < products.size();) {
        const Product& p = products[first];
        // Compared without surrounding spaces and in converted form, so entries that differ only
        // there belong to one item.
        const QString key = spaceless(p.kataban);
        qsizetype last = first;
        while (last + 1 < products.size() && spaceless(products[last + 1].kataban) == key) ++last;
        int inStock = 0;
        for (qsizetype i = first; i <= last; ++i) {
            const Product& v = products[i];
            if (v.stock <= 0) continue;
            ++inStock;
            const qint64 t1 = HDMRmakeDataRAKUTEN::taxIncluded(v.Uprice1, factor);
            const qint64 t2 = HDMRmakeDataRAKUTEN::taxIncluded(v.Uprice2, factor);
            // Compares the prices before tax; two different prices may still show the same amount
            // once tax is added and rounded.
            const bool same = v.Uprice1 == v.Uprice2;
            // 13 fields. The first code is that of the run's first product and ties the option to
            // its product line; the variant's own code comes eighth. With equal prices the
            // discount and the struck list price stay empty, but their tabs remain.
            out.opt2 << joined(
                {QString::number(p.U_CODE), QUBRAtrimAll(part(v.name, 2)), QString::number(t1),
                 QString::number(t2), same ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("0"),
                 QString(), QString::number(v.U_CODE), same ? QString() : discount(v.Uprice1, v.Uprice2),
                 same ? QString()
                      : QUBRAformat::number(QUBRAcurrency::fromWhole(t1), QUBRAformat::kWhole) +
                            QStringLiteral("→<FONT COLOR=\"#FF0000\">"),
                 hundreds(v.Uprice2), same ? hundreds(v.Uprice1) : QStringLiteral("0"), QStringLiteral("*")});
        }
        // Category, name, memo and pictures are taken from the first product of the run; the
        // others add only their options and the stock count.
        const Category c = category(p.PcatU_CODE);
        const QString base = QUBRAtrimAll(part(p.name, 3));
        const qint32 count = qint32(QUBRAval(part(p.name, 4)));
        const QString catName = QUBRAtrimAll(QUBRAzenToHan(c.name));
        QStringList f = {QString::number(p.U_CODE),
                         c.found ? QString::number(c.no) : QString(),
                         QString::number(p.PcatU_CODE3),
                         key,
                         part(p.name, 1),
                         p.memo,
                         QString(),
                         QString(),
                         p.PcatU_CODE2 == 46 ? QStringLiteral("1") : QString(),
                         p.PcatU_CODE2 == 47 ? QStringLiteral("1") : QString(),
                         QString::number(count),
                         base + QStringLiteral("0.jpg")};
        // Always four fields, so those behind them keep their place: count 2 fills two names and
        // leaves two empty. Picture 0 is listed above whatever the count.
        for (int k = 1; k <= 4; ++k)
            f << (count >= k ? base + QString::number(k) + QStringLiteral(".jpg") : QString());
        // The number of variants in stock, not of pieces; it is known only after the loop over the
        // run.
        f << QString::number(inStock) << QStringLiteral("0") << HDMRhontenData::part(catName, u':', 1)
          << HDMRhontenData::part(catName, u':', 2) << QStringLiteral("0") << QStringLiteral("0")
          << QStringLiteral("*");
        out.prod << joined(f);
        first = last + 1;
    }
    return out;
}

QUBRAresult HDMRwebStoreFiles::HDMRputDataHONTEN(const QString& folder) {
    const QDateTime start = QUBRAnow();
    // Tax and stock month both come from the moment the run started.
    const QUBRAcurrency factor = HDMRmakeDataRAKUTEN::taxFactorOn(start.date());
    const auto path = [&folder](const char* name) {
        const QString file = QString::fromLatin1(name);
        return folder.isEmpty() ? QUBRAexportWriter::desktopPath(file) : QDir(folder).filePath(file);
    };
    QUBRAexportWriter prod(path("PROD.DAT")), opt2(path("OPT2.DAT"));
    // Both files are opened before the reads, so a target that cannot be opened ends the run
    // early.
    if (QUBRAresult r = prod.open(); r.failed()) return r;
    if (QUBRAresult r = opt2.open(); r.failed()) return r;

    const std::optional<QHash<qint32, qint64>> monthStock = HDMRmakeDataRAKUTEN::monthStock(start.date());
    if (!monthStock)
        return QUBRAresult::failure(QStringLiteral("select TBLmotoP"), QUBRAlastErrorText(), true);
    const QHash<qint32, qint64>& stock = *monthStock;
    QHash<qint32, Category> categories;
    bool ok = QUBRA_SYS_DBsqlSelectRows(
        QStringLiteral("select U_CODE,no,name from TBLcatProd"), {},
        [&categories](const QSqlQuery& q, bool localFile) {
            categories.insert(q.value(0).toInt(),
                              {true, q.value(1).toInt(), QUBRAfield(q.value(2), localFile).UTF8value()});
        });
    QVector<Product> products;
    const QUBRAquery& q = productQuery();
    // Leaves out retired products but keeps those whose flag was never set. The order brings the
    // products of one kataban together within a category, as lines() needs it, and makes the
    // lowest U_CODE the first of its run. A failed category read skips this select.
    ok = ok && q.each({QStringLiteral("select ") + q.selectList() +
                           QStringLiteral(" from TBLprod where (FLGretire=? or FLGretire is null) order by "
                                          "PcatU_CODE,kataban,U_CODE"),
                       {false}},
                      [&](QUBRAresultRow& r) {
                          Product p;
                          p.U_CODE = qint32(r[0].toLongLong());
                          p.PcatU_CODE = qint32(r[1].toLongLong());
                          p.PcatU_CODE2 = qint32(r[2].toLongLong());
                          p.PcatU_CODE3 = qint32(r[3].toLongLong());
                          p.kataban = r[4].toString();
                          p.name = r[5].toString();
                          p.memo = r[6].toString();
                          p.Uprice1 = r[7].value<QUBRAcurrency>();
                          p.Uprice2 = r[8].value<QUBRAcurrency>();
                          // A product without a stock entry gets 0 and therefore no option line.
                          p.stock = stock.value(p.U_CODE);
                          products.append(p);
                      });
    if (!ok) return QUBRAresult::failure(QStringLiteral("select"), QUBRAlastErrorText(), true);

    Wgage& gage = Wgage::shared();
    gage.ST01->setText(QStringLiteral("FTP データを作成しています"));
    gage.PB01->setRange(0, int(products.size()));
    gage.PB01->setValue(0);
    gage.refresh();
    // An unknown category code gives a default Category, which lines() tells apart by its `found`.
    const Lines made = lines(
        products, [&categories](qint32 code) { return categories.value(code); }, factor);
    for (const QString& l : made.prod) prod.writeLine(l);
    for (const QString& l : made.opt2) opt2.writeLine(l);
    Wgage::closeIfOpen();
    // OPT2.DAT is committed only after PROD.DAT has succeeded.
    if (QUBRAresult r = prod.commit(); r.failed()) return r;
    return opt2.commit();
}
