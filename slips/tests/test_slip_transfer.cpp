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

    // The taken lines saved as a new slip of kind `to` of the partner.
    SlipStore::Result saveAs(SlipKind to, const QVector<DMSTmeisai>& lines) {
        SlipDocument doc;
        doc.head.Dcat = storedValue(to);
        doc.head.cust1U_CODE = partner;
        doc.head.date1 = QDateTime(QDate(2026, 11, 5), QTime(0, 0));
        doc.lines = lines;
        SlipRules::applyTotals(doc);
        return SlipStore::save(doc, {}, {});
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
        EXPECT_EQ(l.prodTaxU, m->keepsTaxKind ? source->prodTaxU
                                              : storedValue(buying ? TaxKind::Included : TaxKind::Exempt));
        EXPECT_EQ(r.lines[0].no, m->numberedByPick ? 100 : 8);
        EXPECT_EQ(l.no, m->numberedByPick ? 101 : 9);

        const SlipStore::Result saved = saveAs(pair.to, r.lines);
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

// Order lines into a purchase order: taken whatever the supplier, numbered 99 + their place
// in the pick (a field naming no line uses its place up), priced at cost with the amount
// cost × quantity unrounded, everything else kept, the link and the tax kinds included;
// exact through the save, and the order's lines untouched. An estimate's lines go into an
// order whole in the same way, at their own prices.
TEST_P(SlipTransferTest, EarlierStagesCarryTheirLinesWhole) {
    const int order = addSlip({storedValue(SlipKind::Order)});
    const auto orderLine = [&](int no, double genka, double count, const QString& memo) {
        Line l{order, storedValue(SlipKind::Order), no, partner, 0, product, QStringLiteral("棚")};
        l.tanka = 999;
        l.genka = genka;
        l.count = count;
        l.price = 2997;
        l.memo = memo;
        const int code = addLine(l);
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLmeisai set prodTaxU=2,prodTaxS=3,PreStageU_CODE=41 where U_CODE=?"),
            {code}));
        return code;
    };
    const int first = orderLine(1, 120.5, 3, kHostile), second = orderLine(2, 1234.5678, 3, QString());
    const QString sourceBefore = QStringLiteral(
        "select U_CODE,U_U_CODE,no,prodTanka,prodGenka,prodCount,prodPrice,prodMemo,DATEmodify from "
        "TBLmeisai "
        "order by U_CODE");
    const QUBRArecordSet before = QUBRA_SYS_DBsqlSelect(sourceBefore);

    const SlipTransfer::Result r =
        SlipTransfer::take(SlipKind::Order, SlipKind::PurchaseOrder, 0, picked({first, 0, second}), 7);
    ASSERT_DONE(r.checked);
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_EQ(r.lines[0].no, 100.0);
    EXPECT_EQ(r.lines[1].no, 102.0);
    EXPECT_EQ(r.lines[0].prodTanka, 120.5);
    EXPECT_EQ(r.lines[0].prodPrice, 361.5);
    EXPECT_EQ(r.lines[1].prodTanka, 1234.5678);
    EXPECT_EQ(r.lines[1].prodPrice, 3703.7034);
    for (const DMSTmeisai& l : r.lines) {
        EXPECT_EQ(l.prodTaxU, 2);
        EXPECT_EQ(l.prodTaxS, 3);
        EXPECT_EQ(l.preStageU_CODE, 41);
        EXPECT_EQ(l.X_Dcat, storedValue(SlipKind::PurchaseOrder));
    }

    const SlipStore::Result saved = saveAs(SlipKind::PurchaseOrder, r.lines);
    ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));
    const QVector<DMSTmeisai> stored = app_->MSTmeisai->LIBlinesOf(saved.slipU_CODE);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].prodMemo, kHostile);
    EXPECT_EQ(stored[1].prodTanka, 1234.5678);
    EXPECT_EQ(stored[1].prodGenka, 1234.5678);
    EXPECT_EQ(stored[1].prodPrice, 3703.7034);
    EXPECT_EQ(stored[1].preStageU_CODE, 41);
    const QUBRArecordSet after = QUBRA_SYS_DBsqlSelect(sourceBefore);
    for (int i = 0; i < before.RecordCount(); ++i)
        EXPECT_EQ(after.row(i), before.row(i)) << "the order's lines stay";

    // Estimate into order: its own price, the link and tax kinds kept, a customer needed.
    const int estimate = addSlip({storedValue(SlipKind::Estimate)});
    Line e{estimate, storedValue(SlipKind::Estimate), 1, partner, 0, product, QStringLiteral("机")};
    e.tanka = 1234.5678;
    e.count = 2;
    e.price = 2469.1356;
    const int line = addLine(e);
    const SlipTransfer::Result o =
        SlipTransfer::take(SlipKind::Estimate, SlipKind::Order, partner, picked({line}), 3);
    ASSERT_DONE(o.checked);
    ASSERT_EQ(o.lines.size(), 1);
    EXPECT_EQ(o.lines[0].no, 100.0);
    EXPECT_EQ(o.lines[0].prodTanka, 1234.5678);
    EXPECT_EQ(o.lines[0].prodPrice, 2469.1356);
    EXPECT_EQ(o.lines[0].prodTaxU, 0) << "the line's own tax kind, not the product's";
    EXPECT_TRUE(
        SlipTransfer::take(SlipKind::Estimate, SlipKind::Order, 0, picked({line}), 3).checked.failed());
}

// What the estimate, order and purchase order do with stored lines, against the sales
// and purchase slips: earlier lines on a search only, copied as stored (the estimate
// keeping a supplier gone from the master), duplicates keeping their link, a delete
// keeping the entry under correction.
TEST(SlipLinePolicies, EarlierStagesReuseStoredLinesAsStored) {
    struct Row {
        SlipKind kind;
        bool staged, keepsGoneSupplier;
    };
    for (const Row& row : {Row{SlipKind::Estimate, true, true}, Row{SlipKind::Order, true, false},
                           Row{SlipKind::PurchaseOrder, true, false}, Row{SlipKind::Sale, false, false},
                           Row{SlipKind::Purchase, false, false}}) {
        SCOPED_TRACE(storedValue(row.kind));
        const SlipLineReuse& r = SlipKindTraits::of(row.kind).reuse;
        EXPECT_EQ(r.historyOnSearch, row.staged);
        EXPECT_EQ(r.copiesStoredLine, row.staged);
        EXPECT_EQ(r.duplicateKeepsPreStage, row.staged);
        EXPECT_EQ(r.deleteKeepsEntry, row.staged);
        EXPECT_EQ(r.copyKeepsGoneSupplier, row.keepsGoneSupplier);
    }
}

TALVEX_BOTH_ENGINES(SlipTransferTest);

}  // namespace
