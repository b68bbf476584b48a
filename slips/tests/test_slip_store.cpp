// The one store of every slip kind: numbering per kind and year from one reading of
// the clock, the header columns of the kind, lines with final numbers and the
// last-line flag, ledger marks by kind, and a stored slip never written over when
// someone else saved it since it was read.
#include <gtest/gtest.h>

#include <QThread>

#include "slips/SlipRules.h"
#include "slips/SlipStore.h"
#include "slips/tests/SlipTest.h"

namespace {

class SlipStoreTest : public SlipTest {
protected:
    void SetUp() override {
        SlipTest::SetUp();
        readyForSaves();
        cust = addCust(QStringLiteral("山田商店"));
        prodA = addProd(QStringLiteral("ねじ"));
        prodB = addProd(QStringLiteral("ボルト"));
    }

    SlipDocument document(SlipKind kind) const {
        SlipDocument doc;
        DMSThead& h = doc.head;
        h.Dcat = storedValue(kind);
        h.cust1U_CODE = cust;
        h.cust1Name = QStringLiteral("山田商店");
        h.date1 = QDateTime(QDate(2026, 11, 5), QTime(0, 0));
        h.date2 = QDateTime(QDate(2026, 11, 20), QTime(0, 0));
        h.date3 = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        h.kenmei = QStringLiteral("件名");
        h.DnoFree = QStringLiteral("F-1");
        h.taxRate = 0.10;
        h.taxRise = storedValue(PostingUnit::PerSlip);
        for (int i = 0; i < 2; ++i) {
            DMSTmeisai l;
            l.no = 2 - i;  // typed out of order: the store numbers by No
            l.prodU_CODE = i == 0 ? prodA : prodB;
            l.prodName = i == 0 ? QStringLiteral(" ねじ ") : QStringLiteral("ボルト");
            l.prodTanka = QUBRAcurrency::fromDouble(100.5);
            l.prodCount = QUBRAcurrency::fromDouble(3);
            l.prodPrice = QUBRAcurrency::fromDouble(302);
            l.prodGenka = QUBRAcurrency::fromDouble(60);
            l.prodTaxU = storedValue(TaxKind::Added);
            doc.lines << l;
        }
        SlipRules::applyTotals(doc);
        return doc;
    }

    int cust = 0, prodA = 0, prodB = 0;
};

TEST_P(SlipStoreTest, EveryKindIsNumberedWrittenAndMarkedAsItsKindAsks) {
    for (SlipKind kind : kAllSlipKinds) {
        SCOPED_TRACE(storedValue(kind));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLcust set X_updateDate=NULL")));
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("update TBLprod set X_updateDate=NULL")));
        const SlipStore::Result first = SlipStore::save(document(kind), {}, {});
        const SlipStore::Result second = SlipStore::save(document(kind), {}, {});
        ASSERT_TRUE(first.is(SlipStore::Outcome::Saved));
        ASSERT_TRUE(second.is(SlipStore::Outcome::Saved));
        // Numbered within the kind: every kind starts at 1 in the year of the clock.
        EXPECT_EQ(first.X_Dno, QStringLiteral("26-00001"));
        EXPECT_EQ(second.X_Dno, QStringLiteral("26-00002"));

        MSThead head;
        head.searchDataP(QString(), QStringLiteral("where U_CODE=?"), {first.slipU_CODE});
        ASSERT_EQ(head.recordCount, 1);
        const DMSThead& h = head.dat[0];
        EXPECT_EQ(h.Dcat, storedValue(kind));
        EXPECT_EQ(h.X_no, 1);
        EXPECT_EQ(h.DATEcreate, QDateTime(QDate(2026, 11, 10), QTime(9, 30, 0)));
        EXPECT_EQ(h.kenmei, QStringLiteral("件名"));
        // Only the kinds that keep a billing date, a tax and a free number write them.
        const bool taxed = kind == SlipKind::Sale || kind == SlipKind::Purchase;
        EXPECT_EQ(h.date2.date().year() > 1900, int(kind) >= 4);
        EXPECT_EQ(h.price2, taxed ? 60.0 : 0.0);
        EXPECT_EQ(h.price1, 604.0);
        EXPECT_EQ(h.DnoFree, kind == SlipKind::Sale ? QStringLiteral("F-1") : QString());
        EXPECT_FALSE(h.X_SearchStr.isEmpty());

        MSTmeisai lines;
        lines.searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by no"), {first.slipU_CODE});
        ASSERT_EQ(lines.recordCount, 2);
        EXPECT_EQ(lines.dat[0].prodU_CODE, prodB);
        EXPECT_EQ(lines.dat[0].no, 1.0);
        EXPECT_FALSE(lines.dat[0].FLGlastMeisai);
        EXPECT_EQ(lines.dat[1].prodName, QStringLiteral("ねじ"));
        EXPECT_TRUE(lines.dat[1].FLGlastMeisai);
        EXPECT_EQ(lines.dat[1].X_Dcat, storedValue(kind));
        EXPECT_EQ(lines.dat[1].X_Dno, QStringLiteral("26-00001"));
        EXPECT_EQ(lines.dat[1].custU_CODE, cust);
        EXPECT_EQ(lines.dat[1].prodTax, taxed ? 30.0 : 0.0);

        // Sales and purchases move stock and money, receipts and payments money only; the
        // earlier stages touch no ledger.
        const bool movesMoney = kind == SlipKind::Sale || kind == SlipKind::Purchase ||
                                kind == SlipKind::Receipt || kind == SlipKind::Payment;
        EXPECT_EQ(mark(QStringLiteral("TBLcust"), cust).isEmpty(), !movesMoney);
        EXPECT_EQ(mark(QStringLiteral("TBLprod"), prodA).isEmpty(), !taxed);
        if (taxed) {
            EXPECT_EQ(mark(QStringLiteral("TBLprod"), prodA), QStringLiteral("2026-11-05"));
        }
    }
    // The year of the clock starts the numbers again; the slip date plays no part.
    QUBRAsetClock(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1)));
    EXPECT_EQ(SlipStore::save(document(SlipKind::Sale), {}, {}).X_Dno, QStringLiteral("27-00001"));
}

// A receipt of two money lines: the category in prodU_CODE, the amount in prodTanka and
// prodPrice. It totals without tax or profit, saves and reads back as it was.
TEST_P(SlipStoreTest, AReceiptOfTwoMoneyLinesTotalsSavesAndReloads) {
    requireDone(app_->MSTcatMoney->checkTable(false));
    const auto category = [&](const QString& name) {
        DMSTcatMoney c;
        c.name = name;
        return insertedKey(app_->MSTcatMoney->insertRecord(c));
    };
    const int cash = category(QStringLiteral("現金")), bank = category(QStringLiteral("振込"));
    SlipDocument doc;
    DMSThead& h = doc.head;
    h.Dcat = storedValue(SlipKind::Receipt);
    h.cust1U_CODE = cust;
    h.cust1Name = QStringLiteral("山田商店");
    h.date1 = QDateTime(QDate(2026, 11, 5), QTime(0, 0));
    h.date2 = QDateTime(QDate(2026, 11, 20), QTime(0, 0));
    h.taxRate = 0.10;
    for (const auto& [category, name, amount] : {std::tuple{cash, QStringLiteral("現金"), 120000.0},
                                                 std::tuple{bank, QStringLiteral("振込"), -440.0}}) {
        DMSTmeisai l;
        l.no = doc.lines.size() + 1;
        l.prodU_CODE = category;
        l.prodName = name;
        l.prodTanka = l.prodPrice = QUBRAcurrency::fromDouble(amount);
        l.prodCount = QUBRAcurrency::fromDouble(1);
        l.prodMemo = QStringLiteral("O'Brien 'x \\ 𠮷");
        doc.lines << l;
    }
    const SlipRules::Totals totals = SlipRules::applyTotals(doc);
    EXPECT_EQ(totals.goods.toDouble(), 119560.0);
    EXPECT_EQ(h.price1, 119560.0);
    EXPECT_EQ(h.price2, 0.0);
    EXPECT_EQ(h.price3, 119560.0);
    const SlipStore::Result saved = SlipStore::save(doc, {}, {});
    ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));

    const std::optional<DMSThead> head = app_->MSThead->recordOf(saved.slipU_CODE);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->price1, 119560.0);
    EXPECT_EQ(head->price3, 119560.0);
    EXPECT_EQ(head->X_profit, 0.0);
    const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(saved.slipU_CODE);
    ASSERT_EQ(lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i].prodU_CODE, doc.lines[i].prodU_CODE);
        EXPECT_EQ(lines[i].prodName, doc.lines[i].prodName);
        EXPECT_EQ(lines[i].prodTanka, doc.lines[i].prodTanka);
        EXPECT_EQ(lines[i].prodPrice, doc.lines[i].prodPrice);
        EXPECT_EQ(lines[i].prodMemo, QStringLiteral("O'Brien 'x \\ 𠮷"));
        EXPECT_EQ(lines[i].prodTax, 0.0);
        EXPECT_EQ(lines[i].X_profit, 0.0);
    }
    EXPECT_EQ(mark(QStringLiteral("TBLcust"), cust), QStringLiteral("2026-11-05"));
    EXPECT_TRUE(mark(QStringLiteral("TBLprod"), cash).isEmpty()) << "a category is no product";
}

TEST_P(SlipStoreTest, ASlipSavedElsewhereSinceItWasReadIsNotWrittenOver) {
    const SlipStore::Result created = SlipStore::save(document(SlipKind::Sale), {}, {});
    ASSERT_TRUE(created.is(SlipStore::Outcome::Saved));
    SlipDocument mine = document(SlipKind::Sale);
    mine.head.U_CODE = created.slipU_CODE;
    for (int i = 0; i < mine.lines.size(); ++i) mine.lines[i].U_CODE = created.lineCodes[i];
    const QDateTime opened = created.DATEmodify;

    // Another program, on its own connection, adds a line within the same second.
    bool theirsSaved = false;
    QThread* other = QThread::create([&] {
        SlipDocument doc = mine;
        doc.lines << doc.lines.first();
        doc.lines.last().U_CODE = 0;
        doc.lines.last().no = 9;
        theirsSaved = SlipStore::save(doc, opened, {}).is(SlipStore::Outcome::Saved);
    });
    other->start();
    other->wait();
    delete other;
    ASSERT_TRUE(theirsSaved);
    ASSERT_EQ(lineCount(created.slipU_CODE), 3);

    // This window's save, from the stamp it read, is refused and changes nothing.
    mine.lines.removeLast();
    mine.head.kenmei = QStringLiteral("mine");
    EXPECT_TRUE(SlipStore::save(mine, opened, {}).is(SlipStore::Outcome::ChangedElsewhere));
    EXPECT_EQ(lineCount(created.slipU_CODE), 3);
    MSThead head;
    head.searchDataP(QStringLiteral("kenmei"), QStringLiteral("where U_CODE=?"), {created.slipU_CODE});
    EXPECT_EQ(head.dat[0].kenmei, QStringLiteral("件名"));

    // Saved as a new slip, the window's content lands whole under a new number.
    const SlipStore::Result copy = SlipStore::save(mine.asNew(), {}, {});
    ASSERT_TRUE(copy.is(SlipStore::Outcome::Saved));
    EXPECT_NE(copy.slipU_CODE, created.slipU_CODE);
    EXPECT_EQ(copy.X_Dno, QStringLiteral("26-00002"));
    EXPECT_EQ(lineCount(copy.slipU_CODE), 1);
    head.searchDataP(QStringLiteral("kenmei"), QStringLiteral("where U_CODE=?"), {copy.slipU_CODE});
    EXPECT_EQ(head.dat[0].kenmei, QStringLiteral("mine"));
}

TEST_P(SlipStoreTest, ItsOwnSavesAndPrintCountsKeepTheWindowCurrent) {
    SlipDocument doc = document(SlipKind::Sale);
    SlipStore::Result r = SlipStore::save(doc, {}, {});
    ASSERT_TRUE(r.is(SlipStore::Outcome::Saved));
    doc.head.U_CODE = r.slipU_CODE;
    QDateTime stamp = r.DATEmodify;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < doc.lines.size(); ++k) doc.lines[k].U_CODE = r.lineCodes[k];
        r = SlipStore::save(doc, stamp, {});
        ASSERT_TRUE(r.is(SlipStore::Outcome::Saved));
        EXPECT_GT(r.DATEmodify, stamp);
        stamp = r.DATEmodify;
        ASSERT_DONE(SlipStore::countPrintRun(doc.head.U_CODE, stamp));
    }
    // A count after someone else's save leaves the stamp behind, so the save is refused.
    QDateTime behind = stamp.addSecs(-1);
    ASSERT_DONE(SlipStore::countPrintRun(doc.head.U_CODE, behind));
    EXPECT_EQ(behind, stamp.addSecs(-1));
    EXPECT_TRUE(SlipStore::save(doc, behind, {}).is(SlipStore::Outcome::ChangedElsewhere));

    // A slip deleted meanwhile, or of another kind, is gone.
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLhead set Dcat=6 where U_CODE=?"),
                                        {doc.head.U_CODE}));
    EXPECT_TRUE(SlipStore::save(doc, {}, {}).is(SlipStore::Outcome::Gone));
}

TALVEX_BOTH_ENGINES(SlipStoreTest);

}  // namespace
