#include "slips/tests/UriagePrintTest.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "lib/QUBRAfontList.h"
#include "masters/WlegendMasters.h"

#include "controls/PMpaperTypeUS.h"
#include "controls/PMprodTaxRaising.h"
#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

const Item* textAt(const QUBRArecorderGraphics& g, int page, double y) {
    for (const Item& i : g.items())
        if (i.page == page && i.kind == Item::Text && i.y == y) return &i;
    return nullptr;
}

}  // namespace

// The drawing steps' texts and choices, one printed slip per case.
class UriagePrintBlocks : public UriagePrintTest {
protected:
    // Prints a stored slip into a recorder: one sheet with its three flags, or two-part with its kind.
    std::unique_ptr<QUBRArecorderGraphics> printed(int slip, bool twoPiece, bool invoice = false,
                                                   bool original = true, bool estimate = false, int kind = 2,
                                                   const UriagePrintLayout::EstimateTerms& terms = {}) {
        auto g = std::make_unique<QUBRArecorderGraphics>(twoPiece ? 620 : 550, twoPiece ? 790 : 781);
        SlipPrintData data;
        EXPECT_TRUE(data.load(slip));
        UriagePrintLayout(data, twoPiece ? UriagePrintLayout::twoPiece(kind)
                                         : UriagePrintLayout::onePiece(invoice, original, estimate, terms))
            .print(*g);
        return g;
    }
};

// Title, box width, bank text and greeting follow the flags and the layout kind.
TEST_P(UriagePrintBlocks, TitlesBankTextAndGreetingByLayout) {
    const QString delivery =
        QStringLiteral("以下の通り納品させていただきますので，よろしくご査収くださいませ。");
    const QString both =
        QStringLiteral("以下の通り納品・請求させていただきますので，よろしくご査収くださいませ。");
    const QString billing =
        QStringLiteral("以下の通り請求させていただきますので，よろしくご査収くださいませ。");
    const struct {
        bool twoPiece, invoice, original, estimate;
        int kind;
        QString title, measuring;
        bool bank;
        QString greeting;
    } cases[] = {
        {false, false, true, false, 0, QStringLiteral("納品書"), QStringLiteral("納品書(控)"), false,
         delivery},
        {false, false, false, false, 0, QStringLiteral("納品書(控)"), QStringLiteral("納品書(控)"), false,
         delivery},
        {false, true, true, false, 0, QStringLiteral("納品請求書"), QStringLiteral("納品請求書(控)"), true,
         both},
        {false, true, false, false, 0, QStringLiteral("納品請求書(控)"), QStringLiteral("納品請求書(控)"),
         true, both},
        {false, true, true, true, 0, QStringLiteral("お見積書"), QStringLiteral("お見積書"), true, QString()},
        {true, false, false, false, 0, QStringLiteral("納品請求書"), QStringLiteral("納品請求書(控)"), true,
         both},
        {true, false, false, false, 1, QStringLiteral("請求書"), QStringLiteral("請求書(控)"), true, billing},
        {true, false, false, false, 2, QStringLiteral("納品書"), QStringLiteral("納品書(控)"), false,
         delivery},
    };
    const int slip = slipWithLines(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + (c.twoPiece ? " two-part" : " one sheet"));
        const auto g = printed(slip, c.twoPiece, c.invoice, c.original, c.estimate, c.kind);
        const auto titles = textsEqual(*g, 1, c.title);
        ASSERT_EQ(titles.size(), 1);
        EXPECT_EQ(titles[0].y, 25);
        EXPECT_EQ(titles[0].color, QColor(Qt::white));
        const auto box = std::find_if(g->items().begin(), g->items().end(),
                                      [](const Item& i) { return i.kind == Item::FillRect; });
        ASSERT_NE(box, g->items().end());
        EXPECT_EQ(box->w, w(c.measuring, 12) + 20);
        if (c.twoPiece) {
            const auto lower = textsEqual(*g, 1, c.title + QStringLiteral("(控)"));
            ASSERT_EQ(lower.size(), 1);
            EXPECT_EQ(lower[0].y, 25 + 395);
        }
        const auto bank = textsEqual(*g, 1, QStringLiteral("みずほ銀行 本店"));
        EXPECT_EQ(bank.size(), c.bank ? (c.twoPiece ? 2 : 1) : 0);
        if (c.bank) {
            int Wb = 0;
            for (const QString& l : app_->MSTdefParam->dat[0].printGbank.split(u'\r'))
                Wb = qMax(Wb, w(l, 10));
            EXPECT_EQ(bank[0].x, (c.twoPiece ? 620 : 550) - 10 - Wb);
            EXPECT_EQ(bank[0].y, 136);
            EXPECT_EQ(bank[0].size, 9);
        }
        const Item* line140 = textAt(*g, 1, 140);
        if (c.greeting.isEmpty())
            EXPECT_EQ(line140, nullptr);  // an estimate with no terms prints neither terms nor greeting
        else
            EXPECT_EQ(line140 ? line140->text : QString(), c.greeting);
    }
}

// The title box moves left of a long slip number and ends 5 points before it; a blank
// free number falls back to the system number, a filled one prints as stored.
TEST_P(UriagePrintBlocks, SlipNumberAndTitleBoxPlace) {
    const struct {
        QString free, shown;
    } cases[] = {{QStringLiteral("　 "), QStringLiteral("伝票番号：09-00012")},
                 {QStringLiteral("Ａ－１２"), QStringLiteral("伝票番号：Ａ－１２")},
                 {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
                  QStringLiteral("伝票番号：ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free.toStdString());
        Slip s;
        s.dnoFree = c.free;
        const auto g = printed(slipWithLines(1, s), false);
        const auto line = textsEqual(*g, 1, c.shown);
        ASSERT_EQ(line.size(), 1);
        const int S = 550 - w(c.shown, 10) - 10;
        EXPECT_EQ(line[0].x, S);
        const int m = w(QStringLiteral("納品書(控)"), 12);
        const auto box = std::find_if(g->items().begin(), g->items().end(),
                                      [](const Item& i) { return i.kind == Item::FillRect; });
        ASSERT_NE(box, g->items().end());
        EXPECT_EQ(box->x, S > m + 370 ? 350 : S - m - 25);
        EXPECT_LT(box->x + box->w, S);
    }
}

// The one-off print address replaces the customer's, with the bill-to name and the
// telephone and fax line in the form of each layout.
TEST_P(UriagePrintBlocks, OneOffAddressAndPhoneLine) {
    const struct {
        bool twoPiece;
        QString tel, fax, line;
    } cases[] = {
        {false, QStringLiteral("03-1111"), QStringLiteral("03-2222"),
         QStringLiteral("　TEL:03-1111 FAX:03-2222")},
        {false, QStringLiteral("03-1111"), QString(), QStringLiteral("　TEL:03-1111 ")},
        {false, QStringLiteral("　"), QStringLiteral("03-2222"), QStringLiteral("　FAX:03-2222")},
        {true, QStringLiteral("03-1111"), QStringLiteral("03-2222"),
         QStringLiteral("　（TEL）03-1111（FAX）03-2222")},
        {true, QString(), QStringLiteral("03-2222"), QStringLiteral("　（FAX）03-2222")},
        {false, QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        Slip s;
        s.oneOff = true;
        s.tel = c.tel;
        s.fax = c.fax;
        const int slip = slipWithLines(60, s);
        const auto g = printed(slip, c.twoPiece);
        const int copies = c.twoPiece ? 2 : 1;
        EXPECT_EQ(textsEqual(*g, 1, QStringLiteral("〒150-0002")).size(), copies);
        EXPECT_EQ(textsEqual(*g, 1, QStringLiteral("　東京都渋谷区渋谷2-2")).size(), copies);
        EXPECT_EQ(textsEqual(*g, 1, QStringLiteral("　請求先商店　様")).size(), copies);
        EXPECT_EQ(g->findText(1, QStringLiteral("山田工業")), nullptr);
        const Item* phone = textAt(*g, 1, 102);
        if (c.line.isEmpty()) {
            EXPECT_EQ(phone, nullptr);
        } else {
            ASSERT_NE(phone, nullptr);
            EXPECT_EQ(phone->text, c.line);
            EXPECT_EQ(phone->x, 60);
            EXPECT_EQ(phone->size, 10);
        }
        // Later pages name the bill-to name too.
        EXPECT_EQ(textsEqual(*g, 2, QStringLiteral("請求先商店　様")).size(), copies);
    }
}

// The trailing text of the amount line follows the tax posting unit, and the
// underline runs to its end; amounts keep their sign between ￥ and the digits.
TEST_P(UriagePrintBlocks, AmountLineByTaxPostingUnit) {
    const struct {
        int taxRise;
        double total;
        QString totalText, trailing;
    } cases[] = {
        {0, 13579, QStringLiteral("￥13,579-"), QStringLiteral("（商品代金：￥12,345-／消費税：￥1,234-）")},
        {1, 0, QStringLiteral("￥0-"), QStringLiteral("（商品代金：￥12,345-／消費税：￥1,234-）")},
        {2, -1234, QStringLiteral("￥-1,234-"), QStringLiteral("（ご請求時に別途消費税を申し受けます）")},
        {3, 13579, QStringLiteral("￥13,579-"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taxRise);
        Slip s;
        s.taxRise = c.taxRise;
        s.price3 = c.total;
        const auto g = printed(slipWithLines(1, s), false);
        const auto total = textsEqual(*g, 1, c.totalText);
        ASSERT_EQ(total.size(), 1);
        EXPECT_EQ(total[0].size, 12);
        const int x1 = 60 + w(c.totalText, 12);
        int x2 = x1;
        if (!c.trailing.isEmpty()) {
            const auto trailing = textsEqual(*g, 1, c.trailing);
            ASSERT_EQ(trailing.size(), 1);
            EXPECT_EQ(trailing[0].x, x1);
            EXPECT_EQ(trailing[0].y, 160);
            x2 = x1 + w(c.trailing, 9);
        }
        bool underline = false;
        for (const Item& i : g->items())
            underline =
                underline || (i.kind == Item::Line && i.x == 60 && i.y == 165 && i.w == x2 && i.h == 165);
        EXPECT_TRUE(underline);
    }
}

// The estimate's terms line: filled terms only, half-width, in their order, spaces kept.
TEST_P(UriagePrintBlocks, EstimateTermsLine) {
    const int slip = slipWithLines(1);
    const struct {
        UriagePrintLayout::EstimateTerms terms;
        QString line;
    } cases[] = {
        {{QString(), QStringLiteral("２週間"), QString(), QString()}, QStringLiteral("【納期】2週間")},
        {{QStringLiteral("一週間"), QStringLiteral("別途"), QStringLiteral("御社"),
          QStringLiteral("月末 締")},
         QStringLiteral("【有効期限】一週間【納期】別途【納入場所】御社【お支払条件】月末 締")},
        {{QStringLiteral("　"), QStringLiteral(" "), QString(), QString()}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const auto g = printed(slip, false, true, true, true, 0, c.terms);
        const Item* line = textAt(*g, 1, 140);
        if (c.line.isEmpty()) {
            EXPECT_EQ(line, nullptr);
        } else {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->text, c.line);
            EXPECT_EQ(line->x, 30);
            EXPECT_EQ(line->size, 8);
        }
    }
}

// Cells of a product row: patterns, right ends on their columns, the unit when found,
// the row index for an unnumbered line. The lines are as the save writes them on a slip
// taxed per line: a tax on the added-tax lines (10 %), none on the included-tax one.
TEST_P(UriagePrintBlocks, ProductRowCells) {
    const int unit = addUnit(QStringLiteral("個"));
    const int slip = addSlip({.cust = addCustomer({})});
    addLine(slip, {.no = 1,
                   .name = QStringLiteral("  ナット  "),
                   .tanka = 1500.5,
                   .count = 0.5,
                   .price = 750,
                   .unit = unit,
                   .taxKind = 1,
                   .tax = 75});
    addLine(slip, {.no = 2,
                   .name = QStringLiteral("ワッシャー"),
                   .tanka = 1500,
                   .count = -3,
                   .price = -4500,
                   .unit = 999,
                   .taxKind = 1,
                   .tax = -450,
                   .memo = QStringLiteral("取付用")});
    addLine(slip,
            {.no = 0, .name = QStringLiteral("番号なし"), .tanka = 1234567, .count = 2, .price = 2469134});
    for (bool twoPiece : {false, true}) {
        SCOPED_TRACE(twoPiece ? "two-part" : "one sheet");
        const auto g = printed(slip, twoPiece);
        const auto geo = UriagePrintLayout::geometry(twoPiece ? 620 : 550, twoPiece ? 790 : 781, twoPiece, 4);
        const auto cell = [&](const QString& text, int y) -> Item {
            const auto found = textsEqual(*g, 1, text);
            EXPECT_EQ(found.size(), twoPiece ? 2 : 1) << text.toStdString();
            for (const Item& i : found)
                if (i.y == y) return i;
            ADD_FAILURE() << text.toStdString() << " not at " << y;
            return Item{};
        };
        const auto rightEnd = [&](const QString& text, int y, int col) {
            const Item i = cell(text, y);
            EXPECT_EQ(i.x, int(geo.col[col] - realW(text, i.size))) << text.toStdString();
        };
        // The unnumbered line sorts first and shows the index of its row.
        EXPECT_EQ(cell(QStringLiteral(" 00"), 195).x, 10);
        rightEnd(QStringLiteral("1,234,567"), 195, 5);
        rightEnd(QStringLiteral("2,469,134"), 195, 8);
        rightEnd(QStringLiteral("0"), 195, 9);
        EXPECT_EQ(cell(QStringLiteral(" 01"), 207).x, 10);
        rightEnd(QStringLiteral("1,500.50"), 207, 5);
        rightEnd(QStringLiteral("0.50"), 207, 6);
        rightEnd(QStringLiteral("750"), 207, 8);
        rightEnd(QStringLiteral("75"), 207, 9);
        EXPECT_EQ(cell(QStringLiteral("個"), 207).x, geo.col[6]);
        // One sheet trims the name; the two-part sheet prints it as stored.
        EXPECT_EQ(cell(twoPiece ? QStringLiteral("  ナット  ") : QStringLiteral("ナット"), 207).x,
                  geo.col[2]);
        rightEnd(QStringLiteral("1,500"), 219, 5);
        rightEnd(QStringLiteral("-3"), 219, 6);
        rightEnd(QStringLiteral("-4,500"), 219, 8);
        rightEnd(QStringLiteral("-450"), 219, 9);
        const Item memo = cell(QStringLiteral("【取付用】"), 231);
        EXPECT_EQ(memo.x, geo.col[2]);
    }
}

// The tax column follows the slip's posting unit, whatever the lines' tax kinds: a slip
// taxed per line shows each line's stored tax, a slip taxed once or not at all shows
// none. The slips are entered and saved through the window, so the lines are as stored.
TEST_P(UriagePrintBlocks, TaxColumnFollowsThePostingUnit) {
    const QString names[] = {QStringLiteral("内税品"), QStringLiteral("外税品"), QStringLiteral("非課税品")};
    int prods[3];
    for (int kind = 0; kind < 3; ++kind)
        prods[kind] = addProd({.name = names[kind], .uprice1 = 1000, .uprice2 = 1000, .taxRise = kind});
    const struct {
        int taxRise;
        QStringList taxes;  // the tax cell of the included, added and exempt line
    } cases[] = {
        {0, {QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0")}},
        {1, {QString(), QString(), QString()}},
        {2, {QString(), QString(), QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "posting unit " << c.taxRise);
        const QString custName = QStringLiteral("得意先") + QString::number(c.taxRise);
        const int cust = addCust({.name = custName, .taxRise = c.taxRise});
        Wuriage* w = openNew();
        pickCustomer(w, cust, custName);
        ASSERT_EQ(w->PMtaxRaising1()->getValue(), c.taxRise);
        w->EFdate2()->setText(QStringLiteral("2026-03-20"));
        w->EFdate3()->setText(QStringLiteral("2026-04-10"));
        w->TPmain()->setCurrentIndex(0);
        for (int kind = 0; kind < 3; ++kind) enterLine(w, prods[kind], names[kind], QStringLiteral("1"));
        {
            DialogScript dialogs;
            dialogs.button(QStringLiteral("この伝票を保存しますか？"), 1);
            ASSERT_EQ(w->saveData(), 1);
        }
        const int slip = w->editU_CODE;
        w->FLGdataChanged = false;
        w->close();
        // The added-tax line carries its tax whatever the posting unit.
        app_->MSTmeisai->searchDataP(QString(), QStringLiteral("where U_U_CODE=? order by no"), {slip});
        ASSERT_EQ(app_->MSTmeisai->recordCount, 3);
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(app_->MSTmeisai->dat[kind].prodTaxU, kind);
            EXPECT_EQ(app_->MSTmeisai->dat[kind].prodTax, kind == 1 ? 100 : 0);
        }

        for (bool twoPiece : {false, true}) {
            SCOPED_TRACE(twoPiece ? "two-part" : "one sheet");
            const auto g = printed(slip, twoPiece);
            const auto geo =
                UriagePrintLayout::geometry(twoPiece ? 620 : 550, twoPiece ? 790 : 781, twoPiece, 3);
            // Every text of the row between the amount's right end and the tax column's.
            const auto taxCell = [&](double y) {
                QStringList found;
                for (const Item& i : g->texts(1))
                    if (i.y == y && i.x > geo.col[8] && i.x < geo.col[9]) {
                        found << i.text;
                        EXPECT_EQ(i.x, int(geo.col[9] - realW(i.text, i.size))) << i.text.toStdString();
                    }
                return found.join(u'|');
            };
            for (int row = 0; row < 3; ++row)
                for (int off : twoPiece ? QVector<int>{0, 395} : QVector<int>{0})
                    EXPECT_EQ(taxCell(195 + row * 12 + off), c.taxes[row]) << "row " << row << " at " << off;
        }
    }
}

// Memos: the memo setting decides which print, and a memo row whose line ends a page opens the next.
TEST_P(UriagePrintBlocks, MemoRowsAndPageBreak) {
    const int slip = addSlip({.cust = addCustomer({})});
    for (int i = 1; i <= 48; ++i)
        addLine(slip, {.no = double(i),
                       .name = QStringLiteral("品") + QString::number(i),
                       .memo = i == 48  ? QStringLiteral("最終メモ")
                               : i == 1 ? QStringLiteral("/社内用")
                                        : QString()});
    const auto g = printed(slip, false);
    ASSERT_EQ(g->pageCount(), 2);
    const auto last = textsEqual(*g, 1, QStringLiteral("品48"));
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last[0].y, 195 + 47 * 12);
    const auto memo = textsEqual(*g, 2, QStringLiteral("【最終メモ】"));
    ASSERT_EQ(memo.size(), 1);
    EXPECT_EQ(memo[0].y, 70);
    EXPECT_NE(g->findText(2, QStringLiteral("Page 02/02")), nullptr);
    EXPECT_EQ(g->findText(1, QStringLiteral("社内用")), nullptr);

    // Marked memos only: the first line's memo prints without its mark, the last one's not.
    app_->MSTdefParam->dat[0].FLGmemoPrint = true;
    const auto marked = printed(slip, false);
    EXPECT_EQ(marked->pageCount(), 2);
    const auto inner = textsEqual(*marked, 1, QStringLiteral("【社内用】"));
    ASSERT_EQ(inner.size(), 1);
    EXPECT_EQ(inner[0].y, 207);
    EXPECT_EQ(marked->findText(2, QStringLiteral("最終メモ")), nullptr);
    EXPECT_NE(marked->findText(2, QStringLiteral("品48")), nullptr);
}

// Shrinking texts: a text that fits keeps its size, one too wide shrinks to the largest
// size that passes, and a cell that never fits stops at the smallest size; an addressee
// too long to be read at any size that fits is still drawn, smaller, never refused.
TEST_P(UriagePrintBlocks, ShrinkingStopsAtTheSmallestSize) {
    const QString huge = QString(QStringLiteral("長い名前")).repeated(60);
    const int cust = addCustomer({.name = huge});
    const int slip = addSlip({.cust = cust});
    addLine(slip, {.no = 1, .name = huge, .memo = huge});
    addLine(slip, {.no = 2, .name = QStringLiteral("短い")});
    for (int i = 3; i <= 60; ++i) addLine(slip, {.no = double(i)});
    const auto g = printed(slip, false);
    const int smallest = UriagePrintLayout::kSmallestTextSize;
    // The name in its two places, on the lines they hold, as small as that needs, each inside
    // its column; then the memo, on the further line its row holds at the smallest size.
    const auto geometry = UriagePrintLayout::geometry(550, 781, false, 1);
    const auto& columns = geometry.col;
    QString lines;
    for (const auto& t : g->texts(1))
        if (std::abs(t.x - columns[2]) < 0.5 &&
            QString(t.text).remove(QRegularExpression(QStringLiteral("[長い名前【】]"))).isEmpty()) {
            const bool memo = lines.size() >= huge.size();
            EXPECT_LT(t.size, memo ? smallest + 0.01 : 7);
            EXPECT_LT(w(t.text, t.size), (memo ? columns[10] : columns[4]) - columns[2]);
            lines += t.text;
        }
    EXPECT_EQ(lines, huge + QStringLiteral("【") + huge + QStringLiteral("】"));
    // An addressee too long to read at any size that fits: nothing told, every word drawn.
    {
        SlipPrintData data;
        ASSERT_TRUE(data.load(slip));
        EXPECT_EQ(
            UriagePrintLayout(data, UriagePrintLayout::onePiece(false, true, false)).unfitted({550, 781}),
            QStringList());
        QString drawn;
        for (const auto& t : g->texts(1))
            if (t.x < 100 && t.text != huge) drawn += t.text;
        EXPECT_TRUE(drawn.contains(huge)) << drawn.toStdString();
    }
    EXPECT_EQ(textsEqual(*g, 1, QStringLiteral("短い")).value(0).size, 9);
    // A name just too wide for size 9 in its cell is drawn half a point smaller.
    const auto geo = UriagePrintLayout::geometry(550, 781, false, 1);
    QString name = QStringLiteral("幅");
    while (w(name + QStringLiteral("幅"), 9) < geo.col[4] - geo.col[2]) name += QStringLiteral("幅");
    name += QStringLiteral("幅");
    ASSERT_GE(w(name, 9), geo.col[4] - geo.col[2]);
    const int other = addSlip({.cust = addCustomer({})});
    addLine(other, {.no = 1, .name = name});
    const auto fitted = printed(other, false);
    const double expected = w(name, 8.5) < geo.col[4] - geo.col[2] ? 8.5 : 8;
    EXPECT_EQ(textsEqual(*fitted, 1, name).value(0).size, expected);
}

// On the two-part sheet the unit is not fitted: it keeps the size the quantity shrank to.
TEST_P(UriagePrintBlocks, TwoPartUnitKeepsTheQuantitySize) {
    const int unit = addUnit(QStringLiteral("とても長い単位の名前"));
    const int slip = addSlip({.cust = addCustomer({})});
    addLine(slip, {.no = 1, .count = 123456789.25, .unit = unit});
    addLine(slip, {.no = 2, .count = 1, .unit = unit});
    const auto two = printed(slip, true);
    const auto units = textsEqual(*two, 1, QStringLiteral("とても長い単位の名前"));
    ASSERT_EQ(units.size(), 4);
    const double shrunk = textsEqual(*two, 1, QStringLiteral("123,456,789.25")).value(0).size;
    EXPECT_LT(shrunk, 9);
    EXPECT_EQ(units[0].size, shrunk);
    EXPECT_EQ(units[1].size, shrunk);
    EXPECT_EQ(units[2].size, 9);
    // One sheet fits the unit in its own cell.
    const auto one = printed(slip, false);
    EXPECT_LT(textsEqual(*one, 1, QStringLiteral("とても長い単位の名前")).value(1).size, 9);
}

// The SRY edition's lines: a line with one price decision carries its conditions and blade
// diameter after its name, one with several carries none; a line with process prices
// is followed by their row, which takes the next place.
class UriagePrintProcessRows : public UriagePrintBlocks {
    ProcessPricesOn on_;
};

TEST_P(UriagePrintProcessRows, PriceDecisionsAndProcessRows) {
    const auto condition = [&](const QString& name) {
        DMSTsryCondition r;
        r.name = name;
        return insertedKey(app_->MSTsryCondition->insertRecord(r));
    };
    const auto processName = [&](const QString& name) {
        DMSTsryProcessName r;
        r.name = name;
        return insertedKey(app_->MSTsryProcessName->insertRecord(r));
    };
    const auto decision = [&](int line, int c1, int c2, int c3, double hakei) {
        DMSTsryPriceMEISAI r;
        r.U_U_CODE = line;
        r.condition1U_CODE = c1;
        r.condition2U_CODE = c2;
        r.condition3U_CODE = c3;
        r.hakei = hakei;
        requireDone(app_->MSTsryPriceMEISAI->insertRecord(r));
    };
    const auto process = [&](int line, int processCode) {
        DMSTsryPriceMEISAIreal r;
        r.U_U_CODE = line;
        r.processU_CODE = processCode;
        requireDone(app_->MSTsryPriceMEISAIreal->insertRecord(r));
    };
    const int a = condition(QStringLiteral("条件A"));
    const int b = condition(QStringLiteral("条件B"));
    const int cut = processName(QStringLiteral("切断"));
    const int grind = processName(QStringLiteral("研磨"));
    const int slip = addSlip({.cust = addCustomer({})});
    const int one = addLine(slip, {.no = 1, .name = QStringLiteral("刃一")});
    const int two = addLine(slip, {.no = 2, .name = QStringLiteral("刃二")});
    addLine(slip, {.no = 3, .name = QStringLiteral("刃三")});
    decision(one, a, 999, b, 150);
    decision(two, a, 0, 0, 100);
    decision(two, b, 0, 0, 200);
    const int later = std::max(cut, grind), earlier = std::min(cut, grind);
    process(one, later);
    process(one, earlier);
    process(two, 999);
    const QString names = earlier == cut ? QStringLiteral(" 切断 研磨") : QStringLiteral(" 研磨 切断");
    for (bool twoPiece : {false, true}) {
        SCOPED_TRACE(twoPiece ? "two-part" : "one sheet");
        const auto g = printed(slip, twoPiece);
        const struct {
            QString text;
            int y;
        } rows[] = {{QStringLiteral("刃一 条件A 条件B（刃径：150）"), 195},
                    {QStringLiteral("→ ") + names, 207},
                    {QStringLiteral("刃二"), 219},
                    {QStringLiteral("→ "), 231},
                    {QStringLiteral("刃三"), 243}};
        for (const auto& r : rows) {
            const auto found = textsEqual(*g, 1, r.text);
            ASSERT_EQ(found.size(), twoPiece ? 2 : 1) << r.text.toStdString();
            EXPECT_EQ(found[0].y, r.y) << r.text.toStdString();
        }
    }
}

TALVEX_BOTH_ENGINES(UriagePrintProcessRows);
TALVEX_BOTH_ENGINES(UriagePrintBlocks);

// What the preferences window saves is what the next printed slip shows in its own
// company block, exactly as typed, and the print font it chose.
TEST_P(UriagePrintBlocks, OwnCompanyBlockShowsWhatThePreferencesSaved) {
    requireDone(app_->MSTcatMoney->checkTable(false));
    QTemporaryDir settings;
    QUBRAruntimeDefSys.filePathSysUnique = settings.filePath(QStringLiteral("_def01.dat"));
    app_->DruntimeDefUnique = std::make_unique<DruntimeDefUnique>();
    const int slip = addSlip({.cust = addCustomer({})});
    addLine(slip, {});
    auto* w = new WlegendMasters;
    w->show();
    w->EFcompAdd->setPlainText(QStringLiteral("  O'Brien 商会\n大阪市 \\"));
    w->EFbankName->setPlainText(QStringLiteral("truncate 銀行"));
    w->PMfontName->setCurrentIndex(1);
    const QString font = w->PMfontName->getValue();
    DialogScript dialogs;  // no dialog may come
    w->PBreturn()->click();

    const auto g = printed(slip, false, true);
    EXPECT_NE(g->findText(1, QStringLiteral("O'Brien 商会")), nullptr);
    EXPECT_NE(g->findText(1, QStringLiteral("大阪市 \\")), nullptr);
    EXPECT_NE(g->findText(1, QStringLiteral("truncate 銀行")), nullptr);
    EXPECT_EQ(g->findText(1, QStringLiteral("株式会社テスト商事")), nullptr);
    const Item* own = g->findText(1, QStringLiteral("O'Brien 商会"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->font, font);
}
