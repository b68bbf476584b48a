#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "data/MSTdefParam.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRArecorderGraphics.h"
#include "statements/AddressLabelLayout.h"
#include "statements/BillingFormLayout.h"
#include "statements/BillingStatementLayout.h"
#include "statements/LedgerStatementLayout.h"
#include "testsupport/BlockClearance.h"
#include "testsupport/PdfGraphics.h"
#include "testsupport/TextsApart.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

// A printable area of 560 × 800 points: page 1 of a billing statement holds
// (800 − 215 − 10) / 12 = 47 rows, of a ledger statement (800 − 140 − 10) / 12 = 54,
// every later page (800 − 65 − 10) / 12 = 60.
constexpr double kW = 560, kH = 800;
constexpr int kBillingFirst = 47, kLedgerFirst = 54, kLater = 60;

const QString kOdd = QStringLiteral("O'Brien 'x \\ 𠮷");

StatementPrintData::Stored sale(int slip, const QString& day, QString name = QStringLiteral("ボルト")) {
    StatementPrintData::Stored s;
    s.Dcat = 4;
    s.date1 = QDateTime(QDate(2008, 5, day.toInt()), QTime(0, 0));
    s.X_Dno = QStringLiteral("A%1").arg(slip);
    s.prodName = std::move(name);
    s.prodTanka = QUBRAcurrency::fromWhole(1200);
    s.prodCount = QUBRAcurrency::fromText(QStringLiteral("2.5"));
    s.unitName = QStringLiteral("個");
    s.prodPrice = QUBRAcurrency::fromWhole(3000);
    s.prodTax = QUBRAcurrency::fromWhole(150);
    return s;
}

// A customer with an address, the month's figures and `n` lines of one slip each.
StatementPrintData statement(int n, bool salesSide = true, bool closingDayBasis = true) {
    StatementPrintData d;
    d.custU_CODE = 7;
    d.targetYM = 200805;
    d.salesSide = salesSide;
    d.closingDayBasis = closingDayBasis;
    d.found = true;
    d.name = kOdd;
    d.addZip1 = QStringLiteral("１２３");
    d.addZip2 = QStringLiteral("４５６７");
    d.add1 = QStringLiteral("東京都");
    d.add2 = QStringLiteral("千代田区");
    d.add3 = QStringLiteral("1-1");
    d.FLGcompany = true;
    d.limitDay = 20;
    d.figures.present = true;
    d.figures.before = QUBRAcurrency::fromWhole(1000);
    d.figures.received = QUBRAcurrency::fromWhole(200);
    d.figures.carried = QUBRAcurrency::fromWhole(800);
    d.figures.sold = QUBRAcurrency::fromWhole(5000);
    d.figures.tax = QUBRAcurrency::fromWhole(500);
    d.figures.total = QUBRAcurrency::fromWhole(5500);
    d.figures.finalBalance = QUBRAcurrency::fromWhole(6300);
    for (int i = 0; i < n; ++i)
        d.lines.append(StatementPrintData::makeLine(sale(i + 1, QStringLiteral("20")), {}));
    d.countRows();
    return d;
}

std::shared_ptr<QUBRArecorderGraphics> draw(QUBRAprintLayout& layout, QPointF origin = {}) {
    auto g = std::make_shared<QUBRArecorderGraphics>(kW, kH);
    g->setPaperOrigin(origin);
    layout.print(*g);
    return g;
}

double measured(const QString& s, double size) {
    QUBRArecorderGraphics g(kW, kH);
    g.setTextSize(size);
    return g.StringWidth(s);
}

// The exact text drawn on the page, or nullptr.
const Item* exact(const QUBRArecorderGraphics& g, int page, const QString& text) {
    for (const Item& i : g.items())
        if (i.page == page && i.kind == Item::Text && i.text == text) return &i;
    return nullptr;
}

QVector<Item> shapes(const QUBRArecorderGraphics& g, int page, Item::Kind kind) {
    QVector<Item> out;
    for (const Item& i : g.items())
        if (i.page == page && i.kind == kind) out << i;
    return out;
}

// Text items drawn on the page at baseline y.
QStringList textsAt(const QUBRArecorderGraphics& g, int page, double y) {
    QStringList out;
    for (const Item& i : g.items())
        if (i.page == page && i.kind == Item::Text && qAbs(i.y - y) < 0.01) out << i.text;
    return out;
}

}  // namespace

// Page 1 of a billing statement with 48 lines (one past the first page's 47): the title
// box sized to the copy's title, the page label and caption at the right margin, the
// addressee, the six boxes with their figures at their right ends, the headings at 200
// and the first line at 215; page 2 has the name " 御中", headings at 50, the 48th line
// at 65 with no slip rule and its closing rule 5 below.
TEST(StatementLayouts, BillingFirstAndLaterPages) {
    const StatementPrintData d = statement(kBillingFirst + 1);
    BillingStatementLayout layout(d, true, QStringLiteral("株式会社テスト\r東京都中央区1-2-3"),
                                  QStringLiteral("三井銀行 本店\r普通 1234567"));
    const auto g = draw(layout);
    ASSERT_EQ(g->pageCount(), 2);

    const int wt = int(measured(QStringLiteral("請求書(控)"), 12));
    const QVector<Item> fills = shapes(*g, 1, Item::FillRect);
    ASSERT_GE(fills.size(), 2);
    EXPECT_EQ(QRectF(fills[0].x, fills[0].y, fills[0].w, fills[0].h), QRectF(350, 10, wt + 20, 25));
    const Item* title = exact(*g, 1, QStringLiteral("請求書"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->color, QColor(Qt::white));
    EXPECT_EQ(title->y, 25);
    EXPECT_EQ(title->x, int(360 + (wt - measured(QStringLiteral("請求書"), 12)) / 2));
    const Item* label = exact(*g, 1, QStringLiteral("Page 01/02"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->x, 550 - int(measured(QStringLiteral("Page 01/02"), 10)));
    EXPECT_EQ(label->y, 15);
    const Item* caption = exact(*g, 1, QStringLiteral("2008年5月20日締切分"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->y, 30);

    // The addressee block at x 60 from baseline 30: postal code half-width, the name exact.
    const Item* zip = exact(*g, 1, QStringLiteral("〒123-4567"));
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->x, 60);
    EXPECT_EQ(zip->y, 30);
    EXPECT_EQ(zip->size, 11);
    EXPECT_TRUE(exact(*g, 1, QStringLiteral("　東京都千代田区")));
    const Item* name = exact(*g, 1, QStringLiteral("　") + kOdd + QStringLiteral("　　御中"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->x, 60);

    const Item* bank = exact(*g, 1, QStringLiteral("普通 1234567"));
    ASSERT_TRUE(bank);
    const int b = qMax(int(measured(QStringLiteral("三井銀行 本店"), 10)),
                       int(measured(QStringLiteral("普通 1234567"), 10)));
    EXPECT_EQ(bank->x, 550 - b);
    EXPECT_EQ(exact(*g, 1, QStringLiteral("三井銀行 本店"))->y, 125);
    EXPECT_TRUE(
        exact(*g, 1, QStringLiteral("いつもご愛顧ありがとうございます。下記の通りご請求申し上げます。")));

    // Labels at baseline 160 and figures at 180, both ending at 95, 175, … 495.
    EXPECT_EQ(textsAt(*g, 1, 160), (QStringList{"前回請求額", "ご入金額", "繰越金額", "今回お買上額",
                                                "今回消費税", "今回ご請求額"}));
    EXPECT_EQ(textsAt(*g, 1, 180), (QStringList{"1,000", "200", "800", "5,000", "500", "6,300"}));
    for (const Item& i : g->items()) {
        if (i.page != 1 || i.kind != Item::Text || (i.y != 160 && i.y != 180)) continue;
        const QStringList ends = {"95", "175", "255", "335", "415", "495"};
        const double end = i.x + measured(i.text, i.size);
        bool onEnd = false;
        for (const QString& e : ends) onEnd = onEnd || qAbs(end - e.toDouble()) < 1.01;
        EXPECT_TRUE(onEnd) << i.text.toStdString();
    }
    const Item* seal = exact(*g, 1, QStringLiteral("印"));
    ASSERT_TRUE(seal);
    EXPECT_EQ(seal->y, 170);
    EXPECT_EQ(seal->color, QColor(0xDD, 0xDD, 0xDD));
    EXPECT_GT(seal->x, 501) << "the seal box stands clear of the sixth balance box on a narrow page";

    const auto edges = StatementPrintLayout::columnEdges(kW);
    EXPECT_EQ(edges[0], 10);
    EXPECT_EQ(edges[1], 10 + int(540 * 0.07));
    const Item* heading = exact(*g, 1, QStringLiteral("品名"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->x, edges[2]);
    EXPECT_EQ(heading->y, 200);
    // The first line: date and number shown, no slip rule above it.
    const QStringList first = textsAt(*g, 1, 215);
    EXPECT_EQ(first, (QStringList{"05-20", "A1", "ボルト", "1,200", "2.50", "個", "3,000", "150"}));
    const Item* price = exact(*g, 1, QStringLiteral("1,200"));
    EXPECT_NEAR(price->x + measured(QStringLiteral("1,200"), price->size), edges[4], 1.01);
    // Later slips on the same date: number shown, date blank, a grey slip rule.
    EXPECT_EQ(textsAt(*g, 1, 227).value(0), QStringLiteral("A2"));
    bool greyRule = false;
    for (const Item& i : shapes(*g, 1, Item::Line))
        greyRule = greyRule || (i.y == 217 && i.x == edges[1] && i.color == QColor(0xCC, 0xCC, 0xCC));
    EXPECT_TRUE(greyRule);

    // Page 2: the name with " 御中", the headings at 50, the 48th line at 65 and its rule at 70.
    const Item* later = exact(*g, 2, kOdd + QStringLiteral(" 御中"));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->x, 10);
    EXPECT_EQ(later->y, 35);
    EXPECT_FALSE(exact(*g, 2, QStringLiteral("前回請求額")));
    EXPECT_EQ(exact(*g, 2, QStringLiteral("品名"))->y, 50);
    EXPECT_EQ(textsAt(*g, 2, 65).value(0), QStringLiteral("A48"));
    EXPECT_TRUE(exact(*g, 2, QStringLiteral("Page 02/02")));
    bool closing = false;
    for (const Item& i : shapes(*g, 2, Item::Line)) {
        EXPECT_NE(i.y, 55) << "no slip rule above a page's first line";
        closing = closing || (i.x == 10 && i.y == 70 && i.w == edges[8]);
    }
    EXPECT_TRUE(closing);
    // Page 1's closing rule lies under its 47th line.
    bool firstClosing = false;
    for (const Item& i : shapes(*g, 1, Item::Line))
        firstClosing = firstClosing || (i.x == 10 && i.y == 215 + 46 * 12 + 5);
    EXPECT_TRUE(firstClosing);
}

// Exactly as many lines as page 1 holds make one page; the copy differs in its title only,
// in a box of the same width.
TEST(StatementLayouts, BillingFullFirstPageAndCopy) {
    const StatementPrintData d = statement(kBillingFirst);
    BillingStatementLayout original(d, true, {}, {});
    BillingStatementLayout copy(d, false, {}, {});
    const auto a = draw(original), b = draw(copy);
    EXPECT_EQ(a->pageCount(), 1);
    EXPECT_TRUE(exact(*a, 1, QStringLiteral("Page 01/01")));
    ASSERT_EQ(a->items().size(), b->items().size());
    for (int i = 0; i < a->items().size(); ++i) {
        const Item& x = a->items()[i];
        const Item& y = b->items()[i];
        if (x.text == QStringLiteral("請求書")) {
            EXPECT_EQ(y.text, QStringLiteral("請求書(控)"));
            continue;
        }
        EXPECT_EQ(x.text, y.text);
        EXPECT_EQ(QRectF(x.x, x.y, x.w, x.h), QRectF(y.x, y.y, y.w, y.h));
    }
    // No firm address: its frame holds the notice that none is set, on its third line.
    const QString none = QStringLiteral("自社住所が設定されていません");
    const Item* notice = exact(*a, 1, none);
    ASSERT_TRUE(notice);
    QUBRArecorderGraphics at10(kW, kH);
    at10.setTextSize(10);
    EXPECT_DOUBLE_EQ(notice->y, 59 + 2 * at10.TextHeight());
    const int n = int(measured(none, 10));
    bool frame = false;
    for (const Item& i : shapes(*a, 1, Item::Rect))
        frame = frame || (i.x == kW - 15 - n && i.y == 45 && i.w == n + 10 && i.h == 70);
    EXPECT_TRUE(frame);
}

// The three ledger heads: title, box labels of the side, the period caption of the basis,
// the name with " 様分" at X1 on every page, boxes only on page 1, headings at 125 and 50,
// lines from 140 and 65.
TEST(StatementLayouts, ThreeLedgerHeads) {
    struct Case {
        bool sales, closing;
        QString title, box2, box4, caption;
    };
    const Case cases[] = {
        {true, false, "売上元帳", "入金額", "今回売上額", "2008年5月分"},
        {false, true, "仕入台帳", "支払額", "今回仕入額", "2008年5月20日締切分"},
        {false, false, "仕入元帳", "支払額", "今回仕入額", "2008年5月分"},
    };
    const auto edges = StatementPrintLayout::columnEdges(kW);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const StatementPrintData d = statement(kLedgerFirst + 1, c.sales, c.closing);
        LedgerStatementLayout layout(d);
        const auto g = draw(layout);
        ASSERT_EQ(g->pageCount(), 2);
        const Item* title = exact(*g, 1, c.title);
        ASSERT_TRUE(title);
        const int wt = int(measured(c.title, 12));
        const Item box = shapes(*g, 1, Item::FillRect).value(0);
        EXPECT_EQ(QRectF(box.x, box.y, box.w, box.h), QRectF(350, 10, wt + 20, 25));
        EXPECT_EQ(textsAt(*g, 1, 75),
                  (QStringList{"前回請求額", c.box2, "繰越金額", c.box4, "今回消費税", "今回請求額"}));
        EXPECT_EQ(textsAt(*g, 1, 95).value(5), QStringLiteral("6,300"));
        EXPECT_TRUE(exact(*g, 1, c.caption));
        for (int page = 1; page <= 2; ++page) {
            const Item* name = exact(*g, page, kOdd + QStringLiteral(" 様分"));
            ASSERT_TRUE(name);
            EXPECT_EQ(name->x, edges[0]);
            EXPECT_EQ(name->y, 30);
        }
        EXPECT_EQ(exact(*g, 1, QStringLiteral("品名"))->y, 125);
        EXPECT_EQ(exact(*g, 2, QStringLiteral("品名"))->y, 50);
        EXPECT_FALSE(exact(*g, 2, QStringLiteral("今回消費税")));
        EXPECT_EQ(textsAt(*g, 1, 140).value(1), QStringLiteral("A1"));
        EXPECT_EQ(textsAt(*g, 2, 65).value(0), QStringLiteral("A55"));
        EXPECT_EQ(exact(*g, 1, QStringLiteral("印"))->y, 90);
    }
}

// The seal box on A4 with no margins and with 10 mm margins, on the billing and the
// ledger statement: inside the printable width, 10 points in from its right end and so
// left of the firm frame's right edge (5 in); 60 wide at Wp − 70 where the page leaves
// room, and on the narrower page clear of the sixth balance box, its mark inside it.
// The same page as a PDF has nothing drawn right of that edge on the seal box's rows.
TEST(StatementLayouts, SealBoxInsideThePrintableWidth) {
    const StatementPrintData d = statement(3);
    const QString firm = QStringLiteral("株式会社テスト商事\r東京都中央区1-2-3");
    const bool poppler = !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
    QTemporaryDir dir;
    for (const double marginMm : {0.0, 10.0}) {
        const QPageLayout paper(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
        const QRectF area = paper.paintRect(QPageLayout::Point);
        const int wp = int(area.width());
        for (const bool billing : {true, false}) {
            SCOPED_TRACE(
                QStringLiteral("%1 mm, %2").arg(marginMm).arg(billing ? "billing" : "ledger").toStdString());
            const int top = billing ? 145 : 60;
            std::unique_ptr<QUBRAprintLayout> layout;
            if (billing)
                layout = std::make_unique<BillingStatementLayout>(d, true, firm, QString());
            else
                layout = std::make_unique<LedgerStatementLayout>(d);
            QUBRArecorderGraphics g(area.width(), area.height());
            layout->print(g);
            std::optional<Item> seal;
            for (const Item& i : shapes(g, 1, Item::Rect))
                if (i.y == top && i.x > 420) seal = i;
            ASSERT_TRUE(seal);
            EXPECT_EQ(seal->x + seal->w, wp - 10);
            EXPECT_GE(seal->x, 501) << "clear of the sixth balance box";
            if (wp - 70 >= 501) {
                EXPECT_EQ(seal->x, wp - 70);
                EXPECT_EQ(seal->w, 60);
            }
            const Item* mark = exact(g, 1, QStringLiteral("印"));
            ASSERT_TRUE(mark);
            EXPECT_GE(mark->x, seal->x);
            EXPECT_LE(mark->x + measured(QStringLiteral("印"), 20), seal->x + seal->w);
            if (billing)
                for (const Item& i : shapes(g, 1, Item::Rect))
                    if (i.y == 45) {
                        EXPECT_LE(seal->x + seal->w, i.x + i.w) << "left of the firm frame's edge";
                    }

            if (!poppler) continue;
            const QString pdf = dir.filePath(QStringLiteral("seal%1%2.pdf").arg(marginMm).arg(billing));
            {
                PdfGraphics out(pdf, paper);
                layout->print(out);
            }
            // One pixel a point: the rows of the seal box have their last dark pixel on its right edge.
            const QString png = dir.filePath(QStringLiteral("seal"));
            QProcess p;
            p.start(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                     QStringLiteral("-singlefile"), pdf, png});
            ASSERT_TRUE(p.waitForFinished(30000));
            QImage page(png + QStringLiteral(".pgm"));
            ASSERT_FALSE(page.isNull());
            const int edge = qRound(area.left() + wp - 10);
            int rightmost = 0;
            for (int y = int(area.top()) + top + 5; y < int(area.top()) + top + 35; ++y)
                for (int x = page.width() - 1; x > rightmost; --x)
                    if (qGray(page.pixel(x, y)) < 128) rightmost = x;
            EXPECT_NEAR(rightmost, edge, 1);
            EXPECT_LT(rightmost, area.right());
        }
    }
}

// A month with balances and no line: the head and "【繰越のみ】" at X3 on the first line's
// baseline, no closing rule, one page.
TEST(StatementLayouts, CarriedOverOnly) {
    const StatementPrintData d = statement(0);
    ASSERT_FALSE(d.nothingToPrint());
    const int x3 = StatementPrintLayout::columnEdges(kW)[2];
    BillingStatementLayout billing(d, true, {}, {});
    LedgerStatementLayout ledger(d);
    for (auto [layout, top] : {std::pair<QUBRAprintLayout*, int>{&billing, 215}, {&ledger, 140}}) {
        const auto g = draw(*layout);
        EXPECT_EQ(g->pageCount(), 1);
        const Item* mark = exact(*g, 1, QStringLiteral("【繰越のみ】"));
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->x, x3);
        EXPECT_EQ(mark->y, top);
        EXPECT_EQ(mark->size, 9);
        for (const Item& i : shapes(*g, 1, Item::Line)) EXPECT_LT(i.y, top) << "no closing rule";
    }
    StatementPrintData empty = d;
    empty.figures = {};
    EXPECT_TRUE(empty.nothingToPrint());
}

// The pre-printed form in millimetres from the paper's edges, on a printer with 5 mm
// margins: the head at its places, 30 rows a sheet from 99 mm at 6.3 mm; a 31st row is
// row 1 of sheet 2 under a full head; the copy carries "（控）".
TEST(StatementLayouts, FormInMillimetres) {
    const QPointF origin(QUBRAgraphics::mmToPoints(5), QUBRAgraphics::mmToPoints(5));
    const auto mm = [&](double x, double y) {
        return QPointF(QUBRAgraphics::mmToPoints(x), QUBRAgraphics::mmToPoints(y)) - origin;
    };
    for (const int n : {30, 31}) {
        SCOPED_TRACE(n);
        const StatementPrintData d = statement(n);
        BillingFormLayout layout(d, false, QStringLiteral("株式会社テスト\r東京都"),
                                 QStringLiteral("三井銀行"));
        const auto g = draw(layout, origin);
        ASSERT_EQ(g->pageCount(), n == 30 ? 1 : 2);
        const QString pages = n == 30 ? QStringLiteral("01/01") : QStringLiteral("01/02");
        const Item* pageNo = exact(*g, 1, pages);
        ASSERT_TRUE(pageNo);
        EXPECT_NEAR(pageNo->x, mm(183, 20).x(), 0.01);
        EXPECT_NEAR(pageNo->y, mm(183, 20).y(), 0.01);
        const Item* copy = exact(*g, 1, QStringLiteral("（控）"));
        ASSERT_TRUE(copy);
        EXPECT_NEAR(copy->x, mm(175, 12).x(), 0.01);
        const Item* year = exact(*g, 1, QStringLiteral("2008"));
        ASSERT_TRUE(year);
        EXPECT_NEAR(year->x + measured(QStringLiteral("2008"), 10), mm(125, 20).x(), 0.01);
        EXPECT_TRUE(exact(*g, 1, QStringLiteral("20")));
        const Item* zip = exact(*g, 1, QStringLiteral("〒123-4567"));
        ASSERT_TRUE(zip);
        EXPECT_NEAR(zip->x, mm(18, 25).x(), 0.01);
        EXPECT_NEAR(zip->y, mm(18, 25).y(), 0.01);
        const Item* bank = exact(*g, 1, QStringLiteral("三井銀行"));
        EXPECT_NEAR(bank->x, mm(70, 65).x(), 0.01);
        const Item* issuer = exact(*g, 1, QStringLiteral("株式会社テスト"));
        // 5 points inside the form's edge or, where the printer keeps a margin there, inside
        // the printable area's.
        EXPECT_EQ(issuer->x, int(std::min(mm(210, 0).x(), double(g->Width()))) - 5 -
                                 int(measured(QStringLiteral("株式会社テスト"), 10)));
        const Item* last = exact(*g, 1, QStringLiteral("6,300"));
        ASSERT_TRUE(last);
        EXPECT_NEAR(last->x + measured(QStringLiteral("6,300"), last->size), mm(198, 85).x(), 0.01);
        // Row 1 at 99 mm, row 30 at 281.7 mm: the date cell from 19 mm.
        const Item* first = exact(*g, 1, QStringLiteral("A1"));
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->y, mm(0, 99).y(), 0.01);
        EXPECT_EQ(first->x, int(mm(36, 0).x()));
        EXPECT_NEAR(exact(*g, 1, QStringLiteral("A30"))->y, mm(0, 281.7).y(), 0.01);
        const Item* amount = exact(*g, 1, QStringLiteral("3,000"));
        EXPECT_EQ(amount->x, int(mm(175, 0).x() - measured(QStringLiteral("3,000"), amount->size) - 2));
        if (n == 31) {
            const Item* next = exact(*g, 2, QStringLiteral("A31"));
            ASSERT_TRUE(next);
            EXPECT_NEAR(next->y, mm(0, 99).y(), 0.01);
            EXPECT_TRUE(exact(*g, 2, QStringLiteral("02/02")));
            EXPECT_TRUE(exact(*g, 2, QStringLiteral("6,300")));
            EXPECT_TRUE(exact(*g, 2, QStringLiteral("株式会社テスト")));
        }
    }
    // No line: head and the mark in the first row's product column.
    const StatementPrintData none = statement(0);
    BillingFormLayout carried(none, true, {}, {});
    const auto g = draw(carried, origin);
    EXPECT_EQ(g->pageCount(), 1);
    EXPECT_FALSE(exact(*g, 1, QStringLiteral("（控）")));
    const Item* mark = exact(*g, 1, QStringLiteral("【繰越のみ】"));
    ASSERT_TRUE(mark);
    EXPECT_NEAR(mark->x, mm(52, 99).x(), 0.01);
}

// Memos "/x", "／x", "/", "" and "x" under both settings: the rows counted are the rows
// drawn, each memo row right after its line, and the name and memo come out exactly.
TEST(StatementLayouts, MemoRowsCountedAsDrawn) {
    const QStringList memos = {"/x", "／x", "/", "", "x", QStringLiteral("/") + kOdd};
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked);
        StatementPrintData d = statement(0);
        for (int i = 0; i < memos.size(); ++i) {
            StatementPrintData::Stored s = sale(i + 1, QStringLiteral("20"), kOdd);
            s.prodMemo = memos[i];
            d.lines.append(StatementPrintData::makeLine(s, MSTdefParam::makeMemoString(memos[i], marked)));
        }
        d.countRows();
        const int memoRows = marked ? 3 : 1;  // "x" twice and the odd name; or "x" alone
        ASSERT_EQ(d.rows.size(), memos.size() + memoRows);
        for (auto* layout : std::initializer_list<QUBRAprintLayout*>{
                 new BillingStatementLayout(d, true, {}, {}), new LedgerStatementLayout(d),
                 new BillingFormLayout(d, true, {}, {})}) {
            std::unique_ptr<QUBRAprintLayout> owned(layout);
            const auto g = draw(*layout);
            int names = 0, memoTexts = 0;
            for (const Item& i : g->items()) {
                if (i.kind != Item::Text) continue;
                if (i.text == kOdd) ++names;
                if (i.text.startsWith(u'【') && i.text.endsWith(u'】')) ++memoTexts;
            }
            EXPECT_EQ(names, memos.size());
            EXPECT_EQ(memoTexts, memoRows);
            const QString shown =
                marked ? QStringLiteral("【") + kOdd + QStringLiteral("】") : QStringLiteral("【x】");
            EXPECT_TRUE(exact(*g, 1, shown));
        }
    }
}

// A memo too long for the page is fitted from X3 to X9 and starts at X3.
TEST(StatementLayouts, LongMemoFitsFromItsStart) {
    StatementPrintData d = statement(0);
    d.lines.append(StatementPrintData::makeLine(sale(1, QStringLiteral("20")), QString(200, u'あ')));
    d.countRows();
    LedgerStatementLayout layout(d);
    const auto g = draw(layout);
    const auto edges = StatementPrintLayout::columnEdges(kW);
    const Item* memo = g->findText(1, QStringLiteral("【あ"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->x, edges[2]);
    EXPECT_LT(memo->size, 9);
    if (memo->size > QUBRAprintLayout::kSmallestTextSize) {
        EXPECT_LT(measured(memo->text, memo->size), edges[8] - edges[2]);
    }
}

// A product name of 60 characters with a long memo, on lines of 14-digit figures, on the
// billing statement, the ledger statement and the pre-printed form: each line of the name and
// of the memo stands 2 points clear of every other column's text and of the rules and boxes,
// the name whole on the lines its row takes at the readable size, the rows after it below
// them, on every page; no two texts of a line closer than the columns keep apart.
TEST(StatementLayouts, ALongNameAndMemoStandClearOfEveryColumn) {
    const QString name = longProductName();
    const QString memo =
        QStringLiteral("納品時は事前に資材部担当者までご連絡ください。搬入口は北側通用門、午前中のみ。");
    StatementPrintData d = statement(0);
    for (int i = 0; i < 40; ++i) {
        StatementPrintData::Stored s = sale(i + 1, QStringLiteral("20"), name);
        s.prodTanka = QUBRAcurrency::fromText(QStringLiteral("1234567890123.45"));
        s.prodCount = QUBRAcurrency::fromText(QStringLiteral("9999999.99"));
        s.prodPrice = QUBRAcurrency::fromWhole(12345678901234);
        s.prodTax = QUBRAcurrency::fromWhole(1234567890123);
        d.lines.append(StatementPrintData::makeLine(s, i % 2 ? memo : QString()));
    }
    d.countRows();
    QString without = name;
    without.remove(u' ');
    const auto ofName = partOf({name});
    const auto ofMemo = partOf({QStringLiteral("【") + memo + QStringLiteral("】")});
    const struct {
        const char* name;
        std::function<QUBRAprintLayout*()> make;
    } layouts[] = {
        {"billing statement", [&] { return new BillingStatementLayout(d, true, {}, {}); }},
        {"ledger statement", [&] { return new LedgerStatementLayout(d); }},
        {"pre-printed form", [&] { return new BillingFormLayout(d, true, {}, {}); }},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        const std::unique_ptr<QUBRAprintLayout> layout(l.make());
        const auto g = draw(*layout);
        ASSERT_GE(g->pageCount(), 2);
        int names = 0;
        for (int page = 1; page <= g->pageCount(); ++page) {
            SCOPED_TRACE(page);
            // The grey rule before a slip's first row stands 2 points under the row above it, as
            // under every row that ends a slip.
            EXPECT_EQ(cellTooClose(*g, page, ofName, 2, 0.5).join(u'\n').toStdString(), "");
            EXPECT_EQ(cellTooClose(*g, page, ofMemo, 2, 0.5).join(u'\n').toStdString(), "");
            QString drawn;
            for (const Item& t : cellLines(*g, page, ofName)) {
                EXPECT_GE(t.size, QUBRAprintLayout::kReadableTextSize) << t.text.toStdString();
                drawn += t.text;
                names += t.text.startsWith(name.left(5));
            }
            drawn.remove(u' ');
            EXPECT_EQ(drawn, without.repeated(drawn.size() / without.size()));
        }
        EXPECT_EQ(names, 40);
        // The figures beside one another and beside the texts keep the columns apart too.
        EXPECT_EQ(textsRunTogether(*g).join(u'\n').toStdString(), "");
    }
}

// The six balance boxes with figures of 13 and 14 digits of either sign, on the billing and the
// ledger statement: each figure whole, and a point clear of its box's rules and of the band over
// it, 2 points from the box's caption.
TEST(StatementLayouts, LongBalancesStandInsideTheirBoxes) {
    StatementPrintData d = statement(3);
    d.figures.before = QUBRAcurrency::fromWhole(9999997598596);
    d.figures.received = QUBRAcurrency::fromWhole(-88888888888888);
    d.figures.carried = QUBRAcurrency::fromWhole(99999999999999);
    d.figures.sold = QUBRAcurrency::fromWhole(-9999999999999);
    d.figures.tax = QUBRAcurrency::fromWhole(8888888888888);
    d.figures.finalBalance = QUBRAcurrency::fromWhole(-99999999999999);
    QStringList figures;
    for (const QUBRAcurrency v : d.boxFigures())
        figures << QUBRAformat::number(v, u"###,###,###,##0;-###,###,###,##0");
    const auto ofFigure = [&figures](const Item& t) { return figures.contains(t.text); };
    BillingStatementLayout billing(d, true, {}, {});
    LedgerStatementLayout ledger(d);
    for (QUBRAprintLayout* layout :
         {static_cast<QUBRAprintLayout*>(&billing), static_cast<QUBRAprintLayout*>(&ledger)}) {
        const auto g = draw(*layout);
        QStringList drawn;
        for (const Item& t : g->texts(1))
            if (ofFigure(t)) drawn << t.text;
        EXPECT_EQ(drawn, figures);
        EXPECT_EQ(cellTooClose(*g, 1, ofFigure, 2, 1).join(u'\n').toStdString(), "");
    }
}

// Cells of money lines and tax by posting unit, and the repeats: a receipt after a sale of
// the same date shows both again; a slip running onto page 2 shows neither there.
TEST(StatementLayouts, LineCells) {
    StatementPrintData::Stored receipt = sale(9, QStringLiteral("20"), QStringLiteral("現金"));
    receipt.Dcat = 5;
    receipt.prodPrice = QUBRAcurrency::fromWhole(10000);
    const auto r = StatementPrintData::makeLine(receipt, {});
    EXPECT_EQ(r.name, QStringLiteral("【入金】現金"));
    EXPECT_EQ(r.unitPrice, QStringLiteral("--------"));
    EXPECT_EQ(r.quantity, QStringLiteral("--------"));
    EXPECT_EQ(r.unit, QStringLiteral("---"));
    EXPECT_EQ(r.amount, QStringLiteral("10,000"));
    EXPECT_TRUE(r.tax.isEmpty());
    receipt.Dcat = 7;
    EXPECT_EQ(StatementPrintData::makeLine(receipt, {}).name, QStringLiteral("【支払】現金"));

    StatementPrintData::Stored s = sale(1, QStringLiteral("20"));
    s.taxRise = 1;
    s.price2 = QUBRAcurrency::fromWhole(480);
    EXPECT_TRUE(StatementPrintData::makeLine(s, {}).tax.isEmpty());
    s.FLGlastMeisai = true;
    EXPECT_EQ(StatementPrintData::makeLine(s, {}).tax, QStringLiteral("480"));
    s.taxRise = 2;
    EXPECT_TRUE(StatementPrintData::makeLine(s, {}).tax.isEmpty());
    s.prodTanka = QUBRAcurrency::fromWhole(-1200);
    s.prodCount = QUBRAcurrency::fromWhole(3);
    s.prodPrice = QUBRAcurrency::fromWhole(0);
    s.DnoFree = QStringLiteral("　 ");
    const auto l = StatementPrintData::makeLine(s, {});
    EXPECT_EQ(l.unitPrice, QStringLiteral("-1,200"));
    EXPECT_EQ(l.quantity, QStringLiteral("3"));
    EXPECT_EQ(l.amount, QStringLiteral("0"));
    EXPECT_EQ(l.number, QStringLiteral("A1"));

    StatementRepeats repeats;
    StatementPrintData::Line a = StatementPrintData::makeLine(sale(1, QStringLiteral("20")), {});
    StatementPrintData::Line m = StatementPrintData::makeLine(receipt, {});
    m.kind = 5;
    m.date = a.date;
    EXPECT_EQ(repeats.next(a, true).date, QStringLiteral("05-20"));
    EXPECT_TRUE(repeats.next(a, false).number.isEmpty());
    EXPECT_EQ(repeats.next(m, false).date, QStringLiteral("05-20"));  // the kind changed mid-page
    EXPECT_TRUE(repeats.next(m, true).number.isEmpty());              // a page break clears nothing
    StatementPrintData::Line a2 = a;
    EXPECT_EQ(repeats.next(a2, true).date, QString());  // a new kind on a page's first line
}

// Closing captions: the counterpart's day up to 27, the month's last day from 28.
TEST(StatementLayouts, PeriodCaptions) {
    StatementPrintData d;
    const struct {
        int ym, day;
        bool closing;
        const char* caption;
    } cases[] = {{200805, 20, true, "2008年5月20日締切分"},  {200802, 31, true, "2008年2月29日締切分"},
                 {200904, 28, true, "2009年4月30日締切分"},  {200902, 31, true, "2009年2月28日締切分"},
                 {200912, 15, true, "2009年12月15日締切分"}, {200907, 20, false, "2009年7月分"}};
    for (const auto& c : cases) {
        d.targetYM = c.ym;
        d.limitDay = c.day;
        d.closingDayBasis = c.closing;
        EXPECT_EQ(d.periodCaption(), QString::fromUtf8(c.caption));
    }
}

// Labels on a 2 × 6 sheet of a 560 × 800 area: 270 × 130 each from (10, 10), texts at
// x 15 and 285; twelve labels fill one sheet and no blank one follows; a thirteenth
// starts sheet 2 at the top left; a name too long for the label at a readable size goes on
// in a further line, every character of it inside its label.
TEST(StatementLayouts, LabelsOnTwoBySix) {
    for (const int n : {12, 13}) {
        SCOPED_TRACE(n);
        QVector<AddressLabelLayout::Address> addresses;
        for (int i = 0; i < n; ++i) {
            AddressLabelLayout::Address a;
            a.addZip1 = i == 0 ? QStringLiteral(" ") : QStringLiteral("１２３");
            a.addZip2 = i == 0 ? QStringLiteral("　") : QStringLiteral("４５６７");
            a.add1 = QStringLiteral("東京都 千代田区　ＡＢ１");
            a.add3 = QStringLiteral("%1").arg(i);
            a.name = i == 1 ? QString(60, u'長') : kOdd;
            a.FLGcompany = i % 2 == 0;
            addresses << a;
        }
        AddressLabelLayout layout(addresses, 2, 6);
        const auto g = draw(layout);
        ASSERT_EQ(g->pageCount(), n == 12 ? 1 : 2);
        // Per label: the postal line, the first and third address lines (the empty second
        // one draws nothing but keeps its place) and the name.
        QVector<Item> page1 = g->texts(1);
        // The long name's further line, after its first.
        ASSERT_EQ(page1.size(), 12 * 4 + 1);
        const Item further = page1.takeAt(8);
        QUBRArecorderGraphics m(kW, kH);
        m.setTextSize(10);
        const double h = m.TextHeight();
        for (int label = 0; label < 12; ++label) {
            const Item& postal = page1[label * 4];
            // 10 points inside the label, as the labels are inside the printable area.
            EXPECT_EQ(postal.x, label % 2 == 0 ? 20 : 290);
            EXPECT_DOUBLE_EQ(postal.y, 20 + 0.88 * 10 + (label / 2) * 130);
            EXPECT_EQ(postal.text, label == 0 ? QStringLiteral(" ") : QStringLiteral("〒123-4567"));
            EXPECT_EQ(page1[label * 4 + 1].text, QStringLiteral("東京都千代田区AB1"));
            EXPECT_DOUBLE_EQ(page1[label * 4 + 1].y, postal.y + h);
            EXPECT_DOUBLE_EQ(page1[label * 4 + 2].y, postal.y + 3 * h);
            const Item& name = page1[label * 4 + 3];
            EXPECT_DOUBLE_EQ(name.y, postal.y + 4 * h);
            if (label == 1) {
                EXPECT_EQ(name.size, QUBRAprintLayout::kReadableTextSize);
                EXPECT_EQ(name.text + further.text, QString(60, u'長') + QStringLiteral(" 様"));
                EXPECT_EQ(further.x, name.x);
                for (const Item& line : {name, further}) EXPECT_LT(measured(line.text, line.size), 265);
            } else {
                EXPECT_EQ(name.text,
                          kOdd + (label % 2 == 0 ? QStringLiteral(" 御中") : QStringLiteral(" 様")));
                EXPECT_EQ(name.size, 10);
            }
        }
        if (n == 13) {
            EXPECT_EQ(g->texts(2).size(), 4);
            EXPECT_EQ(g->texts(2)[0].x, 20);
            EXPECT_DOUBLE_EQ(g->texts(2)[0].y, 20 + 0.88 * 10);
        }
    }
}
