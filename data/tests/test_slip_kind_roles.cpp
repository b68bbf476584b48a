// The roles each slip kind plays: which way its lines move stock, which figure of which
// side's accounts ledger it feeds, the captions of its totals and the search key of its
// lines; and the conditions on stored kinds built from them, run on both engines.
#include <gtest/gtest.h>

#include "data/DMSTmeisai.h"
#include "data/MSThead.h"
#include "data/SlipKindTraits.h"
#include "data/tests/DataTest.h"

namespace {

using St = SlipStock;
using L = SlipLedgerFigure;
using S = SlipPartnerSide;

struct Roles {
    SlipKind kind;
    St stock;
    S side;
    L ledger;
    const char* goodsCaption;  // nullptr: a kind of money lines shows no goods total
    const char* listCaption;
    const char* lineKey;  // of a line with model "ab-1", name "ｔｅｓｔ " and memo " 至急 x"
};

const Roles kRoles[] = {
    {SlipKind::Estimate, St::None, S::Customer, L::None, "【商品金額】", "【見積残】", "/AB1/TEST/"},
    {SlipKind::Order, St::None, S::Customer, L::None, "【商品金額】", "【受注残】", "/AB1/TEST/"},
    {SlipKind::PurchaseOrder, St::None, S::Supplier, L::None, "【発注金額】", "【発注】", "/AB1/TEST/"},
    {SlipKind::Sale, St::Out, S::Customer, L::Goods, "【商品金額】", "【売上】", "/AB1/TEST/至急X/"},
    {SlipKind::Receipt, St::None, S::Customer, L::Money, nullptr, "【入金額】", ""},
    {SlipKind::Purchase, St::In, S::Supplier, L::Goods, "【商品金額】", "【仕入】", "/AB1/TEST/"},
    {SlipKind::Payment, St::None, S::Supplier, L::Money, nullptr, "【支払額】", ""},
};

TEST(SlipKindRoles, EveryKindPlaysItsRoles) {
    DMSTmeisai line;
    line.prodKataban = QStringLiteral("ab-1");
    line.prodName = QStringLiteral("ｔｅｓｔ ");
    line.prodMemo = QStringLiteral(" 至急 x");
    for (const Roles& r : kRoles) {
        SCOPED_TRACE(storedValue(r.kind));
        const SlipKindTraits& t = SlipKindTraits::of(r.kind);
        EXPECT_EQ(t.stock, r.stock);
        EXPECT_EQ(t.side, r.side);
        EXPECT_EQ(t.ledger, r.ledger);
        // The marks a save lowers follow the roles.
        EXPECT_EQ(t.marksProducts, r.stock != St::None);
        EXPECT_EQ(t.marksPartner, r.ledger != L::None);
        if (r.goodsCaption) {
            EXPECT_STREQ(t.goodsCaption, r.goodsCaption);
        }
        EXPECT_EQ(t.lineEditor == SlipLineEditorKind::Money, r.goodsCaption == nullptr);
        EXPECT_STREQ(t.listCaption, r.listCaption);
        EXPECT_TRUE(t.listSlot != nullptr);
        EXPECT_EQ(t.lineSearchText(line), QString::fromUtf8(r.lineKey));
    }
    // A line's key as the line's correction (and so the data repair) makes it.
    line.makeCorrectData();
    EXPECT_EQ(SlipKindTraits::of(SlipKind::Purchase).lineSearchText(line), line.X_searchStr);
}

class SlipKindConditions : public DataTest {
protected:
    // The kinds of one header of each kind that the condition keeps, in stored order.
    static QList<qint32> kept(const QString& condition) {
        QList<qint32> out;
        QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select Dcat from TBLhead where ") +
                                                  condition + QStringLiteral(" order by Dcat"));
        EXPECT_TRUE(rs.ok()) << condition.toStdString();
        for (; !rs.EOF_(); rs.MoveNext()) out << qint32(rs.IdxField(1).IntegerValue());
        return out;
    }
};

TEST_P(SlipKindConditions, StockAndLedgerConditionsKeepTheKindsOfTheRole) {
    MSThead heads;
    heads.checkTable();
    for (SlipKind k : kAllSlipKinds)
        exec(QStringLiteral("insert into TBLhead (Dcat) values (%1)").arg(storedValue(k)));
    EXPECT_EQ(kept(SlipKindTraits::sqlStock(u"Dcat", St::In)), QList<qint32>{6});
    EXPECT_EQ(kept(SlipKindTraits::sqlStock(u"Dcat", St::Out)), QList<qint32>{4});
    EXPECT_EQ(kept(SlipKindTraits::sqlStock(u"Dcat", St::None)), (QList<qint32>{1, 2, 3, 5, 7}));
    EXPECT_EQ(kept(SlipKindTraits::sqlLedger(u"Dcat")), (QList<qint32>{4, 5, 6, 7}));
    EXPECT_EQ(kept(SlipKindTraits::sqlLedger(u"Dcat", S::Customer)), (QList<qint32>{4, 5}));
    EXPECT_EQ(kept(SlipKindTraits::sqlLedger(u"Dcat", S::Supplier)), (QList<qint32>{6, 7}));
    EXPECT_EQ(kept(SlipKindTraits::sqlLedger(u"Dcat", S::Customer, L::Money)), QList<qint32>{5});
    EXPECT_EQ(kept(SlipKindTraits::sqlLedger(u"Dcat", S::Customer, L::Goods)), QList<qint32>{4});
    EXPECT_EQ(kept(SlipKindTraits::sqlLedger(u"Dcat", S::Supplier, L::Money)), QList<qint32>{7});
    EXPECT_EQ(kept(SlipKindTraits::sqlLedger(u"Dcat", S::Supplier, L::Goods)), QList<qint32>{6});
}

TALVEX_BOTH_ENGINES(SlipKindConditions);

}  // namespace
