// The marketplace preparation and the data check on a company, on both engines.
#include <gtest/gtest.h>

#include "editions/HDMRcheckErrorRAKUTEN.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "editions/HDMRmakeDataRAKUTEN.h"
#include "editions/HDMRputDataRAKUTEN.h"
#include "editions/HDMRwebStoreFiles.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "editions/tests/MarketplaceTest.h"

namespace {

const QString Y = QStringLiteral("\u00A5");

class MarketplaceData : public MarketplaceTest {
protected:
    QVector<QStringList> numbers() {
        return rows(
            QStringLiteral("select U_CODE,RKTNkataban,RKTNcategoryAuto from TBLprod order by U_CODE"));
    }
};

// In-stock, active products of a marketplace category are numbered; retired ones, ones of a
// category kept from the marketplace and ones without stock are not, and lose a number they
// had. A directory among the ten gives an empty override its default. No question is asked.
TEST_P(MarketplaceData, PreparationNumbersTheProductsInStock) {
    const qint32 kept = category(2, QStringLiteral("XX:除外"), true);
    const qint32 ten = category(201, QStringLiteral("200846:雑貨"));
    const qint32 a = product(QStringLiteral("K-1"), QStringLiteral("シャツ:赤:s:1"), 3000, 3000, 2);
    const qint32 b = product(QStringLiteral("K-1"), QStringLiteral("シャツ:青:s:1"), 3000, 3000, 1);
    const qint32 c = product(QStringLiteral("K-1"), QStringLiteral("シャツ:白:s:1"), 3000, 3500, 1);
    const qint32 retired = product(QStringLiteral("R"), QStringLiteral("x:y"), 1, 1, 1, -1, true);
    const qint32 excluded = product(QStringLiteral("X"), QStringLiteral("x:y"), 1, 1, 1, kept);
    const qint32 none = product(QStringLiteral("N"), QStringLiteral("x:y"), 1, 1, 0);
    exec("update TBLprod set RKTNkataban='old-1',PcatU_CODE3=? where U_CODE=?", {ten, none});
    exec("update TBLprod set RKTNkataban=null,RKTNitemCat=null where U_CODE=?", {a});
    const DialogScript none_expected;
    ASSERT_DONE(HDMRmakeDataRAKUTEN::run());
    const QString list = QStringLiteral("定価商品") + Y + QStringLiteral("エービーシー") + Y;
    const QString sale = QStringLiteral("セール品") + Y + QStringLiteral("【SALE】エービーシー") + Y;
    EXPECT_EQ(numbers(), (QVector<QStringList>{{QString::number(a), "k-1-1", list + "赤"},
                                               {QString::number(b), "k-1-1", list + "青"},
                                               {QString::number(c), "k-1-2", sale + "白"},
                                               {QString::number(retired), "", "<null>"},
                                               {QString::number(excluded), "", "<null>"},
                                               {QString::number(none), "", "<null>"}}));
    EXPECT_EQ(text(QStringLiteral("select RKTNcategoryDiff from TBLprod where U_CODE=?"), {none}),
              QStringLiteral("雑貨・小物"));
    EXPECT_EQ(text(QStringLiteral("select count(*) from TBLprod where RKTNitemCat is null")),
              QStringLiteral("0"));
    // A second run gives the same.
    const QVector<QStringList> first = numbers();
    ASSERT_DONE(HDMRmakeDataRAKUTEN::run());
    EXPECT_EQ(numbers(), first);
}

// A product whose stock ledger a pass holds, its month already removed: neither the
// preparation, nor the upload files, nor the web shop's files go by the stock read then.
// Each is refused at once with the one box, numbers nothing and leaves the files as they were.
TEST_P(MarketplaceData, NothingIsPreparedOrWrittenFromAHeldStock) {
    const qint32 a = product(QStringLiteral("K-1"), QStringLiteral("シャツ:赤:s:1"), 3000, 3000, 2);
    product(QStringLiteral("K-2"), QStringLiteral("シャツ:青:s:1"), 3000, 3000, 1);
    HeldLedgerRow held(LedgerPass::Side::Stock, a, 202611);
    held.dropMonthsFrom(202611);
    // Numbers of an earlier preparation: a run by the stock read now would take the held one's.
    exec("update TBLprod set RKTNkataban='old-1'", {});
    const auto kept = [this] {
        QStringList out;
        for (const QStringList& r : numbers()) out << r.value(1);
        return out;
    };
    // What a run that waited for the holder would freeze for.
    LedgerPass::defaultHeldWaitMs = 20000;
    QTemporaryDir dir;
    const struct {
        const char* name;
        std::function<QUBRAresult()> run;
        const char* file;
    } runs[] = {
        {"preparation", [] { return HDMRmakeDataRAKUTEN::run(); }, nullptr},
        {"upload files", [&] { return HDMRputDataRAKUTEN::run(dir.path()); }, "item-1.csv"},
        {"web shop files", [&] { return HDMRwebStoreFiles::HDMRputDataHONTEN(dir.path()); }, "PROD.DAT"}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        const QString path = r.file ? QDir(dir.path()).filePath(QString::fromLatin1(r.file)) : QString();
        if (r.file) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old\r\n");
        }
        DialogScript dialogs;
        dialogs.button(LedgerFreshness::kRecalculating, 1);
        const QUBRAresult done = r.run();
        EXPECT_TRUE(done.failed());
        EXPECT_EQ(dialogs.shown().size(), 1);
        if (!dialogs.shown().isEmpty()) {
            EXPECT_EQ(dialogs.shown()[0].text,
                      LedgerFreshness::refusal(LedgerPass::Side::Stock, LedgerFreshness::Use::Export));
        }
        EXPECT_EQ(kept(), QStringList(2, QStringLiteral("old-1")));
        if (r.file) {
            QFile kept(path);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("old\r\n"));
        }
    }
    // Once the holder is done, the preparation goes by the stock.
    exec(
        "insert into TBLmotoP(prodU_CODE,targetYM,shitenU_CODE,total,DATEcreate,DATEmodify) "
        "values(?,?,?,?,?,?)",
        {a, 202611, branch, 2, now(), now()});
    held.settle();
    ASSERT_DONE(HDMRmakeDataRAKUTEN::run());
    EXPECT_EQ(numbers().first().value(1), QStringLiteral("k-1-1"));
}

// A product whose stock ledger cannot be rebuilt (a month's purchases past what its row
// holds): the preparation, whose pass meets it first, is refused with the one box saying
// which product and month hold it, and numbers nothing.
TEST_P(MarketplaceData, NothingIsPreparedFromAStockThatCannotBeRebuilt) {
    const qint32 a = product(QStringLiteral("K-1"), QStringLiteral("シャツ:赤:s:1"), 3000, 3000, 2);
    exec("update TBLprod set RKTNkataban='old-1'", {});
    const qint32 head = key(
        "insert into TBLhead(Dcat,date1,date2,X_shitenU_CODE,DATEcreate,DATEmodify) values(6,?,?,?,?,?)",
        {QStringLiteral("2026-10-05 00:00:00"), QStringLiteral("2026-10-05 00:00:00"), branch, now(), now()});
    for (const double count : {2147483647.0, 1.0})
        exec(
            "insert into TBLmeisai(U_U_CODE,prodU_CODE,prodCount,X_Dcat,X_Ddate,DATEcreate,DATEmodify) "
            "values(?,?,?,6,?,?,?)",
            {head, a, count, QStringLiteral("2026-10-05 00:00:00"), now(), now()});
    exec("update TBLprod set X_updateDate='1902-01-01 00:00:00' where U_CODE=?", {a});
    DialogScript dialogs;
    dialogs.button(QStringLiteral("再計算できませんでした"), 1);
    EXPECT_TRUE(HDMRmakeDataRAKUTEN::run().failed());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(
        dialogs.shown()[0].text,
        QStringLiteral("在庫を再計算できませんでした。\n商品「シャツ:赤:s:1」（型番 K-1）の 2026/10（本店）："
                       "元帳の数字が桁あふれになります（2,147,483,647 まで）。元帳は作り直していません。"));
    EXPECT_EQ(text(QStringLiteral("select RKTNkataban from TBLprod where U_CODE=?"), {a}),
              QStringLiteral("old-1"));
}

// "いいえ" changes nothing and asks again; "は　い" keeps the baseline, dates the new arrivals
// and clears the record, so the next run asks nothing.
TEST_P(MarketplaceData, SettlementFollowsTheAnswer) {
    const qint32 a = product(QStringLiteral("K-1"), QStringLiteral("シャツ:赤"), 3000, 3000, 2);
    const qint32 b = product(QStringLiteral("K-1"), QStringLiteral("シャツ:青"), 3000, 3000, 2);
    const qint32 dated = product(QStringLiteral("K-1"), QStringLiteral("シャツ:白"), 3000, 3000, 2);
    const QString itemCat =
        QStringLiteral("新着商品") + Y + QStringLiteral("2026/10/20") + Y + QStringLiteral("x\r");
    const auto exported = [&] {
        exec("update TBLprod set RKTNkataban='k-1-1',RKTNitemCat=''", {});
        exec("update TBLprod set RKTNitemCat=? where U_CODE=?", {itemCat, a});
        exec("update TBLprod set RKTNdateFirstSend=? where U_CODE=?",
             {QStringLiteral("2025-01-02 00:00:00"), dated});
        exec("update TBLdefParam set RKTNdateLastSend=? where U_CODE=1",
             {QStringLiteral("2026-11-01 18:00:00")});
        app_->MSTdefParam->searchData(QString(), QStringLiteral("order by U_CODE"));
    };
    exported();
    {
        DialogScript script;
        script.button(QStringLiteral("2026年11月1日に作成した"), 1);
        ASSERT_DONE(HDMRmakeDataRAKUTEN::run());
        EXPECT_EQ(script.pending(), 0);
    }
    EXPECT_EQ(text(QStringLiteral("select count(*) from TBLprod where RKTNkatabanBefore<>''")),
              QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("select RKTNdateLastSend from TBLdefParam")),
              QStringLiteral("2026-11-01 18:00:00"));

    exported();
    {
        DialogScript script;
        script.button(QStringLiteral("2026年11月1日に作成した"), 2);
        ASSERT_DONE(HDMRmakeDataRAKUTEN::run());
        EXPECT_EQ(script.pending(), 0);
    }
    EXPECT_EQ(rows(QStringLiteral("select RKTNkatabanBefore,RKTNitemCatBefore,RKTNdateFirstSend from TBLprod "
                                  "order by U_CODE")),
              (QVector<QStringList>{{"k-1-1", itemCat, "2026-10-20 00:00:00"},
                                    {"k-1-1", "", "2026-10-20 00:00:00"},
                                    {"k-1-1", "", "2025-01-02 00:00:00"}}));
    EXPECT_EQ(text(QStringLiteral("select RKTNdateLastSend from TBLdefParam")),
              QStringLiteral("1900-01-01 00:00:00"));
    EXPECT_EQ(app_->MSTdefParam->dat[0].RKTNdateLastSend.date().year(), 1900);
    const DialogScript none_expected;
    ASSERT_DONE(HDMRmakeDataRAKUTEN::run());
    (void)b;
}

// The check lists what is at fault among the products that go to the marketplace, changes
// nothing, and tells the user once.
TEST_P(MarketplaceData, CheckListsTheFaults) {
    const qint32 kept = category(2, QStringLiteral("XX:除外"), true);
    product(QStringLiteral("A-1"), QStringLiteral("<b>シャツ"), 1, 1, 1);
    product(QStringLiteral("a-1"), QStringLiteral("シャツ>"), 1, 1, 1);
    const qint32 memo = product(QStringLiteral("B-2"), QStringLiteral("シャツ"), 1, 1, 1);
    exec("update TBLprod set memo=? where U_CODE=?", {QStringLiteral("<b>太字</b><br"), memo});
    const qint32 noDir = product(QStringLiteral("C-3"), QStringLiteral("シャツ"), 1, 1, 1);
    exec("update TBLprod set PcatU_CODE3=0 where U_CODE=?", {noDir});
    product(QStringLiteral("R"), QStringLiteral("<retired>"), 1, 1, 1, -1, true);
    product(QStringLiteral("X"), QStringLiteral("<kept>"), 1, 1, 1, kept);
    EXPECT_EQ(HDMRcheckErrorRAKUTEN::report(),
              QStringLiteral("【品名または型番に < > が入っています】\rA-1\r\r"
                             "【説明文のタグが不正です。 < > が正しく閉じられていません】\rB-2\r\r"
                             "【楽天ディレクトリ ID が設定されていません】\rC-3\r\r"));
    DialogScript script;
    script.button(QStringLiteral("商品データに以下の誤りが発見されました。\r\r【品名"), 1);
    EXPECT_TRUE(HDMRcheckErrorRAKUTEN::run());
    EXPECT_EQ(script.pending(), 0);
    exec("delete from TBLprod where not(kataban in ('R','X'))", {});
    EXPECT_FALSE(HDMRcheckErrorRAKUTEN::run());
}

TALVEX_BOTH_ENGINES(MarketplaceData);

}  // namespace
