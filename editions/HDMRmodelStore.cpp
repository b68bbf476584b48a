/*
 * Reads and writes the products that share one model number. firstProduct() and variants() find
 * them with the same ProdModelStop condition. save() turns each editor row into a product through
 * product() and passes it to ProdMasterStore inside one transaction, as an insert or an update
 * depending on its code. insertFields() and updateFields() decide which of the values set by
 * product() are written, so a new column needs a place there as well.
 */
#include "editions/HDMRmodelStore.h"

#include "data/MSTcolumnNames.h"
#include "data/MSTprod.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"
#include "masters/ProdModelStop.h"

QString HDMRmodelStore::field(const QString& compound, int n) {
    const QStringList fields = compound.split(u':');
    return n >= 1 && n <= fields.size() ? fields[n - 1] : QString();
}

std::optional<DMSTprod> HDMRmodelStore::firstProduct(const QString& kataban) {
    MSTprod table;
    table.searchDataP(
        QString(),
        QStringLiteral("where ") + ProdModelStop::sameModel() + QStringLiteral(" order by U_CODE limit 1"),
        {kataban});
    if (table.recordCount < 1) return std::nullopt;
    return table.dat[0];
}

QVector<DMSTprod> HDMRmodelStore::variants(const QString& kataban) {
    MSTprod table;
    // Only these five columns are requested, so the other members of the returned products must
    // not be taken for stored values.
    table.searchDataP(
        MSTcolumnNames(
            {&DMSTprod::U_CODE, &DMSTprod::Name, &DMSTprod::Uprice1, &DMSTprod::Uprice2, &DMSTprod::Sprice})
            .join(u','),
        QStringLiteral("where ") + ProdModelStop::sameModel() + QStringLiteral(" order by U_CODE"),
        {kataban});
    QVector<DMSTprod> out;
    for (int i = 0; i < table.recordCount; ++i) out.append(table.dat[i]);
    return out;
}

QString HDMRmodelStore::rateText(QUBRAcurrency listPrice, QUBRAcurrency sellingPrice) {
    const qint64 l = listPrice.units();
    if (l == 0) return QStringLiteral("-----");
    // Both sides are multiplied by the sign of the list price, which makes the divisor positive
    // and leaves the ratio as it is. A list price of 3000 and a selling price of 2000 give 66%.
    const __int128 sign = l < 0 ? -1 : 1;
    const __int128 percent = QUBRAdivRound(__int128(sellingPrice.units()) * 100 * sign, __int128(l) * sign,
                                           QUBRAroundMode::TowardZero);
    return QString::number(qint64(percent)) + u'%';
}

bool HDMRmodelStore::savable(const HDMRmodel& model) {
    return !QUBRAisBlank(model.kataban);
}

DMSTprod HDMRmodelStore::product(const HDMRmodel& m, const HDMRvariant& v, bool insert) {
    DMSTprod p;
    p.U_CODE = v.code > 0 ? v.code : 0;
    p.kataban = ProdModelStop::key(m.kataban);
    // field() finds the parts by counting colons, so their order is fixed. The variant goes in as
    // typed, while the other two names are folded and the picture count is normalised through
    // QUBRAcurrency.
    p.Name = QUBRAzenToHan(m.prodName) + u':' + v.name + u':' + QUBRAtrimAll(QUBRAzenToHan(m.pictName)) +
             u':' + QUBRAcurrency::fromText(m.pictNo).toString();
    p.yomikana = insert ? QUBRAtrimAll(QUBRAzenToHan(m.yomikana)) : QUBRAzenToHan(m.yomikana);
    p.shortName = QUBRAtrimAll(QUBRAzenToHan(m.prodName));
    p.Memo = QUBRAzenToHan(m.memo);
    p.unitU_CODE = 3;
    p.PcatU_CODE = m.brand;
    p.PcatU_CODE2 = m.appeal;
    p.PcatU_CODE3 = m.directory;
    p.PcatU_CODE4 = 0;
    p.ScustU_CODE = 0;
    p.StaxRise = 1;
    // Unlike StaxRise, this is also in updateFields(), so each edit writes 1 again.
    p.UtaxRise = 1;
    p.Uprice1 = v.Uprice1;
    p.Uprice2 = v.Uprice2;
    p.Sprice = v.Sprice;
    p.X_searchStr = QUBRAmakeSearchStr(u'/' + m.prodName + u'/' + m.yomikana + u'/' + m.kataban + u'/');
    p.X_updateDate = ProdMasterStore::rebuildMark();
    p.FLGretire = m.retired;
    p.RKTNflgNotSend = m.notListed;
    return p;
}

const MSTfields<DMSTprod>& HDMRmodelStore::insertFields() {
    static const MSTfields<DMSTprod> f = [] {
        // A copy is extended here, so the shared column list of ProdMasterStore stays unchanged.
        MSTfields<DMSTprod> all = ProdMasterStore::productColumns();
        all << &DMSTprod::RKTNflgNotSend;
        return all;
    }();
    return f;
}

// A stored variant keeps its number, codes, unit, supplier and buying tax.
const MSTfields<DMSTprod>& HDMRmodelStore::updateFields() {
    static const MSTfields<DMSTprod> f = {
        &DMSTprod::FLGretire,   &DMSTprod::kataban,     &DMSTprod::Name,         &DMSTprod::yomikana,
        &DMSTprod::shortName,   &DMSTprod::Memo,        &DMSTprod::PcatU_CODE,   &DMSTprod::PcatU_CODE2,
        &DMSTprod::PcatU_CODE3, &DMSTprod::Sprice,      &DMSTprod::Uprice1,      &DMSTprod::Uprice2,
        &DMSTprod::UtaxRise,    &DMSTprod::X_searchStr, &DMSTprod::X_updateDate, &DMSTprod::RKTNflgNotSend};
    return f;
}

QUBRAresult HDMRmodelStore::save(const HDMRmodel& model, const QVector<HDMRvariant>& variants) {
    if (!savable(model)) return {};
    QUBRAtransaction unit(ProdMasterStore::writtenTables(), ProdMasterStore::readTables());
    if (!unit.started()) return unit.result();
    for (const HDMRvariant& v : variants) {
        QUBRAresult done;
        if (v.code < 0) {
            // The blank test applies to new rows only; a stored variant whose name was emptied is
            // still updated.
            if (QUBRAisBlank(v.name)) continue;  // an empty row is no variant
            done = ProdMasterStore::saveNew(product(model, v, true), v.stock, insertFields());
        } else {
            done = ProdMasterStore::saveEdit(product(model, v, false), updateFields());
        }
        // Returning before commit() drops the whole unit, including the variants already written
        // in this loop.
        if (done.failed()) return done;
    }
    return unit.commit();
}
