#include "slips/SlipTransfer.h"

#include <limits>

#include "data/MSTcust.h"
#include "data/MSTmeisai.h"
#include "data/MSTprod.h"
#include "data/MSTunit.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAround.h"
#include "lib/QUBRAtext.h"

namespace {

using K = SlipKind;

// from, to, whole line, at cost, numbered by pick, keeps the tax kinds, any partner. The
// earlier stages carry their lines whole (tax kinds and the link to the stage before
// included); a purchase order takes them whatever its supplier, priced at cost with the
// amount cost × quantity unrounded.
constexpr SlipTransfer::Mapping kMappings[] = {
    {K::Order, K::Sale, false, false, false},
    {K::Order, K::PurchaseOrder, true, true, true, true, true},
    {K::Estimate, K::Order, true, false, true, true},
    {K::PurchaseOrder, K::Purchase, true, false, true},
};

}  // namespace

std::optional<SlipTransfer::Mapping> SlipTransfer::mapping(SlipKind from, SlipKind to) {
    for (const Mapping& m : kMappings)
        if (m.from == from && m.to == to) return m;
    return std::nullopt;
}

SlipTransfer::Result SlipTransfer::take(SlipKind from, SlipKind to, int partnerU_CODE, const QString& picked,
                                        double highestNo) {
    Result r;
    const std::optional<Mapping> m = mapping(from, to);
    MSTcust cust;
    if (!m || (!m->anyPartner && !cust.recordOf(partnerU_CODE))) {
        r.checked =
            QUBRArefusal(QStringLiteral("顧客データが正しく設定されていないため，処理が継続できません。"));
        return r;
    }
    const SlipKindTraits& target = SlipKindTraits::of(to);
    MSTmeisai meisai;
    MSTprod prod;
    MSTunit unit;
    double next = QUBRAnumFloor(highestNo) + 1;
    const QStringList fields = picked.split(u',');
    for (int p = 1; p <= fields.size(); ++p) {
        const double code = QUBRAval(fields[p - 1]);
        // Codes are 32-bit keys; anything else names no line.
        if (code < 1 || code > std::numeric_limits<qint32>::max()) continue;
        const std::optional<DMSTmeisai> source = meisai.recordOf(qint32(code));
        // A line of another kind is no line of the source slips either.
        if (!source || source->X_Dcat != storedValue(from)) {
            r.checked = QUBRArefusal(
                QStringLiteral("参照元明細データが正しく設定されていないため，処理が継続できません。"));
            break;
        }
        const std::optional<DMSTprod> product = prod.recordOf(source->prodU_CODE);
        if (!product) {
            r.checked = QUBRArefusal(
                QStringLiteral("商品データが正しく設定されていないため，処理が継続できません。"));
            break;
        }
        const std::optional<DMSTunit> u = unit.recordOf(source->prodUnit);
        DMSTmeisai line;
        if (m->wholeLine) {
            line = *source;
            line.U_CODE = 0;
            line.U_U_CODE = 0;
        } else {
            line.preStageU_CODE = source->U_U_CODE;
            line.prodKataban = source->prodKataban;
            line.prodName = source->prodName;
            line.prodU_CODE = source->prodU_CODE;
            line.prodTanka = source->prodTanka;
            line.prodCount = source->prodCount;
            line.prodGenka = source->prodGenka;
            line.prodPrice = source->prodPrice;
            line.prodMemo = source->prodMemo;
            line.prodUnit = u ? u->U_CODE : 0;
        }
        if (m->atCost) {
            line.prodTanka = source->prodGenka;
            line.prodPrice = source->prodGenka * source->prodCount;
        }
        line.X_Dcat = storedValue(to);
        line.no = m->numberedByPick ? 99 + p : next++;
        if (!m->keepsTaxKind) {
            line.prodTaxU = target.side == SlipPartnerSide::Supplier ? product->StaxRise : product->UtaxRise;
            if (target.keepsPurchaseTaxKind) line.prodTaxS = line.prodTaxU;
        }
        if (!target.keepsProfit) line.X_profit = {};
        r.lines.append(line);
        r.unitNames.append(u ? u->Name : QString());
    }
    if (r.checked.failed()) {
        r.lines.clear();
        r.unitNames.clear();
    }
    return r;
}
