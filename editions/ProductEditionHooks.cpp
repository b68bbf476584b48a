#include "controls/EFprod.h"
#include "controls/PMpaperTypeUS.h"
#include "controls/ProdLookupQuery.h"
#include "editions/EditionHooks.h"
#include "editions/HDMRprodLookUp.h"
#include "masters/ProdModelStop.h"
#include "masters/WprodMasterEdit.h"

namespace {

// The HDMR edition stops products from sale by model number, looks them up by model
// and variant, and uses the editor's categories and memo for its web shop.
void installHDMR(bool on) {
    EFprod::setSearchHook(on ? EFprod::SearchHook(&HDMRprodLookUp::lookUp) : EFprod::SearchHook());
    ProdLookupQuery::setRetiredAsStopped(on);
    ProdModelStop::setByModel(on);
    WprodMasterEdit::Captions words;
    if (on) {
        words.category = QStringLiteral("ブランド");
        words.category2 = QStringLiteral("アピール");
        words.category3 = QStringLiteral("楽天ID");
        words.memo = QStringLiteral("HP用説明");
        words.modelNote = QStringLiteral("※サイズは入力しない");
    }
    WprodMasterEdit::setCaptions(words);
}

}  // namespace

void installProductEditionHooks(const EditionSet& on) {
    installHDMR(on.hdmr);
    // The pre-printed continuous form is every customer edition's.
    PMpaperTypeUS::setContinuousFormOffered(on.anyCustomer());
}
