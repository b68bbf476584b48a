// Taking lines of a stored slip of one kind into the document of another: checked
// first, all or nothing, mapped as the pair of kinds declares, and exact through the
// target's save.
#include <gtest/gtest.h>

#include <QThread>

#include "data/SlipKindTraits.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"
#include "slips/SlipTransfer.h"
#include "slips/tests/SlipTest.h"

namespace {

const QString kHostile = QStringLiteral("O'Brien 'x \\ 𠮷");

struct Pair {
    SlipKind from, to;
};
constexpr Pair kPairs[] = {{SlipKind::Order, SlipKind::Sale},
                           {SlipKind::Order, SlipKind::PurchaseOrder},
                           {SlipKind::Estimate, SlipKind::Order},
                           {SlipKind::PurchaseOrder, SlipKind::Purchase}};

class SlipTransferTest : public SlipTest {
protected:
    void SetUp() override {
        SlipTest::SetUp();
        readyForSaves();
        partner = addCust(QStringLiteral("西商会"));
        DMSTprod p;
        p.Name = kHostile;
        p.UtaxRise = storedValue(TaxKind::Exempt);
        p.StaxRise = storedValue(TaxKind::Included);
        product = insertedKey(app_->MSTprod->insertRecord(p));
    }

    // A stored slip of `kind` with a plain line and a line of hostile text; its codes.
    QList<int> sourceLines(SlipKind kind) {
        const int slip = addSlip({storedValue(kind)});
        Line plain{slip, storedValue(kind), 1, partner, 0, product, QStringLiteral("棚")};
        plain.tanka = 1500.5;
        plain.genka = 1000.25;
        plain.count = 3;
        plain.price = 4502;
        Line hostile = plain;
        hostile.no = 2;
        hostile.name = kHostile;
        hostile.memo = kHostile;
        hostile.kataban = kHostile;
        return {addLine(plain), addLine(hostile)};
    }

    static QString picked(const QList<int>& codes) {
        QStringList fields;
        for (int c : codes) fields << QString::number(c);
        return fields.join(u',');
    }

    int partner = 0, product = 0;
};

// Every declared pair maps the source lines as it says: the link, the price (at cost
// into a purchase order), the tax kind of the target's side, the numbering; hostile
// text arrives and is saved exactly.
TEST_P(SlipTransferTest, EveryPairMapsItsLinesAndKeepsTheirTextExactThroughTheSave) {
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(storedValue(pair.to));
        const std::optional<SlipTransfer::Mapping> m = SlipTransfer::mapping(pair.from, pair.to);
        ASSERT_TRUE(m);
        const QList<int> codes = sourceLines(pair.from);
        const SlipTransfer::Result r = SlipTransfer::take(pair.from, pair.to, partner, picked(codes), 7.5);
        ASSERT_DONE(r.checked);
        ASSERT_EQ(r.lines.size(), 2);
        const DMSTmeisai& l = r.lines[1];
        const std::optional<DMSTmeisai> source = app_->MSTmeisai->recordOf(codes[1]);
        ASSERT_TRUE(source);
        EXPECT_EQ(l.U_CODE, 0);
        EXPECT_EQ(l.X_Dcat, storedValue(pair.to));
        EXPECT_EQ(l.preStageU_CODE, m->wholeLine ? source->preStageU_CODE : source->U_U_CODE);
        EXPECT_EQ(l.prodTanka, m->atCost ? 1000.25 : 1500.5);
        EXPECT_EQ(l.prodPrice, m->atCost ? 3000.75 : 4502.0);
        const bool buying = SlipKindTraits::of(pair.to).side == SlipPartnerSide::Supplier;
        EXPECT_EQ(l.prodTaxU, storedValue(buying ? TaxKind::Included : TaxKind::Exempt));
        EXPECT_EQ(r.lines[0].no, m->numberedByPick ? 100 : 8);
        EXPECT_EQ(l.no, m->numberedByPick ? 101 : 9);

        SlipDocument doc;
        doc.head.Dcat = storedValue(pair.to);
        doc.head.cust1U_CODE = partner;
        doc.head.date1 = QDateTime(QDate(2026, 11, 5), QTime(0, 0));
        doc.lines = r.lines;
        SlipRules::applyTotals(doc);
        const SlipStore::Result saved = SlipStore::save(doc, {}, {});
        ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));
        const std::optional<DMSTmeisai> stored = app_->MSTmeisai->recordOf(saved.lineCodes[1]);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->prodName, kHostile);
        EXPECT_EQ(stored->prodMemo, kHostile);
        EXPECT_EQ(stored->prodKataban, kHostile);
        EXPECT_EQ(stored->preStageU_CODE, l.preStageU_CODE);
        EXPECT_EQ(app_->MSTmeisai->recordOf(codes[1])->prodName, kHostile) << "the source line stays";
    }
    EXPECT_FALSE(SlipTransfer::mapping(SlipKind::Sale, SlipKind::Order));
}

// A picked line deleted by another connection meanwhile, a product gone, a line of
// another kind or no partner: nothing is taken and the user is told why.
TEST_P(SlipTransferTest, AnyFailedCheckTakesNothingAndSaysWhy) {
    for (const Pair& pair : {kPairs[0], kPairs[3]}) {
        SCOPED_TRACE(storedValue(pair.to));
        const QList<int> codes = sourceLines(pair.from);
        QThread* other = QThread::create([&] {
            EXPECT_TRUE(
                QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLmeisai where U_CODE=?"), {codes[1]})
                    .ok());
        });
        other->start();
        other->wait();
        delete other;
        const SlipTransfer::Result r = SlipTransfer::take(pair.from, pair.to, partner, picked(codes), 0);
        EXPECT_TRUE(r.lines.isEmpty());
        EXPECT_TRUE(r.unitNames.isEmpty());
        EXPECT_TRUE(r.checked.message().contains(QStringLiteral("参照元明細データ")))
            << r.checked.message().toStdString();
    }

    const QList<int> codes = sourceLines(SlipKind::Order);
    const auto problem = [&](int partnerCode, SlipKind from) {
        return SlipTransfer::take(from, SlipKind::Sale, partnerCode, picked(codes), 0).checked.message();
    };
    EXPECT_TRUE(problem(0, SlipKind::Order).contains(QStringLiteral("顧客データ")));
    EXPECT_TRUE(problem(partner, SlipKind::Estimate).contains(QStringLiteral("顧客データ")))
        << "no declared pair";
    const int other = addLine({addSlip({storedValue(SlipKind::Sale)}), storedValue(SlipKind::Sale), 1,
                               partner, 0, product, QStringLiteral("売上行")});
    EXPECT_TRUE(SlipTransfer::take(SlipKind::Order, SlipKind::Sale, partner, picked({codes[0], other}), 0)
                    .checked.message()
                    .contains(QStringLiteral("参照元明細データ")));
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprod where U_CODE=?"), {product}));
    EXPECT_TRUE(problem(partner, SlipKind::Order).contains(QStringLiteral("商品データ")));
}

TALVEX_BOTH_ENGINES(SlipTransferTest);

}  // namespace
