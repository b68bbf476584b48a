#include "slips/tests/UriagePrintTest.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <cmath>

#include "data/MSTmotoK.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/tests/HeldLedgerRow.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAformat.h"
#include "slips/UriageB5Layout.h"
#include "slips/UriageB5Sheet.h"
#include "testsupport/ResultAssertions.h"

namespace {

using Item = QUBRArecorderGraphics::Item;
using Sheet = UriageB5Layout::Sheet;

QVector<QPoint> placesOf(const QUBRArecorderGraphics& g, int page, const QString& text) {
    QVector<QPoint> out;
    for (const Item& i : textsEqual(g, page, text)) out.append(QPoint(int(i.x), int(i.y)));
    return out;
}

// The lines of a page as (x1, y1, x2, y2), with their colours.
QVector<QPair<QLine, QColor>> linesOf(const QUBRArecorderGraphics& g, int page) {
    QVector<QPair<QLine, QColor>> out;
    for (const Item& i : g.items())
        if (i.page == page && i.kind == Item::Line)
            out.append({QLine(int(i.x), int(i.y), int(i.w), int(i.h)), i.color});
    return out;
}

bool hasLine(const QUBRArecorderGraphics& g, int page, QLine l, QColor c = Qt::black) {
    return linesOf(g, page).contains({l, c});
}

}  // namespace

// The B5 landscape sheets of a bill-to customer's billing month, on a page of
// 730 × 515 points: grid 10, 59, 137, 470, 526, 582, 610, 666, 722.
class UriageB5 : public UriagePrintTest {
protected:
    static constexpr int W = 730, H = 515;
    static constexpr int x1 = 10, x2 = 59, x3 = 137, x5 = 526, x6 = 582, x8 = 666, x9 = 722;

    void SetUp() override {
        UriagePrintTest::SetUp();
        recordOn(W, H);
    }

    int customer(int closingDay = 20, int opening = 0) {
        DMSTcust c;
        c.name = QStringLiteral("山田工業");
        c.FLGcompany = true;
        c.addzip1 = QStringLiteral("530");
        c.addzip2 = QStringLiteral("0001");
        c.add1 = QStringLiteral("大阪府大阪市北区");
        c.add2 = QStringLiteral("梅田1-2-3");
        c.add3 = QStringLiteral("梅田ビル5F");
        c.addFax = QStringLiteral("06 1234 5678");
        c.URlimitDay = closingDay;
        c.URstartMoney1 = opening;
        return insertedKey(app_->MSTcust->insertRecord(c));
    }
    void ledger(int cust, int ym, std::array<double, 7> v, bool repaired = false) {
        DMSTmotoK k;
        k.custU_CODE = cust;
        k.targetYM = ym;
        k.UD01before = QUBRAcurrency::fromDouble(v[0]);
        k.UD02beforeRepair = QUBRAcurrency::fromDouble(v[0] + 1);
        k.UD02FLGbeforeRepair = repaired;
        k.UD03income = QUBRAcurrency::fromDouble(v[1]);
        k.UD04zandaka = QUBRAcurrency::fromDouble(v[2]);
        k.UD05sell = QUBRAcurrency::fromDouble(v[3]);
        k.UD06tax = QUBRAcurrency::fromDouble(v[4]);
        k.UD07total = QUBRAcurrency::fromDouble(v[5]);
        k.UD08finalZANDAKA = QUBRAcurrency::fromDouble(v[6]);
        requireDone(app_->MSTmotoK->insertRecord(k));
    }

    std::unique_ptr<QUBRArecorderGraphics> print(int cust, Sheet sheet, const QString& billing = "2009-03-20",
                                                 int h = H) {
        UriageB5Sheet data;
        EXPECT_TRUE(data.load(cust, billing, sheet == Sheet::Invoice));
        auto g = std::make_unique<QUBRArecorderGraphics>(W, h);
        UriageB5Layout(data, sheet).print(*g);
        return g;
    }
    // Lines of one sales slip of the customer, billed in March 2009.
    int sales(int cust, int lines, const QString& dno = QStringLiteral("09-00012"), int taxRise = 0,
              const QString& date = QStringLiteral("2009-03-05 00:00:00")) {
        const int slip = addSlip({.cust = cust, .date = date, .dno = dno, .taxRise = taxRise, .price2 = 777});
        for (int i = 1; i <= lines; ++i)
            addLine(slip, {.no = double(i),
                           .name = QStringLiteral("商品") + QString::number(i),
                           .tanka = 1500,
                           .count = 2,
                           .price = 3000,
                           .tax = 300,
                           .last = i == lines});
        return slip;
    }
    // The balance box's six amounts as printed, left to right.
    QStringList boxAmounts(const QUBRArecorderGraphics& g) {
        QStringList out;
        for (int right = 95; right <= 495; right += 80) {
            QString found;
            for (const Item& i : g.texts(1))
                if (int(i.y) == 180 && int(i.x) == right - w(i.text, 10)) found = i.text;
            out << found;
        }
        return out;
    }
};

TEST(UriageB5Geometry, GridPeriodAndClosingText) {
    EXPECT_EQ(UriageB5Layout::grid(730), (std::array<int, 9>{10, 59, 137, 470, 526, 582, 610, 666, 722}));
    const auto march = UriageB5Sheet::periodOf(QStringLiteral("2008-03-20"));
    EXPECT_EQ(march.start, QStringLiteral("2008-03-01 00:00:00"));
    EXPECT_EQ(march.end, QStringLiteral("2008-03-31 23:59:59"));
    EXPECT_EQ(march.ledgerMonth(), 200803);
    EXPECT_EQ(UriageB5Sheet::periodOf(QStringLiteral("2009-12-31")).end,
              QStringLiteral("2009-12-31 23:59:59"));
    EXPECT_TRUE(UriageB5Sheet::periodOf(QStringLiteral("abc")).start.isEmpty());
    const struct {
        const char* date;
        int closing;
        const char* text;
    } cases[] = {{"2008-03-20", 20, "2008年3月20日締切分"},
                 {"2009-04-01", 31, "2009年4月30日締切分"},
                 {"2008-02-10", 28, "2008年2月29日締切分"},
                 {"2009-02-10", 29, "2009年2月28日締切分"},
                 {"2009-02-10", 27, "2009年2月27日締切分"}};
    for (const auto& c : cases)
        EXPECT_EQ(UriageB5Sheet::closingText(UriageB5Sheet::periodOf(QString::fromLatin1(c.date)), c.closing),
                  QString::fromUtf8(c.text));
}

// Page 1 of the delivery-and-invoice sheet: frame, customer and own blocks, balance
// box, seal box, headings and the rows of a sales slip, a receipt and a second slip,
// with the lines of other months, kinds and customers left out.
TEST_P(UriageB5, InvoiceFirstPage) {
    const int cust = customer();
    const int unit = addUnit(QStringLiteral("個"));
    const int first = addSlip({.cust = cust, .dno = QStringLiteral("09-00012")});
    addLine(first, {.no = 1,
                    .name = QStringLiteral("ボルト"),
                    .tanka = 1500.5,
                    .count = 2,
                    .price = 3001,
                    .unit = unit,
                    .tax = 300});
    addLine(
        first,
        {.no = 2, .name = QStringLiteral("ナット"), .tanka = -200, .count = 1, .price = -200, .tax = -20});
    const int receipt = addSlip({.cust = cust, .dno = QStringLiteral("09-00020"), .dcat = 5});
    addLine(receipt, {.no = 1, .name = QStringLiteral("現金"), .price = 5000});
    const int second = addSlip({.cust = cust,
                                .date = QStringLiteral("2009-03-09 00:00:00"),
                                .dno = QStringLiteral("09-00030"),
                                .taxRise = 1,
                                .price2 = 777});
    addLine(second, {.no = 1, .name = QStringLiteral("座金"), .tax = 11});
    addLine(second, {.no = 2, .name = QStringLiteral("釘"), .tax = 12, .last = true});
    // Not on this sheet: billed in April, a purchase-like kind, another customer.
    sales(cust, 1, QStringLiteral("X1"), 0, QStringLiteral("2009-03-30 00:00:00"));
    DMSThead april;
    april.U_CODE = addSlip({.cust = cust, .dno = QStringLiteral("X2"), .billed = "2009-04-01 00:00:00"});
    addLine(april.U_CODE, {.name = QStringLiteral("四月分")});
    addLine(addSlip({.cust = cust, .dno = QStringLiteral("X3"), .dcat = 6}),
            {.name = QStringLiteral("仕入分")});
    addLine(addSlip({.cust = customer(), .dno = QStringLiteral("X4")}), {.name = QStringLiteral("他社分")});

    const auto g = print(cust, Sheet::Invoice);
    ASSERT_EQ(g->pageCount(), 1);
    // Frame.
    const double tw = realW(QStringLiteral("納品／請求書"), 12);
    const Item* title = g->findText(1, QStringLiteral("納品／請求書"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(QPoint(int(title->x), int(title->y)), QPoint(int(360 + (int(tw) - tw) / 2), 25));
    EXPECT_EQ(title->color, QColor(Qt::white));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("Page 01/01")),
              (QVector<QPoint>{{W - w(QStringLiteral("Page 01/01"), 10) - 10, 15}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("2009年3月20日締切分")),
              (QVector<QPoint>{{W - w(QStringLiteral("2009年3月20日締切分"), 10) - 10, 30}}));
    // Customer block at 11 from (60, 30); a fax alone follows its blank.
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("〒530-0001")), (QVector<QPoint>{{60, 30}}));
    EXPECT_EQ(textsEqual(*g, 1, QStringLiteral("〒530-0001"))[0].size, 11);
    EXPECT_EQ(textsEqual(*g, 1, QStringLiteral("　山田工業 御中")).size(), 1);
    EXPECT_EQ(textsEqual(*g, 1, QStringLiteral("　 FAX 0612345678")).size(), 1);
    // Own address box measured at 11, drawn at 10; bank ending at the right edge, not past it.
    const int bw =
        qMax(qMax(w(QStringLiteral("株式会社テスト商事"), 11), w(QStringLiteral("〒100-0001"), 11)),
             w(QStringLiteral("東京都千代田区1-1"), 11)) +
        10;
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("株式会社テスト商事")), (QVector<QPoint>{{W - bw + 5, 56}}));
    const int bank = int(std::ceil(
        qMax(realW(QStringLiteral("みずほ銀行 本店"), 10), realW(QStringLiteral("普通 1234567"), 10))));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("みずほ銀行 本店")), (QVector<QPoint>{{W - bank, 125}}));
    EXPECT_EQ(
        placesOf(*g, 1, QStringLiteral("いつもご愛顧ありがとうございます。下記の通りご請求申し上げます。")),
        (QVector<QPoint>{{30, 140}}));
    // Balance box labels, seal and headings.
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("今回ご請求額")),
              (QVector<QPoint>{{495 - w(QStringLiteral("今回ご請求額"), 10), 160}}));
    const Item* seal = g->findText(1, QStringLiteral("印"));
    ASSERT_NE(seal, nullptr);
    EXPECT_EQ(QPoint(int(seal->x), int(seal->y)), QPoint(510 + (60 - w(QStringLiteral("印"), 20)) / 2, 175));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("消費税")),
              (QVector<QPoint>{{int(x9 - realW(QStringLiteral("消費税"), 9)), 200}}));
    EXPECT_TRUE(hasLine(*g, 1, QLine(x1, 203, x9, 203)));

    // Rows: date and number on a slip's first row only; the receipt shows them again.
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("03-05")), (QVector<QPoint>{{x1, 215}, {x1, 239}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("09-00012")), (QVector<QPoint>{{x2, 215}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("1,500.50")),
              (QVector<QPoint>{{int(x5 - realW(QStringLiteral("1,500.50"), 9)), 215}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("-200")).size(), 2);
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("個")), (QVector<QPoint>{{x6, 215}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("300")),
              (QVector<QPoint>{{int(x9 - realW(QStringLiteral("300"), 9)), 215},
                               {int(x9 - realW(QStringLiteral("300"), 9)), 275}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("【入金】現金")), (QVector<QPoint>{{x3, 239}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("--------")),
              (QVector<QPoint>{{int(x5 - realW(QStringLiteral("--------"), 9)), 239},
                               {int(x6 - realW(QStringLiteral("--------"), 9)), 239}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("---")), (QVector<QPoint>{{x6, 239}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("5,000")),
              (QVector<QPoint>{{int(x8 - realW(QStringLiteral("5,000"), 9)), 239}}));
    // Per-slip tax on the slip's last row only; the lines of other months, kinds and customers are absent.
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("777")),
              (QVector<QPoint>{{int(x9 - realW(QStringLiteral("777"), 9)), 263}}));
    EXPECT_TRUE(textsEqual(*g, 1, QStringLiteral("11")).isEmpty());
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("X1")), (QVector<QPoint>{{x2, 275}}));
    for (const char* absent : {"四月分", "仕入分", "他社分"})
        EXPECT_TRUE(textsEqual(*g, 1, QString::fromUtf8(absent)).isEmpty()) << absent;
    // Grey separators above each following slip, none above row 1; closing line at the last slot.
    const QColor grey(0xCC, 0xCC, 0xCC);
    EXPECT_TRUE(hasLine(*g, 1, QLine(x2, 229, x9, 229), grey));
    EXPECT_TRUE(hasLine(*g, 1, QLine(x2, 241, x9, 241), grey));
    EXPECT_FALSE(hasLine(*g, 1, QLine(x2, 205, x9, 205), grey));
    EXPECT_TRUE(hasLine(*g, 1, QLine(10, 215 + 22 * 12, W - 10, 215 + 22 * 12)));
}

// The balance box: the month's own row (with the hand correction), an earlier month
// carried over with no movements, and a customer without any row (opening balance).
TEST_P(UriageB5, BalanceBoxWithAndWithoutEarlierMonths) {
    const int own = customer();
    ledger(own, 200902, {1, 2, 3, 4, 5, 6, 99});
    ledger(own, 200903, {10000, 4000, 6000, 20000, 2000, 22000, 28000}, true);
    EXPECT_EQ(boxAmounts(*print(own, Sheet::Invoice)),
              (QStringList{"10,001", "4,000", "6,000", "20,000", "2,000", "28,000"}));
    const int earlier = customer();
    ledger(earlier, 200901, {0, 0, 0, 0, 0, 0, -1234});
    ledger(earlier, 200905, {7, 7, 7, 7, 7, 7, 7});
    EXPECT_EQ(boxAmounts(*print(earlier, Sheet::Invoice)),
              (QStringList{"-1,234", "0", "-1,234", "0", "0", "-1,234"}));
    const int none = customer(20, 50000);
    EXPECT_EQ(boxAmounts(*print(none, Sheet::Invoice)),
              (QStringList{"50,000", "0", "50,000", "0", "0", "50,000"}));
    // No line in the month: the carry-over text on row 1 and no closing line.
    const auto g = print(none, Sheet::Invoice);
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("【繰越のみ】")), (QVector<QPoint>{{x3, 215}}));
    for (const auto& l : linesOf(*g, 1)) EXPECT_NE(l.first.x2(), W - 10) << l.first.y1();
}

// A customer marked by a slip just saved: its ledger is rebuilt before the box is read,
// so the box shows the month with that slip, and the mark is gone.
TEST_P(UriageB5, AMarkedCustomersLedgerIsRebuiltBeforeTheBox) {
    const int cust = customer(20, 50000);
    sales(cust, 2);
    ASSERT_DONE(app_->MSTcust->LIBsetUpdateDate(cust, QStringLiteral("2009-03-01 00:00:00")));
    const auto g = print(cust, Sheet::Invoice);
    const MSTmotoK::BalanceLine row = MSTmotoK::balanceLine(cust, 200903, true, true);
    ASSERT_TRUE(row.present);
    EXPECT_GT(row.sold, QUBRAcurrency());
    const auto money = [](QUBRAcurrency v) { return QUBRAformat::number(v, u"#,##0"); };
    EXPECT_EQ(boxAmounts(*g), (QStringList{money(row.before), money(row.received), money(row.carried),
                                           money(row.sold), money(row.tax), money(row.finalBalance)}));
    app_->MSTcust->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {cust});
    ASSERT_EQ(app_->MSTcust->recordCount, 1);
    EXPECT_EQ(app_->MSTcust->dat[0].X_updateDate.date().year(), 1900);
}

// The acknowledgement has no balance box: it neither rebuilds nor waits for a customer
// another pass is rebuilding, and leaves the mark to that pass.
TEST_P(UriageB5, TheAcknowledgementNeedsNoFreshLedger) {
    const int cust = customer(20, 50000);
    sales(cust, 2);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLcust set X_updateDate=?,X_updateDateStart=? where U_CODE=?"),
        {QStringLiteral("2009-03-01 00:00:00"),
         QDateTime::currentDateTime().addSecs(3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), cust}));
    QElapsedTimer took;
    took.start();
    const auto g = print(cust, Sheet::Acknowledgement);
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(g->pageCount(), 1);
    app_->MSTcust->searchDataP(QString(), QStringLiteral("where U_CODE=?"), {cust});
    ASSERT_EQ(app_->MSTcust->recordCount, 1);
    EXPECT_EQ(app_->MSTcust->dat[0].X_updateDate.date(), QDate(2009, 3, 1));
}

// A customer another pass is rebuilding: the invoice sheet is refused at once, told once,
// and prints once that pass has let it go.
TEST_P(UriageB5, TheInvoiceIsRefusedWhileItsCustomerIsHeld) {
    const int cust = customer(20, 50000);
    sales(cust, 2);
    {
        HeldLedgerRow held(LedgerPass::Side::Accounts, cust, 200903);
        LedgerPass::defaultHeldWaitMs = 20000;
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        QElapsedTimer took;
        took.start();
        UriageB5Sheet data;
        EXPECT_FALSE(data.load(cust, QStringLiteral("2009-03-20"), true));
        EXPECT_LT(took.elapsed(), 5000);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text, LedgerFreshness::kNoPrintYet);
        held.letGo();
    }
    const auto g = print(cust, Sheet::Invoice);
    EXPECT_EQ(g->pageCount(), 1);
}

// A customer whose ledger cannot be rebuilt for a database reason: the sheet is refused
// once with that reason, not as a rebuild still under way.
TEST_P(UriageB5, TheInvoiceOfACustomerWhoseRebuildFailedSaysWhy) {
    const int cust = customer(20, 50000);
    sales(cust, 2);
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLcust set X_updateDate='2009-03-01 00:00:00' where U_CODE=?"), {cust}));
    QSqlQuery trigger(QUBRAdbConnection());
    ASSERT_TRUE(trigger.exec(
        server() ? QStringLiteral("create trigger TRGrefuse before insert on TBLmotoK for each row signal "
                                  "sqlstate '45000' set message_text='refused by test'")
                 : QStringLiteral("create trigger TRGrefuse before insert on TBLmotoK begin select "
                                  "raise(abort,'refused by test'); end")));
    {
        DialogScript dialogs;
        dialogs.acknowledgeNotices();
        UriageB5Sheet data;
        EXPECT_FALSE(data.load(cust, QStringLiteral("2009-03-20"), true));
        ASSERT_EQ(dialogs.shown().size(), 1);
        const QString told = dialogs.shown()[0].text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("残高を再計算できませんでした。\n")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("refused by test"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("再計算中"))) << told.toStdString();
    }
    ASSERT_TRUE(trigger.exec(QStringLiteral("drop trigger TRGrefuse")));
    const auto g = print(cust, Sheet::Invoice);
    EXPECT_EQ(g->pageCount(), 1);
}

// Pages of H 515 (R1 23, Rn 35): the count, the continuation header, a slip going on
// without repeating its date and number, and the closing lines of full and short pages.
TEST_P(UriageB5, InvoicePagesAndContinuation) {
    const struct { int lines, pages; } cases[] = {{23, 1}, {24, 2}, {58, 2}, {59, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const int cust = customer();
        sales(cust, c.lines);
        const auto g = print(cust, Sheet::Invoice);
        ASSERT_EQ(g->pageCount(), c.pages);
        const QString last = QStringLiteral("Page 0%1/0%1").arg(c.pages);
        EXPECT_EQ(textsEqual(*g, c.pages, last).size(), 1);
        if (c.lines == 23) {
            EXPECT_TRUE(hasLine(*g, 1, QLine(10, 215 + 23 * 12, W - 10, 215 + 23 * 12)));
        }
        if (c.lines == 24) {
            EXPECT_TRUE(hasLine(*g, 1, QLine(10, 215 + 23 * 12, W - 10, 215 + 23 * 12)));
            EXPECT_EQ(placesOf(*g, 2, QStringLiteral("山田工業 御中")), (QVector<QPoint>{{10, 35}}));
            EXPECT_EQ(placesOf(*g, 2, QStringLiteral("日付")), (QVector<QPoint>{{x1, 50}}));
            EXPECT_TRUE(hasLine(*g, 2, QLine(x1, 53, x9, 53)));
            EXPECT_EQ(placesOf(*g, 2, QStringLiteral("商品24")), (QVector<QPoint>{{x3, 65}}));
            EXPECT_TRUE(textsEqual(*g, 2, QStringLiteral("09-00012")).isEmpty());
            EXPECT_TRUE(textsEqual(*g, 2, QStringLiteral("03-05")).isEmpty());
            EXPECT_TRUE(hasLine(*g, 2, QLine(10, 65 + 34 * 12, W - 10, 65 + 34 * 12)));
            EXPECT_TRUE(textsEqual(*g, 2, QStringLiteral("株式会社テスト商事")).isEmpty());
        }
    }
}

// The acknowledgement: sales lines only, quantities and units without prices, the
// declaration, date line, seal box and delivery footer; LF 22 and LO 35 on H 515.
TEST_P(UriageB5, AcknowledgementSheet) {
    const int cust = customer();
    const int unit = addUnit(QStringLiteral("個"));
    const int slip = addSlip({.cust = cust});
    for (int i = 1; i <= 23; ++i)
        addLine(slip, {.no = double(i),
                       .name = QStringLiteral("商品") + QString::number(i),
                       .count = i == 1 ? 1234.5 : 12,
                       .unit = unit});
    addLine(addSlip({.cust = cust, .dno = QStringLiteral("R1"), .dcat = 5}),
            {.name = QStringLiteral("現金")});

    const auto g = print(cust, Sheet::Acknowledgement);
    ASSERT_EQ(g->pageCount(), 2);
    const Item* title = g->findText(1, QStringLiteral("受領書"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(int(title->y), 25);
    EXPECT_EQ(textsEqual(*g, 1, QStringLiteral("Page 01/02")).size(), 1);
    EXPECT_EQ(
        placesOf(*g, 1, QStringLiteral("以下の通り，受領いたしましたので記名捺印をもってこれを証します。")),
        (QVector<QPoint>{{30, 140}}));
    const QString date = QStringLiteral("日付：　　　　　　　　");
    EXPECT_EQ(placesOf(*g, 1, date), (QVector<QPoint>{{60, 170}}));
    EXPECT_TRUE(hasLine(*g, 1, QLine(60, 172, 60 + w(date, 12), 172)));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("印")),
              (QVector<QPoint>{{510 + (60 - w(QStringLiteral("印"), 20)) / 2, 170}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("(配達担当者)　　　　　　　　（配達日時）")),
              (QVector<QPoint>{{50, H - 20}}));
    EXPECT_TRUE(textsEqual(*g, 2, QStringLiteral("(配達担当者)　　　　　　　　（配達日時）")).isEmpty());
    // Only date, number, name and quantity are headed; no balance box, prices or receipts.
    EXPECT_TRUE(textsEqual(*g, 1, QStringLiteral("単価")).isEmpty());
    EXPECT_TRUE(textsEqual(*g, 1, QStringLiteral("前回ご請求額")).isEmpty());
    EXPECT_TRUE(textsEqual(*g, 2, QStringLiteral("【入金】現金")).isEmpty());
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("数量")),
              (QVector<QPoint>{{int(x6 - realW(QStringLiteral("数量"), 9)), 200}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("1,234.50")),
              (QVector<QPoint>{{int(x6 - realW(QStringLiteral("1,234.50"), 9)), 215}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("　個")).first(), QPoint(x6, 215));
    // Page full after 22 rows: the rule a pitch below; page 2 continues without date or number.
    EXPECT_TRUE(hasLine(*g, 1, QLine(10, 215 + 22 * 12, W - 10, 215 + 22 * 12)));
    EXPECT_EQ(placesOf(*g, 2, QStringLiteral("商品23")), (QVector<QPoint>{{x3, 65}}));
    EXPECT_TRUE(textsEqual(*g, 2, QStringLiteral("09-00012")).isEmpty());
    EXPECT_TRUE(hasLine(*g, 2, QLine(10, 65 + 34 * 12, W - 10, 65 + 34 * 12)));
}

// A name too wide for its column even on two lines at the readable size is drawn smaller
// on the lines its two rows hold, whole, never below the smallest size, and the next column
// starts at 9 again.
TEST_P(UriageB5, LongNameShrinksToAFloor) {
    const int cust = customer();
    const int slip = addSlip({.cust = cust});
    addLine(slip, {.name = QString(200, QChar(u'長'))});
    const auto g = print(cust, Sheet::Invoice);
    QString name;
    for (const Item& t : g->texts(1))
        if (t.text.startsWith(QStringLiteral("長長長"))) {
            EXPECT_GE(t.size, QUBRAprintLayout::kSmallestTextSize);
            EXPECT_LT(t.size, QUBRAprintLayout::kReadableTextSize);
            name += t.text;
        }
    EXPECT_EQ(name, QString(200, QChar(u'長')));
    EXPECT_EQ(textsEqual(*g, 1, QStringLiteral("1,500"))[0].size, 9);
}

// The runs' stops: a missing customer and a bad billing date are told before any
// dialog, a page too short for one row after the printer dialog; nothing prints.
// A workstation's first page setup of the sheets is their own B5 across; a setup the
// workstation stored wins.
TEST_P(UriageB5, FirstPageSetupIsB5Across) {
    const int cust = customer();
    sales(cust, 1);
    PageSetup given;
    QUBRAprintJob::setTarget([&](const PageSetup& setup) {
        given = setup;
        recorder = std::make_shared<QUBRArecorderGraphics>(W, H);
        return recorder;
    });
    const QString key = QStringLiteral("NOU-B5YOKO");
    const auto print = [&](Sheet sheet) {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(UriageB5Layout::exec(cust, QStringLiteral("2009-03-20"), sheet));
    };
    for (Sheet sheet : {Sheet::Invoice, Sheet::Acknowledgement}) {
        ASSERT_DONE(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from TBLprinterList")));
        print(sheet);
        EXPECT_TRUE(given.pageSize.isEquivalentTo(QPageSize(QPageSize::JisB5)));
        EXPECT_EQ(given.orientation, QPageLayout::Landscape);
        EXPECT_EQ(PageSetup::fromText(app_->MSTprinterList->LIBgetSetupString(key)), given);
    }
    const PageSetup stored = PageSetup::on(QPageSize::A4, QPageLayout::Portrait);
    ASSERT_DONE(app_->MSTprinterList->LIBsetSetupString(key, stored.toText()));
    print(Sheet::Invoice);
    EXPECT_EQ(given, stored);
}

TEST_P(UriageB5, RefusedRuns) {
    const int cust = customer();
    sales(cust, 1);
    for (Sheet sheet : {Sheet::Invoice, Sheet::Acknowledgement}) {
        printed = 0;
        {
            DialogScript dialogs;
            dialogs.acknowledgeNotices();
            EXPECT_FALSE(UriageB5Layout::exec(0, QStringLiteral("2009-03-20"), sheet));
            EXPECT_FALSE(UriageB5Layout::exec(cust + 100, QStringLiteral("2009-03-20"), sheet));
            EXPECT_FALSE(UriageB5Layout::exec(cust, QStringLiteral("2009-13-45"), sheet));
            ASSERT_EQ(dialogs.shown().size(), 3);
            EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("請求先の顧客データが見つかりません"));
            EXPECT_EQ(dialogs.shown()[2].text, QStringLiteral("請求日が正しくありません"));
        }
        recordOn(W, 240);
        {
            DialogScript dialogs;
            dialogs.acknowledgeNotices();
            dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
            EXPECT_FALSE(UriageB5Layout::exec(cust, QStringLiteral("2009-03-20"), sheet));
            EXPECT_TRUE(dialogs.wasShown(QStringLiteral("用紙が小さすぎる")));
        }
        ASSERT_NE(recorder, nullptr);
        EXPECT_TRUE(recorder->items().isEmpty());
        recordOn(W, H);
    }
}

// The SRY edition's process row takes the next row of the invoice sheet, a page that ends
// on it closes under it, and the page total counts it.
class UriageB5ProcessRows : public UriageB5 {
    ProcessPricesOn on_;
};

TEST_P(UriageB5ProcessRows, ProcessRowsTakeTheNextRow) {
    DMSTsryProcessName name;
    name.name = QStringLiteral("研磨");
    const int grind = insertedKey(app_->MSTsryProcessName->insertRecord(name));
    const int cust = customer();
    const int slip = addSlip({.cust = cust});
    for (int i = 1; i <= 23; ++i) {
        const int line = addLine(slip, {.no = double(i), .name = QStringLiteral("刃") + QString::number(i)});
        if (i == 1 || i == 22) {
            DMSTsryPriceMEISAIreal p;
            p.U_U_CODE = line;
            p.processU_CODE = grind;
            requireDone(app_->MSTsryPriceMEISAIreal->insertRecord(p));
        }
    }
    const auto g = print(cust, Sheet::Invoice);
    ASSERT_EQ(g->pageCount(), 2);
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("→  研磨")), (QVector<QPoint>{{x3, 227}, {x3, 215 + 23 * 12}}));
    EXPECT_EQ(placesOf(*g, 1, QStringLiteral("刃2")), (QVector<QPoint>{{x3, 239}}));
    EXPECT_TRUE(hasLine(*g, 1, QLine(10, 215 + 24 * 12, W - 10, 215 + 24 * 12)));
    EXPECT_EQ(placesOf(*g, 2, QStringLiteral("刃23")), (QVector<QPoint>{{x3, 65}}));
    // The page total counts the process rows' places.
    EXPECT_EQ(textsEqual(*g, 2, QStringLiteral("Page 02/02")).size(), 1);
}

TALVEX_BOTH_ENGINES(UriageB5ProcessRows);
TALVEX_BOTH_ENGINES(UriageB5);
