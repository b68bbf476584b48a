// A long addressee on every sheet of a sales slip: smaller down to the readable size, then a
// further line, clear of the filled title boxes and of every frame beside it; else told.
#include "slips/tests/UriagePrintTest.h"

#include <functional>

#include "slips/UriageB5Layout.h"
#include "slips/UriageGB480Layout.h"
#include "slips/UriageThreePartLayout.h"
#include "testsupport/QtPrinters.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

// The box a text's letters take, as the eye sees it.
QRectF inkOf(const Item& t) {
    QUBRArecorderGraphics m(10, 10);
    m.setTextFont(t.font);
    m.setTextSize(t.size);
    m.setBold(t.bold);
    return QRectF(t.x, t.y - 0.88 * t.size, m.StringWidth(t.text), t.size);
}

struct Sheet {
    const char* name;
    double W, H;
    std::function<bool(int slip, int cust)> print;
};

}  // namespace

class UriageLongAddressee : public UriagePrintTest {};

// A 58-character address (add1 + add2) and a 38-character name of the customer the slip goes
// to: every piece of them is drawn, at 7 points or more, and none comes within 2 points of a
// filled box or a frame; nothing is refused.
TEST_P(UriageLongAddressee, EverySheetKeepsItClearOfTheBoxes) {
    const QString add1(30, QChar(u'住')), add2(28, QChar(u'所')), name(38, QChar(u'名'));
    Customer c;
    c.add1 = add1;
    c.add2 = add2;
    c.name = name;
    const int cust = addCustomer(c);
    const int slip = addSlip({.cust = cust});
    addLine(slip, {.last = true});
    const Sheet sheets[] = {
        {"B5 invoice", 730, 515,
         [](int, int cu) {
             return UriageB5Layout::exec(cu, QStringLiteral("2009-03-20"), UriageB5Layout::Sheet::Invoice);
         }},
        {"B5 acknowledgement", 730, 515,
         [](int, int cu) {
             return UriageB5Layout::exec(cu, QStringLiteral("2009-03-20"),
                                         UriageB5Layout::Sheet::Acknowledgement);
         }},
        {"plain sheet", 550, 781,
         [](int s, int) {
             return UriagePrintLayout::exec(s, UriagePrintLayout::onePiece(false, true, false));
         }},
        {"plain delivery-invoice", 550, 781,
         [](int s, int) {
             return UriagePrintLayout::exec(s, UriagePrintLayout::onePiece(true, true, false));
         }},
        {"A4 two halves", 550, 781,
         [](int s, int) { return UriagePrintLayout::exec(s, UriagePrintLayout::twoPiece(0)); }},
        {"A4 three pieces", 595, 842,
         [](int s, int) { return UriageThreePartLayout::exec(s, UriageThreePartLayout::Member::Invoice); }},
        {"GB-480", 576, 288, [](int s, int) { return UriageGB480Layout::exec(s); }},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        recordOn(sheet.W, sheet.H);
        recorder.reset();
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true)
            .print(QStringLiteral("印刷"), true)
            .acknowledgeNotices();
        EXPECT_TRUE(sheet.print(slip, cust));
        for (const QUBRAdialogRequest& r : dialogs.shown())
            EXPECT_FALSE(r.text.contains(QStringLiteral("収まらない"))) << r.text.toStdString();
        ASSERT_TRUE(recorder);
        QVector<QRectF> boxes;
        for (const Item& i : recorder->items())
            if (i.page == 1 && (i.kind == Item::FillRect || i.kind == Item::Rect))
                boxes << QRectF(i.x, i.y, i.w, i.h);
        QString drawn;
        for (const Item& t : recorder->texts(1)) {
            if (t.text == QStringLiteral("品名")) continue;
            if (!t.text.contains(u'住') && !t.text.contains(u'所') && !t.text.contains(u'名')) continue;
            drawn += t.text;
            EXPECT_GE(t.size, QUBRAprintLayout::kReadableTextSize) << t.text.toStdString();
            const QRectF ink = inkOf(t);
            EXPECT_LE(ink.right(), sheet.W) << t.text.toStdString();
            for (const QRectF& b : boxes)
                EXPECT_FALSE(ink.adjusted(-2, -2, 2, 2).intersects(b))
                    << t.text.toStdString() << " at " << t.x << "," << t.y << " size " << t.size
                    << " touches the box " << b.x() << "," << b.y() << " " << b.width() << " x "
                    << b.height();
        }
        drawn.remove(u'　').remove(u' ');
        EXPECT_TRUE(drawn.contains(add1 + add2)) << drawn.toStdString();
        EXPECT_TRUE(drawn.contains(name)) << drawn.toStdString();
    }
}

TALVEX_BOTH_ENGINES(UriageLongAddressee);
