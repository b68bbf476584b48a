#include "slips/tests/UriagePrintTest.h"

#include <QPushButton>

#include "controls/PMpaperTypeUS.h"
#include "slips/UriageGB480Layout.h"
#include "slips/SlipNumberTexts.h"
#include "slips/UriageThreePartLayout.h"
#include "slips/tests/SlipSwitchScope.h"
#include "testsupport/HookScope.h"
#include "testsupport/TextsApart.h"

namespace {

using Item = QUBRArecorderGraphics::Item;
using Member = UriageThreePartLayout::Member;

int countOf(const QUBRArecorderGraphics& g, int page, Item::Kind kind) {
    int n = 0;
    for (const Item& i : g.items())
        if (i.page == page && i.kind == kind) ++n;
    return n;
}

// The places (x, y) a text was drawn at on a page.
QVector<QPoint> placesOf(const QUBRArecorderGraphics& g, int page, const QString& text) {
    QVector<QPoint> out;
    for (const Item& i : textsEqual(g, page, text)) out.append(QPoint(int(i.x), int(i.y)));
    return out;
}

}  // namespace

// The A4 three-part forms: the stored slip printed as three pieces, five lines a page.
class UriageThreePart : public UriagePrintTest {
protected:
    static constexpr int W = 595, H = 842;  // piece tops 10, 300, 591

    std::unique_ptr<QUBRArecorderGraphics> print(int slip, Member member, int w = W, int h = H) {
        SlipPrintData data;
        EXPECT_TRUE(data.load(slip, SlipPrintData::fixedForm()));
        auto g = std::make_unique<QUBRArecorderGraphics>(w, h);
        UriageThreePartLayout(data, member).print(*g);
        return g;
    }
    void setStaff(int slip, const QString& name) {
        DMSTstaff s;
        s.Name = name;
        DMSThead h;
        h.U_CODE = slip;
        h.staff3U_CODE = insertedKey(app_->MSTstaff->insertRecord(s));
        EXPECT_DONE(app_->MSThead->updateRecord(h, {&DMSThead::staff3U_CODE}));
    }
};

TEST(UriageThreePartGeometry, PieceTopsDropTheirFractions) {
    EXPECT_EQ(UriageThreePartLayout::pieceTops(785), (std::array<int, 3>{10, 281, 553}));
    EXPECT_EQ(UriageThreePartLayout::pieceTops(800), (std::array<int, 3>{10, 286, 563}));
    EXPECT_EQ(UriageThreePartLayout::pieceTops(842), (std::array<int, 3>{10, 300, 591}));
}

// One line, a full page and one line more, for both members: the pages, every row on
// each piece at its band, the columns each member shows, the page's own subtotal and
// the stored slip total on every page, and the frame of each member.
TEST_P(UriageThreePart, RowsPagesAndTotalsOfBothMembers) {
    const SlipSwitchScope general{SlipSwitches{}};  // the general print, whatever the build set
    const struct {
        Member member;
        int lines, pages;
    } cases[] = {{Member::Receipt, 1, 1}, {Member::Receipt, 5, 1}, {Member::Receipt, 6, 2},
                 {Member::Invoice, 1, 1}, {Member::Invoice, 5, 1}, {Member::Invoice, 6, 2}};
    const int tops[] = {10, 300, 591};
    const int unit = addUnit(QStringLiteral("個"));
    for (const auto& c : cases) {
        const bool receipt = c.member == Member::Receipt;
        SCOPED_TRACE(::testing::Message() << (receipt ? "receipt " : "invoice ") << c.lines << " lines");
        const int slip = addSlip({.cust = addCustomer({})});
        for (int i = 1; i <= c.lines; ++i)
            addLine(slip, {.no = double(i),
                           .name = QStringLiteral("商品") + QString::number(i),
                           .tanka = 1500,
                           .count = 2.5,
                           .price = 1000.0 * i,
                           .unit = unit,
                           .memo = QStringLiteral("/急ぎ")});
        app_->MSTdefParam->dat[0].FLGmemoPrint = true;
        const auto g = print(slip, c.member);
        ASSERT_EQ(g->pageCount(), c.pages);
        for (int page = 1; page <= c.pages; ++page) {
            SCOPED_TRACE(page);
            const QString dateLine = QStringLiteral("2009年3月5日 Page 0") + QString::number(page) +
                                     QStringLiteral("/0") + QString::number(c.pages);
            const QString number = QStringLiteral("伝票No 09-00012");
            double subtotal = 0;
            for (int r = 0; r < UriageThreePartLayout::kRowsPerPage; ++r) {
                const int i = (page - 1) * 5 + r + 1;  // the line's own number
                const QString name = QStringLiteral("商品") + QString::number(i);
                if (i > c.lines) {
                    EXPECT_TRUE(textsEqual(*g, page, name).isEmpty());
                    continue;
                }
                subtotal += 1000.0 * i;
                const int y = 127 + 15 * r;
                // The places of a text on this row's band of each piece.
                const auto onRow = [&](const QString& text) {
                    QVector<QPoint> out;
                    for (const QPoint& p : placesOf(*g, page, text))
                        if (p.y() == tops[0] + y || p.y() == tops[1] + y || p.y() == tops[2] + y)
                            out.append(p);
                    return out;
                };
                EXPECT_EQ(placesOf(*g, page, name),
                          (QVector<QPoint>{{15, tops[0] + y}, {15, tops[1] + y}, {15, tops[2] + y}}));
                const QString amount = SlipNumberTexts::wholeText(1000.0 * i);
                const int a = 460 - w(amount, 10);
                const int q = w(QStringLiteral("2.50"), 10);
                if (receipt) {
                    // The receipt piece shows name, quantity and memo only, further right.
                    EXPECT_EQ(onRow(QStringLiteral("2.50")),
                              (QVector<QPoint>{
                                  {350 - q, tops[0] + y}, {390 - q, tops[1] + y}, {350 - q, tops[2] + y}}));
                    EXPECT_EQ(placesOf(*g, page, amount),
                              (QVector<QPoint>{{a, tops[0] + y}, {a, tops[2] + y}}));
                    EXPECT_EQ(onRow(QStringLiteral("急ぎ")),
                              (QVector<QPoint>{{470, tops[0] + y}, {400, tops[1] + y}, {470, tops[2] + y}}));
                    EXPECT_TRUE(textsEqual(*g, page, QStringLiteral("個")).isEmpty());
                } else {
                    EXPECT_EQ(onRow(QStringLiteral("2.50")),
                              (QVector<QPoint>{
                                  {350 - q, tops[0] + y}, {350 - q, tops[1] + y}, {350 - q, tops[2] + y}}));
                    EXPECT_EQ(placesOf(*g, page, amount),
                              (QVector<QPoint>{{a, tops[0] + y}, {a, tops[1] + y}, {a, tops[2] + y}}));
                    EXPECT_EQ(onRow(QStringLiteral("急ぎ")),
                              (QVector<QPoint>{{470, tops[0] + y}, {470, tops[1] + y}, {470, tops[2] + y}}));
                }
            }
            // Per-row columns shared by every row: drawn once per printed row and piece.
            const int rows = qMin(5, c.lines - (page - 1) * 5);
            EXPECT_EQ(textsEqual(*g, page, QStringLiteral("1,500")).size(), rows * (receipt ? 2 : 3));
            EXPECT_EQ(textsEqual(*g, page, QStringLiteral("個")).size(), receipt ? 0 : rows * 3);

            const QString totals = QStringLiteral("(P小計 ") + SlipNumberTexts::wholeText(subtotal) +
                                   QStringLiteral(") 伝票計 13,579");
            const int tx = W - 15 - w(totals, 10);
            QVector<QPoint> totalsAt{{tx, tops[0] + 203}, {tx, tops[1] + 203}, {tx, tops[2] + 203}};
            if (receipt) totalsAt.removeAt(1);  // the receipt piece shows no prices
            EXPECT_EQ(placesOf(*g, page, totals), totalsAt);
            const int nx = W - 10 - w(number, 10), dx = W - 10 - w(dateLine, 10);
            EXPECT_EQ(placesOf(*g, page, number),
                      (QVector<QPoint>{{nx, tops[0] + 5}, {nx, tops[1] + 5}, {nx, tops[2] + 5}}));
            EXPECT_EQ(placesOf(*g, page, dateLine),
                      (QVector<QPoint>{{dx, tops[0] + 17}, {dx, tops[1] + 17}, {dx, tops[2] + 17}}));
            EXPECT_EQ(placesOf(*g, page, QStringLiteral("適用： ")),
                      (QVector<QPoint>{{15, tops[0] + 205}, {15, tops[1] + 205}, {15, tops[2] + 205}}));
            // Titles centred on equal boxes from the page's middle; the middle box open.
            const int B = w(QStringLiteral("納品書(控)"), 12);
            const QString middle = receipt ? QStringLiteral("受領書") : QStringLiteral("請求書");
            EXPECT_EQ(placesOf(*g, page, middle),
                      (QVector<QPoint>{{int(W / 2.0 + 10 + (B - realW(middle, 12)) / 2.0), tops[1] + 7}}));
            const Item* copy = g->findText(page, QStringLiteral("納品書(控)"));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(QPoint(int(copy->x), int(copy->y)), QPoint(W / 2 + 10, tops[2] + 7));
            EXPECT_EQ(copy->color, QColor(Qt::white));
            EXPECT_EQ(countOf(*g, page, Item::FillRect), 2);
            // Title box and grids, and the receipt's seal box with its rule.
            EXPECT_EQ(countOf(*g, page, Item::Rect), receipt ? 6 : 4);
            EXPECT_EQ(textsEqual(*g, page, QStringLiteral("受領印")).size(), receipt ? 1 : 0);
            EXPECT_EQ(textsEqual(*g, page, QStringLiteral("単価")).size(), receipt ? 2 : 3);
            // Four inner grid lines and the memo underline on each piece.
            EXPECT_EQ(countOf(*g, page, Item::Line), 15);
        }
    }
}

// The two blocks behind their build switches, for both members in every state: the
// receipt member's units (360 on the outer pieces, 400 on the receipt piece) and, on the
// outer pieces, the page subtotal and the slip total side by side in a box divided in
// two, each whole in its part and the box inside the printable width, on a page without
// margins and on one with the usual 10 mm either side. With the box off the totals stay
// one line.
TEST_P(UriageThreePart, SwitchedUnitsAndTotalBox) {
    const int tops[] = {10, 300, 591};
    const int unit = addUnit(QStringLiteral("箱"));
    const int slip = addSlip({.cust = addCustomer({})});
    addLine(slip, {.no = 1, .name = QStringLiteral("ボルト"), .unit = unit});
    addLine(slip, {.no = 2, .name = QStringLiteral("ナット"), .unit = unit});
    const QString subtotal = QStringLiteral("(P小計 6,000)");
    const QString total = QStringLiteral("伝票計 13,579");
    const QString line = subtotal + u' ' + total;
    for (const Member member : {Member::Receipt, Member::Invoice})
        for (const bool units : {false, true})
            for (const bool box : {false, true})
                for (const int width : {W, 538}) {
                    const bool receipt = member == Member::Receipt;
                    SCOPED_TRACE(::testing::Message() << (receipt ? "receipt" : "invoice") << " units "
                                                      << units << " box " << box << " width " << width);
                    SlipSwitches on;
                    on.receiptPieceUnits = units;
                    on.threePartTotalBox = box;
                    const SlipSwitchScope scope(on);
                    const auto g = print(slip, member, width);
                    ASSERT_EQ(g->pageCount(), 1);

                    QVector<QPoint> unitsAt;
                    const bool unitsShown = !receipt || units;
                    for (int r = 0; r < 2 && unitsShown; ++r)
                        for (int piece = 0; piece < 3; ++piece)
                            unitsAt.append({receipt && piece == 1 ? 400 : 360, tops[piece] + 127 + 15 * r});
                    std::sort(unitsAt.begin(), unitsAt.end(), [](QPoint a, QPoint b) {
                        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
                    });
                    QVector<QPoint> drawn = placesOf(*g, 1, QStringLiteral("箱"));
                    std::sort(drawn.begin(), drawn.end(), [](QPoint a, QPoint b) {
                        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
                    });
                    EXPECT_EQ(drawn, unitsAt);

                    // The box ends 10 inside the edge, the slip total 5 inside the box; the
                    // subtotal ends 5 short of the divider, the box starts 5 before it.
                    const int right = width - 10;
                    const int divider = right - w(total, 10) - 10;
                    const int left = divider - w(subtotal, 10) - 10;
                    QVector<QPoint> subtotals, totals;
                    QVector<QRect> expected;
                    for (const int piece : {0, 2})
                        if (box) {
                            subtotals.append({divider - 5 - w(subtotal, 10), tops[piece] + 203});
                            totals.append({right - 5 - w(total, 10), tops[piece] + 203});
                            expected << QRect(left, tops[piece] + 192, right - left, 15)
                                     << QRect(divider, tops[piece] + 192, 1, 15);
                        }
                    EXPECT_EQ(placesOf(*g, 1, subtotal), subtotals);
                    EXPECT_EQ(placesOf(*g, 1, total), totals);
                    for (const Item& i : g->items())
                        if (i.page == 1 && i.kind == Item::Text && (i.text == subtotal || i.text == total)) {
                            const double end = i.x + realW(i.text, 10);
                            EXPECT_TRUE(i.text == subtotal ? end <= divider && i.x >= left
                                                           : i.x >= divider && end <= right)
                                << i.text.toStdString() << " at " << i.x;
                        }
                    EXPECT_LE(right, width);
                    QVector<QRect> boxes;
                    for (const Item& i : g->items())
                        if (i.page == 1 && i.kind == Item::Rect && int(i.x) != 10 && int(i.x) != width / 2)
                            boxes.append(QRect(int(i.x), int(i.y), int(i.w), int(i.h)));
                    // The grids start at 10, the title boxes at the page's middle, the receipt
                    // piece's seal box and its rule 55 inside the edge.
                    boxes.removeIf([&](const QRect& b) { return b.x() == width - 55; });
                    EXPECT_EQ(boxes, expected);
                    // The pieces without a box keep the totals as one line.
                    EXPECT_EQ(textsEqual(*g, 1, line).size(), box ? (receipt ? 0 : 1) : (receipt ? 2 : 3));
                }
}

// A product name longer than its column and a memo line longer than its place beside the
// totals, on both members, the totals boxed and not, on A4 and on a narrower printable width:
// the name and the memo smaller, every figure whole at its size and clear of them, nothing past
// the page's edge.
TEST_P(UriageThreePart, ALongNameAndMemoGoSmallerBesideTheFigures) {
    const QString name =
        QStringLiteral("ステンレス六角穴付きボルト（全ねじ）Ｍ１２×１５０ 徳用箱入り五十本組");
    const int slip = addSlip({.cust = addCustomer({})});
    addLine(slip, {.no = 1, .name = name, .count = 12, .price = 18000, .last = true});
    ASSERT_DONE(QUBRA_SYS_DBsqlExecuteP(
        QStringLiteral("update TBLhead set kenmei=?,memo=? where U_CODE=?"),
        {QStringLiteral("札幌中央営業所改修工事に伴う資材一式の納入（第二期分・追加発注を含む）"),
         QStringLiteral("納品時は事前に資材部担当者までご連絡ください。"), slip}));
    for (const Member member : {Member::Receipt, Member::Invoice})
        for (const bool box : {false, true})
            for (const int width : {W, 538}) {
                SCOPED_TRACE(::testing::Message() << (member == Member::Receipt ? "receipt" : "invoice")
                                                  << " box " << box << " width " << width);
                SlipSwitches on;
                on.threePartTotalBox = box;
                const SlipSwitchScope scope(on);
                const auto g = print(slip, member, width);
                EXPECT_EQ(textsRunTogether(*g).join(u'\n').toStdString(), "");
                int quantities = 0;
                for (const Item& t : g->texts(1)) {
                    EXPECT_LE(t.x + realW(t.text, t.size), width) << t.text.toStdString();
                    if (t.text == QStringLiteral("12")) {
                        ++quantities;
                        EXPECT_EQ(t.size, 10);
                    }
                    if (t.text.startsWith(QStringLiteral("適用："))) {
                        EXPECT_LT(t.size, 10);
                    }
                }
                EXPECT_EQ(quantities, 3);
            }
}

// The blocks under the title: addressee, own company two thirds across, the staff
// name and the slip number at the right edge, the same on every piece and page.
TEST_P(UriageThreePart, AddresseeIssuerStaffAndSlipNumber) {
    const int slip = slipWithLines(6, {.dnoFree = QStringLiteral("　 ")});
    setStaff(slip, QStringLiteral("佐藤"));
    const auto g = print(slip, Member::Invoice);
    ASSERT_EQ(g->pageCount(), 2);
    for (int page = 1; page <= 2; ++page) {
        const auto at = [&](const QString& text) { return placesOf(*g, page, text); };
        EXPECT_EQ(at(QStringLiteral("〒530-0001")), (QVector<QPoint>{{20, 27}, {20, 317}, {20, 608}}));
        EXPECT_EQ(at(QStringLiteral("　山田工業　御中")).size(), 3);
        EXPECT_EQ(at(QStringLiteral("株式会社テスト商事")),
                  (QVector<QPoint>{{371, 37}, {371, 327}, {371, 618}}));
        const int sx = W - 10 - w(QStringLiteral("佐藤"), 10);
        EXPECT_EQ(at(QStringLiteral("佐藤")), (QVector<QPoint>{{sx, 105}, {sx, 395}, {sx, 686}}));
        // A free number of spaces only is blank: the given number prints.
        EXPECT_EQ(at(QStringLiteral("伝票No 09-00012")).size(), 3);
    }
}

// The addressee block's text from either source, and from a customer deleted since.
TEST_P(UriageThreePart, RecipientText) {
    const QChar cr(13);
    SlipPrintData s;
    s.cust.addzip1 = QStringLiteral("530");
    s.cust.addzip2 = QStringLiteral("0001");
    s.cust.add1 = QStringLiteral("大阪市");
    s.cust.add2 = QStringLiteral("１－２");
    s.cust.add3 = QStringLiteral("梅田ビル");
    s.cust.name = QStringLiteral("山田");
    s.cust.addTel = QStringLiteral("06-1111");
    EXPECT_EQ(s.recipientText(),
              QStringLiteral("〒530-0001\r　大阪市１－２\r　梅田ビル\r　山田　様\r　　TEL 06-1111 FAX "));
    s.head.printTmpFLGuseInfo = true;
    s.head.printTmpFLGcompany = true;
    s.head.cust1Name = QStringLiteral("請求先");
    s.head.printTmpTel = QStringLiteral("03-2222");
    const struct {
        QString zip1, zip2, line;
    } zips[] = {{QStringLiteral("１２３"), QStringLiteral("４５６７"), QStringLiteral("〒123-4567")},
                {QStringLiteral("123 "), QStringLiteral("　4567"), QStringLiteral("〒123-4567")},
                {QStringLiteral("123"), QString(), QStringLiteral("〒123-")},
                {QString(), QStringLiteral("4567"), QStringLiteral("〒-4567")},
                {QStringLiteral(" 　"), QString(), QStringLiteral(" ")}};
    for (const auto& z : zips) {
        s.head.printTmpZip1 = z.zip1;
        s.head.printTmpZip2 = z.zip2;
        // Four lines, no telephone line, the slip's own name and corporation mark.
        EXPECT_EQ(s.recipientText(), z.line + cr + QStringLiteral("　") + cr + QStringLiteral("　") + cr +
                                         QStringLiteral("　請求先　御中") + cr);
    }

    // The bill-to customer's row is gone and no one-off address is set: the slip's name
    // under empty address lines.
    const int slip = addSlip({.cust = 9999, .cust1Name = QStringLiteral("旧得意先")});
    addLine(slip, {});
    SlipPrintData loaded;
    ASSERT_TRUE(loaded.load(slip, SlipPrintData::fixedForm()));
    EXPECT_EQ(loaded.recipientText(), QStringLiteral(" \r　\r　\r　旧得意先　様\r　　TEL  FAX "));
    EXPECT_TRUE(loaded.staffName.isEmpty());
}

// The job: a missing header stops with its one message before any dialog; a
// cancelled page setup keeps the stored one; a cancelled printer keeps the accepted
// one; a page too short for the three pieces says so; none of them prints.
TEST_P(UriageThreePart, JobStopsAndTheSetupKept) {
    const int slip = slipWithLines(2);
    const QString key = QStringLiteral("NOU-A4TP");
    {
        DialogScript dialogs;
        dialogs.button(QStringLiteral("データ (HEAD) が不正です"), 1);
        EXPECT_FALSE(UriageThreePartLayout::exec(slip + 100, Member::Receipt));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("エラー"));
    }
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), false);
        EXPECT_FALSE(UriageThreePartLayout::exec(slip, Member::Invoice));
        EXPECT_TRUE(app_->MSTprinterList->LIBgetSetupString(key).isEmpty());
    }
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), false);
        EXPECT_FALSE(UriageThreePartLayout::exec(slip, Member::Invoice));
        EXPECT_EQ(app_->MSTprinterList->LIBgetSetupString(key), PageSetup().toText());
    }
    EXPECT_EQ(printed, 0);
    {
        recordOn(W, 700);
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true)
            .print(QStringLiteral("印刷"), true)
            .button(QStringLiteral("用紙が小さすぎる"), 1);
        EXPECT_FALSE(UriageThreePartLayout::exec(slip, Member::Receipt));
        ASSERT_TRUE(recorder);
        EXPECT_TRUE(recorder->items().isEmpty());
    }
    {
        recordOn(W, 711);
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        EXPECT_TRUE(UriageThreePartLayout::exec(slip, Member::Receipt));
        EXPECT_NE(recorder->findText(1, QStringLiteral("商品2")), nullptr);
    }
}

TALVEX_BOTH_ENGINES(UriageThreePart);

// The continuous form: values only, at fractions of the page.
// The customer editions offer it; here it is offered whatever the build installed.
class UriageGB480 : public UriagePrintTest {
protected:
    const HookScope<bool> offered_{&PMpaperTypeUS::continuousFormOffered,
                                   &PMpaperTypeUS::setContinuousFormOffered, true};
};

// A product name longer than its column: smaller, the quantity after it whole at its size and
// every figure clear of it, on printers with no margin and with 4.2 mm.
TEST_P(UriageGB480, ALongNameGoesSmallerBeforeTheQuantity) {
    const int slip = addSlip({.cust = addCustomer({})});
    addLine(slip,
            {.no = 1,
             .name = QStringLiteral("ステンレス六角穴付きボルト（全ねじ）Ｍ１２×１５０ 徳用箱入り五十本組"),
             .count = 12,
             .price = 18000,
             .last = true});
    SlipPrintData data;
    ASSERT_TRUE(data.load(slip, SlipPrintData::fixedForm()));
    for (const double margin : {0.0, 4.2}) {
        SCOPED_TRACE(margin);
        QUBRArecorderGraphics g(576 - 2 * QUBRAgraphics::mmToPoints(margin),
                                288 - 2 * QUBRAgraphics::mmToPoints(margin));
        g.setPaperOrigin({QUBRAgraphics::mmToPoints(margin), QUBRAgraphics::mmToPoints(margin)});
        UriageGB480Layout(data).print(g);
        EXPECT_EQ(textsRunTogether(g).join(u'\n').toStdString(), "");
        const QVector<QPoint> quantity = placesOf(g, 1, QStringLiteral("12"));
        ASSERT_EQ(quantity.size(), 1);
        for (const Item& t : g.texts(1))
            if (t.text == QStringLiteral("12")) {
                EXPECT_EQ(t.size, 10);
            }
    }
}

// One line, a full form and one line more: the header, each row's six values, the
// stored total and the form's own subtotal after it, one form per five lines, every value at its
// place in millimetres from the paper's edge on printers with no margin and with 4.2 mm.
TEST_P(UriageGB480, HeaderRowsAndTotals) {
    const int unit = addUnit(QStringLiteral("台"));
    const auto& c5 = UriageGB480Layout::kColumns;
    const struct { int lines, pages; } cases[] = {{1, 1}, {5, 1}, {6, 2}};
    for (const double margin : {0.0, 4.2})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.lines);
            SCOPED_TRACE(margin);
            const int slip = addSlip({.cust = addCustomer({}), .dnoFree = QStringLiteral("Ａ１")});
            for (int i = 1; i <= c.lines; ++i)
                addLine(slip, {.no = double(i),
                               .name = QStringLiteral("商品") + QString::number(i),
                               .tanka = 99.9,
                               .count = 3,
                               .price = -1000.0 * i,
                               .unit = i == 6 ? unit : 999});
            SlipPrintData data;
            ASSERT_TRUE(data.load(slip, SlipPrintData::fixedForm()));
            QUBRArecorderGraphics g(576 - 2 * QUBRAgraphics::mmToPoints(margin),
                                    288 - 2 * QUBRAgraphics::mmToPoints(margin));
            g.setPaperOrigin({QUBRAgraphics::mmToPoints(margin), QUBRAgraphics::mmToPoints(margin)});
            UriageGB480Layout(data).print(g);
            ASSERT_EQ(g.pageCount(), c.pages);
            // Where a text starting (or, with its width, ending) at a place on the paper is drawn.
            const auto paper = [&](double xMm, double yMm, const QString& ending = QString()) {
                const QPointF p = g.fromPaperMm(xMm, yMm);
                return QPoint(int(p.x() - (ending.isEmpty() ? 0 : realW(ending, 10))), int(p.y()));
            };
            for (int page = 1; page <= c.pages; ++page) {
                SCOPED_TRACE(page);
                const auto at = [&](const QString& text) { return placesOf(g, page, text); };
                EXPECT_EQ(at(QStringLiteral("Ａ１")), (QVector<QPoint>{paper(178.8, 8.1)}));
                EXPECT_EQ(at(QStringLiteral("2009")),
                          (QVector<QPoint>{paper(119.9, 15.2, QStringLiteral("2009"))}));
                EXPECT_EQ(at(QStringLiteral("03")),
                          (QVector<QPoint>{paper(132.1, 15.2, QStringLiteral("03"))}));
                EXPECT_EQ(at(QStringLiteral("05")),
                          (QVector<QPoint>{paper(142.2, 15.2, QStringLiteral("05"))}));
                EXPECT_EQ(at(QStringLiteral("Page 0") + QString::number(page) + QStringLiteral("/0") +
                             QString::number(c.pages)),
                          (QVector<QPoint>{paper(148.3, 15.2)}));
                EXPECT_EQ(at(QStringLiteral("〒530-0001")), (QVector<QPoint>{paper(16.3, 15.2)}));
                // The own company's first line stands clear under the page line beside it.
                const double underPage = g.fromPaperMm(0, 15.2).y() + 0.12 * 10 + 0.88 * 10 + 0.5;
                EXPECT_EQ(at(QStringLiteral("株式会社テスト商事")),
                          (QVector<QPoint>{QPoint(paper(142.2, 18.3).x(),
                                                  int(std::max(g.fromPaperMm(0, 18.3).y(), underPage)))}));
                double subtotal = 0;
                for (int r = 0; r < 5; ++r) {
                    const int i = (page - 1) * 5 + r + 1;
                    const QString name = QStringLiteral("商品") + QString::number(i);
                    if (i > c.lines) {
                        EXPECT_TRUE(at(name).isEmpty());
                        continue;
                    }
                    const double y = c5.firstRowY + c5.rowPitch * r;
                    subtotal += -1000.0 * i;
                    const QString amount = SlipNumberTexts::wholeText(-1000.0 * i);
                    EXPECT_EQ(at(name), (QVector<QPoint>{paper(c5.name, y)}));
                    EXPECT_TRUE(
                        at(QStringLiteral("3")).contains(paper(c5.quantityEnd, y, QStringLiteral("3"))));
                    EXPECT_TRUE(
                        at(QStringLiteral("99.90")).contains(paper(c5.priceEnd, y, QStringLiteral("99.90"))));
                    EXPECT_EQ(at(amount), (QVector<QPoint>{paper(c5.amountEnd, y, amount)}));
                }
                // Only line 6 has a unit that exists, shown in its own row.
                EXPECT_EQ(at(QStringLiteral("台")), page == 2
                                                        ? QVector<QPoint>{paper(c5.quantityEnd, c5.firstRowY)}
                                                        : QVector<QPoint>());
                const QString total = QStringLiteral("13,579");
                EXPECT_EQ(at(total), (QVector<QPoint>{paper(c5.amountEnd, c5.totalsY, total)}));
                // The subtotal follows the total after a blank.
                const QPointF subtotalAt =
                    g.fromPaperMm(c5.amountEnd, c5.totalsY) + QPointF(realW(QStringLiteral(" "), 10), 0);
                EXPECT_EQ(at(QStringLiteral("(P小計 ") + SlipNumberTexts::wholeText(subtotal) +
                             QStringLiteral(") ")),
                          (QVector<QPoint>{QPoint(int(subtotalAt.x()), int(subtotalAt.y()))}));
                EXPECT_EQ(countOf(g, page, Item::Line) + countOf(g, page, Item::Rect) +
                              countOf(g, page, Item::FillRect),
                          0);
            }
        }
}

// Printed from the window's button: counted only when it printed, the setup kept under its own key.
TEST_P(UriageGB480, PrintCountsOnlyWhenPrinted) {
    // Printing reloads the slip: the layout is the stored one, chosen from the popup's own row.
    const int slip = slipWithLines(2, {.paperType = 10});
    app_->WINdenpyoOpen(4, slip);
    auto* w = dynamic_cast<Wuriage*>(app_->WINdenpyo(4, app_->WINdenpyoCount(4) - 1));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->PMpaperType()->getValue(), 10);
    w->FLGdataChanged = false;
    w->TPmain()->setCurrentIndex(3);
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), false);
        QTest::mouseClick(w->PBexecPrint(), Qt::LeftButton);
    }
    EXPECT_EQ(printNo(slip), 0);
    EXPECT_EQ(app_->MSTprinterList->LIBgetSetupString(QStringLiteral("NOU-GB480")), PageSetup().toText());
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
        QTest::mouseClick(w->PBexecPrint(), Qt::LeftButton);
    }
    EXPECT_EQ(printNo(slip), 1);
    ASSERT_TRUE(recorder);
    EXPECT_NE(recorder->findText(1, QStringLiteral("商品2")), nullptr);
    w->close();
}

TALVEX_BOTH_ENGINES(UriageGB480);
