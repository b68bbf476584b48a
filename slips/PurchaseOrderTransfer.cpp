/*
 * Resolves a comma-separated pick of line codes to copies of stored lines ready for a new slip.
 * The supplier is looked up first, then each code's line and that line's product; the first failed
 * lookup ends the loop and empties the result. A pick without usable codes gives neither lines nor
 * a problem.
 */
#include "slips/PurchaseOrderTransfer.h"

#include <limits>

#include "data/TableObjects.h"
#include "data/MSTcust.h"
#include "data/MSTmeisai.h"
#include "data/MSTprod.h"
#include "data/MSTunit.h"
#include "data/SlipCodes.h"
#include "lib/QUBRAtext.h"

PurchaseOrderTransfer::Result PurchaseOrderTransfer::take(int supplierU_CODE, const QString& picked) {
    Result r;
    if (!Tables().MSTcust->recordOf(supplierU_CODE)) {
        r.problem = QStringLiteral("顧客データが正しく設定されていないため，処理が継続できません。");
        return r;
    }
    const QStringList fields = picked.split(u',');
    for (int p = 1; p <= fields.size(); ++p) {
        const double code = QUBRAval(fields[p - 1]);
        // Codes are 32-bit keys; anything else names no line.
        if (code < 1 || code > std::numeric_limits<qint32>::max()) continue;
        const std::optional<DMSTmeisai> source = Tables().MSTmeisai->recordOf(qint32(code));
        if (!source) {
            r.problem =
                QStringLiteral("参照元明細データが正しく設定されていないため，処理が継続できません。");
            break;
        }
        const std::optional<DMSTprod> product = Tables().MSTprod->recordOf(source->prodU_CODE);
        if (!product) {
            r.problem = QStringLiteral("商品データが正しく設定されていないため，処理が継続できません。");
            break;
        }
        DMSTmeisai line = *source;
        // The copy must not carry the codes of the row it came from.
        line.U_CODE = 0;
        line.U_U_CODE = 0;
        line.X_Dcat = storedValue(SlipKind::Purchase);
        line.no = 99 + p;
        line.prodTaxU = line.prodTaxS = product->StaxRise;
        line.X_profit = 0;
        r.lines.append(line);
        const std::optional<DMSTunit> unit = Tables().MSTunit->recordOf(source->prodUnit);
        // A missing unit is no failure; the empty name keeps unitNames in step with lines.
        r.unitNames.append(unit ? unit->Name : QString());
    }
    if (!r.problem.isEmpty()) {
        r.lines.clear();
        r.unitNames.clear();
    }
    return r;
}
