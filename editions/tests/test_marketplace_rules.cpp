// The marketplace preparation's, check's, rebuild's and list's rules, without a database.
#include <gtest/gtest.h>

#include "editions/HDMRcheckErrorRAKUTEN.h"
#include "editions/HDMRmakeDataRAKUTEN.h"
#include "editions/HDMRrepairDataRKTN.h"
#include "editions/RKTNlistRows.h"

namespace {

using Prep = HDMRmakeDataRAKUTEN;
// The yen sign U+00A5, which separates the levels of a category path. The expected strings below
// are built with it, so it must be that character and not a backslash.
const QString Y = QStringLiteral("\u00A5");
// Ends each path in a stored category list, including the last one, as the rebuild results below
// show.
const QString CR = QStringLiteral("\r");

QUBRAcurrency money(double x) {
    return QUBRAcurrency::fromDouble(x);
}

// Tax-included prices are exact before the ceiling: 100 × 1.1 is 110, never 111.
TEST(MarketplaceRules, TaxIncludedPricesAreExact) {
    struct Case {
        double price, rate;
        qint64 included;
    };
    // Covers both sides of the ceiling. 980 × 1.08 is 1058.4 and becomes 1059, and 1 × 1.1 becomes
    // 2, while 3000 × 1.05 is exactly 3150 and stays. A zero price stays 0, and a zero rate leaves
    // 3 as it is.
    for (const Case& c : {Case{100, 0.10, 110}, Case{980, 0.08, 1059}, Case{3000, 0.05, 3150},
                          Case{2400, 0.05, 2520}, Case{0, 0.10, 0}, Case{1, 0.10, 2}, Case{3, 0, 3}}) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(Prep::taxIncluded(money(c.price), Prep::taxFactor(c.rate)), c.included);
    }
    // Every whole price at 10 %: price × 11 / 10, rounded up.
    for (qint64 p = 1; p <= 20000; ++p)
        ASSERT_EQ(Prep::taxIncluded(QUBRAcurrency::fromWhole(p), Prep::taxFactor(0.1)), (p * 11 + 9) / 10)
            << p;
}

// Suffixes follow the tax-included selling price within a run of one model number; a
// product out of stock takes no part; keys fold width, blanks and case.
TEST(MarketplaceRules, ItemNumbersFollowPriceChangesWithinARun) {
    const QUBRAcurrency f = Prep::taxFactor(0.05);
    // Name and brand are the same for each product, so the differences in the results come from
    // code, model number, prices and stock alone. The name mixes full-width and half-width colons,
    // and its second part, レッド/M, becomes the last level of the path.
    const auto offered = [](qint32 code, const QString& kataban, double list, double sell, qint64 stock) {
        Prep::Offered o;
        o.U_CODE = code;
        o.kataban = kataban;
        o.name = QStringLiteral("バッグ：レッド/M:bag01:3");
        o.Uprice1 = money(list);
        o.Uprice2 = money(sell);
        o.brandName = QStringLiteral("AB:アルファ");
        o.stock = stock;
        return o;
    };
    // Products 1 and 2 share k-1-1. Product 3 has no stock and is skipped. Product 4 rises from
    // 3150 to 3675 with tax and gets suffix 2. Product 5 folds to the same model and returns to
    // 3150, yet gets 3: the suffix counts price changes along the run, not distinct prices, so the
    // input order matters. Product 6 starts a new model at 1, and product 7, with stock -1, is
    // left out like a zero.
    const QVector<Prep::Numbered> got = Prep::itemNumbers(
        {offered(1, QStringLiteral("K-1"), 3000, 3000, 1), offered(2, QStringLiteral("k-1"), 3000, 3000, 2),
         offered(3, QStringLiteral("Ｋ－１"), 3000, 3000, 0),
         offered(4, QStringLiteral("K-1"), 3500, 3500, 1), offered(5, QStringLiteral("K -1"), 3000, 3000, 1),
         offered(6, QStringLiteral("Ab 12"), 3000, 2400, 5),
         offered(7, QStringLiteral("Ab 12"), 3000, 2400, -1)},
        f);
    // Expected where the selling price equals the list price. Product 6 sells at 2400 against 3000
    // and so takes the sale path instead.
    const QString list =
        QStringLiteral("定価商品") + Y + QStringLiteral("アルファ") + Y + QStringLiteral("レッド/M");
    const QString sale =
        QStringLiteral("セール品") + Y + QStringLiteral("【SALE】アルファ") + Y + QStringLiteral("レッド/M");
    const QVector<Prep::Numbered> want = {{1, QStringLiteral("k-1-1"), list},
                                          {2, QStringLiteral("k-1-1"), list},
                                          {4, QStringLiteral("k-1-2"), list},
                                          {5, QStringLiteral("k-1-3"), list},
                                          {6, QStringLiteral("ab12-1"), sale}};
    EXPECT_EQ(got, want);
    // An empty first model number continues from the start values.
    EXPECT_EQ(Prep::itemNumbers({offered(9, QString(), 100, 100, 1)}, f).value(0).RKTNkataban,
              QStringLiteral("-1"));
    // With no brand and no second part in the name, the lower two levels are empty but both
    // separators remain, so the path still has three levels.
    EXPECT_EQ(Prep::automaticPath(QString(), QStringLiteral("名前"), false),
              QStringLiteral("定価商品") + Y + Y);
}

// The question names the day the files were made; a new-arrival entry gives its date back.
TEST(MarketplaceRules, SettlementTexts) {
    EXPECT_EQ(Prep::settleQuestion(QDateTime(QDate(2009, 7, 5), QTime(18, 2))),
              QStringLiteral("\u30002009年7月5日に作成したデータのアップロードは正しく完了しましたか？\r"
                             "\u3000正しく完了していない場合（やり直す）場合は「いいえ」を押してください。"));
    struct Case {
        QString itemCat, date, error;
    };
    // The second case finds the new-arrival entry behind another path, and its empty date level
    // gives year 1 instead of an error. An entry without separators gives the first error, and
    // month 13 gives the second. Both messages carry the product code, here 12.
    for (const Case& c :
         {Case{QStringLiteral("新着商品") + Y + QStringLiteral("2009/7/5") + Y + QStringLiteral("b") + CR,
               QStringLiteral("2009-07-05 00:00:00"),
               {}},
          Case{QStringLiteral("x") + CR + QStringLiteral("新着商品") + Y + Y + QStringLiteral("b"),
               QStringLiteral("0001-01-01 00:00:00"),
               {}},
          Case{QStringLiteral("新着商品だけ"),
               {},
               QStringLiteral("新着アップ日を計算中にエラーが発生しました(12)")},
          Case{QStringLiteral("新着商品") + Y + QStringLiteral("2009/13/5") + Y,
               {},
               QStringLiteral("新着アップ日を計算中にエラー２が発生しました(12)")}}) {
        SCOPED_TRACE(c.itemCat.toStdString());
        QString error;
        EXPECT_EQ(Prep::firstSendDate(c.itemCat, 12, &error), c.date);
        // Only the start of the message is compared, so it may carry more detail after the code.
        // Where no error is expected, the string must stay empty.
        EXPECT_TRUE(c.error.isEmpty() ? error.isEmpty() : error.startsWith(c.error)) << error.toStdString();
    }
}

// Each model number once per heading, case ignored; balanced descriptions pass however
// their marks are ordered; an empty model number still raises its heading (but the second).
TEST(MarketplaceRules, CheckReportListsEachModelOncePerFault) {
    using Row = HDMRcheckErrorRAKUTEN::Row;
    const auto r = [](const char* k, const char* memo = "") {
        return Row{QString::fromUtf8(k), QString::fromUtf8(memo)};
    };
    // The second list holds candidates whose descriptions are still to be checked, whereas rows in
    // the first and third lists are reported as they come.
    EXPECT_EQ(HDMRcheckErrorRAKUTEN::report({}, {r("A", "<b>ok</b>"), r("B", "><")}, {}), QString());
    EXPECT_EQ(HDMRcheckErrorRAKUTEN::report({r("A-1"), r("a-1"), r("C")},
                                            {r("B-2", "<b>"), r("B-2", "<b"), r("b-2", ">"), r("D", "x>")},
                                            {r("A-1")}),
              QStringLiteral("【品名または型番に < > が入っています】\rA-1\rC\r\r"
                             "【説明文のタグが不正です。 < > が正しく閉じられていません】\rB-2\rD\r\r"
                             "【楽天ディレクトリ ID が設定されていません】\rA-1\r\r"));
    EXPECT_EQ(HDMRcheckErrorRAKUTEN::report({r("")}, {r("", "<")}, {}),
              QStringLiteral("【品名または型番に < > が入っています】\r\r"));
}

// The display categories of items as the list shows them.
TEST(MarketplaceRules, RebuildTable) {
    using Row = HDMRrepairDataRKTN::Row;
    using Item = HDMRrepairDataRKTN::Item;
    const QDateTime now(QDate(2009, 5, 7), QTime(10, 30));
    // The date 1900-01-01 stands for an item that has not been uploaded yet, here and in the list
    // rows.
    const QDateTime never(QDate(1900, 1, 1), QTime(0, 0));
    // Forty days is past the thirty-day window, so rows with this date add no new-arrival entry
    // and show their own paths alone.
    const QDateTime old = now.addDays(-40);
    const QString p = QStringLiteral("定価商品") + Y + QStringLiteral("B") + Y;
    struct Case {
        const char* what;
        QVector<Row> rows;
        QVector<Item> items;
    };
    const QString newPath =
        QStringLiteral("新着商品") + Y + QStringLiteral("2009/5/7") + Y + QStringLiteral("ブランド");
    // The window goes by calendar day: midnight of 7 April is over 30 × 24 hours before 10:30 on 7
    // May, yet still counts as new. Each item is stored under the code of its first row. Six paths
    // plus the new arrival shrink to five entries, with c/d ending in その他 and a/b/4 and e/f/6
    // gone. Where paths differ only in case, the first spelling stays.
    const Case cases[] = {
        {"one path, three products",
         {{1, {}, "k-1", p + "赤", old}, {2, {}, "k-1", {}, old}, {3, {}, "K-1", {}, old}},
         {{1, p + "赤" + CR}}},
        {"never uploaded", {{1, "ブランド", "k-1", p + "赤", never}}, {{1, newPath + CR + p + "赤" + CR}}},
        {"30 days before: new",
         {{1, "x", "k-1", p + "赤", QDateTime(QDate(2009, 4, 7), QTime(0, 0))}},
         {{1, QStringLiteral("新着商品") + Y + "2009/4/7" + Y + "x" + CR + p + "赤" + CR}}},
        {"31 days before: not",
         {{1, "x", "k-1", p + "赤", QDateTime(QDate(2009, 4, 6), QTime(10, 30))}},
         {{1, p + "赤" + CR}}},
        {"six paths and a new arrival",
         {{1, "", "k", "a" + Y + "b" + Y + "1", never},
          {2, "", "k", "a" + Y + "b" + Y + "2", never},
          {3, "", "k", "a" + Y + "b" + Y + "3", never},
          {4, "", "k", "a" + Y + "b" + Y + "4", never},
          {5, "", "k", "c" + Y + "d" + Y + "5", never},
          {6, "", "k", "e" + Y + "f" + Y + "6", never}},
         {{1, QStringLiteral("新着商品") + Y + "2009/5/7" + Y + CR + "a" + Y + "b" + Y + "1" + CR + "a" + Y +
                  "b" + Y + "2" + CR + "a" + Y + "b" + Y + "3" + CR + "c" + Y + "d" + Y + "その他" + CR}}},
        {"case merges; all blank stores empty; two items",
         {{1, "", "k", "Aa", old}, {2, "", "k", "aA", old}, {3, "", "m", {}, old}, {4, "", "m", {}, old}},
         {{1, "Aa" + CR}, {3, {}}}},
        {"empty list", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HDMRrepairDataRKTN::items(c.rows, now), c.items);
    }
}

// The 分類 of an override, the 新着 mark at the cut-off, and the blanked repeats.
TEST(MarketplaceRules, ListRows) {
    using L = RKTNlistRows;
    const QString a = "L1" + Y + "L2" + Y + "L3";
    struct Case {
        QString override, shown;
    };
    // An override replaces just the last level. A lone hyphen, even with blanks around it, empties
    // the category, while an override of blanks, full-width included, counts as none.
    for (const Case& c :
         {Case{{}, a}, Case{"X", "L1" + Y + "L2" + Y + "X"}, Case{"-", {}}, Case{" - ", {}},
          Case{"\u3000 ", a}, Case{"O'Brien 'x \\ 𠮷", "L1" + Y + "L2" + Y + "O'Brien 'x \\ 𠮷"}})
        EXPECT_EQ(L::displayCategory(a, c.override), c.shown) << c.override.toStdString();
    // A path with a single level is padded, so the override still lands on the third.
    EXPECT_EQ(L::displayCategory("A", "X"), "A" + Y + Y + "X");
    const QDateTime cut(QDate(2009, 4, 7), QTime(10, 0));
    // The cut-off moment itself is not new; one second later is.
    EXPECT_EQ(L::newMark(cut, cut), QString());
    EXPECT_EQ(L::newMark(cut.addSecs(1), cut), QStringLiteral("新(2009-04-07)"));
    EXPECT_EQ(L::newMark(QDateTime(QDate(1900, 1, 1), QTime(0, 0)), cut), QStringLiteral("★"));

    const auto product = [&](qint32 code, const char* kataban, const char* item, const char* name) {
        L::Product p;
        p.U_CODE = code;
        p.kataban = QString::fromUtf8(kataban);
        p.RKTNkataban = QString::fromUtf8(item);
        p.name = QString::fromUtf8(name);
        p.RKTNcategoryAuto = a;
        p.RKTNdateFirstSend = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        p.brandName = QStringLiteral("ＡＢ：アルファ");
        p.Uprice1 = money(1234567);
        return p;
    };
    // The order of the products matters, since a cell is blanked by comparison with the rows
    // before it.
    const QVector<L::Row> rows =
        L::rows({product(1, "K", "k-1", "シャツ:赤"), product(2, "K", "k-1", "シャツ:青"),
                 product(3, "K", "k-2", "シャツ:白"), product(4, "M", "m-1", "シャツ:黒")},
                cut);
    const auto texts = [&](int r) {
        return QStringList{rows[r].text[L::kModel], rows[r].text[L::kItem], rows[r].text[L::kName],
                           rows[r].text[L::kVariant], rows[r].text[L::kCategory]};
    };
    EXPECT_EQ(texts(0), (QStringList{"K", "k-1", "シャツ", "赤", a}));
    // Same item number as the row above, so only the variant is left.
    EXPECT_EQ(texts(1), (QStringList{"", "", "", "青", ""}));
    // A new item number under the same model brings back item, name and category, while the model
    // stays blank.
    EXPECT_EQ(texts(2), (QStringList{"", "k-2", "シャツ", "白", a}));
    EXPECT_EQ(texts(3), (QStringList{"M", "m-1", "シャツ", "黒", a}));
    // The tag holds the brand's part after its full-width colon.
    EXPECT_EQ(rows[0].tag[L::kCode], QStringLiteral("アルファ"));
    EXPECT_EQ(rows[0].text[L::kList], QStringLiteral("1,234,567"));
    // The tag keeps the full date behind the cell, where the text shows only a star.
    EXPECT_EQ(rows[0].tag[L::kNew], QStringLiteral("1900-01-01 00:00:00"));
    EXPECT_EQ(rows[0].text[L::kNew], QStringLiteral("★"));
}

}  // namespace
