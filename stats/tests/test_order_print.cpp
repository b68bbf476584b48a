// The printed order profitability, by line and by product, from the order window on the
// recorder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAprintJob.h"
#include "lib/QUBRAprintLayout.h"
#include "lib/QUBRArecorderGraphics.h"
#include "stats/LBqueryList.h"
#include "stats/WcalcJ.h"
#include "stats/tests/OrderStatsTest.h"
#include "testsupport/DialogScript.h"

namespace {

using Item = QUBRArecorderGraphics::Item;

const QString kSalesHeading = QStringLiteral("【 売上の部 】--------------------------------------");
const QString kPurchasesHeading = QStringLiteral("【 仕入の部 】--------------------------------------");

class OrderPrint : public OrderStatsTest {
protected:
    // The order window with `order` selected.
    WcalcJ* chosen(int order) {
        WcalcJ* w = WcalcJ::open();
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->calculating() && w->LBlist->isVisible(); }, 20000));
        for (int r = 0; r < w->LBlist->ListCount(); ++r)
            if (w->LBlist->Cell(r, 0).toInt() == order) w->LBlist->setListIndex(r);
        return w;
    }
    // Prints with both dialogs accepted on a printable area of 559 × `height` points.
    std::shared_ptr<QUBRArecorderGraphics> print(WcalcJ* w, bool byProduct, double height = 806) {
        std::shared_ptr<QUBRArecorderGraphics> g;
        QUBRAprintJob::setTarget([&](const PageSetup&) {
            g = std::make_shared<QUBRArecorderGraphics>(559, height);
            return g;
        });
        w->CBprintType->setChecked(byProduct);
        {
            DialogScript dialogs;
            dialogs.print(QStringLiteral("ページ設定"), true).print(QStringLiteral("印刷"), true);
            EXPECT_TRUE(w->PBprint->isEnabled());
            w->PBprint->click();
        }
        QUBRAprintJob::setTarget({});
        return g;
    }
    static const Item* textAt(const QUBRArecorderGraphics& g, int page, const QString& text) {
        for (const Item& i : g.items())
            if (i.page == page && i.kind == Item::Text && i.text == text) return &i;
        return nullptr;
    }
    static bool ruleAt(const QUBRArecorderGraphics& g, int page, double y) {
        for (const Item& i : g.items())
            if (i.page == page && i.kind == Item::Line && i.y == y && i.h == y && i.x == 10 && i.w == 549)
                return true;
        return false;
    }
    void setMemo(int order, const QString& memo) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update TBLhead set memo=? where U_CODE=?"),
                                            {memo, order}));
    }
};

// Each memo line moves the rule and the first row 15 points lower; the block carries the
// order's figures whole, the rows the lines under their part's heading.
TEST_P(OrderPrint, MemoLinesMoveTheRows) {
    const QDateTime d = at(2008, 3, 1);
    const int o = order(d, false, oddName(), 1500000000, -20);
    booked(o, 4, headOf(4, d), d, 1234567890, 1, oddName());
    const struct {
        const char* memo;
        int lines;
    } cases[] = {{"", 0}, {"一行", 1}, {"一\r二\r三", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        setMemo(o, QString::fromUtf8(c.memo));
        WcalcJ* w = chosen(o);
        const auto g = print(w, false);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->pageCount(), 1);
        const double T = 15 * c.lines + 80;
        EXPECT_TRUE(ruleAt(*g, 1, T - 13));
        const Item* first = textAt(*g, 1, kSalesHeading);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->x, 10);
        EXPECT_EQ(first->y, T);
        ASSERT_TRUE(textAt(*g, 1, kPurchasesHeading));
        EXPECT_EQ(textAt(*g, 1, kPurchasesHeading)->y, T + 26);
        EXPECT_TRUE(textAt(*g, 1, QStringLiteral("Page 1/1")));
        EXPECT_TRUE(textAt(*g, 1, QStringLiteral("2008 年 03 月 15 日")));
        EXPECT_TRUE(textAt(
            *g, 1, QStringLiteral("【案件名】2008 年 03 月 01 日 ") + oddName() + QStringLiteral("件")));
        EXPECT_TRUE(textAt(*g, 1,
                           QStringLiteral("【受注】1,500,000,000　【売上】1,234,567,890　【支払】0　【粗利】"
                                          "1,234,567,890　【受注粗利】-20（100%）")));
        const Item* amount = textAt(*g, 1, QStringLiteral("1,234,567,890"));
        ASSERT_TRUE(amount);
        EXPECT_EQ(amount->y, T + 13);
        EXPECT_TRUE(textAt(*g, 1, oddName()));
        EXPECT_EQ(textAt(*g, 1, QStringLiteral("三")) != nullptr, c.lines == 3);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// With 9- and 10-digit amounts every text stays inside the printable width: the
// figures' line is made smaller as a whole, the other lines keep their size.
TEST_P(OrderPrint, LargeFiguresStayOnThePaper) {
    const QDateTime d = at(2008, 3, 1);
    for (const qint64 amount : {qint64(784840000), qint64(9876543210)}) {
        SCOPED_TRACE(amount);
        const int o = order(d, false, QStringLiteral("A社"), amount, amount / 3);
        booked(o, 4, headOf(4, d), d, amount - 1);
        booked(o, 6, headOf(6, d), d, amount / 2);
        WcalcJ* w = chosen(o);
        const auto g = print(w, false);
        ASSERT_TRUE(g);
        const Item* figures = g->findText(1, QStringLiteral("【受注】"));
        ASSERT_TRUE(figures);
        EXPECT_TRUE(figures->text.endsWith(QStringLiteral("）")));
        EXPECT_TRUE(figures->text.contains(
            QUBRAformat::number(QUBRAcurrency::fromWhole(amount), QUBRAformat::kWhole)));
        EXPECT_LT(figures->size, 10);
        EXPECT_GE(figures->size, QUBRAprintLayout::kSmallestTextSize);
        EXPECT_EQ(g->findText(1, QStringLiteral("【案件名】"))->size, 10);
        for (const Item& i : g->items()) {
            if (i.kind != Item::Text) continue;
            g->setTextFont(i.font);
            g->setTextSize(i.size);
            EXPECT_LE(i.x + g->StringWidth(i.text), g->Width()) << i.text.toStdString();
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// L rows fill one page exactly, with no blank page after it; one more row gives a second
// page with the head repeated and "Page 2/2". An order deleted meanwhile prints without
// a memo.
TEST_P(OrderPrint, PagesOfExactlyLRowsAndOneMore) {
    const QDateTime d = at(2008, 3, 1);
    const int o = order(d, false);
    const int slip = headOf(4, d);
    // 806 points, no memo: 54 rows a page, two of them the headings.
    for (int i = 0; i < 52; ++i) booked(o, 4, slip, d, i + 1);
    WcalcJ* w = chosen(o);
    auto g = print(w, false);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pageCount(), 1);
    EXPECT_TRUE(textAt(*g, 1, QStringLiteral("Page 1/1")));
    EXPECT_EQ(textAt(*g, 1, kPurchasesHeading)->y, 80 + 13 * 53);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    booked(o, 4, slip, d, 53);
    w = chosen(o);
    requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("delete from TBLhead where U_CODE=?"), {o}));
    g = print(w, false);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->pageCount(), 2);
    EXPECT_TRUE(textAt(*g, 1, QStringLiteral("Page 1/2")));
    EXPECT_TRUE(textAt(*g, 2, QStringLiteral("Page 2/2")));
    EXPECT_TRUE(ruleAt(*g, 2, 67));
    const Item* last = textAt(*g, 2, kPurchasesHeading);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->y, 80);
    int rows = 0;
    for (const Item& i : g->texts(2)) rows += i.y >= 80 ? 1 : 0;
    EXPECT_EQ(rows, 1);
}

// A memo that leaves no room for one row is refused with the page's message.
TEST_P(OrderPrint, AMemoLeavingNoRoomIsRefused) {
    const QDateTime d = at(2008, 3, 1);
    const int o = order(d, false);
    booked(o, 4, headOf(4, d), d, 10);
    setMemo(o, QString(60, u'\r'));
    WcalcJ* w = chosen(o);
    std::shared_ptr<QUBRArecorderGraphics> g;
    QUBRAprintJob::setTarget([&](const PageSetup&) {
        g = std::make_shared<QUBRArecorderGraphics>(559, 806);
        return g;
    });
    {
        DialogScript dialogs;
        dialogs.print(QStringLiteral("ページ設定"), true)
            .print(QStringLiteral("印刷"), true)
            .acknowledgeNotices();
        w->PBprint->click();
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("用紙が小さすぎる")));
    }
    QUBRAprintJob::setTarget({});
    EXPECT_TRUE(!g || g->items().isEmpty());
}

// By product: a product once per part at its first line with the sum of its lines; a
// product no longer stored under its mark; a part without lines has no heading.
TEST_P(OrderPrint, ByProductSumsEachProductOnce) {
    const QDateTime d = at(2008, 3, 1);
    const int o = order(d, false);
    const int cat = addProdCategory(1, QStringLiteral("分類"));
    const int pen = addProd(oddName(), cat, QStringLiteral("P1"));
    const int ink = addProd(QStringLiteral("インク"), cat, QStringLiteral("P2"));
    const int s1 = headOf(6, at(2008, 3, 2)), s2 = headOf(6, at(2008, 3, 3));
    booked(o, 6, s1, at(2008, 3, 2), 100, pen);
    booked(o, 6, s1, at(2008, 3, 2), 7, 9999);
    booked(o, 6, s2, at(2008, 3, 3), 20, ink);
    booked(o, 6, s2, at(2008, 3, 3), 50, pen);
    booked(o, 6, s2, at(2008, 3, 3), 8, 9999);
    WcalcJ* w = chosen(o);
    const auto g = print(w, true);
    ASSERT_TRUE(g);
    EXPECT_FALSE(textAt(*g, 1, kSalesHeading));
    ASSERT_TRUE(textAt(*g, 1, kPurchasesHeading));
    EXPECT_EQ(textAt(*g, 1, kPurchasesHeading)->y, 80);
    const struct {
        QString name, amount;
    } rows[] = {{oddName(), QStringLiteral("150")},
                {QStringLiteral("-----（不正データ）"), QStringLiteral("15")},
                {QStringLiteral("インク"), QStringLiteral("20")}};
    for (int k = 0; k < 3; ++k) {
        const Item* name = textAt(*g, 1, rows[k].name);
        ASSERT_TRUE(name) << k;
        EXPECT_EQ(name->y, 80 + 13 * (k + 1)) << k;
        const Item* amount = textAt(*g, 1, rows[k].amount);
        ASSERT_TRUE(amount) << k;
        EXPECT_EQ(amount->y, name->y) << k;
    }
}

TALVEX_BOTH_ENGINES(OrderPrint);

}  // namespace
