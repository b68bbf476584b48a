// The register's period report: the calculation over a period's rows (booking, spreading,
// pairing receipts, the cash check), its period rules, and the store's set queries on
// both engines.
#include "lib/QUBRArecorderGraphics.h"
#include "register/RegisterPeriodCalc.h"
#include "register/RegisterPeriodStore.h"
#include "register/RegisterReportPeriod.h"
#include "register/RegisterReportPrintLayout.h"
#include "register/tests/RegisterTest.h"

namespace {

// Twelve-digit figures in the printed totals keep clear of both lines of their cell.
TEST(RegisterReportPrint, TwelveDigitFiguresStayInsideTheirCells) {
    RegisterReportPrintLayout::Data data;
    data.headings = {"区分", "売上", "値引", "小切手", "振込", "手形", "現金"};
    for (const QString& name : {QStringLiteral("食品"), QStringLiteral("合計")}) {
        QStringList row{name};
        for (int c = 1; c < 7; ++c) row << QStringLiteral("-999,999,999,999");
        data.cells << row;
    }
    data.cells.last()[6] += QStringLiteral("【999,999,999,999】");
    // Pages of many widths, so that the fitted sizes fall every way against the cells.
    for (int pageWidth = 300; pageWidth <= 700; pageWidth += 10) {
        SCOPED_TRACE(pageWidth);
        RegisterReportPrintLayout layout(data);
        QUBRArecorderGraphics paper(pageWidth, 300);
        ASSERT_TRUE(layout.print(paper));
        const int colW = (pageWidth - 20) / 7;
        int figures = 0;
        for (const auto& i : paper.items()) {
            if (i.kind != QUBRArecorderGraphics::Item::Text || !i.text.contains(u'9')) continue;
            ++figures;
            paper.setTextFont(i.font);
            paper.setTextSize(i.size);
            paper.setBold(i.bold);
            const double width = paper.StringWidth(i.text);
            const int column = int((i.x + width / 2 - 10) / colW);
            EXPECT_GE(i.x, 10 + colW * column + 1) << i.text.toStdString();
            EXPECT_LE(i.x + width, 10 + colW * (column + 1) - 1) << i.text.toStdString();
        }
        EXPECT_EQ(figures, 12);
    }
}

using namespace RegisterPeriodCalc;

const QString kHostile = QStringLiteral("O'Brien 'x \\ 𠮷");

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss");
}
SaleLine line(qint32 prod, qint32 cat, qint64 price, const QString& name = QStringLiteral("品")) {
    return {QStringLiteral("分類"),
            name,
            QUBRAcurrency::fromWhole(price),
            QUBRAcurrency::fromWhole(1),
            QUBRAcurrency::fromWhole(price),
            prod,
            cat};
}
MoneyLine money(qint32 cat, qint64 price) {
    return {cat, QStringLiteral("入金"), {}, QUBRAcurrency::fromWhole(price)};
}

constexpr qint32 kDiscount = 900, kFood = 10, kDrink = 20;

Settings settings(QVector<qint32> categories = {kFood, kDrink}) {
    Settings s;
    s.discountProduct = kDiscount;
    s.moneyCat = {1, 2, 3, 0};
    s.spread = {false, true, false, false};
    s.reportCategories = std::move(categories);
    return s;
}

// Sale 1 starts with a discount and is paid by a card spread over its lines; sale 2 starts
// with a product of no category, then a discount after it and a food line, and is paid by
// an unlinked receipt exactly 3 seconds later with a coupon and a spread card.
Rows twoSales(qint64 cashTaken) {
    Rows r;
    r.sales = {{1,
                at("2024-03-01 10:00:00"),
                {line(kDiscount, 0, -50), line(101, kFood, 1000), line(102, kDrink, 500)}},
               {2,
                at("2024-03-01 11:00:00"),
                {line(103, 0, 300, kHostile), line(kDiscount, 0, -30), line(101, kFood, 200)}}};
    r.receipts = {{7, at("2024-03-01 10:00:01"), 1, {money(2, 1450)}},
                  {8, at("2024-03-01 11:00:03"), 0, {money(3, 100), money(2, 370)}}};
    r.cashTaken = QUBRAcurrency::fromWhole(cashTaken);
    return r;
}

TEST(RegisterPeriodCalc, LinesAndReceiptsAreBookedSpreadAndChecked) {
    const Result r = calculate(twoSales(-299), settings());
    using Row = std::array<qint64, kColumns>;
    ASSERT_EQ(r.totals.size(), 3);
    // Row 0 (food): sales 1000 + 200; discounts of both first-line and after-no-category
    // discounts; card 950 (the rest after the drink) + 200 + 170 (the no-category line's
    // share); coupon unspread.
    EXPECT_EQ(r.totals[0], (Row{0, 1200, -80, 1320, 100, 0, -300}));
    EXPECT_EQ(r.totals[1], (Row{0, 500, 0, 500, 0, 0, 0}));
    EXPECT_EQ(r.totals[2], (Row{0, 1700, -80, 1820, 100, 0, -300}));
    EXPECT_EQ(r.cell(2, 6), QStringLiteral("-300【-299】"));
    EXPECT_EQ(r.cell(0, 3), QStringLiteral("1,320"));

    ASSERT_EQ(r.details.size(), 3 + 1 + 1 + 3 + 2 + 1);
    const Detail& first = r.details[0];
    EXPECT_EQ(first.text[0], QStringLiteral("2024-03-01 10:00"));
    EXPECT_EQ(std::make_pair(first.row, first.column), std::make_pair(0, 2));
    EXPECT_EQ(r.details[2].row, 1);
    EXPECT_EQ(r.details[3].text[1], QStringLiteral("◆"));
    EXPECT_EQ(r.details[3].slipKind, 5);
    EXPECT_EQ(r.details[3].slipU_CODE, 7);
    EXPECT_EQ(r.details[4].kind, Detail::Separator);
    const Detail& unbooked = r.details[5];
    EXPECT_TRUE(unbooked.unbooked());
    EXPECT_EQ(unbooked.text[2], QStringLiteral("◆◆◆××× ") + kHostile);
    EXPECT_EQ(r.firstUnbooked, 5);
    EXPECT_EQ(std::make_pair(r.details[6].row, r.details[6].column), std::make_pair(0, 2));
    EXPECT_EQ(r.details[8].text[1], QString());  // the coupon is not spread
    EXPECT_EQ(r.details[9].text[1], QStringLiteral("◆"));

    EXPECT_EQ(calculate(twoSales(-300), settings()).cashCheck, QString());
}

// A card payment past the currency's range, spread over its sale's lines: the first line's
// share (the rest after the others) and every cash figure made of it are past the range
// too, never the clamped digits less the other shares; the other line keeps its own.
TEST(RegisterPeriodCalc, ASpreadPaymentPastTheRangeLeavesNoFigureMadeOfIt) {
    Rows r;
    r.sales = {{1, at("2024-03-01 10:00:00"), {line(101, kFood, 1000), line(102, kDrink, 500)}}};
    r.receipts = {{7, at("2024-03-01 10:00:01"), 1, {money(2, QUBRAcurrency::kLargestWhole + 1)}}};
    const Result out = calculate(r, settings());
    const QString past = QStringLiteral("桁あふれ");
    ASSERT_EQ(out.totals.size(), 3);
    EXPECT_EQ(out.cell(0, 3), past);
    EXPECT_EQ(out.cell(0, 6), past);
    EXPECT_EQ(out.cell(1, 3), QStringLiteral("500"));
    EXPECT_EQ(out.cell(1, 6), QStringLiteral("0"));
    EXPECT_EQ(out.cell(2, 3), past);
    EXPECT_TRUE(out.cell(2, 6).startsWith(past));
}

TEST(RegisterPeriodCalc, WithoutReportRowsEveryProductIsUnbookedAndTheTotalsAreZero) {
    const Result r = calculate(twoSales(0), settings({}));
    ASSERT_EQ(r.totals.size(), 1);
    EXPECT_EQ(r.totals[0], (std::array<qint64, kColumns>{}));
    EXPECT_EQ(r.firstUnbooked, 1);
    EXPECT_FALSE(r.details[0].unbooked());  // the first-line discount still goes to "row 0"
}

// Which receipt a sale at 12:00:00 takes: its own by link within the window, else the first
// unlinked one, never one taken or linked to another sale, inclusive at ±3 seconds.
TEST(RegisterPeriodCalc, ASaleTakesItsLinkedReceiptElseTheFirstUnlinkedWithinThreeSeconds) {
    const Sale sale{10, at("2024-03-01 12:00:00"), {}};
    struct Case {
        QVector<Receipt> receipts;
        QVector<bool> taken;
        int expected;
    } cases[] = {
        {{{1, at("2024-03-01 12:00:01"), 11, {}}, {2, at("2024-03-01 12:00:02"), 10, {}}}, {}, 1},
        {{{1, at("2024-03-01 12:00:01"), 11, {}}, {2, at("2024-03-01 12:00:02"), 0, {}}}, {}, 1},
        {{{1, at("2024-03-01 11:59:57"), 0, {}}}, {}, 0},
        {{{1, at("2024-03-01 12:00:03"), 10, {}}}, {}, 0},
        {{{1, at("2024-03-01 11:59:56"), 10, {}}, {2, at("2024-03-01 12:00:04"), 0, {}}}, {}, -1},
        {{{1, at("2024-03-01 12:00:00"), 0, {}}, {2, at("2024-03-01 12:00:01"), 0, {}}}, {true, false}, 1},
        {{{1, at("2024-03-01 12:00:00"), 11, {}}}, {}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(receiptFor(sale, c.receipts, c.taken), c.expected);

    // Two registers' sales a second apart, each paid by the receipt naming it.
    Rows r;
    r.sales = {{10, at("2024-03-01 12:00:00"), {line(101, kFood, 100)}},
               {11, at("2024-03-01 12:00:01"), {line(102, kDrink, 200)}}};
    r.receipts = {{1, at("2024-03-01 12:00:01"), 11, {money(3, 200)}},
                  {2, at("2024-03-01 12:00:02"), 10, {money(3, 100)}}};
    const Result two = calculate(r, settings());
    EXPECT_EQ(two.details[1].slipU_CODE, 2);
    EXPECT_EQ(two.details[4].slipU_CODE, 1);
}

TEST(RegisterReportPeriod, DefaultsStepsAndChecks) {
    const auto text = [](const RegisterReportPeriod& p) {
        return QStringList{p.start.year, p.start.month, p.start.day, p.start.hour, p.start.minute,
                           p.end.year,   p.end.month,   p.end.day,   p.end.hour,   p.end.minute}
            .join(' ');
    };
    EXPECT_EQ(text(RegisterReportPeriod::defaults(at("2024-03-05 18:00:00"), at("2024-03-01 09:15:00"))),
              QStringLiteral("2024 2 29 12 0 2024 3 1 12 0"));
    EXPECT_EQ(text(RegisterReportPeriod::defaults(at("2024-03-05 18:00:00"), at("2024-03-09 09:15:00"))),
              QStringLiteral("2024 3 4 12 0 2024 3 5 12 0"));
    EXPECT_EQ(text(RegisterReportPeriod::defaults(at("2024-03-05 18:00:00"), QDateTime())),
              QStringLiteral("2024 3 4 12 0 2024 3 5 12 0"));

    using M = RegisterReportPeriod::Moment;
    struct Step {
        M from;
        int days;
        QDate to;
    } steps[] = {
        {{"2012", "1", "1", "12", "0"}, -1, QDate(2011, 12, 31)},
        {{"2011", "12", "31", "", ""}, 1, QDate(2012, 1, 1)},
        {{"2024", "2", "28", "", ""}, 1, QDate(2024, 2, 29)},
        {{"2023", "2", "28", "", ""}, 1, QDate(2023, 3, 1)},
        {{"2024", "3", "1", "", ""}, -1, QDate(2024, 2, 29)},
        {{"2024", "4", "31", "", ""}, 1, QDate(2024, 5, 1)},
    };
    for (const Step& s : steps) EXPECT_EQ(s.from.stepped(s.days), s.to) << s.from.sqlText().toStdString();

    struct Check {
        M m;
        bool valid;
        QString sql;
    } checks[] = {
        {{"2024", "13", "1", "12", "0"}, false, {}},
        {{"2024", "3", "", "12", "0"}, false, {}},
        {{"2024", "4", "31", "12", "0"}, true, QStringLiteral("2024-04-30 12:00:00")},
        {{"2024", "3", "5", "", ""}, true, QStringLiteral("2024-03-05 00:00:00")},
        {{"2024", "3", "5", "24", "0"}, false, {}},
        {{"2024", "3", "5", "9", "60"}, false, {}},
        {{"0", "3", "5", "9", "5"}, false, {}},
        {{"2012", "2", "31", "9", "5"}, true, QStringLiteral("2012-02-29 09:05:00")},
    };
    for (const Check& c : checks) {
        EXPECT_EQ(c.m.valid(), c.valid) << c.m.month.toStdString() << "/" << c.m.day.toStdString();
        if (c.valid) {
            EXPECT_EQ(c.m.sqlText(), c.sql);
        }
    }
}

class RegisterReportStore : public RegisterTest {
protected:
    int slip(const char* kind, const char* created, int staff3, int staff2 = 0, int link = 0) {
        EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral(
                "insert into TBLhead(Dcat,DATEcreate,DATEmodify,staff2U_CODE,staff3U_CODE,uniqueIPu_code) "
                "values(?,?,?,?,?,?)"),
            {QString::fromLatin1(kind), QString::fromLatin1(created), QString::fromLatin1(created), staff2,
             staff3, link}));
        return int(QUBRAlastInsertId());
    }
    void addLine(int head, int no, int prod, const QString& name, double count, double price,
                 const QString& memo = {}) {
        EXPECT_DONE(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral(
                "insert into TBLmeisai(U_U_CODE,no,prodU_CODE,prodName,prodTanka,prodCount,prodPrice,"
                "prodMemo) values(?,?,?,?,?,?,?,?)"),
            {head, no, prod, name, price, count, price * count, memo}));
    }
};

// A sale exactly at the start counts in the totals' rows and in the products sold, one
// exactly at the end in neither; receipts are read 3 seconds beyond either bound; staff
// filters as each list's rule says; names come back exact.
TEST_P(RegisterReportStore, BothListsTakeTheStartAndLeaveTheEnd) {
    const int food = addCategory(kHostile, 1);
    const int prod = addProd({kHostile, 100, 0, 0, food});
    const int atStart = slip("4", "2024-02-29 12:00:00", 5);
    addLine(atStart, 1, prod, kHostile, 2, 100);
    const int atEnd = slip("4", "2024-03-01 12:00:00", 5);
    addLine(atEnd, 1, prod, kHostile, 7, 100);
    const int other = slip("4", "2024-03-01 08:00:00", 6, 5);
    addLine(other, 1, prod, kHostile, 3, 100);
    const int receipt = slip("5", "2024-02-29 11:59:57", 5, 0, atStart);
    addLine(receipt, 1, 1, QStringLiteral("現金"), 1, 200, kHostile);
    addLine(receipt, 2, 1, QStringLiteral("おつり"), 1, -10);
    slip("5", "2024-03-01 12:00:04", 5);

    const auto all = RegisterPeriodStore::rows("2024-03-01 12:00:00", "2024-02-29 12:00:00", 0, 1);
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->sales.size(), 2);
    EXPECT_EQ(all->sales[0].U_CODE, atStart);
    EXPECT_EQ(all->sales[0].lines.value(0).prodName, kHostile);
    EXPECT_EQ(all->sales[0].lines.value(0).categoryU_CODE, food);
    EXPECT_EQ(all->sales[1].U_CODE, other);
    ASSERT_EQ(all->receipts.size(), 1);
    EXPECT_EQ(all->receipts[0].saleU_CODE, atStart);
    EXPECT_EQ(all->receipts[0].lines.value(0).memo, kHostile);
    EXPECT_EQ(all->cashTaken, QUBRAcurrency());  // the receipt lies before the start

    const auto mine = RegisterPeriodStore::rows("2024-02-29 12:00:00", "2024-03-01 12:00:00", 6, 1);
    ASSERT_TRUE(mine.has_value());
    ASSERT_EQ(mine->sales.size(), 1);
    EXPECT_EQ(mine->sales[0].U_CODE, other);

    const auto sold = [](qint32 staff) {
        const QUBRAresultTable t = RegisterPeriodStore::productsSoldQuery().run(
            RegisterPeriodStore::productsSold("2024-02-29 12:00:00", "2024-03-01 12:00:00", staff));
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r)
            out << QStringList{t.text(r, 0), t.text(r, 1), t.text(r, 2), t.text(r, 3)}.join('|');
        return out;
    };
    const QString code = QString::number(prod);
    EXPECT_EQ(sold(0), QStringList{code + "|" + kHostile + "|" + kHostile + "|5"});
    EXPECT_EQ(sold(5), QStringList{code + "|" + kHostile + "|" + kHostile + "|5"});  // staff 2 or 3
    EXPECT_EQ(sold(6), QStringList{code + "|" + kHostile + "|" + kHostile + "|3"});
    EXPECT_EQ(sold(9), QStringList{});
}

TALVEX_BOTH_ENGINES(RegisterReportStore);

}  // namespace
