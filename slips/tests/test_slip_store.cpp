// The one store of every slip kind: numbering per kind and year from one reading of
// the clock, the header columns of the kind, lines with final numbers and the
// last-line flag, ledger marks by kind, and a stored slip never written over when
// someone else saved it since it was read.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <functional>
#include <vector>

#include <QWidget>

#include "slips/LBheadDENPYO.h"
#include "slips/SlipRules.h"
#include "slips/SlipStore.h"
#include "slips/tests/SlipSwitchScope.h"
#include "slips/tests/SlipTest.h"
#include "testsupport/AtOnce.h"
#include "testsupport/ZoneScopes.h"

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

// A workstation whose clock reads a year ahead, on 31 December: a slip saved there is numbered
// in the year of the stamps' clock (the server's; the machine's on the local file) and
// stamped with that clock's time, so every workstation numbers one series and the stamps
// compare with those the other workstations write.
TEST_P(SlipStoreTest, ASlipIsNumberedAndStampedByTheStampsClockWhateverTheWorkstationsClock) {
    QUBRAsetClock(QDateTime());
    const auto stampsNow = [this] {
        if (!server()) return QDateTime::currentDateTime();
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelect(QStringLiteral("select date_format(now(),'%Y-%m-%d %H:%i:%s')"));
        return QDateTime::fromString(rs.IdxField(1).StringValue(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    const QDateTime before = stampsNow();
    ASSERT_TRUE(before.isValid());
    QUBRAsetClockOffset(QDateTime::currentDateTime().secsTo(
        QDateTime(QDate(before.date().year() + 1, 12, 31), QTime(23, 59, 0))));
    ASSERT_EQ(QUBRAtoday().year(), before.date().year() + 1);
    const SlipStore::Result saved = SlipStore::save(document(SlipKind::Sale), {}, {});
    ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));
    const QDateTime after = stampsNow();
    EXPECT_EQ(saved.X_Dno,
              QStringLiteral("%1-00001").arg(before.date().year() % 100, 2, 10, QLatin1Char('0')));
    const std::optional<DMSThead> head = app_->MSThead->recordOf(saved.slipU_CODE);
    ASSERT_TRUE(head);
    for (const QDateTime& stamp : {head->DATEcreate, head->DATEmodify}) {
        EXPECT_GE(stamp, before.addSecs(-1)) << stamp.toString(Qt::ISODate).toStdString();
        EXPECT_LE(stamp, after.addSecs(1)) << stamp.toString(Qt::ISODate).toStdString();
    }
    QUBRAsetClock(QDateTime());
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

// A sale and the receipt that pays it, as the register saves them.
QVector<SlipStore::UnitSlip> saleWithReceipt(SlipDocument sale, const SlipDocument& receipt) {
    sale.head.FLGuniqueIP = true;
    return {{sale, {}, {}}, {receipt, {}, {}, 0}};
}

// Saved as one unit: stamped by one reading of the clock, each numbered in its kind, the
// receipt linked to the sale's new key. A link to no earlier slip, or from a kind that
// keeps none, is refused and writes nothing.
TEST_P(SlipStoreTest, ASaleAndItsReceiptAreSavedAsOneUnit) {
    const SlipStore::UnitResult unit =
        SlipStore::saveAll(saleWithReceipt(document(SlipKind::Sale), document(SlipKind::Receipt)));
    ASSERT_TRUE(unit.is(SlipStore::Outcome::Saved));
    ASSERT_EQ(unit.slips.size(), 2);
    const std::optional<DMSThead> sale = app_->MSThead->recordOf(unit.slips[0].slipU_CODE);
    const std::optional<DMSThead> receipt = app_->MSThead->recordOf(unit.slips[1].slipU_CODE);
    ASSERT_TRUE(sale && receipt);
    EXPECT_EQ(sale->X_Dno, QStringLiteral("26-00001"));
    EXPECT_EQ(receipt->X_Dno, QStringLiteral("26-00001"));
    EXPECT_TRUE(sale->FLGuniqueIP);
    EXPECT_EQ(receipt->uniqueIPu_code, sale->U_CODE);
    EXPECT_EQ(sale->DATEcreate, QDateTime(QDate(2026, 11, 10), QTime(9, 30, 0)));
    EXPECT_EQ(receipt->DATEmodify, sale->DATEmodify);
    EXPECT_EQ(unit.slips[1].DATEmodify, unit.slips[0].DATEmodify);
    EXPECT_EQ(lineCount(sale->U_CODE), 2);
    EXPECT_EQ(lineCount(receipt->U_CODE), 2);

    const int slips = QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLhead")).RecordCount();
    QVector<SlipStore::UnitSlip> noEarlier = {{document(SlipKind::Receipt), {}, {}, 0}};
    QVector<SlipStore::UnitSlip> saleKeepsNoLink = {{document(SlipKind::Sale), {}, {}},
                                                    {document(SlipKind::Sale), {}, {}, 0}};
    for (const QVector<SlipStore::UnitSlip>& refused : {noEarlier, saleKeepsNoLink}) {
        const SlipStore::UnitResult r = SlipStore::saveAll(refused);
        EXPECT_FAILED(r);
        EXPECT_EQ(r.slip, int(refused.size()) - 1);
    }
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLhead")).RecordCount(), slips);
}

// A receipt line the database refuses takes the sale back with it: nothing of either is
// kept, no number is used up, no ledger mark moves, and the user is told once.
TEST_P(SlipStoreTest, ARefusedReceiptLineTakesTheSaleBackAndIsToldOnce) {
    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLmeisai"),
                 QStringLiteral("NEW.X_Dcat=%1").arg(storedValue(SlipKind::Receipt)));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("エラーのため，ただいまの DB 操作は実行されませんでした。"), 1);
        const SlipStore::UnitResult unit =
            SlipStore::saveAll(saleWithReceipt(document(SlipKind::Sale), document(SlipKind::Receipt)));
        EXPECT_FAILED(unit);
        EXPECT_TRUE(unit.reported());
        EXPECT_EQ(unit.slip, 1);
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLhead")).RecordCount(), 0);
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLmeisai")).RecordCount(), 0);
    EXPECT_TRUE(mark(QStringLiteral("TBLcust"), cust).isEmpty());
    EXPECT_TRUE(mark(QStringLiteral("TBLprod"), prodA).isEmpty());
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("drop trigger refuse")));
    EXPECT_EQ(SlipStore::save(document(SlipKind::Sale), {}, {}).X_Dno, QStringLiteral("26-00001"));
}

// The largest figures a slip holds are stored and read back exactly; a slip with a figure
// past them is refused whole before anything is written, however its caller came by it,
// and so is the unit it belongs to.
TEST_P(SlipStoreTest, StoresTheLargestFiguresExactlyAndNothingPastThem) {
    const auto n = [](const char* text) { return QUBRAcurrency::fromText(QString::fromLatin1(text)); };
    SlipDocument doc = document(SlipKind::Sale);
    doc.lines[0].prodTanka = doc.lines[0].prodGenka = n("9999999999999.99");
    doc.lines[0].prodCount = n("10");
    doc.lines[0].prodPrice = n("50000000000000");
    doc.lines[1].prodTanka = doc.lines[1].prodPrice = n("49999999999999");
    doc.lines[1].prodCount = n("1");
    for (int i = 0; i < 2; ++i) {
        doc.lines[i].no = i + 1;
        doc.lines[i].prodTaxU = storedValue(TaxKind::Exempt);
    }
    SlipRules::applyTotals(doc);
    ASSERT_EQ(doc.head.price3, n("99999999999999"));

    const auto slipCount = [] {
        return QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLhead")).RecordCount() +
               QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLmeisai")).RecordCount();
    };
    const struct {
        const char* what;
        std::function<void(SlipDocument&)> change;
    } refused[] = {
        {"a total one yen past",
         [&](SlipDocument& d) { d.lines[1].prodPrice = d.lines[1].prodPrice + n("1"); }},
        {"a unit price of fifteen whole digits",
         [&](SlipDocument& d) { d.lines[0].prodTanka = n("100000000000000"); }},
        {"a unit price the double column would not give back",
         [&](SlipDocument& d) { d.lines[1].prodTanka = n("99999999999999.25"); }},
        {"a quantity past", [&](SlipDocument& d) { d.lines[1].prodCount = n("-100000000000000"); }},
        {"an amount the currency clamped",
         [&](SlipDocument& d) { d.lines[1].prodPrice = n("99999999999999999999999"); }},
    };
    for (const auto& r : refused) {
        SlipDocument past = doc;
        r.change(past);
        SlipRules::applyTotals(past);
        const SlipStore::Result saved = SlipStore::save(past, {}, {});
        EXPECT_FAILED(saved) << r.what;
        EXPECT_TRUE(saved.message().contains(QStringLiteral("整数 14 桁"))) << r.what;
        const SlipStore::UnitResult unit =
            SlipStore::saveAll(saleWithReceipt(past, document(SlipKind::Receipt)));
        EXPECT_FAILED(unit) << r.what;
        EXPECT_EQ(unit.slip, 0) << r.what;
        EXPECT_EQ(slipCount(), 0) << r.what;
    }

    const SlipStore::Result saved = SlipStore::save(doc, {}, {});
    ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));
    const std::optional<DMSThead> head = app_->MSThead->recordOf(saved.slipU_CODE);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->price1, n("99999999999999"));
    EXPECT_EQ(head->price3, n("99999999999999"));
    const QVector<DMSTmeisai> lines = app_->MSTmeisai->LIBlinesOf(saved.slipU_CODE);
    ASSERT_EQ(lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i].prodTanka, doc.lines[i].prodTanka);
        EXPECT_EQ(lines[i].prodGenka, doc.lines[i].prodGenka);
        EXPECT_EQ(lines[i].prodCount, doc.lines[i].prodCount);
        EXPECT_EQ(lines[i].prodPrice, doc.lines[i].prodPrice);
        EXPECT_EQ(lines[i].X_profit, doc.lines[i].X_profit);
    }
}

// Saves join a caller's own unit that locks what they lock, and are kept or undone with
// it; a unit that lacks one of their tables fails the test at once.
TEST_P(SlipStoreTest, SavesJoinACallersUnitThatLocksTheirTables) {
    for (bool keep : {false, true}) {
        QUBRAtransaction caller(SlipStore::writtenTables(), SlipStore::readTables());
        ASSERT_TRUE(caller.started());
        EXPECT_EQ(SlipStore::save(document(SlipKind::Sale), {}, {}).X_Dno, QStringLiteral("26-00001"));
        EXPECT_EQ(SlipStore::save(document(SlipKind::Sale), {}, {}).X_Dno, QStringLiteral("26-00002"));
        if (keep) {
            EXPECT_DONE(caller.commit());
        }
    }
    EXPECT_EQ(QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLhead")).RecordCount(), 2);

    QUBRAtransaction lacksStaff(SlipStore::writtenTables());
    EXPECT_THROW(SlipStore::save(document(SlipKind::Sale), {}, {}).ignore(), QUBRAprogrammingError);
}

// Two workstations saving sales with their receipts at once: every slip gets a number of
// its own in its kind, and every receipt is linked to its own sale.
TEST_P(SlipStoreTest, TwoConnectionsSavingPairsAtOnceGetTheirOwnNumbersAndLinks) {
    constexpr int kPairs = 6;
    const SlipDocument sale = document(SlipKind::Sale), receipt = document(SlipKind::Receipt);
    int failed[2] = {0, 0};
    std::vector<std::function<void()>> works;
    for (int w = 0; w < 2; ++w)
        works.push_back([&, w] {
            for (int i = 0; i < kPairs; ++i) {
                SlipDocument s = sale, r = receipt;
                s.head.memo = r.head.memo = QStringLiteral("%1-%2").arg(w).arg(i);
                if (!SlipStore::saveAll(saleWithReceipt(s, r)).is(SlipStore::Outcome::Saved)) ++failed[w];
            }
        });
    runAtOnce(works);
    EXPECT_EQ(failed[0] + failed[1], 0);

    MSThead head;
    head.searchData(QStringLiteral("U_CODE,Dcat,X_no,memo,uniqueIPu_code"),
                    QStringLiteral("order by U_CODE"));
    ASSERT_EQ(head.recordCount, 4 * kPairs);
    QMap<int, QSet<int>> numbers;  // by kind
    QMap<QString, int> saleOf;     // memo -> sale
    for (const DMSThead& h : head.dat) {
        numbers[h.Dcat].insert(h.X_no);
        if (h.Dcat == storedValue(SlipKind::Sale)) saleOf[h.memo] = h.U_CODE;
    }
    for (int kind : {storedValue(SlipKind::Sale), storedValue(SlipKind::Receipt)}) {
        EXPECT_EQ(numbers[kind].size(), 2 * kPairs) << "kind " << kind;
        EXPECT_EQ(*std::max_element(numbers[kind].begin(), numbers[kind].end()), 2 * kPairs);
    }
    for (const DMSThead& h : head.dat) {
        if (h.Dcat != storedValue(SlipKind::Receipt)) continue;
        EXPECT_EQ(h.uniqueIPu_code, saleOf.value(h.memo, -1)) << h.memo.toStdString();
    }
}

TALVEX_BOTH_ENGINES(SlipStoreTest);

// A shop in Tokyo on a server left in UTC, at 07:10 on New Year's Day 2027 (22:10 of 31
// December there), the sales list dated by entry: a sale saved now is the first of 2027's
// series, entered at the workstation's time, and the list shows that time.
class SlipStoreInTokyo : public SlipStoreTest {
protected:
    void SetUp() override {
        SlipStoreTest::SetUp();
        const QDateTime morning(QDate(2026, 12, 31), QTime(22, 10), Qt::UTC);
        tokyo_.emplace("Asia/Tokyo");
        QUBRAsetClock({});
        QUBRAsetClockOffset(morning.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch());
        QUBRAsetExtraSessionStatementsForTesting(
            {QStringLiteral("SET timestamp=%1").arg(morning.toSecsSinceEpoch())});
        zone_.emplace(QStringLiteral("+00:00"));
        reopen();
    }
    void TearDown() override {
        QUBRAsetExtraSessionStatementsForTesting({});
        zone_.reset();
        reopen();
        tokyo_.reset();
        QUBRAsetClockOffset(0);
        SlipStoreTest::TearDown();
    }
    std::optional<WorkstationZone> tokyo_;
    std::optional<ServerZone> zone_;
};

TEST_P(SlipStoreInTokyo, ASaleOnNewYearsMorningIsThisYearsAndListedAtItsEntryTime) {
    SlipSwitches switches;
    switches.salesListCreation = true;
    const SlipSwitchScope byEntry(switches);
    SlipDocument doc = document(SlipKind::Sale);
    doc.head.date1 = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    const SlipStore::Result saved = SlipStore::save(doc, {}, {});
    ASSERT_TRUE(saved.is(SlipStore::Outcome::Saved));
    EXPECT_EQ(saved.X_Dno, QStringLiteral("27-00001"));
    const std::optional<DMSThead> head = app_->MSThead->recordOf(saved.slipU_CODE);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->DATEcreate.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
              QStringLiteral("2027-01-01 07:10"));
    QWidget host;
    auto* list = new LBheadDENPYO(&host);
    list->loadData(4, QStringLiteral("2027-01-31"), QStringLiteral("2027-01-01"), 0, QString());
    ASSERT_EQ(list->ListCount(), 1);
    EXPECT_EQ(list->Cell(0, 0), QString::number(saved.slipU_CODE));
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("2027-01-01 07:10"));
}

INSTANTIATE_TEST_SUITE_P(Server, SlipStoreInTokyo, ::testing::Values(Engine::MariaDB), engineName);

}  // namespace
