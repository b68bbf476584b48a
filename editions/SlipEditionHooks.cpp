#include "data/MSTsryPrice.h"
#include "data/TableObjects.h"
#include "editions/EditionHooks.h"
#include "editions/SryDecision.h"
#include "editions/WsryPriceGet.h"
#include "slips/SlipPrintData.h"
#include "slips/SlipStore.h"
#include "slips/SlipSwitches.h"
#include "slips/SlipWindowBase.h"

namespace {

// The SRY edition's lines of estimates, orders and sales: a product with process prices
// gets its unit price from the price decision, which goes with the line until the slip is
// saved and then into the decision tables under the line's code; they print with it.
decltype(ProductLineEditor::Options::decidePrice) sryPriceDecision(SlipKind kind, QWidget* window) {
    if (kind != SlipKind::Estimate && kind != SlipKind::Order && kind != SlipKind::Sale) return nullptr;
    return [window](const DMSTprod& product,
                    ProductLineEditor::DecidingLine& line) -> std::optional<QUBRAcurrency> {
        MSTsryPrice& prices = *Tables().MSTsryPrice;
        prices.searchDataP(QStringLiteral("U_CODE"), QStringLiteral("where prodU_CODE=? limit 1"),
                           {product.U_CODE});
        if (prices.recordCount < 1) {
            // A line that had a decision loses it with the product it was made for.
            if (line.extra || line.lineU_CODE > 0) {
                auto none = std::make_shared<SryDecision>();
                none->none = true;
                line.extra = none;
            }
            return std::nullopt;
        }
        std::shared_ptr<const SryDecision> pending = std::dynamic_pointer_cast<const SryDecision>(line.extra);
        if (!pending && line.lineU_CODE > 0) pending = SryDecision::stored(line.lineU_CODE);
        WsryPriceGet decide(window);
        decide.setWindowModality(Qt::WindowModal);
        const std::optional<QUBRAcurrency> price = decide.start(product.U_CODE, line.lineU_CODE, pending);
        // A product gone meanwhile decides nothing: the line keeps its price.
        if (!price) return std::nullopt;
        line.extra = decide.decision();
        return price;
    };
}

void installSrySlipHooks(bool on) {
    SlipPrintData::setProcessRowsOn(on);
    SlipWindowBase::setPriceDecisionHook(on ? SlipWindowBase::PriceDecisionHook(sryPriceDecision) : nullptr);
    SlipStore::setLineExtrasStep(
        on ? SlipStore::LineExtrasStep{SryDecision::tables(), SryDecision::writeLines}
           : SlipStore::LineExtrasStep{});
}

}  // namespace

void installSlipEditionHooks(const EditionSet& on) {
    installSrySlipHooks(on.sry);
    SlipSwitches& s = slipSwitches();
    s.salesListCreation = on.salesListCreation;
    s.receiptPieceUnits = on.receiptPieceUnits;
    s.threePartTotalBox = on.threePartTotalBox;
}
