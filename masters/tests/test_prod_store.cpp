/*
 * Pins down how product prices, codes and stock behave, from pure arithmetic up to rows read back
 * from the database. The two ProdPricing tests compute without a fixture, while the ProdStore
 * tests set up products, stock and slip lines with the fixture's helpers, call the store or a
 * query, and compare the stored columns or the grid text. Saves pass a list from openingStock on
 * to saveNew or saveEdit, and a new product's key comes back in the result, so a save is checked
 * before its key is used. Expected numbers such as the first number in a category rely on a test
 * starting without products.
 */
#include <gtest/gtest.h>

#include "masters/ProdGridQuery.h"
#include "masters/ProdHistoryQuery.h"
#include "masters/ProdMasterStore.h"
#include "masters/ProdModelStop.h"
#include "masters/ProdPricing.h"
#include "masters/tests/ProdMasterTest.h"

namespace {

// Amounts are parsed from decimal text, so a value such as 0.85 reaches the pricing code without
// first passing through a binary double. The text is read as Latin-1, so keep the literals plain
// ASCII.
QUBRAcurrency money(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

// Every percentage is exact: 290 of 1000 keeps 29% and is 71% off, never 72%.
TEST(ProdPricing, DiscountsAndRatesAreExact) {
    // The two functions round differently. Selling 1000 at 336 is 66.4% off: after an edit this
    // shows 67, at load 66. For 3000 sold at 1000, 66.67% off, both show 67. They also differ for
    // a selling price of 0, which is blank after an edit but 100 at load. Equal prices and a list
    // price of 0 give no text in either, so nothing is divided by zero, and a price above the list
    // gives a negative discount.
    const struct {
        const char *list, *sell, *edited, *loaded;
    } discounts[] = {{"1000", "290", "71% OFF", "71 %OFF"},
                     {"1980", "1683", "15% OFF", "15 %OFF"},
                     {"1000", "1200", "-20% OFF", "-20 %OFF"},
                     {"3000", "1000", "67% OFF", "67 %OFF"},
                     {"1000", "336", "67% OFF", "66 %OFF"},
                     {"1000", "1150", "-15% OFF", "-15 %OFF"},
                     {"1980", "0.8", "100% OFF", "100 %OFF"},
                     {"1000", "0", "", "100 %OFF"},
                     {"1000", "1000", "", ""},
                     {"0", "500", "", ""}};
    for (const auto& d : discounts) {
        EXPECT_EQ(ProdPricing::discountAfterEdit(money(d.list), money(d.sell)), QString::fromUtf8(d.edited))
            << d.list << " " << d.sell;
        EXPECT_EQ(ProdPricing::discountAtLoad(money(d.list), money(d.sell), QStringLiteral(" %OFF")),
                  QString::fromUtf8(d.loaded))
            << d.list << " " << d.sell;
    }
    // The code picks the rounding. 0.85 of 1999 is 1699.15, which codes 0 and 1 turn into 1699 and
    // code 2 into 1700. Rates of 1, 0 and below 0 are refused, and so is a list price of 99.99,
    // while 100 is accepted and gives 85.
    const struct {
        const char *rate, *list;
        int code;
        const char* price;  // empty: not a rate
    } rates[] = {{"0.85", "1980", 0, "1683"}, {"0.85", "1999", 0, "1699"}, {"0.85", "1999", 1, "1699"},
                 {"0.85", "1999", 2, "1700"}, {"1", "1999", 0, ""},        {"0", "1999", 0, ""},
                 {"-0.5", "1999", 0, ""},     {"0.85", "99.99", 0, ""},    {"0.85", "100", 0, "85"}};
    for (const auto& r : rates) {
        QUBRAcurrency price;
        const bool applied = ProdPricing::rateToPrice(money(r.rate), money(r.list), r.code, &price);
        // An empty expected price begins with the terminating zero, so this compares the
        // function's answer with whether a price was listed at all. The price is looked at only
        // when the rate was applied.
        EXPECT_EQ(applied, *r.price != 0) << r.rate << " " << r.list;
        if (applied) {
            EXPECT_EQ(price.toString(), QString::fromLatin1(r.price)) << r.rate << " " << r.list;
        }
    }
    // Reading drops surrounding blanks and grouping commas. Text that is no number reads as 0
    // rather than as an error, so a caller can't tell it from a typed 0.
    EXPECT_EQ(ProdPricing::read(QStringLiteral(" 1,234.5 ")).toString(), QStringLiteral("1234.5"));
    EXPECT_EQ(ProdPricing::read(QStringLiteral("abc")).toString(), QStringLiteral("0"));
}

// The long code is two digits of category and ten of number, the short one two digits, a hyphen
// and five. Too large a value keeps its last digits: category 100 becomes 00, and number 123456
// becomes 23456 in the short code. Different products can therefore share a short code.
TEST(ProdPricing, ProductCodes) {
    EXPECT_EQ(ProdMasterStore::longProdNum(7, 35), QStringLiteral("070000000035"));
    EXPECT_EQ(ProdMasterStore::shortProdNum(7, 35), QStringLiteral("07-00035"));
    EXPECT_EQ(ProdMasterStore::longProdNum(100, 1), QStringLiteral("000000000001"));
    EXPECT_EQ(ProdMasterStore::shortProdNum(7, 123456), QStringLiteral("07-23456"));
}

// The fixture adds nothing to its base; it gives these tests a suite name of their own, which the
// instantiation at the end of the file takes.
class ProdStore : public ProdMasterTest {};

// A new product is numbered in its category, keyed by its insert, and stored with its
// opening stock and mark; hostile text arrives exactly.
TEST_P(ProdStore, NewProductsAreNumberedAndStoredWithTheirStock) {
    DMSTprod p;
    p.Name = kHostile;
    p.Memo = kHostile;
    p.PcatU_CODE = 1;
    p.Uprice1 = 1234.5;
    // Product code 0 stands for a product not yet stored, and the list then holds one entry per
    // branch, head office first and Osaka second. The tests index into it by that order.
    const QVector<ProdOpeningStock> stock = ProdMasterStore::openingStock(0);
    ASSERT_EQ(stock.size(), 2);
    QVector<ProdOpeningStock> typed = stock;
    typed[0].count = 12;
    typed[1].count = -3;
    const QUBRAresult first = ProdMasterStore::saveNew(p, typed);
    ASSERT_DONE(first);
    const QUBRAresult second = ProdMasterStore::saveNew(p, stock);
    ASSERT_DONE(second);
    const int a = int(first.key()), b = int(second.key());
    EXPECT_EQ(prodValue(a, QStringLiteral("NoInPCAT")).toInt(), 1);
    EXPECT_EQ(prodValue(b, QStringLiteral("NoInPCAT")).toInt(), 2);
    // The leading 07 is the category's own number, not its key: the product was filed under
    // category key 1.
    EXPECT_EQ(prodText(b, QStringLiteral("X_longProdNum")), QStringLiteral("070000000002"));
    EXPECT_EQ(prodText(b, QStringLiteral("X_shortProdNum")), QStringLiteral("07-00002"));
    EXPECT_EQ(prodText(a, QStringLiteral("name")), kHostile);
    EXPECT_EQ(prodText(a, QStringLiteral("memo")), kHostile);
    EXPECT_EQ(mark(QStringLiteral("TBLprod"), a), QStringLiteral("1902-01-01"));
    EXPECT_EQ(stockRows(a),
              (QStringList{QStringLiteral("1:12"), QString::number(osaka) + QStringLiteral(":-3")}));
    // The second product was saved with the list exactly as openingStock gave it, and still gets a
    // row for both branches. A count of 0 is stored, not skipped.
    EXPECT_EQ(stockRows(b).size(), 2);
}

// A failing step leaves nothing: no product row, no stock rows, and the lock is gone.
TEST_P(ProdStore, AFailedNewProductWritesNothing) {
    // The refusal hits the stock table and not TBLprod. Stock rows need the product's key, so the
    // product is already inserted when the save fails, and only a rollback of the whole unit
    // brings the count back to 0.
    refuseWrites(QStringLiteral("insert"), QStringLiteral("TBLmotoPfirst"));
    DMSTprod p;
    p.Name = QStringLiteral("x");
    {
        DialogScript dialogs;
        // The refused insert raises an error dialog inside saveNew, so the answer has to be
        // scripted before the call.
        dialogs.button(QStringLiteral("DB エラー"), 1);
        EXPECT_FAILED(ProdMasterStore::saveNew(p, ProdMasterStore::openingStock(0)));
    }
    EXPECT_EQ(prodCount(), 0);
    EXPECT_EQ(addPricedProd(QStringLiteral("after"), 0, 0) > 0, true) << "the table is not left locked";
}

// The editor's writes join a caller's own unit (a model saved with its stock): numbered on
// within it, undone with it when it rolls back and kept with it when it commits.
TEST_P(ProdStore, TheEditorsWritesRunUnderACallersUnit) {
    DMSTprod p;
    p.Name = QStringLiteral("型");
    p.PcatU_CODE = 1;
    const QVector<ProdOpeningStock> stock = ProdMasterStore::openingStock(0);
    // The first pass leaves its scope without a commit and is rolled back; the second commits.
    // Both expect number 2 for the second product. Had the first pass left its rows behind, the
    // second pass would number its products 3 and 4.
    for (bool keep : {false, true}) {
        // The caller opens its unit with the store's own lists of written and read tables, so the
        // saves nested in it find the tables they need already covered.
        QUBRAtransaction caller(ProdMasterStore::writtenTables(), ProdMasterStore::readTables());
        ASSERT_TRUE(caller.started());
        const QUBRAresult first = ProdMasterStore::saveNew(p, stock);
        const QUBRAresult second = ProdMasterStore::saveNew(p, stock);
        ASSERT_DONE(first);
        ASSERT_DONE(second);
        EXPECT_EQ(prodValue(int(second.key()), QStringLiteral("NoInPCAT")).toInt(), 2);
        DMSTprod edited = p;
        edited.U_CODE = qint32(second.key());
        edited.Name = QStringLiteral("型（改）");
        // The stock is read again for the stored product, inside the unit, so the edit works on
        // the rows the uncommitted save has just written.
        ASSERT_DONE(ProdMasterStore::saveEdit(edited, ProdMasterStore::openingStock(edited.U_CODE)));
        ASSERT_DONE(ProdMasterStore::writeOpeningCount(edited.U_CODE, osaka, 5));
        EXPECT_EQ(prodCount(), 2) << "seen within the unit";
        if (keep) {
            ASSERT_DONE(caller.commit());
        }
    }
    EXPECT_EQ(prodCount(), 2);
    // The keys from the loop are out of scope, so they are read back in key order: row 0 is the
    // first product of the committed pass, row 1 the second, which was edited.
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select U_CODE from TBLprod order by U_CODE"));
    const int second = int(QUBRAfield(rs.row(1)[0], rs.localFile()).IntegerValue());
    EXPECT_EQ(prodValue(second, QStringLiteral("NoInPCAT")).toInt(), 2)
        << "the rolled back unit used no number";
    EXPECT_EQ(prodText(second, QStringLiteral("name")), QStringLiteral("型（改）"));
    EXPECT_EQ(stockRows(second),
              (QStringList{QStringLiteral("1:0"), QString::number(osaka) + QStringLiteral(":5")}));
}

// Showing a stored product writes nothing: a branch without a row shows 0 under no row, and
// the product's save writes that row; of two rows of a branch the oldest is used.
TEST_P(ProdStore, OpeningStockOfAStoredProduct) {
    // Head office gets two rows, 5 and then 7, and Osaka none, so one product covers both the
    // duplicate and the absent row.
    const int p = addPricedProd(QStringLiteral("a"), 0, 0);
    addStock(p, honsha, 5);
    addStock(p, honsha, 7);
    const QString markBefore = mark(QStringLiteral("TBLprod"), p);
    // The optional result reports whether the read itself worked. Without it a failed read could
    // be mistaken for a branch that has no row, since the count is 0 there too.
    QUBRAresult read;
    const QVector<ProdOpeningStock> stock = ProdMasterStore::openingStock(p, &read);
    EXPECT_DONE(read);
    ASSERT_EQ(stock.size(), 2);
    EXPECT_EQ(stock[0].count, 5);
    EXPECT_EQ(stock[1].rowU_CODE, 0);
    EXPECT_EQ(stock[1].count, 0);
    EXPECT_EQ(stockRows(p), (QStringList{QStringLiteral("1:5"), QStringLiteral("1:7")}));
    EXPECT_EQ(mark(QStringLiteral("TBLprod"), p), markBefore);
    const std::optional<DMSTprod> stored = app_->MSTprod->recordOf(p);
    ASSERT_TRUE(stored);
    // Saving the untouched list adds the Osaka row with 0, because its entry had no row behind it.
    // The duplicate head office row stays as it was.
    ASSERT_DONE(ProdMasterStore::saveEdit(*stored, stock));
    EXPECT_EQ(stockRows(p), (QStringList{QStringLiteral("1:5"), QStringLiteral("1:7"),
                                         QString::number(osaka) + QStringLiteral(":0")}));

    // Unlike the editor's save, writing a single count leaves one row for the branch: 5 and 7
    // become a single 9.
    ASSERT_DONE(ProdMasterStore::writeOpeningCount(p, honsha, 9));
    EXPECT_EQ(stockRows(p),
              (QStringList{QStringLiteral("1:9"), QString::number(osaka) + QStringLiteral(":0")}));
    const int q = addPricedProd(QStringLiteral("b"), 0, 0);
    // A product without any stock rows gets one for the named branch alone, with no 0 row for the
    // other, and the product's mark is set as well.
    ASSERT_DONE(ProdMasterStore::writeOpeningCount(q, osaka, 1234));
    EXPECT_EQ(stockRows(q), (QStringList{QString::number(osaka) + QStringLiteral(":1234")}));
    EXPECT_EQ(mark(QStringLiteral("TBLprod"), q), QStringLiteral("1902-01-01"));
}

// A product saved from its editor writes the opening stock of the branches whose count was
// changed; a row whose count stays keeps its stamp, as a ledger row whose figures stay does.
TEST_P(ProdStore, AnEditorsSaveKeepsTheStockRowsWhoseCountStays) {
    const int p = addPricedProd(QStringLiteral("a"), 0, 0);
    addStock(p, honsha, 5);
    addStock(p, osaka, 7);
    // The stamps are set far in the past by hand, so that a rewritten row shows at once. Two saves
    // within the same second could otherwise carry equal stamps.
    const QString old = QStringLiteral("2001-01-01 00:00:00");
    requireDone(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLmotoPfirst set DATEmodify=? where prodU_CODE=?"), {old, p}));
    // Key order follows the order of insertion, so entry 0 is the head office row and entry 1 the
    // Osaka row.
    const auto stamps = [p] {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
            QStringLiteral("select DATEmodify from TBLmotoPfirst where prodU_CODE=? order by U_CODE"), {p});
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i)
            out << QUBRAfield(rs.row(i)[0], rs.localFile()).DateXvalue();
        return out;
    };
    const std::optional<DMSTprod> stored = app_->MSTprod->recordOf(p);
    ASSERT_TRUE(stored);
    DMSTprod edited = *stored;
    edited.Name = QStringLiteral("b");
    QVector<ProdOpeningStock> stock = ProdMasterStore::openingStock(p);
    ASSERT_EQ(stock.size(), 2);
    ASSERT_DONE(ProdMasterStore::saveEdit(edited, stock));
    EXPECT_EQ(stamps(), QStringList(2, old)) << "nothing changed in the stock";
    // Osaka goes from 7 to 8 and head office stays at 5, so one save has to rewrite one row and
    // leave the other's stamp alone.
    for (ProdOpeningStock& s : stock)
        if (s.shitenU_CODE == osaka) s.count = 8;
    ASSERT_DONE(ProdMasterStore::saveEdit(edited, stock));
    EXPECT_EQ(stockRows(p),
              (QStringList{QStringLiteral("1:5"), QString::number(osaka) + QStringLiteral(":8")}));
    const QStringList after = stamps();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0], old);
    EXPECT_NE(after[1], old);
    EXPECT_EQ(prodText(p, QStringLiteral("name")), QStringLiteral("b"));
}

// An opening count is stored to the last unit its 32-bit column holds, either way; one past
// it is refused with the word, by a new product's save and by a count written in a grid
// alike, and nothing is written: never the largest count in its place.
TEST_P(ProdStore, AnOpeningCountPastItsColumnIsRefusedNotClamped) {
    const int p = addPricedProd(QStringLiteral("在庫"), 0, 0);
    ASSERT_DONE(ProdMasterStore::writeOpeningCount(p, honsha, 9));
    // The counts are 64 bits wide so that 2147483648, one past the largest 32-bit value, reaches
    // the store unaltered. The fitting cases must come first, because the product count expected
    // by the refused ones includes the products they add.
    const struct {
        qint64 count;
        bool fits;
    } cases[] = {{2147483647, true}, {-2147483648LL, true}, {2147483648LL, false}, {-2147483649LL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const QUBRAresult written = ProdMasterStore::writeOpeningCount(p, honsha, c.count);
        QVector<ProdOpeningStock> typed = ProdMasterStore::openingStock(0);
        typed[0].count = c.count;
        DMSTprod fresh;
        fresh.Name = QStringLiteral("新");
        const QUBRAresult added = ProdMasterStore::saveNew(fresh, typed);
        if (c.fits) {
            ASSERT_DONE(written);
            ASSERT_DONE(added);
            EXPECT_EQ(stockRows(p).value(0), QStringLiteral("1:") + QString::number(c.count));
            EXPECT_EQ(stockRows(int(added.key())).value(0), QStringLiteral("1:") + QString::number(c.count));
            // Puts back the 9 that the refused cases expect to find unchanged.
            ASSERT_DONE(ProdMasterStore::writeOpeningCount(p, honsha, 9));
            continue;
        }
        EXPECT_FAILED(written);
        EXPECT_EQ(written.message(), ProdMasterStore::openingCountRefusal());
        EXPECT_FAILED(added);
        EXPECT_EQ(added.message(), ProdMasterStore::openingCountRefusal());
        EXPECT_EQ(stockRows(p).value(0), QStringLiteral("1:9"));
        // Three are the product made at the start and the two added by the fitting cases.
        EXPECT_EQ(prodCount(), 3) << "no product is added";
    }
}

// Only a product no counted line uses is deleted; receipt and payment lines do not count.
TEST_P(ProdStore, DeleteOnlyWhatNoSlipLineUses) {
    const int used = addPricedProd(QStringLiteral("used"), 0, 0);
    // This local hides the money() helper for the rest of the test.
    const int money = addPricedProd(QStringLiteral("money"), 0, 0);
    // The line carries a negative slip number and still counts as a use, although the history
    // query leaves such lines out.
    addLine({.slip = -4, .dcat = 1, .prod = used});
    addLine({.slip = 3, .dcat = 5, .prod = money});
    addLine({.slip = 3, .dcat = 7, .prod = money});
    EXPECT_TRUE(ProdMasterStore::usedOnSlips(used));
    QUBRAoutcome<MasterDelete> outcome = ProdMasterStore::deleteUnused(used);
    ASSERT_DONE(outcome);
    // A product in use is an outcome, not a failure: the call is done and the caller has to look
    // at the outcome to learn that nothing was deleted. The same holds for a product that is
    // already gone.
    EXPECT_EQ(outcome.outcome(), MasterDelete::InUse);
    EXPECT_FALSE(ProdMasterStore::usedOnSlips(money));
    outcome = ProdMasterStore::deleteUnused(money);
    ASSERT_DONE(outcome);
    EXPECT_EQ(outcome.outcome(), MasterDelete::Deleted);
    outcome = ProdMasterStore::deleteUnused(money);
    ASSERT_DONE(outcome);
    EXPECT_EQ(outcome.outcome(), MasterDelete::Gone);
    EXPECT_EQ(prodCount(), 1);
}

// A grid row writes its fifteen columns from exact values and derives the codes.
TEST_P(ProdStore, GridRowWrite) {
    const int p = addPricedProd(QStringLiteral("a"), 100, 90);
    ProdGridValues v;
    v.U_CODE = p;
    v.NoInPCAT = 35;
    // Full-width letters and digits, a minus sign and a long vowel mark go in; the stored model
    // number is plain ASCII with hyphens, AB-1-2.
    v.kataban = QStringLiteral("ＡＢ−１ー２");
    v.name = kHostile;
    // The fraction .125 is an eighth and has an exact binary form, so the double read back can be
    // compared for equality.
    v.Uprice1 = money("1234567890.125");
    v.Uprice2 = money("0.85");
    // No short name is given, yet the stored one is expected not to be empty.
    v.shortName = QString();
    v.memo = kHostile;
    v.FLGretire = true;
    QUBRAoutcome<MasterWrite> written = ProdMasterStore::writeGridRow(v);
    ASSERT_DONE(written);
    EXPECT_EQ(written.outcome(), MasterWrite::Written);
    EXPECT_EQ(prodText(p, QStringLiteral("kataban")), QStringLiteral("AB-1-2"));
    EXPECT_EQ(prodText(p, QStringLiteral("memo")), kHostile);
    EXPECT_EQ(prodText(p, QStringLiteral("X_longProdNum")), QStringLiteral("070000000035"));
    EXPECT_EQ(prodValue(p, QStringLiteral("Uprice1")).toDouble(), 1234567890.125);
    EXPECT_EQ(prodValue(p, QStringLiteral("Uprice2")).toDouble(), 0.85);
    EXPECT_FALSE(prodText(p, QStringLiteral("shortName")).isEmpty());
    EXPECT_EQ(mark(QStringLiteral("TBLprod"), p), QStringLiteral("1902-01-01"));
    // No product has this key. The write is done without an error and reports Gone, so a caller
    // that checks for failure alone would miss it.
    v.U_CODE = p + 100;
    written = ProdMasterStore::writeGridRow(v);
    ASSERT_DONE(written);
    EXPECT_EQ(written.outcome(), MasterWrite::Gone);
}

// The grid's rows: filter by category and search, the stock of the chosen branch, no
// query without a filter.
TEST_P(ProdStore, GridQueries) {
    const int a = addPricedProd(QStringLiteral("ボルトA"), 1000, 800, QStringLiteral("B-1"));
    addPricedProd(QStringLiteral("ナット"), 0, 0);
    addStock(a, osaka, -3);
    using Grid = ProdGridQuery::Grid;
    // An ordinary and a full-width blank together count as no search text, so with category 0
    // there is no filter left.
    EXPECT_EQ(ProdGridQuery::run(Grid::Products, 0, QStringLiteral(" 　")).rowCount(), 0);
    EXPECT_EQ(ProdGridQuery::run(Grid::Products, 1, QString()).rowCount(), 2);
    // Hiragana typed in the search finds the katakana name, and further down b1 finds model number
    // B-1: kana form, case and hyphens do not matter.
    const QUBRAresultTable found = ProdGridQuery::run(Grid::Products, 1, QStringLiteral("ぼると"));
    ASSERT_EQ(found.rowCount(), 1);
    EXPECT_EQ(found.text(0, 7), QStringLiteral("20 %OFF"));
    const QUBRAresultTable stock = ProdGridQuery::run(Grid::Stock, 0, QStringLiteral("b1"), osaka);
    ASSERT_EQ(stock.rowCount(), 1);
    EXPECT_EQ(stock.text(0, 9), QStringLiteral("-3.00"));
    // 800 of 1000 is 20% off in both grids, but the stock grid writes a blank between the percent
    // sign and OFF.
    EXPECT_EQ(stock.text(0, 7), QStringLiteral("20 % OFF"));
    // Head office has no stock row for this product; the product is still listed, with a plain 0
    // instead of two decimals.
    EXPECT_EQ(ProdGridQuery::run(Grid::Stock, 0, QStringLiteral("b1"), honsha).text(0, 9),
              QStringLiteral("0"));
    EXPECT_EQ(ProdGridQuery::run(Grid::Products, 0, QStringLiteral("%")).rowCount(), 0)
        << "wildcards are literal";
}

// A product's history: stored sales (or purchase) lines only, newest first, names joined.
TEST_P(ProdStore, HistoryOfAProduct) {
    const int p = addPricedProd(QStringLiteral("a"), 0, 0);
    const int old = addSlip({.dcat = 4,
                             .date = QStringLiteral("2026-01-05 00:00:00"),
                             .cust1 = QStringLiteral("山田商店"),
                             .cust2 = QStringLiteral("大阪支店"),
                             .dno = QStringLiteral("S1")});
    // The second customer name equals the first apart from a blank, so the grid shows the name
    // once. The older slip's second name differs and is added in brackets.
    const int young = addSlip({.dcat = 4,
                               .date = QStringLiteral("2026-02-05 00:00:00"),
                               .cust1 = QStringLiteral("山田商店"),
                               .cust2 = QStringLiteral("山田 商店"),
                               .dno = QStringLiteral("S2")});
    const int bought = addSlip({.dcat = 6, .cust1 = QStringLiteral("仕入先")});
    const int estimate = addSlip({.dcat = 1});
    addLine({.slip = old, .dcat = 4, .prod = p, .tanka = 1234.5, .count = 3, .price = 3703.5});
    addLine({.slip = young, .dcat = 4, .prod = p, .tanka = 1500, .count = 1, .price = 1500});
    addLine({.slip = young, .dcat = 4, .no = 2, .prod = p, .tanka = -800, .count = 1, .price = -800});
    addLine({.slip = bought, .dcat = 6, .prod = p});
    addLine({.slip = estimate, .dcat = 1, .prod = p});
    // This line has the sales category but a negative slip number, so it belongs to no stored slip
    // and stays out of the three rows.
    addLine({.slip = -9, .dcat = 4, .prod = p});
    const QUBRAresultTable sales = ProdHistoryQuery::run(p, true);
    ASSERT_EQ(sales.rowCount(), 3);
    EXPECT_EQ(sales.text(0, 2), QStringLiteral("S2"));
    EXPECT_EQ(sales.text(0, 3), QStringLiteral("山田商店"));
    EXPECT_EQ(sales.text(1, 4), QStringLiteral("-800"));
    EXPECT_EQ(sales.text(2, 1), QStringLiteral("2026-01-05"));
    EXPECT_EQ(sales.text(2, 3), QStringLiteral("山田商店【大阪支店】"));
    // A price with a fraction shows two decimals and grouping; whole values such as the count of 3
    // show none.
    EXPECT_EQ(sales.text(2, 4), QStringLiteral("1,234.50"));
    EXPECT_EQ(sales.text(2, 5), QStringLiteral("3"));
    EXPECT_EQ(ProdHistoryQuery::run(p, false).rowCount(), 1);
}

// The stop flag of a model number: its key, its question and one update of all its products.
TEST_P(ProdStore, ModelNumberStop) {
    EXPECT_EQ(ProdModelStop::key(QStringLiteral(" ａｂ　1 2 ")), QStringLiteral("AB12"));
    // The first argument is the present state, so false asks about stopping and true about
    // releasing. apply takes the opposite view: its flag is the new state.
    EXPECT_EQ(ProdModelStop::question(false, 3, true),
              QStringLiteral("この商品を含めて 3 件の商品が【取り扱い停止】となります。実行しますか？"));
    EXPECT_EQ(ProdModelStop::question(true, 0, false),
              QStringLiteral("この 0 件の商品が【取り扱い停止】が解除されます。実行しますか？"));
    // An empty text means there is nothing to ask, as when the product is the only one with its
    // model number.
    EXPECT_TRUE(ProdModelStop::question(false, 1, true).isEmpty());
    const int a = addPricedProd(QStringLiteral("a"), 0, 0, QStringLiteral("AB12"));
    const int b = addPricedProd(QStringLiteral("b"), 0, 0, QStringLiteral("AB12"));
    // The match is on the stored text as it stands: ab12 is neither counted nor stopped, although
    // key() would turn it into AB12.
    const int c = addPricedProd(QStringLiteral("c"), 0, 0, QStringLiteral("ab12"));
    EXPECT_EQ(ProdModelStop::count(QStringLiteral("AB12")), 2);
    ASSERT_DONE(ProdModelStop::apply(QStringLiteral("AB12"), true));
    MSTprod table;
    EXPECT_TRUE(table.recordOf(a)->FLGretire);
    EXPECT_TRUE(table.recordOf(b)->FLGretire);
    EXPECT_FALSE(table.recordOf(c)->FLGretire);
}

// Tests written with TEST_P run only once their suite is instantiated, here for both engines. The
// plain ProdPricing tests need no such line.
TALVEX_BOTH_ENGINES(ProdStore);

}  // namespace
