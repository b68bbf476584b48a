// A partner record's normal form and short names.
#include <gtest/gtest.h>

#include "data/MSTcust.h"
#include "data/MSTshiten.h"
#include "data/tests/DataTest.h"

namespace {

// Each occurrence of a legal form or office word is replaced, not just the first: 株式会社株式会社 gives
// (株)(株). Half-width and full-width spaces both go, so a name made only of spaces gives an empty
// text.
TEST(CustomerShortName, ReplacesEveryLegalFormAndOfficeWordAndRemovesSpaces) {
    const struct {
        QString name;
        QString shortName;
    } cases[] = {
        {"株式会社テスト商店", "(株)テスト商店"},
        {"テスト商店株式会社", "テスト商店(株)"},
        {"有限会社 山田商事　東京営業所", "(有)山田商事東京(営)"},
        {"株式会社株式会社", "(株)(株)"},
        {"  山田 太郎　", "山田太郎"},
        {"", ""},
        {" 　 ", ""},
        {"NPO法人みらい", "(N)みらい"},
        {"ＮＰＯ法人みらい", "ＮＰＯ法人みらい"},  // full-width letters only match once folded
        {"合資会社A", "(資)A"},
        {"合名会社A", "(名)A"},
        {"合同会社A", "(同)A"},
        {"社団法人A", "(社)A"},
        {"財団法人A", "(財)A"},
        {"医療法人A", "(医)A"},
        {"宗教法人A", "(宗)A"},
        {"学校法人A", "(学)A"},
        {"公益法人A", "(益)A"},
        {"農業法人A", "(農)A"},
        {"A労働組合", "A(労)"},
        {"A協同組合", "A(協)"},
        {"A協業組合", "A(業)"},
        {"A出張所", "A(出)"},
    };
    // The record is blank and const: the short name comes from the argument alone, and nothing is
    // stored in the record.
    const DMSTcust rec;
    for (const auto& c : cases) EXPECT_EQ(rec.makeShortName(c.name), c.shortName) << c.name.toStdString();
}

class CustomerNormaliseTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        MSTshiten branches;
        ASSERT_DONE(branches.checkTable(true));  // U_CODE 1, number 1
        // The keys follow the order of insertion: number 12 gets U_CODE 2 and number 123 gets
        // U_CODE 3. The number cases below refer to the branches by these keys.
        ASSERT_DONE(
            branches.insertData(QStringLiteral("no,name,FLGclose"), QStringLiteral("'12','b12',false")));
        ASSERT_DONE(
            branches.insertData(QStringLiteral("no,name,FLGclose"), QStringLiteral("'123','b123',false")));
    }
};

// Two digits of the branch's number, then the running number padded to ten. Branch key 3 has
// number 123, of which the last two digits stay: 23 and 0000000007. Key 99 has no branch and gives
// 00 instead of failing.
TEST_P(CustomerNormaliseTest, NumberFromTheBranchNumberAndTheRunningNumber) {
    const struct {
        qint32 branch;
        qint32 running;
        QString number;
    } cases[] = {
        {1, 42, "010000000042"}, {2, 42, "120000000042"},       {3, 7, "230000000007"},
        {99, 7, "000000000007"}, {1, 12345678, "010012345678"},
    };
    for (const auto& c : cases) {
        DMSTcust rec;
        rec.shitenU_CODE = c.branch;
        rec.NoInShiten = c.running;
        rec.makeCorrectData();
        EXPECT_EQ(rec.X_number, c.number) << c.branch;
    }
}

// Each field has its own rule: the name keeps one half-width space between its words, while the
// address and the fax number lose their spaces. The memo is not touched.
TEST_P(CustomerNormaliseTest, TextsAreFoldedAndTheDerivedFieldsRebuilt) {
    DMSTcust rec;
    rec.shitenU_CODE = 1;
    rec.NoInShiten = 42;
    rec.name = QStringLiteral("　株式会社　ＡＢＣ　");
    rec.yomikana = QStringLiteral(" あいう　");
    rec.addzip1 = QStringLiteral("１００");
    rec.add1 = QStringLiteral("東京都 千代田区　１丁目");
    rec.addTel = QStringLiteral("０３ー１２３４ー５６７８");
    rec.addFax = QStringLiteral("03 1234 5679");
    rec.shortName = QStringLiteral("　");
    rec.memo = QStringLiteral(" そのまま ");
    rec.makeCorrectData();
    EXPECT_EQ(rec.name, QStringLiteral("株式会社 ABC"));
    EXPECT_EQ(rec.yomikana, QStringLiteral("あいう"));
    EXPECT_EQ(rec.addzip1, QStringLiteral("100"));
    EXPECT_EQ(rec.add1, QStringLiteral("東京都千代田区1丁目"));
    // The long vowel mark ー typed between the digits becomes a hyphen.
    EXPECT_EQ(rec.addTel, QStringLiteral("03-1234-5678"));
    EXPECT_EQ(rec.addFax, QStringLiteral("0312345679"));
    // A short name of one full-width space counts as blank, so it is rebuilt, from the folded
    // name.
    EXPECT_EQ(rec.shortName, QStringLiteral("(株)ABC"));
    // Name without spaces, reading in half-width katakana, customer number and telephone without
    // hyphens, joined by "/". The yomikana field itself stays in hiragana.
    EXPECT_EQ(rec.X_searchStr, QStringLiteral("株式会社ABC/ｱｲｳ/010000000042/0312345678"));
    EXPECT_EQ(rec.memo, QStringLiteral(" そのまま "));

    // A short name that is not blank stays as it is; an empty telephone leaves the key ending in "/".
    DMSTcust kept;
    kept.shitenU_CODE = 99;
    // The full-width small letter is found as a half-width capital X in the search key.
    kept.name = QStringLiteral("ｘ");
    kept.shortName = QStringLiteral(" 略 ");
    kept.makeCorrectData();
    EXPECT_EQ(kept.shortName, QStringLiteral(" 略 "));
    EXPECT_EQ(kept.X_searchStr, QStringLiteral("X//000000000000/"));
}

TALVEX_BOTH_ENGINES(CustomerNormaliseTest);

}  // namespace
