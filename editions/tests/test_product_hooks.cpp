// The product and layout hooks follow the editions installed: the HDMR edition's look-up,
// stop wording and editor captions come and go with it, the continuous form with any
// customer edition, and installing another set leaves nothing of the last.
#include <gtest/gtest.h>

#include "controls/EFprod.h"
#include "controls/PMpaperTypeUS.h"
#include "controls/ProdLookupQuery.h"
#include "editions/EditionHooks.h"
#include "masters/ProdGridQuery.h"
#include "masters/ProdModelStop.h"
#include "masters/WprodMasterEdit.h"

namespace {

TEST(ProductEditionHooks, FollowTheInstalledEditions) {
    EditionSet hdmr, sry;
    hdmr.hdmr = true;
    sry.sry = true;
    const struct {
        const char* name;
        EditionSet on;
    } cases[] = {{"none", EditionSet::none()},
                 {"HDMR", hdmr},
                 {"all", EditionSet::all()},
                 {"SRY", sry},
                 {"none again", EditionSet::none()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EditionScope scope(c.on);
        const bool stops = c.on.hdmr;
        EXPECT_EQ(bool(EFprod::searchHook()), stops);
        EXPECT_EQ(ProdLookupQuery::retiredMark(),
                  stops ? QStringLiteral("【停】") : QStringLiteral("【廃】"));
        EXPECT_EQ(ProdModelStop::byModel(), stops);
        EXPECT_EQ(ProdGridQuery::retiredWord(), stops ? QStringLiteral("停止") : QStringLiteral("廃番"));
        const int retired = ProdGridQuery::query(ProdGridQuery::Grid::Products).column(u"FLGretire");
        EXPECT_EQ(ProdGridQuery::query(ProdGridQuery::Grid::Products).columns().at(retired).heading,
                  stops ? QStringLiteral("取停") : QStringLiteral("廃番"));
        const WprodMasterEdit::Captions words = WprodMasterEdit::captions();
        EXPECT_EQ(words.category, stops ? QStringLiteral("ブランド") : QStringLiteral("商品分類"));
        EXPECT_EQ(words.memo, stops ? QStringLiteral("HP用説明") : QStringLiteral("備考"));
        EXPECT_EQ(PMpaperTypeUS::continuousFormOffered(), c.on.anyCustomer());
        EXPECT_EQ(PMpaperTypeUS().count(), c.on.anyCustomer() ? 13 : 11);
    }
}

}  // namespace
