// The plain-paper sheets of the estimate, the order received and the purchase order:
// what each page says and where (drawn into the recorder from slips held in memory), the
// runs' stops on both engines, the print buttons, and one real PDF per sheet.
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include "lib/AppContext.h"
#include "lib/QUBRAtablePrinter.h"
#include "slips/HachuPrintLayout.h"
#include "slips/JyuchuPrintLayout.h"
#include "slips/SlipSheetPrint.h"
#include "slips/SlipStore.h"
#include "slips/tests/UriagePrintTest.h"
#include "testsupport/BlockClearance.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

// A name that quoting, escaping and the PDF's text layer must all keep whole.
const QString kOdd = QStringLiteral("O'Brien 'x \\ 𠮷");

// A slip held in memory as the print run loads it: lines numbered from 1 ("商品1" at
// 1,500 × 2 = 3,000), each memo as printed.
struct SheetSlip {
    SlipPrintData data;

    explicit SheetSlip(int lines, const std::function<void(int, DMSTmeisai&)>& edit = {}) {
        DMSThead& h = data.head;
        h.date1 = QDateTime(QDate(2009, 3, 5), QTime(0, 0));
        h.X_Dno = QStringLiteral("09-00012");
        h.price1 = QUBRAcurrency::fromWhole(12345);
        h.cust1Name = QStringLiteral("請求先商店");
        DMSTcust& c = data.cust;
        c.name = QStringLiteral("山田工業");
        c.FLGcompany = true;
        c.addzip1 = QStringLiteral("530");
        c.addzip2 = QStringLiteral("0001");
        c.add1 = QStringLiteral("大阪府大阪市北区");
        c.add2 = QStringLiteral("梅田1-2-3");
        c.add3 = QStringLiteral("梅田ビル5F");
        data.settings.printGadd = QStringLiteral("株式会社テスト商事\r〒100-0001\r東京都千代田区1-1");
        data.unitNames.insert(7, QStringLiteral("個"));
        for (int i = 0; i < lines; ++i) {
            DMSTmeisai l;
            l.no = i + 1;
            l.prodName = QStringLiteral("商品") + QString::number(i + 1);
            l.prodTanka = QUBRAcurrency::fromDouble(1500);
            l.prodCount = QUBRAcurrency::fromDouble(2);
            l.prodPrice = QUBRAcurrency::fromDouble(3000);
            if (edit) edit(i, l);
            data.lines.append(l);
        }
        rows();
    }
    // The rows as the loader forms them (the memos here are printed as they stand).
    void rows() {
        data.memos.clear();
        data.rows.clear();
        for (int i = 0; i < data.lines.size(); ++i) {
            data.memos.append(data.lines[i].prodMemo);
            data.rows.append({i, false});
            if (!data.lines[i].prodMemo.isEmpty()) data.rows.append({i, true});
        }
        data.sry.resize(data.lines.size());
    }
};

enum class Sheet { Estimate, Order, PurchaseOrder };

std::unique_ptr<QUBRArecorderGraphics> drawn(Sheet sheet, const SlipPrintData& data, double W, double H,
                                             EstimatePrintLayout::Options options = {}) {
    auto g = std::make_unique<QUBRArecorderGraphics>(W, H);
    if (sheet == Sheet::Estimate)
        EstimatePrintLayout(data, options).print(*g);
    else if (sheet == Sheet::Order)
        JyuchuPrintLayout(data).print(*g);
    else
        HachuPrintLayout(data).print(*g);
    return g;
}

QVector<Item> itemsOf(const QUBRArecorderGraphics& g, int page, Item::Kind kind) {
    QVector<Item> out;
    for (const Item& i : g.items())
        if (i.page == page && i.kind == kind) out.append(i);
    return out;
}

const Item* textAt(const QUBRArecorderGraphics& g, int page, const QString& text) {
    for (const Item& i : g.items())
        if (i.page == page && i.kind == Item::Text && i.text == text) return &i;
    return nullptr;
}

double widthAt(const QString& text, double size) {
    QUBRArecorderGraphics g(100, 100);
    g.setTextSize(size);
    return g.StringWidth(text);
}

}  // namespace

// ---------------------------------------------------------------- shared conventions

TEST(SlipSheetConventions, StopsCellsNumbersAndAmounts) {
    EXPECT_EQ(SlipSheetLayout::columnStops(560),
              (SlipSheetLayout::Stops{0, 10, 47, 106, 359, 402, 445, 466, 509, 552}));
    EXPECT_EQ(SlipSheetLayout::columnStops(575),
              (SlipSheetLayout::Stops{0, 10, 48, 109, 369, 413, 457, 479, 523, 567}));

    const auto c = [](double v) { return QUBRAcurrency::fromDouble(v); };
    const struct {
        QString got, want;
    } cells[] = {
        {SlipSheetLayout::numberCell(c(1500)), QStringLiteral("       1,500")},
        {SlipSheetLayout::numberCell(c(-1500)), QStringLiteral("      -1,500")},
        {SlipSheetLayout::numberCell(c(1500.5)), QStringLiteral("       1,500.50")},
        {SlipSheetLayout::numberCell(c(0.25)), QStringLiteral("           0.25")},
        // Every digit is kept, where the cell would have cut the leading one.
        {SlipSheetLayout::amountCell(c(1234567890)), QStringLiteral("1,234,567,890")},
        {SlipSheetLayout::amountCell(c(1234.6)), QStringLiteral("       1,235")},
        {SlipSheetLayout::lineNumber(0, 0), QStringLiteral(" 00")},
        {SlipSheetLayout::lineNumber(0, 4), QStringLiteral(" 04")},
        {SlipSheetLayout::lineNumber(3, 9), QStringLiteral(" 03")},
        {SlipSheetLayout::lineNumber(123, 0), QStringLiteral(" 123")},
        {SlipSheetLayout::yenText(-5000.0), QStringLiteral("￥-5,000-")},
        {SlipSheetLayout::yenText(0.0), QStringLiteral("￥0-")},
        {SlipSheetLayout::yenText(1234567.0), QStringLiteral("￥1,234,567-")},
        {SlipSheetLayout::dateText(QDate(2009, 3, 5)), QStringLiteral("2009年3月5日")},
        {SlipSheetLayout::termsText(
             {QStringLiteral("　"), QStringLiteral("３０日"), QString(), QStringLiteral("月末締め")},
             QStringLiteral("（"), QStringLiteral("）")),
         QStringLiteral("（納期）30日（お支払条件）月末締め")},
    };
    for (const auto& cell : cells) EXPECT_EQ(cell.got, cell.want);
}

// Pages of each sheet for the row counts around its page breaks; no sheet begins a page
// no row falls on, and the page line counts them all.
TEST(SlipSheetConventions, PagesOfEachSheet) {
    const struct {
        Sheet sheet;
        int H, lines, pages;
    } cases[] = {
        {Sheet::Estimate, 800, 1, 1},        {Sheet::Estimate, 800, 47, 1},
        {Sheet::Estimate, 800, 48, 2},       {Sheet::Estimate, 800, 107, 2},
        {Sheet::Estimate, 800, 108, 3},      {Sheet::Order, 802, 54, 1},
        {Sheet::Order, 802, 55, 2},          {Sheet::Order, 802, 108, 2},
        {Sheet::Order, 802, 109, 3},         {Sheet::PurchaseOrder, 802, 47, 1},
        {Sheet::PurchaseOrder, 802, 48, 2},  {Sheet::PurchaseOrder, 802, 107, 2},
        {Sheet::PurchaseOrder, 802, 108, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.sheet) << " " << c.lines);
        const SheetSlip slip(c.lines);
        const auto g = drawn(c.sheet, slip.data, 575, c.H);
        ASSERT_EQ(g->pageCount(), c.pages);
        const QString total = SlipPrintData::lastTwo(c.pages);
        const QString last = QStringLiteral("商品") + QString::number(c.lines);
        EXPECT_NE(g->findText(c.pages, last), nullptr);
        for (int page = 1; page <= c.pages; ++page) {
            const QString pageText =
                c.sheet == Sheet::Order
                    ? QStringLiteral("伝票番号：09-00012（Page ") + SlipPrintData::lastTwo(page) + u'/' +
                          total + QStringLiteral("）")
                    : QStringLiteral("Page ") + SlipPrintData::lastTwo(page) + u'/' + total;
            EXPECT_NE(textAt(*g, page, pageText), nullptr) << page;
        }
    }
}

// ---------------------------------------------------------------- estimate sheet

// Page 1: the page heading, the company block, the folded postal code, the addressee, the
// terms, the direct-delivery row, the amount line and the table; rows at their stops.
TEST(EstimateSheet, FirstPageAtItsPlaces) {
    SheetSlip slip(2, [](int i, DMSTmeisai& l) {
        if (i == 1) {
            l.no = 0;
            l.prodTanka = QUBRAcurrency::fromDouble(1500.5);
            l.prodCount = QUBRAcurrency::fromDouble(2.25);
            l.prodUnit = 7;
            l.prodPrice = QUBRAcurrency::fromDouble(1234567890);
        }
    });
    DMSThead& h = slip.data.head;
    h.price1 = QUBRAcurrency::fromWhole(-5000);
    h.ESTnouki = QStringLiteral("３０日");
    h.printSendFLGuseInfo = true;
    h.printSendAdd1 = QStringLiteral("神戸市");
    h.printSendName = QStringLiteral("倉庫");
    slip.data.cust.addzip1 = QStringLiteral("５３０");
    slip.data.cust.addzip2 = QStringLiteral(" ０００１");
    const int W = 575;
    const auto g = drawn(Sheet::Estimate, slip.data, W, 800, {.noDate = false, .longTaxNotice = true});
    ASSERT_EQ(g->pageCount(), 1);
    const auto s = SlipSheetLayout::columnStops(W);

    const auto at = [&](const QString& text, double x, double y, double size) {
        const Item* i = textAt(*g, 1, text);
        ASSERT_NE(i, nullptr) << text.toStdString();
        EXPECT_EQ(i->x, x) << text.toStdString();
        EXPECT_EQ(i->y, y) << text.toStdString();
        EXPECT_EQ(i->size, size) << text.toStdString();
    };
    const QString page = QStringLiteral("Page 01/01");
    at(page, W - int(widthAt(page, 10)) - 10, 15, 10);
    at(QStringLiteral("2009年3月5日"), W - int(widthAt(QStringLiteral("2009年3月5日"), 10)) - 10, 28, 10);
    const QString number = QStringLiteral("伝票番号：09-00012");
    at(number, W - int(widthAt(number, 10)) - 10, 41, 10);
    const int tw = int(widthAt(QStringLiteral("見積書"), 12));
    const auto boxes = itemsOf(*g, 1, Item::FillRect);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].x, 350);
    EXPECT_EQ(boxes[0].w, tw + 20);
    EXPECT_EQ(textAt(*g, 1, QStringLiteral("見積書"))->color, QColor(255, 255, 255));

    const int M = int(widthAt(QStringLiteral("株式会社テスト商事"), 10));
    const auto frames = itemsOf(*g, 1, Item::Rect);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].x, W - 15 - M);
    EXPECT_EQ(frames[0].h, 4 * 12 + 8);
    at(QStringLiteral("〒530-0001"), 60, 30, 11);
    at(QStringLiteral("　大阪府大阪市北区梅田1-2-3"), 60, 42, 11);
    at(QStringLiteral("　山田工業　御中"), 60, 78, 11);
    at(QStringLiteral("（納期）30日"), 30, 140, 8);
    at(QStringLiteral("（直送先）神戸市 倉庫"), 30, 150, 8);

    const int a = int(widthAt(QStringLiteral("金額："), 10));
    at(QStringLiteral("金額："), 60, 175, 10);
    at(QStringLiteral("￥-5,000-"), 60 + a, 175, 16);
    const int b = a + int(widthAt(QStringLiteral("￥-5,000-"), 16));
    const QString notice = QStringLiteral("（ご請求時に別途消費税及び地方消費税を申し受けます）");
    at(notice, 60 + b, 175, 10);
    const int c = b + int(widthAt(notice, 10));
    bool underline = false;
    for (const Item& l : itemsOf(*g, 1, Item::Line))
        underline |= l.x == 60 && l.y == 180 && l.w == 60 + c && l.h == 180;
    EXPECT_TRUE(underline);

    // Table titles at 200, rows from 215; cells end at their stops, every digit kept.
    at(QStringLiteral("No"), s[1], 200, 9);
    at(QStringLiteral("品名"), s[2], 200, 9);
    // The unnumbered second line shows the index of its row: " 01" on both rows.
    QVector<double> numbered;
    for (const Item& t : g->texts(1))
        if (t.text == QStringLiteral(" 01") && t.x == s[1]) numbered.append(t.y);
    EXPECT_EQ(numbered, (QVector<double>{215, 227}));
    const Item* second = textAt(*g, 1, QStringLiteral("商品2"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->y, 227);
    const auto right = [&](const QString& text, int stop, double y) {
        at(text, int(stop - widthAt(text, 9)), y, 9);
    };
    right(QStringLiteral("1,500"), s[5], 215);
    right(QStringLiteral("1,500.50"), s[5], 227);
    right(QStringLiteral("2.25"), s[6], 227);
    at(QStringLiteral("　個"), s[6], 227, 9);
    // Too wide for its cell at 9 points: smaller, still ending at its stop, clear of the unit.
    const Item* amount = textAt(*g, 1, QStringLiteral("1,234,567,890"));
    ASSERT_NE(amount, nullptr);
    EXPECT_LT(amount->size, 9);
    EXPECT_EQ(amount->x, int(s[8] - widthAt(amount->text, amount->size)));
    EXPECT_GE(amount->x, s[6] + widthAt(QStringLiteral("　個"), 9) + QUBRAtablePrinter::kFigureApart);
    EXPECT_EQ(textAt(*g, 1, QStringLiteral("消費税")), nullptr);
}

// The blank date form, the memo row in parentheses opening page 2 under its heading,
// the grey rule under every fifth row over both pages, and the later pages' addressee
// fitted to end before the title box.
TEST(EstimateSheet, MemoRowsGreyRulesAndLaterPages) {
    SheetSlip slip(52, [](int i, DMSTmeisai& l) {
        if (i == 46) l.prodMemo = QStringLiteral("特急");
    });
    slip.data.cust.name = QStringLiteral("株式会社とても長い名前の得意先様の本社営業部購買課ご担当者様方");
    const auto g = drawn(Sheet::Estimate, slip.data, 575, 800, {.noDate = true});
    ASSERT_EQ(g->pageCount(), 2);
    EXPECT_NE(textAt(*g, 1, QStringLiteral("　　　年　　月　　日")), nullptr);
    EXPECT_EQ(g->findText(1, QStringLiteral("2009年")), nullptr);

    // Row 47 is line 47 itself, the last on page 1; its memo row opens page 2.
    const Item* memo = textAt(*g, 2, QStringLiteral("（特急）"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->y, 70);
    EXPECT_EQ(memo->x, SlipSheetLayout::columnStops(575)[2]);
    EXPECT_NE(textAt(*g, 2, QStringLiteral("品名")), nullptr);
    EXPECT_EQ(textAt(*g, 2, QStringLiteral("品名"))->y, 55);
    EXPECT_EQ(textAt(*g, 2, QStringLiteral("商品48"))->y, 82);

    QVector<double> grey1, grey2;
    for (const Item& l : g->items())
        if (l.kind == Item::Line && l.color == QColor(170, 170, 170))
            (l.page == 1 ? grey1 : grey2).append(l.y);
    QVector<double> want1;
    for (int row = 5; row <= 45; row += 5) want1.append(215 + (row - 1) * 12 + 3);
    EXPECT_EQ(grey1, want1);
    // Rows 50 (the third of page 2): 53 rows in all.
    EXPECT_EQ(grey2, (QVector<double>{70 + 2 * 12 + 3}));

    // Page 2: the name alone at (10, 35), shrunk to end 5 points before the title box.
    const QString name = slip.data.cust.name + QStringLiteral("　御中");
    const Item* later = textAt(*g, 2, name);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->x, 10);
    EXPECT_EQ(later->y, 35);
    EXPECT_LT(later->size, 11);
    const double box = itemsOf(*g, 2, Item::FillRect).value(0).x;
    EXPECT_LT(10 + int(widthAt(name, later->size)), box - 5);
    EXPECT_GE(10 + int(widthAt(name, later->size + 1)), box - 5);
}

// A company text too wide for the page at any readable size goes on in further lines, every
// character of it drawn, and leaves the addressee readable beside it; texts of any kind come
// out exactly as stored.
TEST(EstimateSheet, ReadableSizeAndExactTexts) {
    SheetSlip slip(1, [](int, DMSTmeisai& l) { l.prodName = QStringLiteral("O'Brien 'x \\ 𠮷"); });
    slip.data.settings.printGadd = QString(120, QChar(u'株'));
    slip.data.cust.name = QStringLiteral("O'Brien 'x \\ 𠮷");
    slip.data.cust.FLGcompany = false;
    const auto g = drawn(Sheet::Estimate, slip.data, 575, 800);
    const Item* name = textAt(*g, 1, QStringLiteral("　O'Brien 'x \\ 𠮷　様"));
    ASSERT_NE(name, nullptr);
    EXPECT_GE(name->size, QUBRAprintLayout::kReadableTextSize);
    QString company;
    for (const Item& t : g->texts(1))
        if (t.text.startsWith(u'株')) company += t.text;
    EXPECT_EQ(company, QString(120, QChar(u'株')));
    EXPECT_NE(textAt(*g, 1, QStringLiteral("O'Brien 'x \\ 𠮷")), nullptr);
}

// The edition's process row stands under its line and counts in the page total: 47 lines
// and one process row take two pages on 800 points, and the page line says so.
TEST(EstimateSheet, ProcessRowsCountInThePageTotal) {
    SheetSlip slip(47);
    SlipPrintData::SryLine& first = slip.data.sry[0];
    first.decided = true;
    first.conditions = QStringLiteral(" 鉄");
    first.hakei = 255;
    first.hasProcesses = true;
    first.processes = QStringLiteral(" 切断 研磨");
    const auto g = drawn(Sheet::Estimate, slip.data, 575, 800);
    ASSERT_EQ(g->pageCount(), 2);
    EXPECT_NE(textAt(*g, 1, QStringLiteral("Page 01/02")), nullptr);
    EXPECT_NE(textAt(*g, 2, QStringLiteral("Page 02/02")), nullptr);
    EXPECT_NE(textAt(*g, 1, QStringLiteral("商品1 鉄（刃径：255）")), nullptr);
    const Item* process = textAt(*g, 1, QStringLiteral("→  切断 研磨"));
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->y, 227);
    EXPECT_EQ(textAt(*g, 1, QStringLiteral("商品2"))->y, 239);
    EXPECT_EQ(textAt(*g, 2, QStringLiteral("商品47"))->y, 70);
}

// ---------------------------------------------------------------- order sheet

// Every page carries the same heading: the box at 350, the date and the slip number with
// its page at 40, the customer line shrunk to the right margin at a readable size, the total; the tax column
// shows the lines' 0; memo rows in 【】; 54 rows a page on 575 × 802.
TEST(OrderSheet, HeadingOnEveryPageAndTaxColumn) {
    SheetSlip slip(54, [](int i, DMSTmeisai& l) {
        if (i == 53) l.prodMemo = QStringLiteral("至急");
        if (i == 1) l.prodTaxU = 1;
    });
    slip.data.head.printTmpFLGuseInfo = true;
    slip.data.head.printTmpZip1 = QStringLiteral("　");
    slip.data.head.printTmpAdd1 = QStringLiteral("横浜市");
    slip.data.head.printTmpAdd3 = QString(40, QChar(u'長'));
    slip.data.head.price1 = QUBRAcurrency::fromWhole(-12345);
    const int W = 575, H = 802;
    const auto g = drawn(Sheet::Order, slip.data, W, H);
    ASSERT_EQ(g->pageCount(), 2);
    const auto s = SlipSheetLayout::columnStops(W);
    const QString customer =
        QStringLiteral("　　横浜市　") + QString(40, QChar(u'長')) + QStringLiteral("　請求先商店");
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(itemsOf(*g, page, Item::FillRect).value(0).x, 350);
        ASSERT_NE(textAt(*g, page, QStringLiteral("　受注日：2009年3月5日")), nullptr);
        EXPECT_EQ(textAt(*g, page, QStringLiteral("　受注日：2009年3月5日"))->x, 40);
        EXPECT_EQ(textAt(*g, page, QStringLiteral("受注金額：￥-12,345-"))->y, 95);
        const Item* line = textAt(*g, page, customer);
        ASSERT_NE(line, nullptr);
        const int x = int(40 + widthAt(QStringLiteral("　売上先："), 11));
        EXPECT_EQ(line->x, x);
        EXPECT_LT(line->size, 11);
        EXPECT_GE(line->size, QUBRAprintLayout::kReadableTextSize);
        EXPECT_LT(x + int(widthAt(customer, line->size)), W - 10);
        EXPECT_EQ(textAt(*g, page, QStringLiteral("消費税"))->y, 120);
    }
    EXPECT_EQ(textAt(*g, 1, QStringLiteral("商品54"))->y, 135 + 53 * 12);
    const Item* memo = textAt(*g, 2, QStringLiteral("【至急】"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->y, 135);
    // Tax 0 on a line taxed inside its amount, nothing on one taxed on top.
    QVector<double> zeros;
    for (const Item& t : g->texts(1))
        if (t.text == QStringLiteral("0")) zeros.append(t.y);
    EXPECT_EQ(zeros.size(), 53);
    EXPECT_FALSE(zeros.contains(147));
    EXPECT_EQ(textAt(*g, 1, QStringLiteral("0"))->x, int(s[9] - widthAt(QStringLiteral("0"), 9)));
}

// The customer line folds the postal code and keeps no honorific.
TEST(OrderSheet, CustomerText) {
    SheetSlip slip(1);
    slip.data.cust.addzip1 = QStringLiteral("１２３");
    slip.data.cust.addzip2 = QStringLiteral("４５６７");
    EXPECT_EQ(JyuchuPrintLayout(slip.data).customerText(),
              QStringLiteral("〒123-4567　大阪府大阪市北区梅田1-2-3　梅田ビル5F　山田工業"));
}

// ---------------------------------------------------------------- purchase-order sheet

// Page 1: the supplier, the request, the direct-delivery and remarks rows shrunk to stop
// 9, the total underlined; numbers right-aligned 5 before stop 2; names and memos shrunk.
TEST(PurchaseOrderSheet, FirstPageRowsAndPages) {
    SheetSlip slip(48, [](int i, DMSTmeisai& l) {
        // A name too long for its column at the readable size: on two lines in two places.
        if (i == 0) l.prodName = QString(79, QChar(u'名'));
        if (i == 1) l.prodMemo = QString(80, QChar(u'備'));
    });
    DMSThead& h = slip.data.head;
    h.price1 = {};
    h.printSendFLGuseInfo = true;
    h.printSendFLGcompany = true;
    h.printSendZip1 = QStringLiteral("650");
    h.printSendZip2 = QStringLiteral("0001");
    h.printSendAdd1 = QStringLiteral("神戸市中央区");
    h.printSendName = QStringLiteral("神戸倉庫");
    h.printSendTel = QStringLiteral("078-000-0000");
    h.printSendMemo = QString(100, QChar(u'備'));
    const int W = 575;
    const auto g = drawn(Sheet::PurchaseOrder, slip.data, W, 802);
    // 49 rows in 50 places: 47 on page 1, 3 on page 2.
    ASSERT_EQ(g->pageCount(), 2);
    const auto s = SlipSheetLayout::columnStops(W);
    EXPECT_NE(textAt(*g, 1, QStringLiteral("発注書")), nullptr);
    EXPECT_EQ(
        textAt(*g, 1, QStringLiteral("以下の通り発注いたしますので速やかな手配をお願いいたします。"))->y,
        120);
    const QString shipTo = QStringLiteral("〒650-0001 神戸市中央区 神戸倉庫 御中（TEL）078-000-0000");
    const Item* ship = textAt(*g, 1, shipTo);
    ASSERT_NE(ship, nullptr);
    const int x0 = int(widthAt(QStringLiteral("（直送先）"), 10) + 30);
    EXPECT_EQ(ship->x, x0);
    EXPECT_EQ(ship->y, 145);
    const Item* remarks = textAt(*g, 1, h.printSendMemo);
    ASSERT_NE(remarks, nullptr);
    EXPECT_EQ(remarks->y, 160);
    EXPECT_LT(remarks->size, 10);
    EXPECT_LT(widthAt(h.printSendMemo, remarks->size) + remarks->x, s[9]);
    EXPECT_EQ(textAt(*g, 1, QStringLiteral("￥0-"))->y, 185);

    const Item* no = textAt(*g, 1, QStringLiteral(" 01"));
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->x, int(s[2] - widthAt(QStringLiteral(" 01"), 9) - 5));
    EXPECT_EQ(no->y, 220);
    QString name;
    for (const Item& t : g->texts(1))
        if (t.text.startsWith(u'名')) {
            EXPECT_GE(t.size, QUBRAprintLayout::kReadableTextSize);
            EXPECT_LT(int(widthAt(t.text, t.size)), s[4] - s[2]);
            EXPECT_GT(t.y, 220 - 12);
            EXPECT_LT(t.y, 220 + 12);
            name += t.text;
        }
    EXPECT_EQ(name, QString(79, QChar(u'名')));
    // The row after a shrunk name is back at 9 points.
    const Item* price = textAt(*g, 1, QStringLiteral("1,500"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->size, 9);
    const Item* memo = textAt(*g, 1, QStringLiteral("【") + QString(80, QChar(u'備')) + QStringLiteral("】"));
    ASSERT_NE(memo, nullptr);
    EXPECT_LT(int(widthAt(memo->text, memo->size)), s[8] - s[2]);
    // Page 2 from 70, under the supplier's name: the first line's second place left the
    // 46th line for it.
    EXPECT_EQ(textAt(*g, 2, QStringLiteral("商品46"))->y, 70);
    EXPECT_NE(textAt(*g, 2, QStringLiteral("山田工業　御中")), nullptr);
}

// The own company block of the estimate and the purchase order: an address of six lines
// stays inside its frame, each line 12 below the one before as the frame reserves; a blank
// one prints the notice that none is set on the frame's third line, as every sheet does.
TEST(SlipSheetConventions, OwnCompanyBlockInsideItsFrame) {
    const QString six = QStringLiteral(
        "株式会社テスト商事\r〒100-0001\r東京都千代田区丸の内1-1\r"
        "丸の内ビル5F\rTEL 03-1234-5678\rFAX 03-1234-5679");
    QUBRArecorderGraphics at10(100, 100);
    at10.setTextSize(10);
    const double ascent = at10.TextAscent(), descent = at10.TextHeight() - at10.TextAscent();
    for (const Sheet sheet : {Sheet::Estimate, Sheet::PurchaseOrder}) {
        for (const QString& own : {six, QStringLiteral(" 　")}) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(int(sheet)).arg(own.left(4)).toStdString());
            SheetSlip slip(1);
            slip.data.settings.printGadd = own;
            const auto g = drawn(sheet, slip.data, 575, 800);
            const auto frames = itemsOf(*g, 1, Item::Rect);
            ASSERT_EQ(frames.size(), 1);
            const QRectF frame(frames[0].x, frames[0].y, frames[0].w, frames[0].h);
            const QStringList lines = own == six
                                          ? QUBRAgraphics::lines(six)
                                          : QStringList{QStringLiteral("自社住所が設定されていません")};
            const double firstBaseline = own == six ? 61 : 61 + 2 * 12;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const Item* t = textAt(*g, 1, lines[i]);
                ASSERT_NE(t, nullptr) << lines[i].toStdString();
                EXPECT_EQ(t->y, firstBaseline + 12 * i);
                EXPECT_EQ(t->x, frame.left() + 5);
                EXPECT_LT(t->x + widthAt(t->text, 10), frame.right() - 4);
                EXPECT_GT(t->y - ascent, frame.top());
                EXPECT_LT(t->y + descent, frame.bottom());
            }
        }
    }
}

// Without the direct-delivery flag nothing stands between the request and the total;
// with it, a blank address leaves the remarks alone.
TEST(PurchaseOrderSheet, DirectDeliveryRowsByTheirConditions) {
    SheetSlip slip(1);
    DMSThead& h = slip.data.head;
    h.printSendName = QStringLiteral("神戸倉庫");
    h.printSendMemo = QStringLiteral("午前着");
    EXPECT_EQ(drawn(Sheet::PurchaseOrder, slip.data, 575, 802)->findText(1, QStringLiteral("午前着")),
              nullptr);
    h.printSendFLGuseInfo = true;
    const auto g = drawn(Sheet::PurchaseOrder, slip.data, 575, 802);
    EXPECT_EQ(g->findText(1, QStringLiteral("（直送先）")), nullptr);
    EXPECT_NE(textAt(*g, 1, QStringLiteral("午前着")), nullptr);
    h.printSendAdd1 = QStringLiteral("神戸市");
    EXPECT_EQ(HachuPrintLayout(slip.data).shipToText(), QStringLiteral("神戸市 神戸倉庫 様"));
}

// ---------------------------------------------------------------- runs on both engines

class SlipSheetRun : public UriagePrintTest {
protected:
    // A stored slip of `kind` with `lines` lines, its partner a customer of its own.
    int stored(SlipKind kind, int lines, int cust = -1) {
        Slip s;
        s.dcat = storedValue(kind);
        s.cust = cust < 0 ? addCustomer({}) : cust;
        return slipWithLines(lines, s);
    }
    static bool print(SlipSheet sheet, int slip) { return SlipSheetPrint::print(sheet, slip); }
};

// The stops before anything prints, for each sheet: no header, no customer or supplier
// (the order checks its customer even with the one-off address), no lines (no dialog at
// all), the page setup cancelled (nothing stored), the printer cancelled (the setup kept).
TEST_P(SlipSheetRun, StopsBeforePrinting) {
    const struct {
        SlipKind kind;
        SlipSheet sheet;
    } kinds[] = {{SlipKind::Estimate, SlipSheet::Estimate},
                 {SlipKind::Order, SlipSheet::Order},
                 {SlipKind::PurchaseOrder, SlipSheet::PurchaseOrder}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(int(k.sheet));
        const QString key = SlipSheetPrint::setupKey(k.sheet);
        requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLprinterList"), {}));
        {
            DialogScript dialogs;
            dialogs.button(QStringLiteral("伝票見出しデータが不正です"), 1);
            EXPECT_FALSE(print(k.sheet, 999));
            EXPECT_EQ(dialogs.shown().size(), 1);
        }
        {
            DialogScript dialogs;
            dialogs.button(QStringLiteral("顧客データが不正です"), 1);
            DMSThead h;
            h.U_CODE = stored(k.kind, 1, 998);
            h.printTmpFLGuseInfo = true;
            EXPECT_DONE(app_->MSThead->updateRecord(h, {&DMSThead::printTmpFLGuseInfo}));
            EXPECT_FALSE(print(k.sheet, h.U_CODE));
            EXPECT_EQ(dialogs.shown().size(), 1);
        }
        {
            DialogScript dialogs;
            EXPECT_FALSE(print(k.sheet, stored(k.kind, 0)));
            EXPECT_TRUE(dialogs.shown().isEmpty());
        }
        const int slip = stored(k.kind, 2);
        {
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), false);
            EXPECT_FALSE(print(k.sheet, slip));
        }
        EXPECT_TRUE(app_->MSTprinterList->LIBgetSetupString(key).isEmpty());
        {
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), false);
            EXPECT_FALSE(print(k.sheet, slip));
        }
        EXPECT_EQ(app_->MSTprinterList->LIBgetSetupString(key), PageSetup().toText());
        // A page too short for one row says so and prints nothing.
        recordOn(575, 150);
        {
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), true)
                .print(QStringLiteral("印刷"), true)
                .button(QStringLiteral("用紙が小さすぎる"), 1);
            EXPECT_FALSE(print(k.sheet, slip));
        }
        ASSERT_TRUE(recorder);
        EXPECT_TRUE(recorder->items().isEmpty());
        recordOn(550, 781);
        EXPECT_EQ(printNo(slip), 0);
    }
}

// A stored purchase order addresses its supplier, with a name kept exactly.
TEST_P(SlipSheetRun, PurchaseOrderAddressesItsSupplier) {
    Customer supplier;
    supplier.name = QStringLiteral("O'Brien 'x \\ 𠮷");
    supplier.company = false;
    const int slip = stored(SlipKind::PurchaseOrder, 3, addCustomer(supplier));
    DialogScript dialogs;
    dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
    ASSERT_TRUE(print(SlipSheet::PurchaseOrder, slip));
    ASSERT_TRUE(recorder);
    EXPECT_NE(textAt(*recorder, 1, QStringLiteral("　O'Brien 'x \\ 𠮷　様")), nullptr);
    EXPECT_NE(textAt(*recorder, 1, QStringLiteral("発注書")), nullptr);
}

TALVEX_BOTH_ENGINES(SlipSheetRun);

// ---------------------------------------------------------------- print buttons

class SlipSheetButtons : public SlipSheetRun {
protected:
    static void acceptBoth(DialogScript& dialogs) {
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
    }
};

// The estimate: a press on another tab only brings 印刷 forward; a press there saves,
// reloads, prints on that tab and counts. The purchase order prints in one press from
// any tab and returns to it.
TEST_P(SlipSheetButtons, EstimateAndPurchaseOrderPresses) {
    const int estimate = stored(SlipKind::Estimate, 2);
    auto* w = open<Westimate>(SlipKind::Estimate, estimate);
    ASSERT_NE(w, nullptr);
    w->TPmain()->setCurrentIndex(0);
    {
        DialogScript dialogs;
        w->PBexecPrint()->click();
        EXPECT_EQ(w->TPmain()->currentIndex(), 3);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    EXPECT_EQ(printed, 0);
    {
        DialogScript dialogs;
        acceptBoth(dialogs);
        w->PBexecPrint()->click();
    }
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(w->TPmain()->currentIndex(), 3);
    EXPECT_NE(textAt(*recorder, 1, QStringLiteral("見積書")), nullptr);
    EXPECT_EQ(printNo(estimate), 1);
    EXPECT_FALSE(app_->MSTprinterList->LIBgetSetupString(QStringLiteral("LIST-MJH")).isEmpty());

    const int order = stored(SlipKind::PurchaseOrder, 1);
    auto* p = open<Whachu>(SlipKind::PurchaseOrder, order);
    ASSERT_NE(p, nullptr);
    p->TPmain()->setCurrentIndex(4);
    {
        DialogScript dialogs;
        acceptBoth(dialogs);
        p->PBexecPrint()->click();
    }
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(p->TPmain()->currentIndex(), 4);
    EXPECT_NE(textAt(*recorder, 1, QStringLiteral("発注書")), nullptr);
    EXPECT_EQ(printNo(order), 1);
}

// The order window: a new order answered は　い is saved, numbered and printed with its
// new number in one press, on the tab it was on; いいえ leaves the empty new slip, whose
// print finds no header.
TEST_P(SlipSheetButtons, OrderWindowPrintsInOnePress) {
    const int cust = addCust({QStringLiteral("東商事")});
    const int prod = addProd({QStringLiteral("ボルト"), 0, 100});
    auto* w = open<Wjyuchu>(SlipKind::Order);
    ASSERT_NE(w, nullptr);
    w->EFcust1()->setCustData(cust, QStringLiteral("東商事"));
    enterProductLine(w, prod, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("3"));
    w->TPmain()->setCurrentIndex(2);
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 1);
        acceptBoth(dialogs);
        QTest::mouseClick(w->PBexecPrint(), Qt::LeftButton);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    ASSERT_GT(w->editU_CODE, 0);
    EXPECT_EQ(w->TPmain()->currentIndex(), 2);
    const std::optional<DMSThead> head = app_->MSThead->recordOf(w->editU_CODE);
    ASSERT_TRUE(head);
    ASSERT_TRUE(recorder);
    EXPECT_NE(
        textAt(*recorder, 1, QStringLiteral("伝票番号：") + head->X_Dno + QStringLiteral("（Page 01/01）")),
        nullptr);
    EXPECT_NE(textAt(*recorder, 1, QStringLiteral("ボルト")), nullptr);
    EXPECT_EQ(printNo(w->editU_CODE), 1);
    // Counting moved the stamp the window follows: its next save is no change made elsewhere.
    w->FLGdataChanged = true;
    EXPECT_EQ(save(w), 1);

    auto* fresh = open<Wjyuchu>(SlipKind::Order);
    ASSERT_NE(fresh, nullptr);
    fresh->EFcust1()->setCustData(cust, QStringLiteral("東商事"));
    enterProductLine(fresh, prod, QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("1"));
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("この新規伝票を保存しますか？"), 2)
            .button(QStringLiteral("伝票見出しデータが不正です"), 1);
        QTest::mouseClick(fresh->PBexecPrint(), Qt::LeftButton);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_EQ(fresh->editU_CODE, 0);
    EXPECT_EQ(fresh->LBmeisai()->ListCount(), 0);
    EXPECT_EQ(printed, 1);
}

TALVEX_BOTH_ENGINES(SlipSheetButtons);

// ---------------------------------------------------------------- PDF

// One real PDF per sheet, titled by its document: its texts are found and its pages are as
// many as its rows need.
// (The reader joins a text ending in "-" to the next line, so totals are sought without it.)
class SlipSheetPdf : public SlipSheetRun {};

TEST_P(SlipSheetPdf, SheetsRenderToPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString path;
    QUBRAprintJob::setTarget([&path](const PageSetup& setup) -> std::shared_ptr<QUBRAgraphics> {
        return std::make_shared<PdfGraphics>(path, setup.pageLayout());
    });
    const int H = int(PageSetup().pageLayout().paintRect(QPageLayout::Point).height());
    const int first = (H - 10 - 215) / 12;
    const struct {
        const char* file;
        SlipKind kind;
        SlipSheet sheet;
        int lines, pages;
        QStringList texts;
    } cases[] = {
        {"estimate.pdf",
         SlipKind::Estimate,
         SlipSheet::Estimate,
         first + 1,
         2,
         {QStringLiteral("見積書"), QStringLiteral("Page 02/02"), QStringLiteral("￥12,345-"),
          QStringLiteral("商品") + QString::number(first + 1)}},
        {"order.pdf",
         SlipKind::Order,
         SlipSheet::Order,
         3,
         1,
         {QStringLiteral("受注票"), QStringLiteral("受注金額：￥12,345"), QStringLiteral("商品3"),
          QStringLiteral("消費税")}},
        {"purchase-order.pdf",
         SlipKind::PurchaseOrder,
         SlipSheet::PurchaseOrder,
         3,
         1,
         {QStringLiteral("発注書"), QStringLiteral("発注金額：￥12,345"), QStringLiteral("商品3"),
          QStringLiteral("Page 01/01")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        path = dir.filePath(QString::fromLatin1(c.file));
        Customer odd;
        odd.name = kOdd;
        const int slip = stored(c.kind, c.lines, addCustomer(odd));
        {
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
            EXPECT_TRUE(print(c.sheet, slip));
        }
        const QString info = poppler(QStringLiteral("pdfinfo"), {path});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+") + QString::number(c.pages) +
                                                     QStringLiteral("\\n"))))
            << info.toStdString();
        // Titled by its document, as its title box prints it (the first text sought).
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+") + c.texts.first() + u'\n')))
            << info.toStdString();
        const QString text = folded(poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
        for (const QString& t : c.texts + QStringList{kOdd})
            EXPECT_TRUE(text.contains(folded(t))) << t.toStdString() << "\n" << text.toStdString();
    }
}

TALVEX_BOTH_ENGINES(SlipSheetPdf);

// A direct-delivery address of 58 characters and a name of 38 on the estimate and the
// purchase order (with its remarks and without), and one of 67 with a building line, a name of
// 31 and a telephone number: drawn whole, at the readable size on the further lines its room
// gives (lines filled where a space would end one early, the remarks and the amount line lower
// under them, the amount's rule above the table's titles; the estimate's higher with its terms,
// clear of the addressee, where its lines need the room), clear of every other block and the
// page's edge, and not told as too long. A short address stays on its one line at its own size,
// the amount line in its laid-out place.
TEST(SlipSheets, ADirectDeliveryAddressTakesTheLinesItsRoomGivesAtAReadableSize) {
    const QString add1(30, QChar(u'甕')), add2(28, QChar(u'甑')), name(38, QChar(u'鼈'));
    // Where kana meet kanji a line may break: the address's own places to go on.
    const QString longer1(29, QChar(u'甕')),
        longer2 = QString(16, QChar(u'甑')) + QStringLiteral("ビルディング") + QString(16, QChar(u'甑')),
        building(15, QChar(u'甃')),
        name31 = QString(10, QChar(u'鼈')) + QStringLiteral("エンジニアリング") + QString(13, QChar(u'鼈'));
    // The estimate's block also with a building line of 30 and a name of 50: three lines at the
    // readable size, which it has only standing higher.
    const QString building30(30, QChar(u'甃')),
        name50 = QString(20, QChar(u'鼈')) + QStringLiteral("エンジニアリング") + QString(22, QChar(u'鼈'));
    enum class Length { Short, Long, Longer, Longest };
    const struct Case {
        const char* what;
        Sheet sheet;
        Length length;
        QString remarks;
        double size;    // of a short address; 0: the readable size at least
        double amount;  // the amount line's baseline for a short address
    } cases[] = {
        {"estimate", Sheet::Estimate, Length::Long, {}, 0, 0},
        {"purchase order", Sheet::PurchaseOrder, Length::Long, {}, 0, 0},
        {"purchase order with remarks", Sheet::PurchaseOrder, Length::Long, QStringLiteral("午前中必着"), 0,
         0},
        {"longer, estimate", Sheet::Estimate, Length::Longer, {}, 0, 0},
        {"longest, estimate", Sheet::Estimate, Length::Longest, {}, 0, 0},
        {"longest, estimate with its terms", Sheet::Estimate, Length::Longest, {}, 0, 0},
        {"longer, purchase order", Sheet::PurchaseOrder, Length::Longer, {}, 0, 0},
        {"short, estimate", Sheet::Estimate, Length::Short, {}, 8, 175},
        {"short, purchase order with remarks", Sheet::PurchaseOrder, Length::Short,
         QStringLiteral("午前中必着"), 10, 185},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetSlip slip(1);
        DMSThead& h = slip.data.head;
        h.printSendFLGuseInfo = true;
        h.printSendZip1 = QStringLiteral("650");
        h.printSendZip2 = QStringLiteral("0001");
        const bool longest = c.length == Length::Longest, longer = longest || c.length == Length::Longer;
        h.printSendAdd1 = longer ? longer1 : c.length == Length::Long ? add1 : QStringLiteral("甕町");
        h.printSendAdd2 = longer ? longer2 : c.length == Length::Long ? add2 : QStringLiteral("甑");
        h.printSendAdd3 = longest ? building30 : longer ? building : QString();
        h.printSendName = longest                    ? name50
                          : longer                   ? name31
                          : c.length == Length::Long ? name
                                                     : QStringLiteral("鼈");
        h.printSendTel = longer ? QStringLiteral("011-000-0000") : QString();
        h.printSendMemo = c.remarks;
        if (QByteArray(c.what).contains("terms")) h.ESTnouki = QStringLiteral("別途打ち合わせ");
        // The longer address on A4 within a printer's usual margins.
        const double W = longer ? 539 : 575, H = longer ? 783 : 802;
        const auto g = drawn(c.sheet, slip.data, W, H);
        const auto ship = [](const Item& t) {
            return t.text.contains(u'甕') || t.text.contains(u'甑') || t.text.contains(u'鼈') ||
                   t.text.contains(u'甃');
        };
        EXPECT_EQ(blockTooClose(*g, 1, ship), QStringList());
        QString drawnText;
        QSet<double> baselines;
        for (const Item& t : g->texts(1)) {
            if (!ship(t)) continue;
            drawnText += t.text;
            baselines.insert(t.y);
            if (c.size > 0)
                EXPECT_EQ(t.size, c.size) << t.text.toStdString();
            else
                EXPECT_GE(t.size, QUBRAprintLayout::kReadableTextSize) << t.text.toStdString();
        }
        EXPECT_EQ(baselines.size() > 1, c.length != Length::Short);
        drawnText.remove(u'　').remove(u' ');
        EXPECT_TRUE(drawnText.contains(h.printSendAdd1 + h.printSendAdd2 + h.printSendAdd3))
            << drawnText.toStdString();
        EXPECT_TRUE(drawnText.contains(h.printSendName)) << drawnText.toStdString();
        if (!h.ESTnouki.isEmpty()) {
            const Item* terms = g->findText(1, QStringLiteral("（納期）別途打ち合わせ"));
            ASSERT_NE(terms, nullptr);
            EXPECT_EQ(
                blockTooClose(*g, 1, [](const Item& t) { return t.text.contains(QStringLiteral("納期")); }),
                QStringList());
        }
        if (!c.remarks.isEmpty()) {
            const Item* remarks = textAt(*g, 1, c.remarks);
            ASSERT_NE(remarks, nullptr);
            EXPECT_EQ(blockTooClose(*g, 1, [&](const Item& t) { return t.text == c.remarks; }),
                      QStringList());
        }
        // The amount's rule stays above the table's titles.
        const Item* amount = textAt(
            *g, 1, c.sheet == Sheet::Estimate ? QStringLiteral("金額：") : QStringLiteral("発注金額："));
        ASSERT_NE(amount, nullptr);
        if (c.length == Length::Short) {
            EXPECT_EQ(amount->y, c.amount);
        }
        const Item* titles = textAt(*g, 1, QStringLiteral("品名"));
        ASSERT_NE(titles, nullptr);
        for (const Item& rule : itemsOf(*g, 1, Item::Line))
            if (rule.x == amount->x && rule.y > amount->y && rule.y < titles->y) {
                EXPECT_LE(rule.y + QUBRAprintLayout::kFrameApart, inkBox(*titles).top());
            }
        const SlipPrintData& data = slip.data;
        EXPECT_EQ(c.sheet == Sheet::Estimate ? EstimatePrintLayout(data, {}).unfitted({W, H})
                                             : HachuPrintLayout(data).unfitted({W, H}),
                  QStringList());
    }
}
