// The rules of a slip without a window: dates from the partner's terms, the unit
// price by price pattern, the line amount, the lines' tax and profit, the header's
// totals as each kind keeps them, and what stops a save.
#include <gtest/gtest.h>

#include "testsupport/MoneyCompare.h"
#include "slips/SlipRules.h"
#include "slips/SlipNumberTexts.h"

namespace {

QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

QUBRAcurrency yen(const char* text) {
    return QUBRAcurrency::fromText(QString::fromLatin1(text));
}

// Billing date: the closing day the sale falls into; 28 and above is the month's end.
TEST(SlipRules, BillingDateFromClosingDay) {
    struct Case {
        QDate sales;
        int closing;
        QDate billing;
    } cases[] = {
        {d(2026, 1, 25), 20, d(2026, 2, 20)},  {d(2026, 1, 20), 20, d(2026, 1, 20)},
        {d(2026, 12, 21), 20, d(2027, 1, 20)}, {d(2026, 2, 10), 31, d(2026, 2, 28)},
        {d(2028, 2, 10), 31, d(2028, 2, 29)},  {d(2026, 4, 5), 31, d(2026, 4, 30)},
        {d(2026, 2, 10), 28, d(2026, 2, 28)},  {d(2026, 3, 28), 27, d(2026, 4, 27)},
        {d(2026, 1, 31), 30, d(2026, 1, 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlipRules::billingDate(c.sales, c.closing), c.billing)
            << c.sales.toString(Qt::ISODate).toStdString() << " closing " << c.closing;
    // A closing day below 1 derives no date.
    EXPECT_FALSE(SlipRules::billingDate(d(2026, 1, 25), 0).isValid());
    EXPECT_FALSE(SlipRules::billingDate(d(2026, 1, 25), -3).isValid());
}

// Collection date: the month offset counts from the billing month; the billing day plays no part.
TEST(SlipRules, CollectionDateFromTerms) {
    struct Case {
        QDate billing;
        int offset, day;
        QDate collection;
    } cases[] = {
        {d(2026, 1, 20), 1, 10, d(2026, 2, 10)}, {d(2026, 11, 30), 2, 31, d(2027, 1, 31)},
        {d(2026, 1, 31), 1, 31, d(2026, 2, 28)}, {d(2028, 1, 31), 1, 31, d(2028, 2, 29)},
        {d(2026, 8, 31), 1, 31, d(2026, 9, 30)}, {d(2026, 3, 20), 12, 15, d(2027, 3, 15)},
        {d(2026, 3, 20), 0, 5, d(2026, 3, 5)},   {d(2026, 12, 20), 1, 10, d(2027, 1, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlipRules::collectionDate(c.billing, c.offset, c.day), c.collection)
            << c.billing.toString(Qt::ISODate).toStdString() << " +" << c.offset << " day " << c.day;
    EXPECT_FALSE(SlipRules::collectionDate(d(2026, 1, 20), 1, 0).isValid());
}

TEST(SlipRules, LineAmountRoundsExactly) {
    struct Case {
        const char *price, *quantity;
        RoundingCode rounding;
        const char* amount;
    } cases[] = {
        {"1200", "2.5", RoundingCode::HalfUp, "3000"}, {"100", "1.1", RoundingCode::Up, "110"},
        {"10.5", "3", RoundingCode::Down, "31"},       {"10.5", "3", RoundingCode::HalfUp, "32"},
        {"10.5", "3", RoundingCode::Up, "32"},         {"-10.5", "3", RoundingCode::HalfUp, "-32"},
        {"", "3", RoundingCode::HalfUp, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlipRules::lineAmount(yen(c.price), yen(c.quantity), c.rounding), yen(c.amount))
            << c.price << " x " << c.quantity;
}

DMSTmeisai line(double amount, TaxKind tax, double cost = 0, double quantity = 0) {
    DMSTmeisai l;
    l.prodPrice = QUBRAcurrency::fromDouble(amount);
    l.prodTaxU = storedValue(tax);
    l.prodGenka = QUBRAcurrency::fromDouble(cost);
    l.prodCount = QUBRAcurrency::fromDouble(quantity);
    return l;
}

// Two added-tax lines of 110 at 5 %: every posting unit against every rounding code.
TEST(SlipRules, SlipTaxByPostingUnitAndRounding) {
    struct Case {
        int unit, rounding;
        double lineTax;
        qint64 slipTax;
        bool shown;
        const char* total;
    };
    const Case cases[] = {
        {0, 0, 6, 12, true, "232"}, {1, 0, 6, 11, true, "231"}, {2, 0, 6, 0, false, "220"},
        {3, 0, 6, 0, false, "220"}, {0, 1, 5, 10, true, "230"}, {1, 1, 5, 11, true, "231"},
        {0, 2, 6, 12, true, "232"}, {1, 2, 6, 11, true, "231"}, {0, 7, 6, 12, true, "232"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " rounding " << c.rounding);
        QVector<DMSTmeisai> lines = {line(110, TaxKind::Added), line(110, TaxKind::Added)};
        const auto t =
            SlipRules::computeLines(lines, yen("0.05"), PostingUnit(c.unit), RoundingCode(c.rounding));
        EXPECT_EQ(lines[0].prodTax, c.lineTax);
        EXPECT_EQ(lines[1].prodTax, c.lineTax);
        EXPECT_EQ(t.tax, c.slipTax);
        EXPECT_EQ(t.taxShown, c.shown);
        EXPECT_EQ(t.total, yen(c.total));
        EXPECT_EQ(lines[0].X_prodPriceForTax, 110.0);
    }
}

TEST(SlipRules, ReturnLinesExemptLinesAndProfit) {
    for (auto [rounding, tax] : {std::pair{0, -6.0}, {1, -5.0}, {2, -6.0}}) {
        QVector<DMSTmeisai> lines = {line(-110, TaxKind::Added)};
        SlipRules::computeLines(lines, yen("0.05"), PostingUnit::PerLine, RoundingCode(rounding));
        EXPECT_EQ(lines[0].prodTax, tax) << rounding;
    }
    // Included and exempt lines count in the goods and profit but carry no tax.
    QVector<DMSTmeisai> lines = {line(500, TaxKind::Included), line(300, TaxKind::Exempt),
                                 line(100, TaxKind::Added, 33.33, 3)};
    const auto t = SlipRules::computeLines(lines, yen("0.1"), PostingUnit::PerLine, RoundingCode::HalfUp);
    EXPECT_EQ(lines[0].prodTax, 0.0);
    EXPECT_EQ(lines[1].X_prodPriceForTax, 0.0);
    EXPECT_EQ(lines[2].X_profit, 0.01);
    EXPECT_EQ(t.goods, yen("900"));
    EXPECT_EQ(t.profit, yen("800.01"));
    EXPECT_EQ(t.tax, 10);
}

// The header's totals as each kind keeps them, from the document alone.
TEST(SlipRules, HeaderTotalsByKind) {
    struct Case {
        SlipKind kind;
        double price1, price2, price3, profit;
    } cases[] = {
        {SlipKind::Sale, 1001, 100, 1101, 701},
        {SlipKind::Purchase, 1001, 100, 1101, -1},
        // The earlier selling stages cut each line's profit to whole yen and add those up.
        {SlipKind::Estimate, 1001, -1, -1, 700},
        {SlipKind::Order, 1001, -1, -1, 700},
        // A purchase order keeps its lines as they came and no profit of its own.
        {SlipKind::PurchaseOrder, 1001, -1, -1, 0},
        {SlipKind::Receipt, 1001, 0, 1001, -1},
        {SlipKind::Payment, 1001, 0, 1001, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(storedValue(c.kind));
        SlipDocument doc;
        doc.head.Dcat = storedValue(c.kind);
        doc.head.taxRate = 0.1;
        doc.head.taxRise = storedValue(PostingUnit::PerSlip);
        doc.head.price2 = doc.head.price3 = doc.head.X_profit =
            QUBRAcurrency::fromWhole(-1);  // what the kind leaves alone stays
        doc.lines = {line(500.5, TaxKind::Added, 100, 3), line(500.5, TaxKind::Added)};
        SlipRules::applyTotals(doc);
        EXPECT_EQ(doc.head.price1, c.price1);
        EXPECT_EQ(doc.head.price2, c.price2);
        EXPECT_EQ(doc.head.price3, c.price3);
        EXPECT_EQ(doc.head.X_profit, c.profit);
    }
}

// Every figure a slip stores, and the totals its lines come to, fit what a slip holds: the
// largest that fit pass, the first past them is refused with the word, however it came
// about (a line, the sum of lines, the tax on the goods, the cost of the quantity).
TEST(SlipRules, FiguresPastWhatASlipHoldsAreRefused) {
    const double top = 99999999999999;  // the largest whole amount
    struct Case {
        const char* what;
        SlipKind kind;
        QVector<DMSTmeisai> lines;
        bool fits;
    } cases[] = {
        {"the largest amount", SlipKind::Sale, {line(top, TaxKind::Exempt)}, true},
        {"the largest amount, less its largest opposite",
         SlipKind::Sale,
         {line(top, TaxKind::Exempt), line(-top, TaxKind::Exempt)},
         true},
        {"the largest amount and its tax", SlipKind::Sale, {line(top, TaxKind::Added)}, false},
        {"two lines past the limit together",
         SlipKind::Sale,
         {line(5e13, TaxKind::Exempt), line(5e13, TaxKind::Exempt)},
         false},
        {"a line past the limit", SlipKind::Order, {line(top + 1, TaxKind::Exempt)}, false},
        {"a cost past the limit for its quantity",
         SlipKind::Sale,
         {line(1, TaxKind::Exempt, 5e13, 2)},
         false},
        {"the largest cost of a quantity", SlipKind::Purchase, {line(1, TaxKind::Exempt, 5e13, 1.99)}, true},
        {"a profit with more digits than the column gives back",
         SlipKind::Sale,
         {line(1, TaxKind::Exempt, 9999999999999.99, 2.5)},
         false},
        {"the largest money line", SlipKind::Receipt, {line(top, TaxKind::Exempt)}, true},
        {"two money lines past the limit",
         SlipKind::Payment,
         {line(top, TaxKind::Exempt), line(1, TaxKind::Exempt)},
         false},
    };
    for (Case& c : cases) {
        SlipDocument doc;
        doc.head.Dcat = storedValue(c.kind);
        doc.head.cust1U_CODE = 1;
        doc.head.date1 = doc.head.date2 = doc.head.date3 = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        doc.head.taxRate = 0.1;
        doc.head.taxRise = storedValue(PostingUnit::PerSlip);
        doc.lines = c.lines;
        for (DMSTmeisai& l : doc.lines)
            if (l.prodCount == QUBRAcurrency()) l.prodCount = QUBRAcurrency::fromWhole(1);
        SlipRules::applyTotals(doc);
        const QUBRAresult figures = SlipRules::checkFigures(doc);
        EXPECT_EQ(figures.ok(), c.fits) << c.what;
        if (c.fits) continue;
        EXPECT_TRUE(figures.message().contains(QStringLiteral("整数 14 桁"))) << c.what;
        // Neither check lets the slip be saved, however its kind keeps incomplete slips.
        EXPECT_EQ(SlipRules::check(doc).message(), figures.message()) << c.what;
        EXPECT_EQ(SlipRules::checkDates(doc, {}).message(), figures.message()) << c.what;
    }
}

// What stops a save names the field, in the words of the kind's window.
TEST(SlipRules, WhatStopsASaveNamesTheField) {
    const auto day = [](int y, int m, int dd) { return QDateTime(QDate(y, m, dd), QTime(0, 0)); };
    struct Case {
        SlipKind kind;
        int cust;
        QDateTime d1, d2, d3;
        const char* names;  // empty: it saves
    } cases[] = {
        {SlipKind::Sale, 1, day(2026, 3, 1), day(2026, 3, 20), day(2026, 4, 30), ""},
        {SlipKind::Sale, 0, day(2026, 3, 1), day(2026, 3, 20), day(2026, 4, 30), "「請求先」"},
        {SlipKind::Sale, 1, QDateTime(), day(2026, 3, 20), day(2026, 4, 30), "「売上日」"},
        {SlipKind::Sale, 1, day(1999, 3, 1), day(2026, 3, 20), day(2026, 4, 30), "「売上日」"},
        {SlipKind::Sale, 1, day(2026, 3, 1), QDateTime(), day(2026, 4, 30), "「請求日」"},
        {SlipKind::Sale, 1, day(2026, 3, 1), day(2026, 2, 20), day(2026, 4, 30), "「請求日」が「売上日」"},
        {SlipKind::Sale, 1, day(2026, 3, 1), day(2026, 3, 20), day(2026, 3, 19), "「回収日」が「請求日」"},
        {SlipKind::Purchase, 1, day(2026, 3, 1), day(2026, 3, 20), QDateTime(), "「支払日」"},
        {SlipKind::Estimate, 1, day(2026, 3, 1), QDateTime(), QDateTime(), ""},
        {SlipKind::PurchaseOrder, 0, day(2026, 3, 1), QDateTime(), QDateTime(), "「発注先」"},
        {SlipKind::Receipt, 1, day(2026, 3, 1), day(2026, 3, 31), QDateTime(), ""},
    };
    for (const Case& c : cases) {
        SlipDocument doc;
        doc.head.Dcat = storedValue(c.kind);
        doc.head.cust1U_CODE = c.cust;
        doc.head.date1 = c.d1;
        doc.head.date2 = c.d2;
        doc.head.date3 = c.d3;
        const QString why = SlipRules::check(doc).message();
        const QString names = QString::fromUtf8(c.names);
        if (names.isEmpty()) {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        } else {
            EXPECT_TRUE(why.startsWith(
                QStringLiteral("日付または取引先が正しく設定されていないため，処理を続行できません。")));
            EXPECT_TRUE(why.contains(names)) << why.toStdString() << " / " << c.names;
        }
    }
}

}  // namespace
