/*
 * Prints stored slips into a recorder and compares texts, boxes and lines with positions worked
 * out by hand. A plain test first pins the page geometry alone, without any slip. The
 * parameterised test then stores a slip of a given length, loads it, prints it as one sheet or in
 * two halves and walks through the pages. Positions in the lower half are the upper ones plus 395,
 * so the checks take their y from a list of offsets.
 */
#include "slips/tests/UriagePrintTest.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

// Keeps the order of g.items(). Callers index the result by half, 0 for the upper and 1 for the
// lower, so their checks hold only while the upper half is drawn first.
QVector<Item> shapes(const QUBRArecorderGraphics& g, int page, Item::Kind kind) {
    QVector<Item> out;
    for (const Item& i : g.items())
        if (i.page == page && i.kind == kind) out.append(i);
    return out;
}

}  // namespace

// The page geometry: column table, rows per page and page total of the worked examples.
TEST(UriagePrintGeometry, ColumnsRowsAndPageTotals) {
    // The row counts fit a pitch of 12 down to the bottom rule at 781 - 10 = 771: page one starts
    // at 195 and holds (771 - 195) / 12 = 48 rows, a later page starts at 70 and holds 58, rounded
    // down.
    const auto one = UriagePrintLayout::geometry(550, 781, false, 1);
    // The entries do not ascend to the end: the last lies left of the one before it, here 540
    // after 543, so neighbours cannot simply be subtracted to get a width.
    EXPECT_EQ(one.col, (std::array<int, 11>{0, 10, 47, 105, 354, 396, 438, 459, 501, 543, 540}));
    EXPECT_EQ(one.rowsFirst, 48);
    EXPECT_EQ(one.rowsLater, 58);
    const auto two = UriagePrintLayout::geometry(620, 790, true, 1);
    EXPECT_EQ(two.col, (std::array<int, 11>{0, 10, 52, 118, 400, 448, 496, 520, 568, 616, 600}));
    // Half of 790, the distance from an upper text to its twin below. With the rule at 385 - 10 =
    // 375, a half holds (375 - 195) / 12 = 15 rows first and 25 later.
    EXPECT_EQ(two.halfOffset, 395);
    EXPECT_EQ(two.pieceHeight, 385);
    EXPECT_EQ(two.rowsFirst, 15);
    EXPECT_EQ(two.rowsLater, 25);
    // The cases stand on both sides of each page break: 48 + 58 = 106 rows still fit two sheets
    // and 107 need a third; in halves 15 + 25 = 40 fit and 41 do not.
    const struct {
        bool twoPiece;
        int rows, pages;
    } cases[] = {{false, 1, 1},   {false, 3, 1},   {false, 48, 1}, {false, 49, 2},
                 {false, 106, 2}, {false, 107, 3}, {true, 1, 1},   {true, 15, 1},
                 {true, 16, 2},   {true, 40, 2},   {true, 41, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(
            UriagePrintLayout::geometry(c.twoPiece ? 620 : 550, c.twoPiece ? 790 : 781, c.twoPiece, c.rows)
                .pageTotal,
            c.pages)
            << c.twoPiece << " " << c.rows;
    // A page too short for one row has no rows per page, and no page total is divided out of it.
    const auto tooShort = UriagePrintLayout::geometry(550, 200, false, 5);
    // At a height of 200 the bottom rule would be at 190, already above the first row at 195. Zero
    // and a negative count both pass.
    EXPECT_LT(tooShort.rowsFirst, 1);
    EXPECT_EQ(tooShort.pageTotal, 1);
}

// The expected page count is written out by hand, so the print is not measured against geometry()
// alone.
struct LayoutCase {
    bool twoPiece;
    int lines;
    int pages;
};

// Heading, own company block, addressee, amount line, rows and continuation pages
// stand where the layout puts them, for one line, a full first page and one row more.
class UriagePrintLayoutCases : public UriagePrintTest {};

// Counts are checked with ASSERT before a list is indexed, because a missing text would otherwise
// be read past its end. A failed one ends the test, with the cases still to come.
TEST_P(UriagePrintLayoutCases, PagesOfOneLineFullPageAndOneMore) {
    const LayoutCase cases[] = {{false, 1, 1}, {false, 48, 1}, {false, 49, 2},
                                {true, 1, 1},  {true, 15, 1},  {true, 16, 2}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.twoPiece ? "two-part " : "one sheet ") << c.lines << " lines");
        const int W = c.twoPiece ? 620 : 550;
        const int H = c.twoPiece ? 790 : 781;
        const int slip = slipWithLines(c.lines);
        SlipPrintData data;
        ASSERT_TRUE(data.load(slip));
        QUBRArecorderGraphics g(W, H);
        UriagePrintLayout(data, c.twoPiece ? UriagePrintLayout::twoPiece(2)
                                           : UriagePrintLayout::onePiece(false, true, false))
            .print(g);
        ASSERT_EQ(g.pageCount(), c.pages);
        const auto geo = UriagePrintLayout::geometry(W, H, c.twoPiece, c.lines);
        // Vertical offset of each copy on the sheet. Its size is also the expected count of a text
        // that both copies carry.
        const QVector<int> halves = c.twoPiece ? QVector<int>{0, 395} : QVector<int>{0};
        const QString total = QStringLiteral("0") + QString::number(c.pages);

        for (int page = 1; page <= c.pages; ++page) {
            const QString pageLine = QStringLiteral("Page 0") + QString::number(page) + u'/' + total;
            const auto heads = textsEqual(g, page, pageLine);
            ASSERT_EQ(heads.size(), halves.size());
            for (int h = 0; h < halves.size(); ++h) {
                EXPECT_EQ(heads[h].x, W - w(pageLine, 10) - 10);
                EXPECT_EQ(heads[h].y, 15 + halves[h]);
                EXPECT_EQ(heads[h].size, 10);
            }
            const auto dates = textsEqual(g, page, QStringLiteral("2009年3月5日"));
            ASSERT_EQ(dates.size(), halves.size());
            EXPECT_EQ(dates[0].y, 28);
            const auto dnos = textsEqual(g, page, QStringLiteral("伝票番号：09-00012"));
            ASSERT_EQ(dnos.size(), halves.size());
            EXPECT_EQ(dnos[0].y, 41);
            // Title box and white title, centred on the width of the copy's title.
            const int m = w(QStringLiteral("納品書(控)"), 12);
            const int S = W - w(QStringLiteral("伝票番号：09-00012"), 10) - 10;
            // The box is m + 20 wide. It starts at 350 if it then ends before the slip number at
            // S, otherwise it moves left to end 5 short of it. With m = 66, S = 450 exceeds 436
            // and gives 350 to 436; S = 430 gives 339 to 425.
            const int left = S > m + 370 ? 350 : S - m - 25;
            const auto boxes = shapes(g, page, Item::FillRect);
            ASSERT_EQ(boxes.size(), halves.size());
            for (int h = 0; h < halves.size(); ++h) {
                EXPECT_EQ(boxes[h].x, left);
                EXPECT_EQ(boxes[h].y, 10 + halves[h]);
                EXPECT_EQ(boxes[h].w, m + 20);
                EXPECT_EQ(boxes[h].h, 25);
            }
            const auto titles = textsEqual(g, page, QStringLiteral("納品書"));
            // One match even in two halves: the lower title carries (控) and must not count as
            // equal.
            ASSERT_EQ(titles.size(), 1);
            EXPECT_EQ(titles[0].color, QColor(Qt::white));
            EXPECT_EQ(titles[0].x, int(left + 10 + (m - realW(QStringLiteral("納品書"), 12)) / 2));
            EXPECT_EQ(titles[0].y, 25);
            if (c.twoPiece) {
                const auto copies = textsEqual(g, page, QStringLiteral("納品書(控)"));
                ASSERT_EQ(copies.size(), 1);
                EXPECT_EQ(copies[0].x, int(left + 10 + (m - realW(QStringLiteral("納品書(控)"), 12)) / 2));
                EXPECT_EQ(copies[0].y, 25 + 395);
            }

            // Baseline of the first row, from which the table's other heights follow: on page one
            // the headings stand at 180 and the rule under them at 183.
            const int top = page == 1 ? 195 : 70;
            // Column header row and rules.
            const auto no = textsEqual(g, page, QStringLiteral("No"));
            ASSERT_EQ(no.size(), halves.size());
            EXPECT_EQ(no.last().x, 10);
            EXPECT_EQ(no.last().y, top - 15 + halves.last());
            const auto tax = textsEqual(g, page, QStringLiteral("消費税"));
            ASSERT_EQ(tax.size(), halves.size());
            EXPECT_EQ(tax[0].x, int(geo.col[9] - realW(QStringLiteral("消費税"), 9)));
            const auto rules = shapes(g, page, Item::Line);
            const int bottom = (c.twoPiece ? 385 : H) - 10;
            // A recorded line holds its end point in w and h, where a rectangle holds its size, so
            // h equal to y means horizontal. Each half needs exactly two such rules; on page one
            // of the two-part sheet they lie at 183 and 375, then at 578 and 770.
            for (int off : halves) {
                int found = 0;
                for (const Item& r : rules)
                    if (r.x == 10 && r.w == W - 10 && (r.y == top - 12 + off || r.y == bottom + off) &&
                        r.h == r.y)
                        ++found;
                EXPECT_EQ(found, 2) << "rules at offset " << off;
            }

            if (page == 1) {
                // Own company frame of three lines and its text.
                int Wc = 0;
                // Lines are parted by a carriage return alone. The widest one sets the frame,
                // which reaches 5 beyond the text on either side.
                for (const QString& l : app_->MSTdefParam->dat[0].printGadd.split(u'\r'))
                    Wc = qMax(Wc, w(l, 10));
                const auto frames = shapes(g, 1, Item::Rect);
                ASSERT_EQ(frames.size(), halves.size());
                EXPECT_EQ(frames[0].x, W - 15 - Wc);
                EXPECT_EQ(frames[0].y, 45);
                EXPECT_EQ(frames[0].w, Wc + 10);
                EXPECT_EQ(frames[0].h, 56);
                const auto own = textsEqual(g, 1, QStringLiteral("株式会社テスト商事"));
                ASSERT_EQ(own.size(), halves.size());
                EXPECT_EQ(own[0].x, W - 10 - Wc);
                EXPECT_EQ(own[0].y, 61);
                // A delivery slip carries no bank text.
                EXPECT_EQ(g.findText(1, QStringLiteral("みずほ銀行")), nullptr);
                // Addressee.
                const struct {
                    QString text;
                    int y;
                } addressee[] = {{QStringLiteral("〒530-0001"), 30},
                                 {QStringLiteral("　大阪府大阪市北区梅田1-2-3"), 42},
                                 {QStringLiteral("　梅田ビル5F"), 54},
                                 {QStringLiteral("　山田工業　御中"), 78}};
                for (const auto& a : addressee) {
                    const auto found = textsEqual(g, 1, a.text);
                    ASSERT_EQ(found.size(), halves.size()) << a.text.toStdString();
                    for (int h = 0; h < halves.size(); ++h) {
                        EXPECT_EQ(found[h].x, 60);
                        EXPECT_EQ(found[h].y, a.y + halves[h]);
                        EXPECT_EQ(found[h].size, 11);
                    }
                }
                // Greeting and amount line with its underline.
                const auto greeting = textsEqual(
                    g, 1,
                    QStringLiteral("以下の通り納品させていただきますので，よろしくご査収くださいませ。"));
                ASSERT_EQ(greeting.size(), halves.size());
                EXPECT_EQ(greeting[0].x, 30);
                EXPECT_EQ(greeting[0].y, 140);
                const QString totalText =
                    (c.twoPiece ? QStringLiteral("金額：") : QString()) + QStringLiteral("￥13,579-");
                const auto amount = textsEqual(g, 1, totalText);
                ASSERT_EQ(amount.size(), halves.size());
                EXPECT_EQ(amount[0].x, 60);
                EXPECT_EQ(amount[0].y, 160);
                const QString breakdown = QStringLiteral("（商品代金：￥12,345-／消費税：￥1,234-）");
                const auto trailing = textsEqual(g, 1, breakdown);
                ASSERT_EQ(trailing.size(), halves.size());
                const int x1 = 60 + w(totalText, 12);
                EXPECT_EQ(trailing[0].x, x1);
                EXPECT_EQ(trailing[0].size, c.twoPiece ? 10 : 9);
                const int x2 = x1 + w(breakdown, c.twoPiece ? 10 : 9);
                int underlines = 0;
                // On one sheet halves.last() is 0, so both heights are 165 and the line counts
                // once; in halves 165 and 560 give two.
                for (const Item& r : rules)
                    if (r.x == 60 && r.w == x2 && r.h == r.y && (r.y == 165 || r.y == 165 + halves.last()))
                        ++underlines;
                EXPECT_EQ(underlines, halves.size());
            } else {
                // Continuation name left of the title box, then the rows from 70.
                const auto name = textsEqual(g, page, QStringLiteral("山田工業　御中"));
                ASSERT_EQ(name.size(), halves.size());
                for (int h = 0; h < halves.size(); ++h) {
                    EXPECT_EQ(name[h].x, 10);
                    EXPECT_EQ(name[h].y, 35 + halves[h]);
                }
                EXPECT_TRUE(textsEqual(g, page, QStringLiteral("2009年3月5日")).size() == halves.size());
                EXPECT_TRUE(shapes(g, page, Item::Rect).isEmpty());
            }
        }
        // Every line's number sits in its row, page after page, in both halves.
        for (int i = 1; i <= c.lines; ++i) {
            const int page = i <= geo.rowsFirst ? 1 : 2;
            const int k = page == 1 ? i : i - geo.rowsFirst;
            const int top = page == 1 ? 195 : 70;
            const QString number = u' ' + QString::number(i).rightJustified(2, u'0');
            const auto found = textsEqual(g, page, number);
            ASSERT_EQ(found.size(), halves.size()) << i;
            for (int h = 0; h < halves.size(); ++h) {
                EXPECT_EQ(found[h].x, 10);
                EXPECT_EQ(found[h].y, top + (k - 1) * 12 + halves[h]);
            }
            const auto name = textsEqual(g, page, QStringLiteral("商品") + QString::number(i));
            ASSERT_EQ(name.size(), halves.size());
            EXPECT_EQ(name[0].x, geo.col[2]);
        }
        // The lower half repeats the upper one: same text, x and size one half-page lower.
        if (c.twoPiece) {
            for (int page = 1; page <= c.pages; ++page) {
                const auto texts = g.texts(page);
                for (const Item& upper : texts) {
                    if (upper.y > 385 || upper.text.contains(QStringLiteral("(控)"))) continue;
                    bool twin = false;
                    for (const Item& lower : texts)
                        twin = twin || (lower.text == upper.text && lower.x == upper.x &&
                                        lower.size == upper.size && lower.y == upper.y + 395);
                    // The plain title is let through without a twin, since its counterpart below
                    // reads 納品書(控).
                    EXPECT_TRUE(twin || upper.text == QStringLiteral("納品書")) << upper.text.toStdString();
                }
            }
        }
    }
}

TALVEX_BOTH_ENGINES(UriagePrintLayoutCases);
