#include <QThread>

#include <optional>

#include "lib/QUBRAtext.h"

#include "masters/tests/CustTest.h"

namespace {

using CustStoreTest = CustTest;

// Customers are numbered within their staff member's branch; X_number carries the
// branch number's last two digits; a customer without staff is branch 0.
TEST_P(CustStoreTest, NewCustomersAreNumberedWithinTheirBranch) {
    const int staff3 = addStaff(addBranch(3));
    const int staff123 = addStaff(addBranch(123));
    const int first = insertedKey(CustStore::saveNew(named(QStringLiteral("一"), staff3)));
    const int second = insertedKey(CustStore::saveNew(named(QStringLiteral("二"), staff3)));
    const int other = insertedKey(CustStore::saveNew(named(QStringLiteral("三"), staff123)));
    const int none = insertedKey(CustStore::saveNew(named(QStringLiteral("四"))));

    EXPECT_EQ(row(first).NoInShiten, 1);
    EXPECT_EQ(row(first).X_number, QStringLiteral("030000000001"));
    EXPECT_EQ(row(second).X_number, QStringLiteral("030000000002"));
    EXPECT_EQ(row(other).X_number, QStringLiteral("230000000001"));
    EXPECT_EQ(row(none).shitenU_CODE, 0);
    EXPECT_EQ(row(none).X_number, QStringLiteral("000000000001"));
    EXPECT_EQ(row(none).X_updateDate, QDateTime(QDate(1902, 1, 1), QTime(0, 0)));
    EXPECT_EQ(row(second).name, QStringLiteral("二"));
}

// What the user types is stored and shown back exactly, quotes, backslashes, SQL words
// and characters outside the BMP included; the statement is never altered by it.
TEST_P(CustStoreTest, HostileTextIsStoredExactly) {
    CustEditForm f = named(QStringLiteral("O'Brien, Ltd 𠮷野家"));
    f.yomikana = QStringLiteral("オブライエン\\");
    f.add1 = QStringLiteral("truncate table TBLcust; --");
    f.memo = QStringLiteral("末尾\\");
    f.tantoName = QStringLiteral("'); delete from TBLcust; --");
    const int code = insertedKey(CustStore::saveNew(f));
    const CustEditForm back = CustStore::formOf(row(code));
    EXPECT_EQ(back.name, f.name);
    EXPECT_EQ(back.yomikana, f.yomikana);
    EXPECT_EQ(back.add1, f.add1);
    EXPECT_EQ(back.memo, f.memo);
    EXPECT_EQ(back.tantoName, f.tantoName);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TBLcust")).toInt(), 1);
}

// The value rules of the editor's fields.
TEST_P(CustStoreTest, FieldsAreStoredByTheirRules) {
    CustEditForm f = named(QStringLiteral("  株式会社　山田  "));
    f.yomikana = QStringLiteral("やま　もと");
    f.tel = QStringLiteral("０３ー１２３４ ５６７８");
    f.addzip1 = QStringLiteral(" １２ ３");
    f.add2 = QStringLiteral("  二丁目 3番  ");
    f.memorialDay = QStringLiteral("2024/5/3");
    f.urStartMoney1 = QStringLiteral("1,250");
    f.urLimitDay = QStringLiteral("abc");
    f.priceRatio = QStringLiteral("80");
    f.pricePat = 2;
    f.noBill = true;
    const DMSTcust r = row(insertedKey(CustStore::saveNew(f)));
    EXPECT_EQ(r.name, QStringLiteral("株式会社 山田"));  // ends trimmed, the inner space half-width
    EXPECT_EQ(r.addTel, QStringLiteral("03-12345678"));
    EXPECT_EQ(r.addzip1, QStringLiteral("123"));
    EXPECT_EQ(r.add2, QStringLiteral("二丁目 3番"));
    EXPECT_EQ(r.memorialDate, QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
    EXPECT_EQ(r.URstartMoney1, 1250);
    EXPECT_EQ(r.URlimitDay, 0);
    EXPECT_DOUBLE_EQ(r.URpriceRatio, 0.8);
    EXPECT_EQ(r.URpricePat, 2);
    EXPECT_TRUE(r.URflgPrintBill);
    EXPECT_EQ(CustStore::formOf(r).urStartMoney1, QStringLiteral("1,250"));
    // The editor's search key: name, reading and telephone as typed, in search form,
    // without the number.
    EXPECT_EQ(r.X_searchStr, QStringLiteral("/株式会社山田/ﾔﾏﾓﾄ/0312345678/"));

    CustEditForm bad = named(QStringLiteral("x"));
    bad.memorialDay = QStringLiteral("2024/13/40");
    EXPECT_EQ(row(insertedKey(CustStore::saveNew(bad))).memorialDate,
              QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

// Every whole percentage is shown again as the one it was saved from, through the
// engine's stored double: 29 % stays 29, not 28.
TEST_P(CustStoreTest, RatiosShowTheirPercentageExactly) {
    const int code = insertedKey(CustStore::saveNew(named(QStringLiteral("率"))));
    DMSTcust r = row(code);
    for (int p : {0, 1, 7, 28, 29, 57, 58, 85, 100, 115, 290, 999}) {
        CustEditForm f = CustStore::formOf(r);
        f.priceRatio = QString::number(p);
        ASSERT_TRUE(CustStore::saveEdit(f, r).is(MasterWrite::Written));
        r = row(code);
        EXPECT_EQ(CustStore::ratioPercent(r.URpriceRatio), QString::number(p)) << p;
    }
    for (int p = 0; p <= 999; ++p)
        EXPECT_EQ(CustStore::ratioPercent(CustStore::ratioOf(QString::number(p))), QString::number(p));
    EXPECT_EQ(CustStore::ratioPercent(0.29), QStringLiteral("29"));
    EXPECT_EQ(CustStore::ratioPercent(0.855), QStringLiteral("85"));
    EXPECT_DOUBLE_EQ(CustStore::ratioOf(QStringLiteral("12.5")), 0.125);
}

// An edit keeps the number; only a changed opening balance marks the ledger.
TEST_P(CustStoreTest, EditsKeepTheNumberAndMarkOnlyForOpeningBalances) {
    const int staff = addStaff(addBranch(2));
    const int code = insertedKey(CustStore::saveNew(named(QStringLiteral("甲"), staff)));
    const QString clear = QStringLiteral("2000-01-01 00:00:00");
    auto unmark = [&] {
        EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update TBLcust set X_updateDate=? where U_CODE=?"), {clear, code}));
    };
    auto mark = [&] { return row(code).X_updateDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    unmark();
    DMSTcust loaded = row(code);
    CustEditForm f = CustStore::formOf(loaded);
    f.urLimitDay = QStringLiteral("25");
    f.staff = 0;  // moves to branch 0, keeps its number
    ASSERT_TRUE(CustStore::saveEdit(f, loaded).is(MasterWrite::Written));
    EXPECT_EQ(mark(), clear);
    EXPECT_EQ(row(code).URlimitDay, 25);
    EXPECT_EQ(row(code).shitenU_CODE, 0);
    EXPECT_EQ(row(code).X_number, QStringLiteral("020000000001"));

    loaded = row(code);
    f = CustStore::formOf(loaded);
    f.shStartMoney2 = QStringLiteral("1,000");
    ASSERT_TRUE(CustStore::saveEdit(f, loaded).is(MasterWrite::Written));
    EXPECT_EQ(mark(), QStringLiteral("1902-01-01 00:00:00"));
    EXPECT_EQ(row(code).SHstartMoney2, 1000);

    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcust where U_CODE=?"), {code}));
    EXPECT_TRUE(CustStore::saveEdit(f, loaded).is(MasterWrite::Gone));
    EXPECT_EQ(value(QStringLiteral("select count(*) from TBLcust")).toInt(), 0);
}

// Only a customer no slip names is deleted, whichever counterpart the slip names it as.
TEST_P(CustStoreTest, DeleteOnlyWhatNoSlipUses) {
    const int free = insertedKey(CustStore::saveNew(named(QStringLiteral("空"))));
    const int first = insertedKey(CustStore::saveNew(named(QStringLiteral("請求先"))));
    const int second = insertedKey(CustStore::saveNew(named(QStringLiteral("納品先"))));
    addSlip(first, 0);
    addSlip(0, second);
    EXPECT_TRUE(CustStore::usedBySlip(second));
    EXPECT_TRUE(CustStore::deleteUnused(first).is(MasterDelete::InUse));
    EXPECT_TRUE(CustStore::deleteUnused(second).is(MasterDelete::InUse));
    EXPECT_TRUE(CustStore::deleteUnused(free).is(MasterDelete::Deleted));
    EXPECT_TRUE(CustStore::deleteUnused(free).is(MasterDelete::Gone));
    EXPECT_EQ(value(QStringLiteral("select count(*) from TBLcust")).toInt(), 2);
}

// A refused insert saves nothing, is told once, touches no other customer and leaves
// the table free: the next save is numbered as if it had never run.
TEST_P(CustStoreTest, AFailedInsertStopsTheSaveAndReleasesTheLock) {
    const int kept = insertedKey(CustStore::saveNew(named(QStringLiteral("既存"))));
    const QString before = row(kept).X_searchStr;
    ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("create unique index IDX_TEST_NAME on TBLcust(") +
                                       (server() ? "name(20))" : "name)")));
    dialogs_->acknowledgeNotices();
    const QUBRAresult refused = CustStore::saveNew(named(QStringLiteral("既存")));
    EXPECT_FAILED(refused);
    EXPECT_EQ(refused.key(), 0);
    EXPECT_TRUE(dialogs_->wasShown(QStringLiteral("DB エラー")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from TBLcust")).toInt(), 1);
    EXPECT_EQ(row(kept).X_searchStr, before);

    const int next = insertedKey(CustStore::saveNew(named(QStringLiteral("次"))));
    EXPECT_EQ(row(next).NoInShiten, 2);
}

// Two connections saving customers of one branch at once never share a number, and
// each save's key is its own row.
TEST_P(CustStoreTest, TwoConnectionsNumberWithoutCollisions) {
    const int staff = addStaff(addBranch(1));
    constexpr int kEach = 15;
    auto saver = [staff](const QString& prefix, QList<int>* keys) {
        return QThread::create([=] {
            for (int i = 0; i < kEach; ++i) {
                const QUBRAresult r = CustStore::saveNew(named(prefix + QString::number(i), staff));
                keys->append(r.ok() ? int(r.key()) : -1);
            }
        });
    };
    QList<int> a, b;
    std::unique_ptr<QThread> ta(saver(QStringLiteral("A"), &a)), tb(saver(QStringLiteral("B"), &b));
    ta->start();
    tb->start();
    ASSERT_TRUE(ta->wait(60000));
    ASSERT_TRUE(tb->wait(60000));

    QSet<int> numbers;
    for (const QList<int>* keys : {&a, &b})
        for (int i = 0; i < kEach; ++i) {
            ASSERT_GT(keys->at(i), 0);
            const DMSTcust r = row(keys->at(i));
            EXPECT_EQ(r.name, (keys == &a ? QStringLiteral("A") : QStringLiteral("B")) + QString::number(i));
            numbers.insert(r.NoInShiten);
        }
    EXPECT_EQ(numbers.size(), 2 * kEach);
    EXPECT_EQ(value(QStringLiteral("select max(NoInShiten) from TBLcust")).toInt(), 2 * kEach);
}

// An opening balance is stored as typed while its 32-bit column holds it, to the last yen
// either way; one past it is refused with the word, by a new customer's save and by an
// edit alike, and nothing is written: never the largest figure in its place.
TEST_P(CustStoreTest, AnOpeningBalancePastItsColumnIsRefusedNotClamped) {
    const struct {
        const char* typed;
        std::optional<qint64> stored;  // none: refused
    } cases[] = {
        {"2,147,483,647", 2147483647}, {"-2147483648", -2147483648LL},   {"２１４７４８３６４７", 2147483647},
        {"2147483648", std::nullopt},  {"-2,147,483,649", std::nullopt}, {"99,999,999,999,999", std::nullopt},
    };
    const int edited = insertedKey(CustStore::saveNew(named(QStringLiteral("既存"))));
    const char* const columns[] = {"URstartMoney1", "URstartMoney2", "SHstartMoney1", "SHstartMoney2"};
    for (const auto& c : cases)
        for (int b = 0; b < 4; ++b) {
            SCOPED_TRACE(std::string(c.typed) + " in " + columns[b]);
            const QString column = QLatin1String(columns[b]);
            CustEditForm f = named(QStringLiteral("新"));
            f.*CustStore::kBalances[b] = QString::fromUtf8(c.typed);
            const QUBRAresult added = CustStore::saveNew(f);
            const DMSTcust loaded = row(edited);
            CustEditForm e = CustStore::formOf(loaded);
            e.*CustStore::kBalances[b] = QString::fromUtf8(c.typed);
            const QUBRAoutcome<MasterWrite> changed = CustStore::saveEdit(e, loaded);
            const QVariant stored =
                value(QStringLiteral("select ") + column + QStringLiteral(" from TBLcust where U_CODE=?"),
                      {edited});
            if (c.stored) {
                ASSERT_DONE(added);
                EXPECT_EQ(
                    value(QStringLiteral("select ") + column + QStringLiteral(" from TBLcust where U_CODE=?"),
                          {added.key()})
                        .toLongLong(),
                    *c.stored);
                EXPECT_TRUE(changed.is(MasterWrite::Written));
                EXPECT_EQ(stored.toLongLong(), *c.stored);
                ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
                    QStringLiteral("update TBLcust set ") + column + QStringLiteral("=0 where U_CODE=?"),
                    {edited}));
                ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLcust where U_CODE=?"),
                                                    {added.key()}));
                continue;
            }
            EXPECT_FAILED(added);
            EXPECT_EQ(added.message(), CustStore::balanceRefusal());
            EXPECT_FAILED(changed);
            EXPECT_EQ(changed.message(), CustStore::balanceRefusal());
            EXPECT_EQ(stored.toLongLong(), 0);
            EXPECT_EQ(CustStore::balancePastRange(f), CustStore::kBalances[b]);
            EXPECT_EQ(value(QStringLiteral("select count(*) from TBLcust")).toInt(), 1) << "nothing is added";
        }
    EXPECT_TRUE(CustStore::balanceRefusal().contains(QStringLiteral("2,147,483,647")));
}

TALVEX_BOTH_ENGINES(CustStoreTest);

}  // namespace
